/*
 * Opens the chart by vehicle id through the window registry and checks header, bars and tooltip
 * against the demo data.
 */
#include "rental/planning/demo_fixture.h"
#include "rental/planning/disposition.h"

#include <QTableWidget>

#include <set>

// The chart as "./dev run" shows it: the demo server's vehicle and bookings.
class DispoDemo : public PlanningDemoTest {};

TEST_F(DispoDemo, TheVehicleFormsChartOpensFilled) {
    ASSERT_TRUE(windows::call("Disposition", "change_car", Variant("1")));
    Disposition *w = ZTWindow::sharedIfOpen<Disposition>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    const auto *header = w->findChild<QTableWidget *>("auto");
    EXPECT_EQ(header->item(1, 0)->text(), "1001");
    EXPECT_EQ(header->item(1, 5)->text(), "HH-ZT 101");
    // A booking has one segment for each month it touches, so the set reduces them to the booking
    // rows that drew something.
    std::set<int> rows;
    for (const auto &s : w->chart().segments)
        rows.insert(s.row);
    EXPECT_EQ(rows, std::set<int>({0, 1, 2, 3, 4}));
    EXPECT_TRUE(w->tipText(0).startsWith(u"Mietvertrag 4711\r\n"));
}
