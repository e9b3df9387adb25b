#pragma once

#include "demoserver.h"
#include "masterdata_fixture.h"

#include <memory>
#include <thread>

// The windows against zantor-testserver's fixtures, as "./dev run" serves
// them; saves are kept for the test.
class DemoTest : public MasterdataTest {
protected:
    void SetUp() override {
        MasterdataTest::SetUp();
        demo = std::make_unique<DemoServer>(QStringLiteral(ZANTOR_FIXTURES "/demo"));
        demo->install(http);
        const int port = http.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { http.listen_after_bind(); });
        session().serverHost = QStringLiteral("127.0.0.1:%1").arg(port);
    }
    void TearDown() override {
        MasterdataTest::TearDown();
        http.stop();
        thread.join();
    }

    httplib::Server http;
    std::unique_ptr<DemoServer> demo;
    std::thread thread;
};
