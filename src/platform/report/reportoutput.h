#pragma once

#include <QString>

// Where a job goes and on which printer: what the options dialog chooses and
// the saved printer configuration keeps.
struct ReportOutput {
    enum class Target { Preview, Printer, PdfFile, HtmlFile };
    Target target = Target::Preview;
    QString printerName; // empty: the system's default printer
    int copies = 1;

    QString toText() const;
    // Unknown or broken text gives the defaults.
    static ReportOutput fromText(const QString &text);
};
