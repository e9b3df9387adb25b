/*
 * Tells which window the user has in front, judged from Qt's active window, stacking order and
 * focus, and answers in text that a test can compare and print. Most checks only read the state of
 * the moment, so callers let events run out with settle() first; whyDialogNotInFront() waits by
 * itself. clickCloseBox() sends mouse events to the spot where the style places the box.
 */
#include "windowfront.h"

#include "support/windowcheck.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QWindow>

namespace {

// StackingOrder lists from the bottom up, so the search runs backwards; hidden sub-windows are in
// the list too and are passed over.
QMdiSubWindow *topmost(QMdiArea *area) {
    const QList<QMdiSubWindow *> stack = area->subWindowList(QMdiArea::StackingOrder);
    for (auto it = stack.crbegin(); it != stack.crend(); ++it)
        if ((*it)->isVisible())
            return *it;
    return nullptr;
}

QString nameOf(const QMdiSubWindow *sub) {
    if (!sub)
        return QStringLiteral("none");
    return WindowCheck::nameOf(sub->widget() ? sub->widget() : sub);
}

} // namespace

void settle() {
    // Handling one event may post the next, hence several passes. processEvents() leaves deferred
    // deletes alone, so they are sent by hand; a widget may be gone afterwards, and callers keep a
    // QPointer.
    for (int pass = 0; pass < 3; ++pass)
        QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString windowInFront(QMdiArea *area) {
    QMdiSubWindow *active = area->activeSubWindow();
    QMdiSubWindow *top = topmost(area);
    if (active && active == top)
        return nameOf(active);
    return QStringLiteral("active %1, in front %2").arg(nameOf(active), nameOf(top));
}

QString whyNotInFront(QMdiSubWindow *sub) {
    if (!sub || !sub->isVisible())
        return QStringLiteral("not shown");
    QStringList wrong;
    QMdiArea *area = sub->mdiArea();
    if (area->activeSubWindow() != sub)
        wrong << QStringLiteral("the active window is %1").arg(nameOf(area->activeSubWindow()));
    if (topmost(area) != sub)
        wrong << QStringLiteral("%1 stands in front of it").arg(nameOf(topmost(area)));
    QWidget *active = QApplication::activeWindow();
    if (active != sub->window())
        wrong << QStringLiteral("the main window is not active (%1 is)")
                     .arg(active ? WindowCheck::nameOf(active) : QStringLiteral("none"));
    QWidget *focus = QApplication::focusWidget();
    // isAncestorOf() is false for the widget itself, so focus on the bare frame needs its own
    // comparison.
    if (!focus || (focus != sub && !sub->isAncestorOf(focus)))
        wrong << QStringLiteral("the focus is in %1")
                     .arg(focus ? WindowCheck::nameOf(focus) : QStringLiteral("no control"));
    return wrong.join(QStringLiteral("; "));
}

QString whyDialogNotInFront(QWidget *dialog) {
    QPointer<QWidget> guard(dialog);
    QElapsedTimer clock;
    clock.start();
    // Ends on activation, after a second, or when an event destroys the dialog; the guard is
    // tested first and again before the dialog is used below.
    while (guard && QApplication::activeWindow() != dialog && clock.elapsed() < 1000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!guard)
        return QStringLiteral("it closed by itself");
    QStringList wrong;
    if (QApplication::activeWindow() != dialog)
        wrong << QStringLiteral("it is not the active window");
    const QWindow *handle = dialog->windowHandle();
    if (!handle || !handle->transientParent())
        wrong << QStringLiteral("it has no owner window to stay in front of");
    return wrong.join(QStringLiteral("; "));
}

void clickCloseBox(QMdiSubWindow *target) {
    QPointer<QMdiSubWindow> sub(target);
    QStyleOptionTitleBar opt;
    opt.initFrom(sub);
    opt.text = sub->windowTitle();
    opt.titleBarFlags = sub->windowFlags();
    opt.subControls = QStyle::SC_All;
    opt.titleBarState = 0;
    const int height = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, sub);
    opt.rect = QRect(0, 0, sub->width(), height);
    const QRect box = sub->style()->subControlRect(QStyle::CC_TitleBar, &opt,
                                                   QStyle::SC_TitleBarCloseButton, sub);
    // The pointer comes to the box first, and stays where it is on the
    // screen when the window moves under it.
    const QPoint at = sub->mapToGlobal(box.center());
    QTest::mouseMove(sub, box.center());
    QTest::mousePress(sub, Qt::LeftButton, Qt::NoModifier, box.center());
    // The press may delete or move the window. With its origin at 100,50 and the box at 380,12 the
    // pointer is at 480,62; moved 10 to the right, the window gets the release at 370,12.
    if (sub)
        QTest::mouseRelease(sub, Qt::LeftButton, Qt::NoModifier, sub->mapFromGlobal(at));
}
