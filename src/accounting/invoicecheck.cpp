/*
 * Splits the answer of one invoice check into two list models by its "fehler" column and works out
 * the counts and the earliest month on the way. The same field list feeds both models, so their
 * first columns agree. Dates are read by one tolerant reader that other code can call too.
 */
#include "accounting/invoicecheck.h"

#include "accounting/invoicelistmodel.h"
#include "core/kalender.h"
#include "net/recordset.h"

#include <QDate>

namespace accounting {

namespace {

// The order is the column order of both lists. The error field is appended after these five and so
// lands in column 5, which is kErrorColumn; a field added here must move that constant as well.
const QStringList &invoiceFields() {
    static const QStringList fields = {QStringLiteral("Rechnungsnummer_frei"),
                                       QStringLiteral("Datum"), QStringLiteral("Kundennummer"),
                                       QStringLiteral("Kunde"), QStringLiteral("Kennzeichen")};
    return fields;
}

// The month of an invoice date; 0 when the text is no date.
int monthOf(const QString &text) {
    const std::optional<QDate> date = readServerDate(text);
    return date ? date->month() : 0;
}

} // namespace

std::optional<QDate> readServerDate(const QString &text) {
    // Only the first ten characters count, so "2026-03-05 14:30:00" gives 5 March 2026. Text that
    // is not ISO goes to the calendar's reader.
    QDate date = QDate::fromString(text.trimmed().left(10), Qt::ISODate);
    if (!date.isValid())
        date = Kalender::readDate(Variant(text)).value_or(QDate());
    return date.isValid() ? std::optional(date) : std::nullopt;
}

InvoiceCheck splitInvoiceCheck(Recordset &answer, InvoiceListModel &faultless,
                               InvoiceListModel &faulty) {
    InvoiceCheck result;
    // Taken before any filter, since RecordCount() follows the filter set below.
    const qint64 all = answer.RecordCount();
    const std::shared_ptr<Recordset> good = answer.copy();
    good->Filter(QStringLiteral("fehler"), Recordset::FieldFilter::Empty);
    const int dateColumn = good->fieldIndex(QStringLiteral("Datum"));
    for (int row = 0; row < good->RecordCount(); ++row)
        if (const int month = monthOf(good->valueAt(row, dateColumn).toString());
            month > 0 && month < result.earliestMonth)
            result.earliestMonth = month;
    answer.Filter(QStringLiteral("fehler"), Recordset::FieldFilter::NotEmpty);
    result.faulty = answer.RecordCount();
    // With 10 rows in all and 3 faulty ones this gives 7.
    result.faultless = all - result.faulty;

    faultless.fill(*good, invoiceFields(), QStringLiteral("rechnungsnummer"));
    faultless.sortByText(0);
    faulty.fill(answer, invoiceFields() + QStringList{QStringLiteral("fehler")},
                QStringLiteral("rechnungsnummer"), QStringLiteral("Fahrzeugnr"));
    faulty.sortByText(0);
    return result;
}

} // namespace accounting
