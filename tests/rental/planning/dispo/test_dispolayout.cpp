/*
 * Checks the pure geometry of the year chart, without a window: day cells, booking bars, colours,
 * hit testing and the place of the tooltip. The chart has one line per month and one column per
 * day. Bookings go in as text for kind, begin and end, and come out as one segment per month
 * touched, with the index of their booking as row. Expected positions are written out for one
 * fixed area, so a change to a gap or a rounding shows up here as a number.
 */
#include "rental/planning/dispolayout.h"

#include <gtest/gtest.h>

#include <QColor>

#include <ostream>

using dispolayout::Booking;
using dispolayout::Lane;

namespace {

const QSize kArea(12195, 8250);

struct Bar {
    int month;
    int left;
    int top;
    int width;
    bool operator==(const Bar &o) const {
        return month == o.month && left == o.left && top == o.top && width == o.width;
    }
};

// GoogleTest picks this operator up to print a Bar when a comparison fails.
[[maybe_unused]] std::ostream &operator<<(std::ostream &os, const Bar &b) {
    return os << "{month " << b.month << ", left " << b.left << ", top " << b.top << ", width "
              << b.width << '}';
}

std::vector<Bar> bars(const dispolayout::Chart &chart) {
    std::vector<Bar> out;
    for (const auto &s : chart.segments)
        out.push_back({s.month, s.left, s.top, s.width});
    return out;
}

// The layout keeps red in the lowest byte: 1500000 is 0x16E360 and becomes red 96, green 227, blue
// 22.
QColor rgb(unsigned bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

} // namespace

TEST(DispoLayout, RowHeightDayWidthAndTheLeapYearCells) {
    const auto chart = dispolayout::emptyChart(kArea);
    EXPECT_EQ(chart.rowHeight, 660);
    EXPECT_EQ(chart.dayWidth, 372);
    // The empty chart takes no year and has a cell for 29 February; the cells run from 1 January
    // to 31 December.
    ASSERT_EQ(chart.days.size(), 366u);
    const auto has = [&](int month, int day) {
        for (const auto &c : chart.days)
            if (c.month == month && c.day == day)
                return true;
        return false;
    };
    EXPECT_TRUE(has(2, 29));
    for (const auto &[month, day] : {std::pair{2, 30}, {2, 31}, {4, 31}, {6, 31}, {9, 31}, {11, 31}})
        EXPECT_FALSE(has(month, day)) << month << '/' << day;
    EXPECT_EQ(chart.days.back().rect, QRect(20 + 392 * 30, 20 + 685 * 11, 372, 660));
    EXPECT_EQ(chart.days.front().rect, QRect(20, 20, 372, 660));
}

TEST(DispoLayout, BarsOfTheYear) {
    struct Case {
        const char *what;
        Booking booking;
        int year;
        std::vector<Bar> expected;
    };
    // A bar starts 186, half a day width, into its first day: 5 March is 20 + 392 * 4 + 186 =
    // 1774. Its width is 392 per day covered less 186, so six days give 392 * 6 - 186 = 2166. Over
    // several months the first and the last each lose 186, while a full month between them loses
    // nothing: February has 28 * 392 = 10976. A begin or end moved to the edge of the year keeps
    // the same 186.
    const Case cases[] = {
        {"contract 5 to 10 March", {"0", "2023-03-05", "2023-03-10"}, 2023, {{3, 1774, 1390, 2166}}},
        {"the same as a reservation, one bar height lower",
         {"2", "2023-03-05", "2023-03-10"},
         2023,
         {{3, 1774, 1610, 2166}}},
        {"a leasing return in the bottom lane",
         {"3", "2023-03-05", "2023-03-10"},
         2023,
         {{3, 1774, 1830, 2166}}},
        {"20 January to 10 March",
         {"1", "2023-01-20", "2023-03-10"},
         2023,
         {{1, 20 + 392 * 19 + 186, 20, 4518}, {2, 20, 705, 10976}, {3, 20, 1390, 3734}}},
        {"in a leap year February is a day longer",
         {"1", "2024-01-20", "2024-03-10"},
         2024,
         {{1, 20 + 392 * 19 + 186, 20, 4518}, {2, 20, 705, 11368}, {3, 20, 1390, 3734}}},
        {"one day", {"0", "2023-06-15", "2023-06-15"}, 2023, {{6, 20 + 392 * 14 + 186, 3445, 206}}},
        {"open end runs to 31 December", {"0", "2023-12-20", "noend"}, 2023, {{12, 7654, 7555, 4518}}},
        {"an end of zeros is open too",
         {"0", "2023-12-20", "0000-00-00"},
         2023,
         {{12, 7654, 7555, 4518}}},
        {"an earlier begin starts on 1 January",
         {"0", "2022-11-01", "2023-01-03"},
         2023,
         {{1, 206, 20, 990}}},
        {"a later end stops on 31 December",
         {"0", "2023-12-30", "2024-02-01"},
         2023,
         {{12, 20 + 392 * 29 + 186, 7555, 598}}},
        {"end before begin is drawn between them",
         {"0", "2023-03-10", "2023-03-05"},
         2023,
         {{3, 1774, 1390, 2166}}},
        {"reversed across the year start", {"0", "2023-01-03", "2022-11-01"}, 2023, {{1, 206, 20, 990}}},
        {"another kind lies in the top lane", {"7", "2023-03-05", "2023-03-10"}, 2023, {{3, 1774, 1390, 2166}}},
        {"a date as the German form writes it", {"0", "05.03.2023", "10.03.2023"}, 2023, {{3, 1774, 1390, 2166}}},
        {"a begin that is no date draws nothing", {"0", "bald", "2023-03-10"}, 2023, {}},
        {"an end that is no date draws nothing", {"0", "2023-03-05", ""}, 2023, {}},
        {"wholly in an earlier year draws nothing", {"0", "2022-03-05", "2022-03-10"}, 2023, {}},
        {"wholly in a later year draws nothing", {"2", "2024-03-05", "noend"}, 2023, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(bars(dispolayout::layoutYear({c.booking}, c.year, kArea)), c.expected);
    }
}

// The colour follows the row index, not the kind, except that a leasing return is grey. Row 3
// still gets the colour of index 3, so the grey row before it uses up its number. The three lanes
// of 220 fill the row height of 660.
TEST(DispoLayout, LanesAndColoursByKindAndRow) {
    const std::vector<Booking> rows = {{"0", "2023-03-01", "2023-03-02"},
                                       {"2", "2023-03-01", "2023-03-02"},
                                       {"3", "2023-03-01", "2023-03-02"},
                                       {"1", "2023-03-01", "2023-03-02"}};
    const auto chart = dispolayout::layoutYear(rows, 2023, kArea);
    ASSERT_EQ(chart.segments.size(), 4u);
    EXPECT_EQ(rgb(chart.segments[0].colour), QColor(96, 227, 22));
    EXPECT_EQ(rgb(chart.segments[1].colour), QColor(112, 135, 23));
    EXPECT_EQ(rgb(chart.segments[2].colour), QColor(221, 221, 221));
    EXPECT_EQ(rgb(chart.segments[3].colour), QColor(144, 207, 24));
    EXPECT_EQ(chart.segments[0].lane, Lane::Contract);
    EXPECT_EQ(chart.segments[1].lane, Lane::Reservation);
    EXPECT_EQ(chart.segments[2].lane, Lane::LeasingReturn);
    for (const auto &s : chart.segments)
        EXPECT_EQ(s.height, 220);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(chart.segments[std::size_t(i)].row, i);
    // Every month of a booking carries its row's colour.
    const auto twoMonths = dispolayout::layoutYear(
        {{"0", "2023-01-01", "2023-01-01"}, {"0", "2023-01-30", "2023-02-02"}}, 2023, kArea);
    ASSERT_EQ(twoMonths.segments.size(), 3u);
    EXPECT_EQ(twoMonths.segments[1].colour, twoMonths.segments[2].colour);
    EXPECT_EQ(twoMonths.segments[2].row, 1);
}

// Row 363 gives 16746000, which still fits in 24 bits. Row 364 gives 16788000 and wraps to 10784.
// Row 1000 gives 43500000, so taking 2^24 off once would not be enough.
TEST(DispoLayout, RowColoursWrapPastTheColourRange) {
    EXPECT_EQ(dispolayout::rowColour(363), 1500000u + 42000u * 363u);
    EXPECT_EQ(dispolayout::rowColour(364), (1500000u + 42000u * 364u) - (1u << 24));
    EXPECT_LT(dispolayout::rowColour(1000), 1u << 24);
}

TEST(DispoLayout, TheLaterBarLiesOnTop) {
    const auto chart = dispolayout::layoutYear(
        {{"0", "2023-03-01", "2023-03-20"}, {"0", "2023-03-05", "2023-03-06"}}, 2023, kArea);
    // The point lies in both bars, since the first runs from 1 to 20 March; the hit must be the
    // one drawn later.
    const auto *hit = dispolayout::segmentAt(chart, {1774 + 10, 1390 + 10});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->row, 1);
    EXPECT_EQ(dispolayout::segmentAt(chart, {1774 + 10, 1390 - 5}), nullptr); // the gap above
}

TEST(DispoLayout, TipPlaceInTheFourQuadrants) {
    const QSize box(2595, 1875);
    struct Case {
        int y;
        int x;
        QPoint expected;
    };
    // The pointer comes as y before x. The area's middle is 4125 and, rounded down, 6097, and a
    // pointer exactly on it counts as upper left. Below means 300 under the pointer; above leaves
    // 300 between the box and the pointer, so y moves by 1875 + 300 = 2175.
    const Case cases[] = {
        {4125, 6097, {6097, 4425}},                // upper left: below the pointer
        {4126, 6097, {6097, 4126 + 300 - 2475}},   // lower left: above it
        {4125, 6098, {6098 - 1297, 4425}},         // upper right: half a box to the left
        {8000, 12000, {12000 - 1297, 8000 - 2175}}, // lower right
    };
    for (const Case &c : cases)
        EXPECT_EQ(dispolayout::tipPlace(c.y, c.x, kArea, box), c.expected) << c.y << ' ' << c.x;
}
