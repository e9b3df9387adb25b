// Windows come where the user looks, in the logged-in program against the
// demo data: what the user opens is the active window, in front and with
// the focus; a calendar stands in front of the window that asked and hands
// it back where it was; the start-up's windows stay behind what the user
// opened and close with one click.

#include "everywindow_fixture.h"
#include "windowfront.h"

#include "core/session.h"
#include "core/windows.h"
#include "net/web/onlinemodul.h"
#include "platform/webview/webview.h"
#include "sales/kaufverwaltung.h"
#include "shell/ztwindow.h"
#include "vehicles/fahrzeugverwaltung.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

class Front : public LoggedInSuite<Front> {
protected:
    QMdiArea *area() const { return world->main()->mdiArea(); }
    void menu(const char *entry) const {
        QAction *action = world->main()->menuItem(QString::fromLatin1(entry));
        ASSERT_NE(action, nullptr) << entry;
        action->trigger();
        settle();
    }
};

TEST_F(Front, AListLoadedFromTheMenuComesInFrontOfTheWindowThatWasInFront) {
    menu("lieferantenmenu");
    ASSERT_EQ(windowInFront(area()).toStdString(), "Lieferanten");
    menu("Kaufvertragverwaltung");
    EXPECT_EQ(windowInFront(area()).toStdString(), "Kaufverwaltung");
    EXPECT_EQ(whyNotInFront(ZTWindow::sharedIfOpen<Kaufverwaltung>()->subWindow()).toStdString(),
              "");

    // Loaded again while open: it stays where it is, behind the other.
    menu("lieferantenmenu");
    menu("Kaufvertragverwaltung");
    EXPECT_EQ(windowInFront(area()).toStdString(), "Lieferanten");
}

TEST_F(Front, AWindowIsWhereItWasAfterItsCalendarClosesAndWhenTheUserComesBack) {
    menu("lieferantenmenu");
    ASSERT_TRUE(windows::open(QStringLiteral("Fahrzeugverwaltung")));
    settle();
    Fahrzeugverwaltung *w = ZTWindow::sharedIfOpen<Fahrzeugverwaltung>();
    ASSERT_NE(w, nullptr);
    QMdiSubWindow *sub = w->subWindow();
    sub->move(40, 30);
    const QRect where = sub->geometry();
    auto *button = w->findChild<QAbstractButton *>(QStringLiteral("Command14"));
    ASSERT_NE(button, nullptr);

    QString calendarFront = QStringLiteral("no calendar opened");
    QTimer::singleShot(100, [&calendarFront] {
        QWidget *calendar = QApplication::activeModalWidget();
        if (!calendar)
            return;
        calendarFront = whyDialogNotInFront(calendar);
        QTest::keyClick(calendar->focusWidget() ? calendar->focusWidget() : calendar,
                        Qt::Key_Escape);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
    EXPECT_EQ(calendarFront.toStdString(), "");
    EXPECT_EQ(whyNotInFront(sub).toStdString(), "");
    EXPECT_EQ(QApplication::focusWidget(), button);
    EXPECT_EQ(sub->geometry(), where);

    // The user goes to the other window and comes back through the window menu.
    area()->activatePreviousSubWindow();
    ASSERT_NE(area()->activeSubWindow(), sub);
    area()->setActiveSubWindow(sub);
    EXPECT_EQ(sub->geometry(), where);
}

// The start-up's news page and to-do list, in a program of their own: the
// suite above closes them.
TEST(StartUpWindows, OpenOnceStayBehindWhatTheUserOpensAndCloseWithOneClick) {
    EveryWindowWorld world;
    QString why;
    ASSERT_TRUE(world.logIn(&why)) << why.toStdString();
    QMdiArea *area = world.main()->mdiArea();
    QList<QMdiSubWindow *> news, todo;
    for (QMdiSubWindow *sub : area->subWindowList()) {
        if (!sub->isVisible() || !sub->widget())
            continue;
        if (sub->widget()->objectName() == u"OnlineModul")
            news << sub;
        if (sub->widget()->objectName() == u"messages")
            todo << sub;
    }
    ASSERT_EQ(news.size(), 1);
    EXPECT_EQ(todo.size(), 1);
    QPointer<QMdiSubWindow> page = news.first();

    world.main()->menuItem(QStringLiteral("lieferantenmenu"))->trigger();
    settle();
    ASSERT_EQ(windowInFront(area).toStdString(), "Lieferanten");
    // The news page finishes loading behind it.
    if (auto *view = page->widget()->findChild<WebView *>())
        view->waitForLoad();
    settle();
    EXPECT_EQ(windowInFront(area).toStdString(), "Lieferanten");

    const QRect where = page->geometry();
    clickCloseBox(page);
    settle();
    EXPECT_TRUE(page.isNull() || !page->isVisible())
        << "the news window moved to " << page->x() << "," << page->y() << " from " << where.x()
        << "," << where.y();
    EXPECT_EQ(windowInFront(area).toStdString(), "Lieferanten");
}

} // namespace
