/*
 * Checks the calendar window: which date it starts from, how each way of closing it ends, and
 * which texts it can read as a date. Dates travel through the Tag of a TagWindow, which is set
 * before showModal and read again afterwards. As showModal would wait for a user, each test that
 * opens the window first registers a show hook, which receives the open Kalender and presses its
 * buttons or closes it. The tests of Init and readDate need no open window.
 */
#include "core/kalender.h"
#include "tagwindow.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QLocale>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

// Finds the button by object name. A failed ASSERT leaves only this helper, not the calling test;
// a hidden button counts as a failure, so it cannot be clicked by mistake.
void press(Kalender &k, const char *button) {
    auto *b = k.findChild<QToolButton *>(QString::fromLatin1(button));
    ASSERT_NE(b, nullptr) << button;
    ASSERT_TRUE(b->isVisible()) << button;
    QTest::mouseClick(b, Qt::LeftButton);
}

class KalenderTest : public ::testing::Test {
protected:
    void drive(std::function<void(Kalender &)> fn) { previous_ = Kalender::setShowHook(fn); }
    void TearDown() override { Kalender::setShowHook(previous_); }
    TagWindow main;
    Kalender::ShowHook previous_;
    const QDate today = QDate::currentDate();
};

TEST_F(KalenderTest, SharedWindowStartsFromTagWithoutClearButton) {
    QDate shown;
    bool clearOffered = true;
    drive([&](Kalender &k) {
        shown = k.date();
        clearOffered = k.clearOffered();
        EXPECT_EQ(k.windowTitle(), QStringLiteral("Kalender"));
        EXPECT_TRUE(main.tag().isEmpty()); // emptied while the window is open
        press(k, "Command2");
    });
    // With an empty Tag the window starts at today, yet cancelling writes back the empty text and
    // not that date.
    main.setTag(QString());
    Kalender::instance()->showModal();
    EXPECT_EQ(shown, today);
    EXPECT_FALSE(clearOffered);
    EXPECT_EQ(main.tag(), QString());

    // The next use loads afresh from Tag.
    drive([&](Kalender &k) {
        shown = k.date();
        press(k, "Command1");
    });
    // Read day first, as 3 February. OK then writes the date year first, so the Tag changes its
    // form even though the day is the same.
    main.setTag(QStringLiteral("03.02.2025"));
    Kalender::instance()->showModal();
    EXPECT_EQ(shown, QDate(2025, 2, 3));
    EXPECT_EQ(main.tag(), QStringLiteral("2025-02-03"));
}

TEST_F(KalenderTest, EndingsOfAPreparedWindow) {
    struct Case {
        const char *start;
        bool canDelete;
        // Passed to Init and expected back from clearOffered; the cases ending in Cleared need it,
        // since press insists on a visible Command3.
        std::function<void(Kalender &)> act;
        QString tag;
        Kalender::Ending ending;
    } cases[] = {
        // Cancelling hands back the start as given, never today's date.
        {"", false, [](Kalender &k) { press(k, "Command2"); }, "", Kalender::Ending::Cancelled},
        {"24.12.2025", false, [](Kalender &k) { k.close(); }, "24.12.2025",
         Kalender::Ending::Cancelled},
        {"-", true, [](Kalender &k) { k.reject(); }, "-", Kalender::Ending::Cancelled},
        // OK always gives year, month and day.
        {"24.12.2025", false, [](Kalender &k) { press(k, "Command1"); }, "2025-12-24",
         Kalender::Ending::Chosen},
        {"2025-01-31 10:15:00", false, [](Kalender &k) { press(k, "Command1"); }, "2025-01-31",
         Kalender::Ending::Chosen},
        // "Heutiges Datum" keeps the window open.
        {"24.12.2025", false,
         [](Kalender &k) {
             // Moves the date to today without closing, so a second press on Command1 is needed to
             // end the window.
             press(k, "Command4");
             EXPECT_TRUE(k.isVisible());
             press(k, "Command1");
         },
         QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")), Kalender::Ending::Chosen},
        {"2025-06-01", true, [](Kalender &k) { press(k, "Command3"); }, "-",
         Kalender::Ending::Cleared},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.start) + (c.canDelete ? " with clear" : ""));
        drive(c.act);
        // Tag and Init get the same start text: the Tag is what a cancelled window must give back.
        main.setTag(QString::fromUtf8(c.start));
        Kalender k;
        Variant datum(QString::fromUtf8(c.start));
        k.Init(datum, c.canDelete, QStringLiteral("Gültigkeit"));
        EXPECT_EQ(k.windowTitle(), QStringLiteral("Gültigkeit"));
        EXPECT_EQ(k.clearOffered(), c.canDelete);
        k.showModal();
        EXPECT_EQ(main.tag(), c.tag);
        EXPECT_EQ(k.ending(), c.ending);
    }
}

TEST_F(KalenderTest, InitReplacesANonDateStartByToday) {
    // 31.02.2025 has the form of a date but names no real day, so it is treated like the other
    // unusable texts.
    for (const char *start : {"", "-", "kein Datum", "31.02.2025"}) {
        Kalender k;
        Variant datum(QString::fromUtf8(start));
        k.Init(datum, false);
        EXPECT_EQ(k.date(), today) << start;
        // Init writes to the variant it is given: an unusable start is replaced by today in the
        // locale's short format.
        EXPECT_EQ(datum.toString(), QLocale().toString(today, QLocale::ShortFormat)) << start;
    }
    Kalender k;
    Variant datum(QStringLiteral("1.3.25"));
    k.Init(datum, false);
    EXPECT_EQ(k.date(), QDate(2025, 3, 1));
    // A readable start is left as written; "1.3.25" is not expanded to a four-digit year.
    EXPECT_EQ(datum.toString(), QStringLiteral("1.3.25"));
}

// Blanks around the text and a time after the date are ignored, and one-digit months and days are
// accepted. Two-digit years fall in either century: 25 gives 2025, 95 gives 1995. A bare number
// such as 20251224 is no date, even though its digits look like one.
TEST_F(KalenderTest, ReadsDateTexts) {
    struct Case {
        Variant value;
        std::optional<QDate> date;
    } cases[] = {
        {Variant("2025-12-24"), QDate(2025, 12, 24)},
        {Variant(" 2025-1-5 "), QDate(2025, 1, 5)},
        {Variant("2025-12-24T08:00:00"), QDate(2025, 12, 24)},
        {Variant("24.12.2025"), QDate(2025, 12, 24)},
        {Variant("24.12.25"), QDate(2025, 12, 24)},
        {Variant("24.12.95"), QDate(1995, 12, 24)},
        {Variant(QDateTime(QDate(2024, 2, 29), QTime(12, 0))), QDate(2024, 2, 29)},
        {Variant("2025-02-30"), std::nullopt},
        {Variant("-"), std::nullopt},
        {Variant(""), std::nullopt},
        {Variant(20251224), std::nullopt},
        {Variant(), std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Kalender::readDate(c.value), c.date) << c.value.toString().toStdString();
    // The user's own short format reads back, two-digit years included.
    const QDate d(2026, 3, 1);
    // The text depends on the locale the test runs under, so it is produced by QLocale rather than
    // written out.
    EXPECT_EQ(Kalender::readDate(Variant(QLocale().toString(d, QLocale::ShortFormat))), d);
}

} // namespace
