// Every window and dialog of the shell as a user meets it: in each of the
// seven login languages no label, button or tab shows less than its text, and
// every window can be closed from its frame.

#include "core/dialog.h"
#include "core/kalender.h"
#include "core/session.h"
#include "core/windows.h"
#include "net/errorhandle.h"
#include "platform/registry/registry.h"
#include "shell/haupt.h"
#include "shell/information.h"
#include "shell/login.h"
#include "shell/options.h"
#include "shell/server.h"
#include "support/layoutcheck.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>

#include <functional>
#include <memory>

using ::testing::IsEmpty;

namespace {

// The longest progress text of the start-up.
const QString kLongStatus = QStringLiteral("Überprüfe auf aktualisierte Druckvorlagen…");

// Settings, session, hooks and the login dialog are shared by the whole process, so the fixture
// resets them on both sides of a test. The main window serves as parent for the dialogs that take
// one.
class LayoutWalk : public ::testing::Test {
protected:
    void SetUp() override {
        // The case with a support address writes into Options; deleting the sections here keeps
        // that from reaching the next test.
        for (const char *section : {"Server", "Login", "Options"})
            deleteSetting(QString::fromLatin1(section));
        // The session is emptied before the main window is built, so its constructor sees nobody
        // logged in.
        session() = Session();
        haupt = std::make_unique<Haupt>();
        haupt->resize(1200, 800);
    }
    void TearDown() override {
        // Closing the login while nobody is logged in also closes the main window and marks the
        // session as quitting. So it goes while haupt still exists, and the session is reset last.
        if (login *w = login::existingInstance())
            w->close();
        haupt.reset();
        // No event loop runs between tests, so deletions posted by a close have to be delivered by
        // hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The hooks capture a check that refers to a local variable of the loop in SmallerDialogs,
        // so they must not outlive the test.
        Dialog::setShowHook({});
        Kalender::setShowHook({});
        Errorhandle::setTestHook({});
        windows::clearRegistry();
        session() = Session();
    }
    std::unique_ptr<Haupt> haupt;
};

TEST_F(LayoutWalk, LoginDialogInEveryLanguage) {
    login *w = login::instance();
    w->show();
    w->Form_Load();
    auto *languages = w->findChild<QComboBox *>(QStringLiteral("selLanguage"));
    ASSERT_NE(languages, nullptr);
    ASSERT_EQ(languages->count(), 7);
    for (int i = 0; i < languages->count(); ++i) {
        SCOPED_TRACE(languages->itemText(i).toStdString());
        languages->setCurrentIndex(i);
        // The status is set after the language change, so the longest text is measured together
        // with the captions of that language.
        w->setStatus(kLongStatus);
        EXPECT_THAT(layoutProblems(w), IsEmpty());
        w->setStatus(QString());
    }
    EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("Label5"))->text(),
              QStringLiteral("Version 7.19.1"));
}

TEST_F(LayoutWalk, OptionsDialogOnEachTab) {
    // The dialog lives on the stack and dies before TearDown frees its parent, so it is not
    // deleted twice.
    options dialog(haupt.get());
    dialog.show();
    auto *tabs = dialog.findChild<QTabWidget *>(QStringLiteral("TabStrip1"));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 4);
    for (int i = 0; i < tabs->count(); ++i) {
        SCOPED_TRACE(tabs->tabText(i).toStdString());
        // A tab widget shows just its current page, so a single check would miss the controls of
        // the other pages.
        tabs->setCurrentIndex(i);
        EXPECT_THAT(layoutProblems(&dialog), IsEmpty());
    }
}

TEST_F(LayoutWalk, SmallerDialogs) {
    struct Case {
        const char *name;
        // An entry has to call check while its window is still open, since the layout is measured
        // there.
        std::function<void(std::function<void(QWidget *)> check)> open;
    } cases[] = {
        {"about box, no support address",
         [this](auto check) {
             // The QPointer turns null by itself if the window is destroyed.
             QPointer<Information> about = Information::instance(haupt.get());
             about->show();
             check(about);
             about->close();
         }},
        {"about box with support address",
         [this](auto check) {
             // This setting stays for the rest of the loop, so the case without an address has to
             // come first.
             saveSetting(QStringLiteral("Options"), QStringLiteral("Support"),
                         QStringLiteral("support-hotline@demo.example, Telefon 040 1234567"));
             QPointer<Information> about = Information::instance(haupt.get());
             about->show();
             check(about);
             about->close();
         }},
        {"server list",
         [this](auto check) {
             Server dialog(haupt.get(), {});
             // A close with this attribute set would delete an object that lives on the stack.
             dialog.setAttribute(Qt::WA_DeleteOnClose, false);
             dialog.show();
             check(&dialog);
         }},
        {"error window",
         [](auto check) {
             Errorhandle::setTestHook([check](Errorhandle &window) {
                 window.show();
                 check(&window);
             });
             Errorhandle::show_error(QStringLiteral("Bei der Kommunikation mit dem Server trat "
                                                    "ein Fehler auf."),
                                     Variant(QStringLiteral("100")));
         }},
        {"selection dialog",
         [](auto check) {
             Dialog::setShowHook([check](Dialog &dialog) { check(&dialog); });
             Dialog::showRows(
                 std::vector<Dialog::Row>{{Variant(QStringLiteral("Hamburg")), Variant(qint64(1))}},
                 true, std::nullopt, true);
         }},
        {"calendar",
         [](auto check) {
             Kalender::setShowHook([check](Kalender &calendar) { check(&calendar); });
             Variant date(QStringLiteral("19.12.2026"));
             Kalender calendar;
             calendar.Init(date, true);
             calendar.showModal();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Hooks may fail to fire; without this flag such a case would pass with nothing measured.
        bool checked = false;
        c.open([&checked](QWidget *window) {
            checked = true;
            EXPECT_THAT(layoutProblems(window), IsEmpty());
        });
        EXPECT_TRUE(checked);
        // Windows closed by this case are destroyed before the next one opens its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(LayoutWalk, MainWindowStartPanelShowsTheLongestStep) {
    haupt->show();
    haupt->setInitProcess(kLongStatus);
    EXPECT_THAT(layoutProblems(haupt.get()), IsEmpty());
}

} // namespace
