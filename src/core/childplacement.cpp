/*
 * Centres windows in the MDI area or on a screen and shrinks them when they do not fit.
 * Sub-windows go through place(), at once if the area is visible; otherwise a WhenAreaShown object
 * waits for a show or resize of the viewport with the area visible, places the window and removes
 * itself. Top-level windows are handled apart, because their frame decoration has to be counted
 * in.
 */
#include "core/childplacement.h"

#include "core/haupt_iface.h"
#include "core/session.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace childplacement {
namespace {

void place(QMdiSubWindow *sub, QMdiArea *area, Shrink shrink) {
    const QSize areaSize = area->viewport()->size();
    const bool fixed = sub->minimumSize() == sub->maximumSize();
    const QSize bounded = sub->size().boundedTo(areaSize);
    if (bounded != sub->size()) {
        if (shrink == Shrink::Always && fixed)
            sub->setFixedSize(bounded);
        else if (shrink != Shrink::Never && !fixed)
            sub->resize(bounded);
    }
    // Comes after the shrinking because the new size enters here. In an area 1000 wide, a window
    // of 600 goes to x 200; one of 1200 that kept its size would get -100 and is held at 0.
    sub->move(qMax(0, (areaSize.width() - sub->width()) / 2),
              qMax(0, (areaSize.height() - sub->height()) / 2));
}

// A window opened while the main window is still hidden (the start-up runs
// before it is shown) is placed once the area has its real size.
class WhenAreaShown : public QObject {
public:
    WhenAreaShown(QMdiSubWindow *sub, QMdiArea *area, Shrink shrink)
        : QObject(sub)
        , sub_(sub)
        , area_(area)
        , shrink_(shrink) {
        setObjectName(name());
        area->viewport()->installEventFilter(this);
    }
    // The class has no meta object to search by, so centreInArea finds a waiting one by this
    // object name.
    static QString name() { return QStringLiteral("zt_placeWhenAreaShown"); }

    bool eventFilter(QObject *, QEvent *event) override {
        if ((event->type() == QEvent::Resize || event->type() == QEvent::Show) && area_ &&
            area_->isVisible()) {
            // Unhooked before placing, so that a resize caused by the placing cannot come back
            // here. The deletion is deferred because the object's own handler is still running.
            area_->viewport()->removeEventFilter(this);
            if (sub_)
                place(sub_, area_, shrink_);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QMdiSubWindow> sub_;
    QPointer<QMdiArea> area_;
    Shrink shrink_;
};

} // namespace

void centreInArea(QMdiSubWindow *sub, Shrink shrink) {
    QMdiArea *area = sub ? sub->mdiArea() : nullptr;
    if (!area)
        return;
    if (area->isVisible()) {
        place(sub, area, shrink);
        return;
    }
    // The latest request wins.
    for (QObject *pending :
         sub->findChildren<QObject *>(WhenAreaShown::name(), Qt::FindDirectChildrenOnly))
        delete pending;
    new WhenAreaShown(sub, area, shrink);
}

void keepInArea(QMdiSubWindow *sub) {
    QMdiArea *area = sub ? sub->mdiArea() : nullptr;
    if (!area || !area->isVisible() || sub->isMaximized() || sub->isMinimized())
        return;
    if (!QRect(QPoint(0, 0), area->viewport()->size()).contains(sub->geometry()))
        place(sub, area, Shrink::UnlessFixed);
}

void keepInside(QWidget *window, const QRect &area) {
    if (!window || area.isEmpty() || window->isMaximized() || window->isFullScreen())
        return;
    const QRect frame = window->frameGeometry();
    if (area.contains(frame))
        return;
    // The frame's decoration comes on top of the window's own size.
    const QSize decoration = frame.size() - window->size();
    const bool fixed = window->minimumSize() == window->maximumSize();
    if (!fixed) {
        // The room left for the window's own size: a frame of 816 by 639 around a window of 800 by
        // 600 takes 16 by 39 off the area.
        const QSize room = area.size() - decoration;
        if (window->width() > room.width() || window->height() > room.height())
            window->resize(window->size().boundedTo(room));
    }
    const QSize size = window->frameGeometry().size();
    window->move(area.left() + qMax(0, (area.width() - size.width()) / 2),
                 area.top() + qMax(0, (area.height() - size.height()) / 2));
}

QWidget *mainWidget() {
    HauptInterface *haupt = mainWindow();
    return haupt ? haupt->widget() : nullptr;
}

// Half the dialog's current size is subtracted, so the dialog needs its final size before this
// call.
void centreOnMainScreen(QWidget *dialog) {
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (const QWidget *main = mainWidget())
        screen = main->screen();
    if (screen)
        dialog->move(screen->availableGeometry().center() - dialog->rect().center());
}

} // namespace childplacement
