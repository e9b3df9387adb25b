// What a user does with the keyboard and what every window does for him, in
// the logged-in program against the demo data: Enter takes a row as a double
// click does, Down leaves a picker's search box for its list, Enter accepts
// the calendar's day, Escape closes a tool window, Alt reaches the menu bar;
// windows open inside the main window, with the program's own icon, and Qt's
// own texts follow the session language.

#include "everywindow_fixture.h"

#include "core/dialog.h"
#include "core/kalender.h"
#include "core/session.h"
#include "core/windows.h"
#include "masterdata/kundenauswahl.h"
#include "masterdata/kundenform.h"
#include "masterdata/leasing.h"
#include "net/module4_pickers.h"
#include "shell/ztwindow.h"
#include "vehicles/fzauswahl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

class Keyboard : public LoggedInSuite<Keyboard> {
protected:
    void TearDown() override {
        Dialog::setShowHook({});
        Kalender::setShowHook({});
        Kundenauswahl::setShowHook({});
        fzauswahl::setShowHook({});
        LoggedInSuite::TearDown();
    }
};

TEST_F(Keyboard, DownLeavesThePickersSearchBoxAndEnterTakesTheRow) {
    // The selection dialog: the filter keeps Lüneburg, Down and Enter take it.
    Dialog::setShowHook([](Dialog &d) {
        auto *filter = d.findChild<QLineEdit *>(QStringLiteral("Text1"));
        filter->setFocus();
        QTest::keyClicks(filter, QStringLiteral("neb"));
        // The key goes up where the focus is then, as on a keyboard.
        QTest::keyPress(filter, Qt::Key_Down);
        auto *list = d.findChild<QListWidget *>(QStringLiteral("List1"));
        ASSERT_EQ(d.focusWidget(), list);
        QTest::keyRelease(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
    });
    std::vector<Dialog::Row> rows;
    for (const char *city : {"Hamburg", "Bremen", "Lüneburg"})
        rows.push_back({Variant(QString::fromUtf8(city)), Variant(qint64(rows.size() + 7))});
    const Variant chosen = Dialog::showRows(rows, true, std::nullopt, false);
    ASSERT_TRUE(SelectionArray::isChosen(chosen));
    EXPECT_EQ(SelectionArray::label(chosen), QString::fromUtf8("Lüneburg"));
    EXPECT_EQ(SelectionArray::id(chosen).toString(), QStringLiteral("9"));

    // The customer picker: a postcode, Down into the hits, Enter.
    Kundenauswahl::setShowHook([](Kundenauswahl &d) {
        auto *plz = d.findChild<QLineEdit *>(QStringLiteral("search_plz"));
        plz->setText(QStringLiteral("20457"));
        d.search();
        plz->setFocus();
        QTest::keyPress(plz, Qt::Key_Down);
        auto *list = d.findChild<QTreeWidget *>(QStringLiteral("ListView1"));
        ASSERT_EQ(d.focusWidget(), list);
        QTest::keyRelease(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Enter);
    });
    EXPECT_EQ(Module4::selectKunde().value.toString(),
              QStringLiteral("10001#Nordbau Transporte GmbH"));

    // The vehicle picker: Enter on the second hit takes that vehicle.
    QString second;
    fzauswahl::setShowHook([&second](fzauswahl &d) {
        d.search();
        auto *list = d.findChild<QTreeWidget *>(QStringLiteral("ListView1"));
        ASSERT_GE(list->topLevelItemCount(), 2);
        list->setFocus();
        list->setCurrentItem(list->topLevelItem(1));
        second = list->topLevelItem(1)->text(0);
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
    });
    const QString vehicle = Module4::selectFahrzeug().value.toString();
    EXPECT_FALSE(second.isEmpty());
    EXPECT_FALSE(vehicle.isEmpty());
}

TEST_F(Keyboard, EnterOpensTheSelectedRowOfASearchResult) {
    ASSERT_TRUE(windows::open(QStringLiteral("kundenform")));
    kundenform *w = ZTWindow::sharedIfOpen<kundenform>();
    ASSERT_NE(w, nullptr);
    w->kundenSuche();
    auto *hits = w->findChild<QTreeWidget *>(QStringLiteral("ListView1"));
    ASSERT_GE(hits->topLevelItemCount(), 1);
    QTreeWidgetItem *nordbau = hits->findItems(QStringLiteral("10001"), Qt::MatchExactly).value(0);
    ASSERT_NE(nordbau, nullptr);
    hits->setFocus();
    hits->setCurrentItem(nordbau);
    QTest::keyClick(hits, Qt::Key_Return);
    EXPECT_EQ(w->findChild<QPlainTextEdit *>(QStringLiteral("firma"))->toPlainText(),
              QStringLiteral("Nordbau Transporte GmbH"));
}

TEST_F(Keyboard, EnterAcceptsTheCalendarsDay) {
    Kalender::setShowHook([](Kalender &k) {
        auto *calendar = k.findChild<QCalendarWidget *>();
        QWidget *days = calendar->findChild<QWidget *>(QStringLiteral("qt_calendar_calendarview"));
        days->setFocus();
        QTest::keyClick(days, Qt::Key_Right);
        QTest::keyClick(days, Qt::Key_Return);
    });
    Variant date(QStringLiteral("19.12.2026"));
    Kalender calendar;
    calendar.Init(date, false);
    calendar.showModal();
    EXPECT_EQ(calendar.ending(), Kalender::Ending::Chosen);
    EXPECT_EQ(calendar.calendarResult(), QStringLiteral("2026-12-20"));
}

TEST_F(Keyboard, AToolWindowOpensBelowTheMenuBarAndClosesOnEscape) {
    ASSERT_TRUE(windows::open(QStringLiteral("Leasing")));
    QPointer<Leasing> banks = Leasing::instanceIfOpen();
    ASSERT_NE(banks, nullptr);
    QApplication::processEvents();
    QMdiArea *area = world->main()->mdiArea();
    const QRect room(area->mapToGlobal(QPoint(0, 0)), area->size());
    EXPECT_TRUE(room.contains(banks->frameGeometry()))
        << banks->frameGeometry().x() << "," << banks->frameGeometry().y();
    banks->activateWindow();
    QTest::keyClick(banks->focusWidget() ? banks->focusWidget() : banks.data(), Qt::Key_Escape);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(banks.isNull() || !banks->isVisible());
}

TEST_F(Keyboard, AltReachesTheMenuBarAndTheArrowsMoveAlongIt) {
    QMainWindow *main = world->main();
    main->activateWindow();
    main->setFocus();
    QMenuBar *bar = main->menuBar();
    QList<QAction *> menus;
    for (QAction *a : bar->actions())
        if (a->isVisible() && a->menu())
            menus << a;
    ASSERT_GE(menus.size(), 2);
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : main;
    QTest::keyPress(target, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(target, Qt::Key_Alt);
    EXPECT_EQ(bar->activeAction(), menus[0]);
    QTest::keyClick(bar, Qt::Key_Right);
    EXPECT_EQ(bar->activeAction(), menus[1]);
    QTest::keyClick(bar, Qt::Key_Escape);
}

TEST_F(Keyboard, ChildWindowsShowTheProgramsIconAndOpenInsideTheArea) {
    ASSERT_FALSE(QApplication::windowIcon().isNull());
    ASSERT_TRUE(windows::open(QStringLiteral("Lieferanten")));
    QMdiSubWindow *sub = world->main()->mdiArea()->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());

    // A sub-window the program put out of reach comes back into view.
    auto *loose = new QWidget;
    QMdiSubWindow *far = world->main()->mdiArea()->addSubWindow(loose);
    far->resize(300, 200);
    far->move(2000, -50);
    far->show();
    QApplication::processEvents();
    QApplication::processEvents();
    const QRect visible(QPoint(0, 0), world->main()->mdiArea()->viewport()->size());
    EXPECT_TRUE(visible.contains(far->geometry())) << far->x() << "," << far->y();
}

TEST_F(Keyboard, WidgetsMadeBeforeTheLoginSpeakTheSessionLanguage) {
    // The main window was made before the login chose German.
    EXPECT_EQ(world->main()->locale().language(), QLocale::German);
    EXPECT_EQ(world->main()->mdiArea()->locale().language(), QLocale::German);
}

} // namespace
