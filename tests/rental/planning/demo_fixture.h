#pragma once

// The planning windows against the demo server ("./dev run" as a test): its
// fixture files answer, what a save sends is kept for the run.

#include "rental/planning/planning_fixture.h"

#include "demoserver.h"
#include "rental/planning/registration.h"

#include <thread>

class PlanningDemoTest : public PlanningTest {
protected:
    void SetUp() override {
        PlanningTest::SetUp();
        demo.install(http);
        const int port = http.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { http.listen_after_bind(); });
        session().serverHost = QStringLiteral("127.0.0.1:%1").arg(port);
        // The demo user and its own tenant, as the demo's login gives them.
        session().idMandant = 1;
        session().mandantName = QStringLiteral("Demo Nutzfahrzeuge GmbH");
        session().userId = QStringLiteral("1");
        settingsStore().set(QStringLiteral("User:mitarbeiterid"), Variant("1"));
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
