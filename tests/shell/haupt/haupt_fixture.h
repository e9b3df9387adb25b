/*
 * Builds a fresh Haupt for each test on top of process-wide state: settings, session, test hooks
 * and the window registry. SetUp puts settings and session in a known state before the window is
 * constructed, and TearDown undoes the hooks and registrations so that none reaches the next test.
 */
#pragma once

#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "platform/registry/registry.h"
#include "shell/haupt.h"
#include "shell/haupt_services.h"
#include "shell/popupmenus.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QList>
#include <QString>

#include <memory>

// A main window of a logged-in session, with the web-module windows replaced
// by a list of the requests they would have shown.
class HauptTest : public ::testing::Test {
protected:
    void SetUp() override {
        deleteSetting(QStringLiteral("External"));
        deleteSetting(QStringLiteral("Options"));
        Session &s = session();
        s.quitRequested = false;
        s.mandantName = QStringLiteral("Muster GmbH");
        s.isAdmin = false;
        s.serverHost = QStringLiteral("zantor.example");
        shell::setWebModuleHookForTests([this](const shell::WebModuleRequest &r) {
            webRequests.append(r);
            return QString();
        });
        haupt = std::make_unique<Haupt>();
    }
    void TearDown() override {
        // The window goes first, while the hooks it may call are still installed; the web hook
        // captures this fixture.
        haupt.reset();
        shell::setWebModuleHookForTests({});
        shell::setExternHookForTests({});
        PopupMenus::setPopupHookForTests({});
        Haupt::setInstanceCheckForTests({});
        windows::clearRegistry();
        session().quitRequested = false;
        session().mandantName.clear();
        session().isAdmin = false;
    }

    void trigger(const char *name) {
        // A failed assertion here leaves only trigger(), not the calling test, and prevents the
        // null dereference.
        QAction *a = haupt->menuItem(QString::fromUtf8(name));
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
    }

    std::unique_ptr<Haupt> haupt;
    QList<shell::WebModuleRequest> webRequests;
};
