/*
 * Gathers the calls that the main window, its menus and dialogs make into translation, message
 * boxes, the window registry, web modules and the browser. Calls to other windows go through the
 * registry by name, and a target that is not registered ends in the same "not available" message.
 * Web-module, extern and browser requests first look at a replaceable hook and reach the real
 * window or browser only when it is empty. The hooks are process-wide state, so one that is set
 * stays in force until it is replaced.
 */
#include "shell/haupt_services.h"

#include "core/haupt_iface.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "core/zttranslator.h"
#include "net/module4_rights.h"
#include "net/web/onlinemodul.h"
#include "net/ztconsumer.h"

#include <QDesktopServices>
#include <QUrl>
#include <QWidget>

namespace shell {
namespace {

std::function<QString(const WebModuleRequest &)> &webModuleHook() {
    static std::function<QString(const WebModuleRequest &)> hook;
    return hook;
}
std::function<void(const QString &)> &externHook() {
    static std::function<void(const QString &)> hook;
    return hook;
}
std::function<void(const QUrl &)> &openUrlHook() {
    static std::function<void(const QUrl &)> hook;
    return hook;
}

} // namespace

QString translate(const QString &text) {
    return translateText(text);
}

// Without a translator in the session the window keeps the texts it was built with.
void translateForm(QWidget *window) {
    if (session().translator)
        session().translator->translateForm(window);
}

int box(const QString &prompt, int buttons, const QString &title) {
    ZTBox messageBox;
    return messageBox.show(Variant(prompt), buttons, title);
}

void notAvailable(const QString &caption) {
    ZTBox messageBox;
    messageBox.show(Variant(QStringLiteral("Diese Funktion ist noch nicht verfügbar.")), 64,
                    ZTBox::defaultTitle(), caption);
}

// The registry is asked before the call, so false means the operation is not registered. True
// means it was called and says nothing about its outcome.
bool callIfAvailable(const QString &window, const QString &operation, const Variant &arg,
                     const QString &caption) {
    if (!windows::hasOperation(window, operation)) {
        notAvailable(caption);
        return false;
    }
    windows::call(window, operation, arg);
    return true;
}

// The id is checked as a number but passed on as the trimmed text: " 42 " reaches the operation as
// "42". With no caption at hand, the message names window and operation joined by a dot.
void openById(const QString &window, const QString &operation, const QString &id) {
    const Variant value(id.trimmed());
    if (!windows::parseId(value))
        return;
    if (!windows::call(window, operation, value))
        notAvailable(window + u'.' + operation);
}

QString showWebModule(const WebModuleRequest &request) {
    if (webModuleHook())
        return webModuleHook()(request);
    OnlineModul *window = request.sharedWindow ? OnlineModul::instance() : OnlineModul::create();
    // A size of 0 or less becomes an empty Variant, which tells the window that no size was given,
    // as opposed to a size of zero.
    const auto twips = [](int value) { return value > 0 ? Variant(value) : Variant(); };
    return window
        ->showWebModule(request.module, request.action, request.modal, request.params,
                        request.title, twips(request.widthTwips), twips(request.heightTwips))
        .toString();
}

void showNotepad() {
    WebModuleRequest r;
    r.module = QStringLiteral("MerklisteController");
    r.action = QStringLiteral("doEdit");
    r.modal = true;
    r.params = QStringLiteral("object=notizblock&id_object=1");
    r.title = translate(QStringLiteral("Notizblock"));
    // The page is meant to be 500 pixels square, but requests carry twips: at 96 dpi this gives
    // 500 * 15 = 7500.
    r.widthTwips = pixelToTwipsX(500);
    r.heightTwips = pixelToTwipsY(500);
    showWebModule(r);
}

void showExtern(const QString &address) {
    if (externHook()) {
        externHook()(address);
        return;
    }
    OnlineModul::create()->showExtern(Variant(address));
}

bool openExternalUrl(const QUrl &url) {
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        return false;
    if (openUrlHook())
        openUrlHook()(url);
    else
        QDesktopServices::openUrl(url);
    return true;
}

void openFinanceDashboard() {
    ZTConsumer consumer;
    consumer.initializeAction(session().serverHost, QStringLiteral("VerkaufsangebotController"),
                              QStringLiteral("getExternalFinanceDashboardUrl"));
    consumer.process();
    // A reply without data ends quietly; the error box below is for an address that came but
    // cannot be used, including an empty one.
    if (!consumer.hasData || !consumer.dataset)
        return;
    const QString address = consumer.dataset->text(QStringLiteral("login")).trimmed();
    // The address comes from the server: only a web address may reach the browser.
    if (!openExternalUrl(QUrl(address, QUrl::StrictMode)))
        box(QStringLiteral("Die Adresse des Finanzierungs-Dashboards ist ungültig."),
            ZTBox::vbOKOnly | ZTBox::vbCritical);
}

// For this and the two setters below, an empty function restores the real behaviour.
void setWebModuleHookForTests(std::function<QString(const WebModuleRequest &)> hook) {
    webModuleHook() = std::move(hook);
}
void setExternHookForTests(std::function<void(const QString &)> hook) {
    externHook() = std::move(hook);
}
void setOpenUrlHookForTests(std::function<void(const QUrl &)> hook) {
    openUrlHook() = std::move(hook);
}

int pixelToTwipsX(int pixels) {
    return Module4::pixelToTwipsX(pixels);
}
int pixelToTwipsY(int pixels) {
    return Module4::pixelToTwipsY(pixels);
}

} // namespace shell
