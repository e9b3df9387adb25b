#include "net/web/onlinemodul.h"

#include "core/childplacement.h"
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
    // Into its frame before the browser shows anything: a browser moved into
    // another window after its page loaded stays grey.
    embed();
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

void OnlineModul::embed() {
    if (sub_)
        return;
    const Qt::WindowFlags hints = Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                  Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (QMdiArea *area = mdiArea()) {
        // The sub-window owns this widget from now on.
        setAttribute(Qt::WA_DeleteOnClose, false);
        sub_ = area->addSubWindow(this, Qt::SubWindow | hints);
        sub_->setAttribute(Qt::WA_DeleteOnClose);
        sub_->hide();
    } else if ((windowFlags() & (Qt::Window | hints)) != (Qt::Window | hints)) {
        // New flags make a new native window: only while there is none.
        setWindowFlags(Qt::Window | hints);
    }
}

void OnlineModul::showWindow() {
    embed();
    applyGeometry();
    QWidget *frame = frameWidget();
    // Centred each time the program shows it; the user's own activation (a
    // click on its close box included) leaves it where it is.
    if (sub_)
        childplacement::centreInArea(sub_, childplacement::Shrink::Always);
    frame->show();
    frame->raise();
    frame->activateWindow();
}

void OnlineModul::hideWindow() {
    frameWidget()->hide();
}

QWidget *OnlineModul::frameWidget() {
    return sub_ ? static_cast<QWidget *>(sub_) : this;
}
