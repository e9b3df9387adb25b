#pragma once

// Invoices printed for the post go out as one letter per recipient and day:
// rows with the same date, street, postcode and customer number share one
// PDF. Two customers at one address never share a letter.

#include <QList>
#include <QString>
#include <QStringList>

class QTreeWidget;

namespace accounting {

// The columns of the dispatch lists.
enum DispatchColumn { Nr, Datum, Kunde, KundenNr, FreieKundenNr, Strasse, Plz, Ort, Brutto };

struct DispatchRow {
    QString key; // the invoice's internal number
    QString datum;
    QString strasse;
    QString plz;
    QString kundennr;
};

// The checked rows of a dispatch list, top to bottom.
QList<DispatchRow> checkedDispatchRows(const QTreeWidget *list);

// The keys of each letter, in the order of the rows; letters come in the
// order of their first rows.
QList<QStringList> letterGroups(const QList<DispatchRow> &rows);

} // namespace accounting
