/*
 * Works out the date range an invoice covers and lists contradictions between a contract's
 * handover, return and start. Both functions take dates as text and parse them through one strict
 * reader, so text that doesn't parse drops out of comparisons instead of causing an error. Nothing
 * is stored between calls.
 */
#include "rental/contracts/contractrules.h"

// Surrounding blanks are tolerated; empty text, another format or an impossible day such as
// 2023-02-30 gives nullopt.
std::optional<QDate> contractDate(const QString &text) {
    const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        return std::nullopt;
    return d;
}

namespace {

QString iso(const QDate &d) {
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QDate lastOfMonth(const QDate &d) {
    return QDate(d.year(), d.month(), d.daysInMonth());
}

} // namespace

BillingPeriod billingPeriod(const BillingInput &in) {
    BillingPeriod p;
    p.from = in.mietbeginn;
    // Billing resumes the day after the last billed one: billed until 2024-03-31 starts at
    // 2024-04-01.
    if (const auto billed = contractDate(in.billedUntil))
        p.from = iso(billed->addDays(1));
    const std::optional<QDate> end = contractDate(in.mietende);
    if (!in.monthly) {
        p.to = in.mietende;
        if (in.kind == 0 && end && in.today > *end)
            p.to = iso(in.today);
        if (in.kind == 1)
            p.to = in.rueckdatum;
        return p;
    }
    const std::optional<QDate> from = contractDate(p.from);
    std::optional<QDate> to;
    if (from && in.keinMonatsabschluss) {
        // The day comes from the start date because addMonths has already clamped its own, which
        // would hide the shortening.
        int day = p.from.right(2).toInt();
        const QDate next = from->addMonths(1);
        const int year = next.year();
        const int month = next.month();
        bool lowered = false;
        while (day > 1 && !QDate::isValid(year, month, day)) {
            --day;
            lowered = true;
        }
        const QDate d(year, month, day);
        // From 2024-01-15 the period ends on 2024-02-14. From 2024-01-31 the day drops to 29, and
        // 2024-02-29 itself is the end, with no day taken off.
        to = lowered ? d : d.addDays(-1);
    } else if (from) {
        const QDate month = in.rueckwirkend ? in.today.addMonths(-1) : in.today;
        to = lastOfMonth(month);
        // A start on or after that month end, as when billing has already passed it, moves the end
        // to the start's own month.
        if (*from >= *to)
            to = lastOfMonth(*from);
    }
    if (to) {
        if (end && *end < *to)
            to = end;
        p.to = iso(*to);
    }
    // Comes last so that the return date replaces even an end capped by the contract.
    if (in.kind == 1)
        p.to = in.rueckdatum;
    return p;
}

QStringList bookingContradictions(const BookingData &in) {
    QStringList found;
    const auto german = [](const QDate &d) { return d.toString(QStringLiteral("dd.MM.yyyy")); };
    const std::optional<QDate> begin = contractDate(in.mietbeginn);
    const std::optional<QDate> out = contractDate(in.ueberdatum);
    const std::optional<QDate> back = contractDate(in.rueckdatum);
    if (begin && out && *out < *begin)
        found << QStringLiteral("Die Übergabe am %1 liegt vor dem Mietbeginn am %2.")
                     .arg(german(*out), german(*begin));
    if (begin && back && *back < *begin)
        found << QStringLiteral("Die Rücknahme am %1 liegt vor dem Mietbeginn am %2.")
                     .arg(german(*back), german(*begin));
    if (out && back && *back < *out)
        found << QStringLiteral("Die Rücknahme am %1 liegt vor der Übergabe am %2.")
                     .arg(german(*back), german(*out));
    bool outOk = false, backOk = false;
    const double kmOut = in.kmueber.trimmed().toDouble(&outOk);
    const double kmBack = in.kmrueck.trimmed().toDouble(&backOk);
    // Equal readings pass, and an empty or non-numeric one skips the check.
    if (outOk && backOk && kmBack < kmOut)
        found << QStringLiteral("Der Kilometerstand bei Rücknahme (%1) liegt unter dem bei "
                                "Übergabe (%2).")
                     .arg(in.kmrueck.trimmed(), in.kmueber.trimmed());
    return found;
}
