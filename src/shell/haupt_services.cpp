#include "shell/haupt_services.h"

#include "core/haupt_iface.h"
#include "core/session.h"
#include "core/ztbox.h"
#include "core/zttranslator.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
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

double twipsPerPixel(bool horizontal) {
    const QWidget *w = mainWindow() ? mainWindow()->widget() : nullptr;
    const QScreen *screen = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    const double dpi =
        screen ? (horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY()) : 96;
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

} // namespace

QString translate(const QString &text) {
    return translateText(text);
}

void translateForm(QWidget *window) {
    if (session().translator)
        session().translator->translateForm(window);
}

int box(const QString &prompt, int buttons, const QString &title) {
    ZTBox messageBox;
    return messageBox.show(Variant(prompt), buttons, title);
}

void notAvailable(const QString &what) {
    ZTBox messageBox;
    messageBox.show(Variant(QStringLiteral("Diese Funktion ist noch nicht verfügbar.")), 64,
                    ZTBox::defaultTitle(), what);
}

QString showWebModule(const WebModuleRequest &request) {
    if (webModuleHook())
        return webModuleHook()(request);
    // The web-module windows are not part of the program yet.
    notAvailable(request.module + u'/' + request.action);
    return {};
}

void showExtern(const QString &address) {
    if (externHook()) {
        externHook()(address);
        return;
    }
    notAvailable(address);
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
    // The client-service request object is not part of the program yet.
    notAvailable(QStringLiteral("VerkaufsangebotController/getExternalFinanceDashboardUrl"));
}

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
    return int(pixels * twipsPerPixel(true) + 0.5);
}
int pixelToTwipsY(int pixels) {
    return int(pixels * twipsPerPixel(false) + 0.5);
}

} // namespace shell
