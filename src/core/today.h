#pragma once

// The one "today" of the program. Due dates and other day counts read it
// here, so a test can pin the day instead of racing the clock.
//
//     TodayForTests pin(QDate(2026, 12, 19));
//     zahlungszielDatum(14);   // "2027-01-02"

#include <QDate>
#include <QString>

#include <optional>

QDate today();

// Today plus that many days as "YYYY-MM-DD"; without days the session's
// default payment term.
QString zahlungszielDatum(std::optional<qint64> days = std::nullopt);

// Test guard: today() answers the given day while it lives.
class TodayForTests {
public:
    explicit TodayForTests(QDate day);
    ~TodayForTests();
    TodayForTests(const TodayForTests &) = delete;
    TodayForTests &operator=(const TodayForTests &) = delete;

private:
    std::optional<QDate> previous_;
};
