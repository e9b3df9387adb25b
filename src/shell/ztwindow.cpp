#include "shell/ztwindow.h"

#include "core/childplacement.h"
#include "core/haupt_iface.h"
#include "core/session.h"
#include "net/module4_rights.h"
#include "shell/haupt_services.h"

#include <QCloseEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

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
        frame()->resize(startSize());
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

// The outer size the twips give, grown to what the layout needs so that no
// text is cut.
QSize ZTWindow::startSize() const {
    QSize size(Module4::twipsToPixelX(twips_.width()), Module4::twipsToPixelY(twips_.height()));
    QSize needed = layout() ? layout()->totalMinimumSize() : minimumSizeHint();
    if (sub_) {
        // The frame's title bar and borders come on top of the contents.
        const int title = sub_->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub_);
        const int border =
            sub_->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub_);
        needed += QSize(2 * border, title + border);
    }
    return size.expandedTo(needed);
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
    f->resize(startSize());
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
