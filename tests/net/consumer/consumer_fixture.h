#pragma once

#include "core/session.h"
#include "net/ztconsumer.h"
#include "support/clientservice.h"
#include "support/shownwindows.h"
#include "support/standin_server.h"

#include <gtest/gtest.h>

// A logged-in session against a stand-in server that speaks the client
// service; error windows and warning pages are recorded, not shown.
class ConsumerTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.start();
        Session &s = session();
        s = Session();
        s.serverHost = server.hostPort();
        s.userId = QStringLiteral("4711");
        s.passwordHash = QStringLiteral("0123abcd");
        ZTConsumer::setTimeouts(http::Timeouts{});
    }
    void TearDown() override {
        session() = Session();
        ZTConsumer::setTimeouts(http::Timeouts{});
    }

    StandInServer server;
    ClientService service{server};
    ShownWindows shown;
};
