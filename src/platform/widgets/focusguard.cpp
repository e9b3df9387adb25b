#include "platform/widgets/focusguard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTabBar>
#include <QTimer>

FocusGuard::FocusGuard(QWidget *box, QWidget *scope, Check check, Refuse refuse)
    : QObject(box)
    , box_(box)
    , scope_(scope)
    , check_(std::move(check))
    , refuse_(std::move(refuse)) {}

FocusGuard *FocusGuard::install(QWidget *box, QWidget *scope, Check check, Refuse refuse) {
    auto *guard = new FocusGuard(box, scope, std::move(check), std::move(refuse));
    box->installEventFilter(guard);
    if (box->hasFocus())
        guard->arm(true);
    return guard;
}

void FocusGuard::arm(bool on) {
    if (on == armed_)
        return;
    armed_ = on;
    // Only while the box has the focus does every click pass this filter.
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool FocusGuard::leave() {
    if (pending_)
        return false;
    if (!check_ || check_())
        return true;
    refuseLater();
    return false;
}

void FocusGuard::refuseLater() {
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
        if (refuse_)
            refuse_();
        pending_ = false;
        if (box_ && box_->isVisible())
            box_->setFocus(Qt::OtherFocusReason);
    });
}

// A press leaves the box when it lands on something that takes the focus
// by a click or acts on it: buttons, tabs, boxes, lists.
bool FocusGuard::pressLeaves(QWidget *target) const {
    if (!box_ || !scope_ || !target || target->window() != box_->window())
        return false;
    if (target == box_ || box_->isAncestorOf(target))
        return false;
    if (target != scope_ && !scope_->isAncestorOf(target))
        return false;
    for (QWidget *w = target; w; w = w->parentWidget()) {
        if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QTabBar *>(w) ||
            (w->focusPolicy() & Qt::ClickFocus))
            return w->isEnabled();
        if (w == scope_)
            break;
    }
    return false;
}

bool FocusGuard::eventFilter(QObject *watched, QEvent *event) {
    if (watched == box_) {
        switch (event->type()) {
        case QEvent::FocusIn:
            arm(true);
            break;
        case QEvent::FocusOut: {
            // A click on a control that takes the focus moves it before the
            // press is delivered: the check runs here, and a refused press
            // is dropped when it arrives. Qt may report one loss twice; the
            // check runs once per stay in the box.
            if (!armed_ || pending_)
                break;
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            if ((reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason) && !leave())
                break; // keeps watching: the focus comes back
            arm(false);
            break;
        }
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && !leave())
                return true;
            break;
        }
        default:
            break;
        }
        return false;
    }
    if (!armed_)
        return false;
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        if (pressLeaves(qobject_cast<QWidget *>(watched)) && !leave())
            return true;
    }
    return false;
}
