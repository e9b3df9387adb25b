#include "rental/planning/planning_fixture.h"

#include "demoserver.h"
#include "rental/planning/disposition.h"
#include "rental/planning/registration.h"

#include <QTableWidget>

#include <thread>

// The chart as "./dev run" shows it: the demo server's vehicle and bookings.
class DispoDemo : public PlanningTest {
protected:
    void SetUp() override {
        PlanningTest::SetUp();
        demo.install(http);
        const int port = http.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { http.listen_after_bind(); });
        session().serverHost = QStringLiteral("127.0.0.1:%1").arg(port);
        rentalplanning::registerWindows();
    }
    void TearDown() override {
        http.stop();
        thread.join();
        PlanningTest::TearDown();
    }

    httplib::Server http;
    DemoServer demo{QStringLiteral(ZANTOR_FIXTURES "/demo")};
    std::thread thread;
};

TEST_F(DispoDemo, TheVehicleFormsChartOpensFilled) {
    ASSERT_TRUE(windows::call("Disposition", "change_car", Variant("1")));
    Disposition *w = ZTWindow::sharedIfOpen<Disposition>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    const auto *header = w->findChild<QTableWidget *>("auto");
    EXPECT_EQ(header->item(1, 0)->text(), "M-1001");
    EXPECT_EQ(header->item(1, 5)->text(), "HH-ZT 101");
    std::set<int> rows;
    for (const auto &s : w->chart().segments)
        rows.insert(s.row);
    EXPECT_EQ(rows, std::set<int>({0, 1, 2, 3, 4}));
    EXPECT_TRUE(w->tipText(0).startsWith(u"Mietvertrag 4711\r\n"));
}
