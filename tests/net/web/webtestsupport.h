/*
 * WebPages registers a single route and answers each request by looking up its action parameter in
 * a map that the tests fill. The fixture starts the server, points the global session at it with a
 * fixed login, and undoes both windows and session after each test. Tests must set a page before
 * they show it.
 */
#pragma once

// Shared fixture of the web-module tests: a stand-in server that answers the
// web-module address with a scripted page per action, and a clean session.

#include "core/bigarray.h"
#include "core/session.h"
#include "core/windows.h"
#include "support/standin_server.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

#include <map>
#include <mutex>
#include <string>

class WebPages {
public:
    explicit WebPages(StandInServer &server)
        : server_(server) {
        server_.route("GET", "/zantor/zantserv/clientservice.php",
                      [this](const httplib::Request &req, httplib::Response &res) {
                          // Requests can arrive on a server thread while a test is setting pages,
                          // so both sides take the lock. An unknown action gets an empty page, not
                          // an error.
                          std::lock_guard lock(mutex_);
                          const auto it = pages_.find(req.get_param_value("action"));
                          res.set_content(it == pages_.end() ? "<html><body></body></html>"
                                                             : it->second,
                                          "text/html; charset=windows-1252");
                      });
    }
    void set(const std::string &action, const std::string &body) {
        std::lock_guard lock(mutex_);
        pages_[action] = "<html><body>" + body + "</body></html>";
    }

private:
    StandInServer &server_;
    std::mutex mutex_;
    std::map<std::string, std::string> pages_;
};

class WebSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.start();
        Session &s = session();
        s.serverHost = server.hostPort();
        s.userId = QStringLiteral("12");
        s.passwordHash = QStringLiteral("0123abcd");
        s.translator.reset();
        s.settingsStore = std::make_shared<BigArray>();
    }
    void TearDown() override {
        windows::clearRegistry();
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        // Deletes the closed windows now, while the session they belong to still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        session() = Session();
    }

    // Must stay before pages, whose constructor registers its route here.
    StandInServer server;
    WebPages pages{server};
};
