/*
 * Checks how a span between two dates becomes a quantity in days, weeks or months, and where a
 * counted month ends. Table rows go through mietMengeBerechnen with unit 2 for months, 1 for weeks
 * or 0 for days, and the result is compared as a fraction and, in the rent modes, as text. Both
 * end days count, so the day total is end minus start plus one. A full month counts as 30 days
 * whatever its length, so month and day totals can differ.
 */
#include "invoice/mietkontext.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

QDate d(const char *iso) {
    return QDate::fromString(QLatin1String(iso), Qt::ISODate);
}

// The fraction stays unreduced: 66/30 stands beside the text "2 6/30", which splits off the whole
// part.
struct Expected {
    qint64 zaehler;
    qint64 nenner;
    const char *text;
};

// The rent build over the start and end boxes, for month, week and day.
TEST(MietMenge, BuilderRentModeByPeriodKind) {
    struct Case {
        const char *von;
        const char *bis;
        const char *verschoben; // "" when the start stays
        Expected monat;
        Expected woche;
        qint64 tage;
    };
    // From 2024-01-15 the second month ends on 03-14 and six days remain to 03-20: 2 * 30 + 6 =
    // 66. The whole of 2024 has 366 days, yet twelve months make 360. The last two rows run
    // backwards: 01-10 minus 03-20 plus one is -69, which the month text writes with an unsigned
    // rest and the week text with a signed one.
    const Case cases[] = {
        {"2024-01-15", "2024-03-20", "", {66, 30, "2 6/30"}, {66, 7, "9 3/7"}, 66},
        {"2024-01-31", "2024-02-29", "", {30, 30, "1"}, {30, 7, "4 2/7"}, 30},
        {"2024-01-31", "2024-03-30", "", {60, 30, "2"}, {60, 7, "8 4/7"}, 60},
        {"2024-01-31", "2024-03-31", "", {61, 30, "2 1/30"}, {61, 7, "8 5/7"}, 61},
        {"2024-03-01", "2024-03-31", "", {30, 30, "1"}, {31, 7, "4 3/7"}, 31},
        {"2024-01-15", "2024-01-15", "", {1, 30, "0 1/30"}, {1, 7, "0 1/7"}, 1},
        {"2024-01-15", "2024-02-10", "", {27, 30, "0 27/30"}, {27, 7, "3 6/7"}, 27},
        {"2023-01-30", "2023-02-28", "", {30, 30, "1"}, {30, 7, "4 2/7"}, 30},
        {"2024-01-01", "2024-12-31", "", {360, 30, "12"}, {366, 7, "52 2/7"}, 366},
        {"2024-05-02", "2024-05-01", "2024-05-01", {0, 30, "0"}, {0, 7, "0"}, 0},
        {"2024-03-20", "2024-01-10", "2024-03-19", {-69, 30, "-2 9/30"}, {-69, 7, "-9 -6/7"}, -69},
    };
    for (const Case &c : cases) {
        const QString what =
            QStringLiteral("%1 -> %2").arg(QLatin1String(c.von), QLatin1String(c.bis));
        const MietMenge monat = mietMengeBerechnen(d(c.von), d(c.bis), 2, MietModus::BuilderMiete);
        EXPECT_EQ(monat.zaehler, c.monat.zaehler) << qPrintable(what);
        EXPECT_EQ(monat.nenner, 30) << qPrintable(what);
        EXPECT_EQ(monat.text, QLatin1String(c.monat.text)) << qPrintable(what);
        const MietMenge woche = mietMengeBerechnen(d(c.von), d(c.bis), 1, MietModus::BuilderMiete);
        EXPECT_EQ(woche.zaehler, c.woche.zaehler) << qPrintable(what);
        EXPECT_EQ(woche.nenner, 7) << qPrintable(what);
        EXPECT_EQ(woche.text, QLatin1String(c.woche.text)) << qPrintable(what);
        const MietMenge tag = mietMengeBerechnen(d(c.von), d(c.bis), 0, MietModus::BuilderMiete);
        EXPECT_EQ(tag.zaehler, c.tage) << qPrintable(what);
        EXPECT_EQ(tag.nenner, 1) << qPrintable(what);
        EXPECT_EQ(tag.text, QString::number(c.tage)) << qPrintable(what);
        EXPECT_EQ(tag.tage, c.tage) << qPrintable(what);
        // The assert ends the test before an absent start would be dereferenced in the next line.
        if (*c.verschoben) {
            ASSERT_TRUE(monat.verschobenerStart) << qPrintable(what);
            EXPECT_EQ(*monat.verschobenerStart, d(c.verschoben));
        } else {
            EXPECT_FALSE(monat.verschobenerStart) << qPrintable(what);
        }
    }
}

