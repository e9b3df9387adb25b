/*
 * Supplies the current date, which a TodayForTests object can pin, and counts payment dates from
 * it.
 */
#include "core/today.h"

#include "core/session.h"

namespace {

std::optional<QDate> &pinned() {
    static std::optional<QDate> day;
    return day;
}

} // namespace

QDate today() {
    return pinned().value_or(QDate::currentDate());
}

QString zahlungszielDatum(std::optional<qint64> days) {
    const qint64 n = days.value_or(session().paymentDays);
    return today().addDays(n).toString(Qt::ISODate);
}

// Keeps the earlier pin, so nested objects restore it when destroyed in reverse order.
TodayForTests::TodayForTests(QDate day)
    : previous_(pinned()) {
    pinned() = day;
}

TodayForTests::~TodayForTests() {
    pinned() = previous_;
}
