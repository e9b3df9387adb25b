#pragma once

// The program as a user meets it: the demo server's fixtures (client
// service over HTTP, REST over HTTPS with the test CA), the main window with
// every window folder registered, and a login as the demo user through the
// login dialog, which runs the start-up. Set up once for the whole program.

#include "demoworld.h"
#include "shell/haupt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <thread>
#include <vector>

class EveryWindowWorld {
public:
    EveryWindowWorld();
    ~EveryWindowWorld();

    // False with the reason when the demo user could not log in.
    bool logIn(QString *why);
    Haupt *main() const { return haupt_.get(); }
    DemoWorld &demo() { return demo_; }

private:
    // First: it stops serving only after the windows and the session are gone.
    DemoWorld demo_;
    QTemporaryDir reports_;
    std::unique_ptr<Haupt> haupt_;
};

// A suite that logs the demo user in once for all its tests, the main window
// at 1280x800; every test ends with no child window open.
//
//   class Keyboard : public LoggedInSuite<Keyboard> {};
template <class Suite> class LoggedInSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        world = new EveryWindowWorld;
        QString why;
        loggedIn = world->logIn(&why);
        reason = why.toStdString();
        world->main()->showNormal();
        world->main()->move(0, 0);
        world->main()->resize(1280, 800);
        QApplication::processEvents();
    }
    static void TearDownTestSuite() {
        delete world;
        world = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(loggedIn) << reason; }
    void TearDown() override {
        world->main()->mdiArea()->closeAllSubWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static inline EveryWindowWorld *world = nullptr;
    static inline bool loggedIn = false;
    static inline std::string reason;
};
