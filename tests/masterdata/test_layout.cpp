/*
 * Opens master data windows one after another and expects layoutProblems to report nothing, first
 * as opened and then with each tab brought to the front. Child windows are taken from the MDI
 * area, the two dialogs are checked from their show hooks, and Leasing through its open instance.
 */
#include "demo_fixture.h"
#include "masterdata/kategorien.h"
#include "masterdata/kundenauswahl.h"
#include "masterdata/leasing.h"
#include "support/layoutcheck.h"

#include <gmock/gmock.h>

#include <QStackedWidget>
#include <QTabBar>

namespace {

// Every window of the folder shows its texts whole, on every page, and can be
// closed from its frame.
class LayoutTest : public DemoTest {
protected:
    void SetUp() override {
        DemoTest::SetUp();
        session().isAdmin = true;
        // Set before a window opens, because the tenant form shows its interface tabs according to
        // these switches.
        for (const char *key : {"Ext:farvio:Neuwagen", "Extensions:dat:enabled",
                                "Extensions:qfleet:enabled", "Extensions:qdm:enabled"})
            settingsStore().set(QString::fromLatin1(key), Variant("1"));
    }
    // The window's problems on each page of each of its tab bars.
    void expectWhole(QWidget *window) {
        EXPECT_THAT(layoutProblems(window), ::testing::IsEmpty())
            << qPrintable(window->objectName());
        for (QTabBar *tabs : window->findChildren<QTabBar *>()) {
            // Qt gives this prefix to bars it creates itself, such as the one inside a QTabWidget.
            if (tabs->objectName().startsWith(QLatin1String("qt_")))
                continue;
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                EXPECT_THAT(layoutProblems(window), ::testing::IsEmpty())
                    << qPrintable(window->objectName() + u' ' + tabs->tabText(i));
            }
        }
    }
};

TEST_F(LayoutTest, ChildWindows) {
    for (const char *name : {"kundenform", "Lieferanten", "Versicherungen", "StandortEdit",
                             "load:mandant", "Mitarbeiter"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(windows::open(QString::fromLatin1(name)));
        QMdiSubWindow *sub = haupt->mdiArea()->subWindowList().last();
        expectWhole(sub->widget());
        sub->close();
        // No event loop runs between two windows, so posted deletions are carried out here.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(LayoutTest, DialogsAndToolWindows) {
    // The hook captures this fixture, so it is cleared as soon as the dialog has been checked.
    Kundenauswahl::setShowHook([this](Kundenauswahl &d) { expectWhole(&d); });
    ASSERT_TRUE(windows::open("Kundenauswahl"));
    Kundenauswahl::setShowHook({});
    kategorien::setShowHook([this](kategorien &d) { expectWhole(&d); });
    ASSERT_TRUE(windows::open("kategorien"));
    kategorien::setShowHook({});
    ASSERT_TRUE(windows::open("Leasing"));
    expectWhole(Leasing::instanceIfOpen());
    delete Leasing::instanceIfOpen();
}

} // namespace
