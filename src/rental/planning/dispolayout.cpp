/*
 * Computes the geometry of a year's bookings without drawing anything. emptyChart() derives the
 * cell sizes from the area and places the day cells; layoutYear() starts from that and adds one
 * bar segment per month and booking. segmentAt() later searches the same segments for the pointer,
 * and tipPlace() finds room for the tooltip beside it.
 */
#include "rental/planning/dispolayout.h"

#include "core/module4_amounts.h"
#include "platform/widgets/forms.h"

#include <algorithm>
#include <utility>

namespace dispolayout {

namespace {

constexpr int kEdge = 20;       // first cell's offset and the gap between columns
constexpr int kRowGap = 25;     // gap between month rows
constexpr int kLeapYear = 2004; // the cells are those of a leap year

// Types other than 2 and 3 fall into the top lane. laneOf() has to make the same choice, or a
// segment's lane would contradict its position.
int laneOffset(double typ, int barHeight) {
    if (typ == 2)
        return barHeight;
    if (typ == 3)
        return 2 * barHeight;
    return 0;
}

Lane laneOf(double typ) {
    if (typ == 2)
        return Lane::Reservation;
    if (typ == 3)
        return Lane::LeasingReturn;
    return Lane::Contract;
}

} // namespace

double typOf(const QString &typ) {
    return Module4::leadingNumber(typ.trimmed());
}

bool isOpenEnd(const QString &ende) {
    const QString t = ende.trimmed();
    return t == u"noend" || t == u"0000-00-00";
}

// The sum is formed in 64 bits and wraps at 2^24: row 0 gives 1500000, row 364 gives 16788000 -
// 16777216 = 10784.
unsigned rowColour(int row) {
    return unsigned((1500000LL + 42000LL * row) % (1LL << 24));
}

Chart emptyChart(QSize area) {
    Chart chart;
    chart.area = area;
    chart.rowHeight = (area.height() - 325) / 12;
    // The 640 twips are the left edge of 20 plus 31 column gaps of 20. A width of 12195 gives
    // 11555 / 31 = 372 twips a day, the remainder being dropped.
    chart.dayWidth = (area.width() - 640) / 31;
    const int W = chart.dayWidth;
    const int H = chart.rowHeight;
    chart.days.reserve(366);
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= QDate(kLeapYear, m, 1).daysInMonth(); ++d)
            chart.days.push_back(
                {m, d,
                 QRect(kEdge + (W + kEdge) * (d - 1), kEdge + (H + kRowGap) * (m - 1), W, H)});
    return chart;
}

Chart layoutYear(const std::vector<Booking> &bookings, int year, QSize area) {
    Chart chart = emptyChart(area);
    const int W = chart.dayWidth;
    const int H = chart.rowHeight;
    const int half = W / 2;
    const int barHeight = H / 3;
    const QDate yearStart(year, 1, 1);
    const QDate yearEnd(year, 12, 31);
    if (!yearStart.isValid())
        return chart; // year 0 and below have no calendar
    chart.segments.reserve(bookings.size() * 2);

    for (int k = 0; k < int(bookings.size()); ++k) {
        const Booking &b = bookings[std::size_t(k)];
        const double typ = typOf(b.typ);
        std::optional<QDate> begin = forms::readDate(b.beginn);
        if (!begin)
            continue;
        // An open end never ends before its begin.
        std::optional<QDate> end =
            isOpenEnd(b.ende) ? std::max(*begin, yearEnd) : forms::readDate(b.ende);
        if (!end)
            continue;
        // Open ends must not reach this swap with an end before their begin. For a begin in 2025
        // seen in 2024, the end is raised to the begin above and the booking is skipped below; 31
        // December 2024 as its end would be swapped and leave a false bar.
        if (*end < *begin)
            std::swap(begin, end);
        if (*end < yearStart || *begin > yearEnd)
            continue;
        if (*begin < yearStart)
            begin = yearStart;
        if (*end > yearEnd)
            end = yearEnd;

        const unsigned colour = typ == 3 ? kLeasingReturnColour : rowColour(k);
        const int lane = laneOffset(typ, barHeight);
        const int firstMonth = begin->month();
        const int lastMonth = end->month();
        for (int m = firstMonth; m <= lastMonth; ++m) {
            const int lastDay = QDate(year, m, 1).daysInMonth();
            Segment s;
            // The index counts skipped bookings too, so it still matches the row of the caller's
            // data.
            s.row = k;
            s.lane = laneOf(typ);
            s.month = m;
            s.top = lane + kEdge + (H + kRowGap) * (m - 1);
            s.height = barHeight;
            s.colour = colour;
            // Bars run from mid-day to mid-day. With W = 372, 30 January to 2 February starts at
            // 20 + 392 * 29 + 186 = 11574 and is 392 * 2 - 186 = 598 wide, up to the month's edge;
            // February continues at 20, again 598 wide.
            if (m == firstMonth) {
                s.left = kEdge + (W + kEdge) * (begin->day() - 1) + half;
                s.width = m == lastMonth ? (W + kEdge) * (end->day() - begin->day() + 1) - half
                                         : (W + kEdge) * (lastDay - begin->day() + 1) - half;
            } else {
                s.left = kEdge;
                s.width = m == lastMonth ? (W + kEdge) * end->day() - half : (W + kEdge) * lastDay;
            }
            if (s.width < half)
                s.width = half;
            chart.segments.push_back(s);
        }
    }
    return chart;
}

const Segment *segmentAt(const Chart &chart, QPoint twips) {
    // Searched backwards because later segments are painted over earlier ones. The pointer
    // returned leads into chart.segments and holds only as long as that vector is unchanged.
    for (auto it = chart.segments.rbegin(); it != chart.segments.rend(); ++it)
        if (it->rect().contains(twips))
            return &*it;
    return nullptr;
}

QPoint tipPlace(int pointerY, int pointerX, QSize area, QSize box) {
    // In the lower half the sum comes to pointerY - 300 - box height, so the box ends 300 twips
    // above the pointer.
    const int top =
        pointerY <= area.height() / 2.0 ? pointerY + 300 : pointerY + 300 - box.height() - 600;
    const int left = pointerX <= area.width() / 2.0 ? pointerX : pointerX - box.width() / 2;
    return {left, top};
}

} // namespace dispolayout
