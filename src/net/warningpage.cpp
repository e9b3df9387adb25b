#include "net/warningpage.h"

#include "core/haupt_iface.h"
#include "core/session.h"

#include <QTextBrowser>
#include <QVBoxLayout>

namespace {
WarningPage::TestHook &testHook() {
    static WarningPage::TestHook hook;
    return hook;
}
} // namespace

WarningPage::WarningPage(const QString &title, const QString &html, QWidget *parent)
    : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("OnlineModul"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    browser_ = new QTextBrowser(this);
    // A server page shows as it is; its links lead nowhere inside the client.
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);
    browser_->setHtml(html);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
}

void WarningPage::displayWarning(const QString &title, const QString &html, int width, int height) {
    if (testHook()) {
        testHook()(title, html);
        return;
    }
    HauptInterface *main = mainWindow();
    auto *page = new WarningPage(title, html, main ? main->widget() : nullptr);
    page->resize(width / 15, height / 15);
    page->show();
}

void WarningPage::setTestHook(TestHook hook) {
    testHook() = std::move(hook);
}
