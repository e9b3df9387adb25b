#pragma once

// The answer of the invoice check of a year, split as the daily closing
// shows it: the faultless invoices (empty "fehler") in one list, the faulty
// ones with their error and vehicle number in the other, and the earliest
// month that still has a faultless invoice.

#include <QDate>
#include <QString>

#include <optional>

class InvoiceListModel;
class Recordset;

namespace accounting {

// Columns of the faulty list: the five of both lists, then the error.
inline constexpr int kErrorColumn = 5;

struct InvoiceCheck {
    qint64 faultless = 0;
    qint64 faulty = 0;
    int earliestMonth = 12; // 12 when no faultless invoice has a date
};

// A date as the server writes it ("2026-03-05", "05.03.2026").
std::optional<QDate> readServerDate(const QString &text);

// Fills both lists (sorted by number text) and leaves the answer filtered
// to its faulty rows.
InvoiceCheck splitInvoiceCheck(Recordset &answer, InvoiceListModel &faultless,
                               InvoiceListModel &faulty);

} // namespace accounting
