#include "net/web/onlinemodul.h"

#include "core/haupt_iface.h"
#include "core/session.h"
#include "net/webaddress.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace {
QPointer<OnlineModul> &shared() {
    static QPointer<OnlineModul> window;
    return window;
}

QMdiArea *mdiArea() {
    HauptInterface *haupt = mainWindow();
    return haupt ? haupt->widget()->findChild<QMdiArea *>() : nullptr;
}
} // namespace

OnlineModul::OnlineModul()
    : WebModuleBase(Variety::Child) {
    setObjectName(QStringLiteral("OnlineModul"));
    setAttribute(Qt::WA_DeleteOnClose);
}

OnlineModul *OnlineModul::instance() {
    if (!shared())
        shared() = new OnlineModul();
    return shared();
}

OnlineModul *OnlineModul::create() {
    return new OnlineModul();
}

Variant OnlineModul::showWebModule(const QString &module, const QString &action, bool modal,
                                   const QString &params, const QString &title,
                                   const Variant &width, const Variant &height,
                                   const Variant &postData) {
    QPointer<OnlineModul> self(this);
    hideWindow();
    setWindowTitle(title);
    loadModule(module, action, params, postData);
    if (!self)
        return {};
    applySize(width, height, true, 90, 400);
    if (modal)
        return Variant(waitModal());
    setModal(false);
    showWindow();
    return {};
}

void OnlineModul::showWebModulePostData(const QString &module, const QString &action,
                                        const QString &getParams, const QString &postParams,
                                        const QString &title, const Variant &width,
                                        const Variant &height) {
    const Variant h = height.toDouble() < 50 ? Variant(windowTwips_.height() + 10) : height;
    showWebModule(module, action, false, getParams, title, width, h, Variant(postParams));
}

void OnlineModul::openExternalUrl(const Variant &address) {
    openInBrowser(QUrl(address.toString()));
}

void OnlineModul::showWindow() {
    if (!sub_) {
        if (QMdiArea *area = mdiArea()) {
            // The sub-window owns this widget from now on.
            setAttribute(Qt::WA_DeleteOnClose, false);
            sub_ = area->addSubWindow(this, Qt::SubWindow | Qt::CustomizeWindowHint |
                                                Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
            sub_->setAttribute(Qt::WA_DeleteOnClose);
            connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *w) {
                if (w && w == sub_)
                    centreOnMainWindow();
            });
        } else {
            // New flags make a new native window, hidden: only the first time.
            const Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint |
                                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
            if ((windowFlags() & flags) != flags) // Qt adds hints of its own
                setWindowFlags(flags);
        }
    }
    applyGeometry();
    frameWidget()->show();
    frameWidget()->raise();
    frameWidget()->activateWindow();
    if (sub_)
        centreOnMainWindow();
}

void OnlineModul::hideWindow() {
    frameWidget()->hide();
}

QWidget *OnlineModul::frameWidget() {
    return sub_ ? static_cast<QWidget *>(sub_) : this;
}

void OnlineModul::centreOnMainWindow() {
    QWidget *area = sub_ ? sub_->mdiArea() : nullptr;
    if (!area)
        return;
    sub_->move(area->width() / 2 - sub_->width() / 2, area->height() / 2 - sub_->height() / 2);
}
