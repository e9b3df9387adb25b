#pragma once

#include <QList>
#include <QString>

// One declared value: name, text as handed over, engine type.
struct ReportValue {
    QString name;
    QString text;
    qint64 type = 0;
};

using ReportValues = QList<ReportValue>;

// One page of a job as it was pushed: the variables declared when it began,
// its table rows, whether the table end sits on it, and the document of the
// job it belongs to (page numbers count within a document).
struct ReportPage {
    ReportValues variables;
    ReportValues fields; // declared when the page began: names of the table
    QList<ReportValues> rows;
    bool tableEnd = false;
    int document = 0;
    // Sheets an exact layout of exactly this content needed; 0: not laid out.
    int sheets = 0;
};
