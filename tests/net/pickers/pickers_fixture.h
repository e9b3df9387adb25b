#pragma once

#include "core/dialog.h"
#include "core/kalender.h"
#include "core/windows.h"
#include "net/consumer/consumer_fixture.h"
#include "shell/haupt.h"
#include "shell/popupmenus.h"
#include "support/dialogdriver.h"

#include <QListWidget>
#include <QTest>

#include <functional>
#include <memory>

// A logged-in session against the stand-in client service, with the real
// main window for Tag, the Selector menu and the child-modal state.
class PickerTest : public ConsumerTest {
protected:
    void SetUp() override {
        ConsumerTest::SetUp();
        session().settingsStore = std::make_shared<BigArray>();
        haupt = std::make_unique<Haupt>();
    }
    void TearDown() override {
        Dialog::setShowHook({});
        Kalender::setShowHook({});
        PopupMenus::setPopupHookForTests({});
        haupt.reset();
        windows::clearRegistry();
        ConsumerTest::TearDown();
    }

    // The next selection dialogs are driven by fn.
    void drive(std::function<void(Dialog &)> fn) { Dialog::setShowHook(std::move(fn)); }
    // Double-clicks visible row n, or closes the dialog for n < 0.
    void choose(int n) { chooseDialogRow(n); }

    std::unique_ptr<Haupt> haupt;
};
