/*
 * Looks for a second process of this program and places windows on the screen. The main window
 * comes from the session and may be null, which the code here tolerates.
 */
#include "core/processmodule.h"

#include "core/haupt_iface.h"
#include "core/session.h"
#include "platform/process/processlist.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>

#include <unistd.h>

namespace ProcessModule {

bool otherInstanceRunning() {
    const QString own = ownExecutableName().toLower();
    if (own.isEmpty())
        return false;
    return otherProcessRunning(own, ::getuid(), qint64(::getpid()));
}

void bringToFront(QWidget *window) {
    // The main window goes first, so that the requested window is raised after it and not covered
    // by it.
    if (HauptInterface *haupt = mainWindow(); haupt && haupt->widget())
        haupt->widget()->showMaximized();
    if (!window)
        return;
    window->showMaximized();
    window->show();
    window->raise();
    window->activateWindow();
}

void centerForm(QWidget *form) {
    if (!form)
        return;
    QWidget *moved = form;
    // A sub-window's position counts from its MDI area, a window's from the
    // desktop: only the latter adds its screen's origin.
    QPoint origin;
    // Moving the form itself would only shift it inside its sub-window's frame.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget()))
        moved = sub;
    const QScreen *screen = moved->screen() ? moved->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // On a 1920 wide screen that starts at x = 1920, an 800 wide window goes to 1920 + 560 = 2480,
    // a sub-window to 560.
    if (moved->isWindow())
        origin = screen->geometry().topLeft();
    const QSize area = screen->geometry().size();
    const QSize size = moved->frameGeometry().size();
    moved->move(origin +
                QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2));
}

} // namespace ProcessModule
