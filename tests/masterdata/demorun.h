#pragma once

// The demo server (zantor-testserver's fixtures, as "./dev run" serves them)
// on a port of its own for one test; the session talks to it. Saves are kept
// for the test. Only programs that link zantor_demoserver include this.
//
//     DemoRun demo;   // a member of the fixture, made in SetUp's order

#include "core/session.h"
#include "demoserver.h"

#include <memory>
#include <thread>

class DemoRun {
public:
    DemoRun()
        : demo_(std::make_unique<DemoServer>(QStringLiteral(ZANTOR_FIXTURES "/demo"))) {
        demo_->install(http_);
        const int port = http_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http_.listen_after_bind(); });
        session().serverHost = QStringLiteral("127.0.0.1:%1").arg(port);
    }
    ~DemoRun() {
        http_.stop();
        thread_.join();
    }
    DemoRun(const DemoRun &) = delete;
    DemoRun &operator=(const DemoRun &) = delete;

private:
    httplib::Server http_;
    std::unique_ptr<DemoServer> demo_;
    std::thread thread_;
};