// The recompute passes the end one day earlier when the last day is not
// counted; it never moves the start.
TEST(MietMenge, RecomputeWithAndWithoutTheLastDay) {
    struct Case {
        const char *von;
        const char *bis; // as passed
        const char *text;
        qint64 tage;
    };
    const Case cases[] = {
        {"2024-01-15", "2024-03-19", "2 5/30", 65}, // 03-20 without the last day
        {"2024-01-15", "2024-03-14", "2", 60},      // 03-15 without the last day
        {"2024-01-15", "2024-03-15", "2 1/30", 61}, {"2024-01-15", "2024-03-20", "2 6/30", 66},
        {"2024-05-01", "2024-05-01", "0 1/30", 1}, // the build's moved start gives 0 here
    };
    for (const Case &c : cases) {
        const MietMenge m =
            mietMengeBerechnen(d(c.von), d(c.bis), 2, MietModus::NeuberechnungMiete);
        EXPECT_EQ(m.text, QLatin1String(c.text)) << c.von << " " << c.bis;
        EXPECT_FALSE(m.verschobenerStart);
        EXPECT_EQ(mietMengeBerechnen(d(c.von), d(c.bis), 0, MietModus::NeuberechnungMiete).zaehler,
                  c.tage);
    }
    // Backwards without a moved start.
    const MietMenge back =
        mietMengeBerechnen(d("2024-03-20"), d("2024-01-10"), 2, MietModus::NeuberechnungMiete);
    // Two months back from 03-20 end on 01-19, and nine more days lead to 01-10: -60 - 9 = -69.
    EXPECT_EQ(back.zaehler, -69);
    EXPECT_EQ(back.text, "-2 9/30");
}

TEST(MietMenge, KilometreModesHaveNoTextAndCountForwards) {
    // Both kilometre modes must agree. Unlike the rent build, BuilderKm leaves the start alone
    // even when the end comes first.
    for (MietModus modus : {MietModus::BuilderKm, MietModus::NeuberechnungKm}) {
        const MietMenge monat = mietMengeBerechnen(d("2024-01-15"), d("2024-03-20"), 2, modus);
        EXPECT_EQ(monat.zaehler, 66);
        EXPECT_EQ(monat.nenner, 30);
        EXPECT_TRUE(monat.text.isEmpty());
        // End before start: no month, remainder T - F + 1.
        const MietMenge rueck = mietMengeBerechnen(d("2024-03-20"), d("2024-03-12"), 2, modus);
        EXPECT_EQ(rueck.zaehler, -7);
        EXPECT_EQ(rueck.nenner, 30);
        EXPECT_FALSE(rueck.verschobenerStart);
        // Weeks rounded down: -9 days are -2 weeks and 5 days.
        const MietMenge woche = mietMengeBerechnen(d("2024-03-20"), d("2024-03-10"), 1, modus);
        EXPECT_EQ(woche.tage, -9);
        EXPECT_EQ(woche.zaehler, -9);
        EXPECT_EQ(woche.nenner, 7);
        EXPECT_TRUE(woche.text.isEmpty());
    }
}

TEST(MietMenge, MonthEndsByHand) {
    struct Case {
        const char *von;
        int k;
        const char *ende;
    };
    // The end is the day before the same day of the month, k months on: 01-15 gives 02-15, less
    // one day 02-14. Where the target month lacks that day, its last day is the end and nothing is
    // taken off: 01-31 gives 02-29. Counting starts from the original date each time, so k = 2
    // gives 03-30 and not a date derived from 02-29.
    const Case cases[] = {
        {"2024-01-31", 1, "2024-02-29"},  {"2024-01-31", 2, "2024-03-30"},
        {"2024-01-31", 3, "2024-04-30"},  {"2024-01-31", 4, "2024-05-30"},
        {"2024-01-15", 1, "2024-02-14"},  {"2024-01-15", 2, "2024-03-14"},
        {"2024-11-30", 3, "2025-02-28"},  {"2024-03-20", -1, "2024-02-19"},
        {"2024-01-10", -1, "2023-12-09"}, {"2024-03-31", -1, "2024-02-29"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(monatsEnde(d(c.von), c.k), d(c.ende)) << c.von << " " << c.k;
}

} // namespace
