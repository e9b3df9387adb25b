#include "net/warningpage.h"

#include "net/web/onlinemodul.h"

namespace {
WarningPage::TestHook &testHook() {
    static WarningPage::TestHook hook;
    return hook;
}
} // namespace

void WarningPage::displayWarning(const QString &title, const QString &html, int width, int height) {
    if (testHook()) {
        testHook()(title, html);
        return;
    }
    // A fresh web-module window: the server's page may carry client links.
    OnlineModul::create()->displayWarning(title, html, width, height);
}

void WarningPage::setTestHook(TestHook hook) {
    testHook() = std::move(hook);
}
