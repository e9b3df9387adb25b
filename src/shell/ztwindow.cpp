#include "shell/ztwindow.h"

#include "core/childplacement.h"
#include "core/haupt_iface.h"
#include "core/session.h"
#include "net/module4_rights.h"
#include "shell/haupt_services.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTimer>

ZTWindow::ZTWindow(const QString &objectName, QSize twips, QWidget *parent)
    : QWidget(parent)
    , twips_(twips) {
    setObjectName(objectName);
}

QPointer<ZTWindow> &ZTWindow::sharedSlot(std::type_index type) {
    static std::map<std::type_index, QPointer<ZTWindow>> windowsByType;
    return windowsByType[type];
}

void ZTWindow::setTwipsSize(QSize twips) {
    twips_ = twips;
    if (embedded_)
        frame()->resize(openingSize());
}

void ZTWindow::ensureLoaded() {
    if (loaded_)
        return;
    loaded_ = true;
    if (translateOnLoad_)
        shell::translateForm(this);
    onLoad();
    if (keepsFresh_)
        fresh_.take(this);
}

QWidget *ZTWindow::frame() {
    return sub_ ? static_cast<QWidget *>(sub_.data()) : this;
}

// The outer size the layout needs, so that no text is cut.
QSize ZTWindow::neededSize() const {
    QSize needed = layout() ? layout()->totalMinimumSize() : minimumSizeHint();
    if (sub_) {
        // The frame's title bar and borders come on top of the contents.
        const int title = sub_->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub_);
        const int border =
            sub_->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub_);
        needed += QSize(2 * border, title + border);
    }
    return needed;
}

QSize ZTWindow::openingSize() const {
    const QSize size(Module4::twipsToPixelX(twips_.width()),
                     Module4::twipsToPixelY(twips_.height()));
    return size.expandedTo(neededSize());
}

bool ZTWindow::event(QEvent *event) {
    // Controls shown or filled after the window opened may need more room
    // than it has: it grows (once for a burst of changes), never shrinks.
    if (event->type() == QEvent::LayoutRequest && embedded_ && !growPending_) {
        growPending_ = true;
        QTimer::singleShot(0, this, &ZTWindow::growToLayout);
    }
    return QWidget::event(event);
}

void ZTWindow::growToLayout() {
    growPending_ = false;
    QWidget *f = frame();
    if (!f->isVisible() || f->isMaximized() || f->isMinimized())
        return;
    const QSize needed = neededSize();
    if (f->width() >= needed.width() && f->height() >= needed.height())
        return;
    const QSize grown = f->size().expandedTo(needed);
    if (fixedBorder_)
        f->setFixedSize(grown);
    else
        f->resize(grown);
    if (!sub_)
        return;
    // Still whole inside the area: back from its right and bottom edges as
    // far as needed, and shrunk to it only when larger.
    const QSize area = sub_->mdiArea()->viewport()->size();
    sub_->move(qMax(0, qMin(sub_->x(), area.width() - sub_->width())),
               qMax(0, qMin(sub_->y(), area.height() - sub_->height())));
    childplacement::keepInArea(sub_);
}

void ZTWindow::embed() {
    if (embedded_)
        return;
    embedded_ = true;
    QMdiArea *area = nullptr;
    if (HauptInterface *main = mainWindow())
        area = main->widget()->findChild<QMdiArea *>();
    Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (!fixedBorder_)
        flags |= Qt::WindowMinMaxButtonsHint;
    if (area) {
        // The sub-window owns this widget from now on and deletes both on close.
        setAttribute(Qt::WA_DeleteOnClose, false);
        sub_ = area->addSubWindow(this, Qt::SubWindow | flags);
        sub_->setAttribute(Qt::WA_DeleteOnClose);
        sub_->setWindowIcon(windowIcon());
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *w) {
            if (w && w == sub_)
                onActivate();
        });
    } else {
        setWindowFlags(Qt::Window | flags);
        setAttribute(Qt::WA_DeleteOnClose);
    }
    QWidget *f = frame();
    f->resize(openingSize());
    if (fixedBorder_)
        f->setFixedSize(f->size());
    if (sub_)
        childplacement::centreInArea(sub_, fixedBorder_ ? childplacement::Shrink::Never
                                                        : childplacement::Shrink::UnlessFixed);
}

void ZTWindow::showWindow() {
    ensureLoaded();
    embed();
    QWidget *f = frame();
    f->show();
    f->raise();
    f->activateWindow();
    if (sub_)
        sub_->mdiArea()->setActiveSubWindow(sub_);
    else
        onActivate();
    placeOnShow();
    if (sub_)
        childplacement::keepInArea(sub_);
    // Once the operation that showed it has filled it: a control that had
    // the focus may have been hidden or disabled meanwhile.
    QTimer::singleShot(0, this, &ZTWindow::keepFocus);
}

void ZTWindow::keepFocus() {
    QWidget *f = frame();
    const bool active =
        sub_ ? sub_->mdiArea()->activeSubWindow() == sub_ : QApplication::activeWindow() == this;
    QWidget *focus = QApplication::focusWidget();
    if (!active || !f->isVisible() || (focus && (focus == f || f->isAncestorOf(focus))))
        return;
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    f->setFocus(Qt::OtherFocusReason);
}

void ZTWindow::loadWindow() {
    if (frame()->isVisible())
        return;
    showWindow();
}

void ZTWindow::closeEvent(QCloseEvent *event) {
    if (!queryClose()) {
        event->ignore();
        return;
    }
    event->accept();
    onUnload();
    emit closed();
}
