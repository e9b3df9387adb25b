/*
 * Writes a ReportOutput as key=value lines and reads such text back, starting from the defaults
 * and replacing only what parses.
 */
#include "platform/report/reportoutput.h"

#include <QStringList>

namespace {
// Indexed by the Target value, so the order must follow the enum and the count must match the loop
// in fromText().
const char *targetNames[] = {"preview", "printer", "pdf", "html"};
}

QString ReportOutput::toText() const {
    QString printer = printerName;
    // A line break in the name would split the printer line when read back.
    printer.remove(u'\n').remove(u'\r');
    return QStringLiteral("target=%1\nprinter=%2\ncopies=%3\n")
        .arg(QLatin1String(targetNames[int(target)]), printer)
        .arg(copies);
}

ReportOutput ReportOutput::fromText(const QString &text) {
    ReportOutput out;
    for (const QString &line : text.split(u'\n')) {
        // Only the first '=' separates, so a value may contain more of them.
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("target")) {
            for (int i = 0; i < 4; ++i)
                if (value == QLatin1String(targetNames[i]))
                    out.target = Target(i);
        } else if (key == QLatin1String("printer")) {
            out.printerName = value;
        } else if (key == QLatin1String("copies")) {
            bool ok = false;
            const int n = value.toInt(&ok);
            // "copies=0" or "copies=1000" leaves the default of 1.
            if (ok && n >= 1 && n <= 999)
                out.copies = n;
        }
    }
    return out;
}
