/*
 * Runs the shared life of a web window: sizing, loading, the modal wait and the hooking of page
 * links. Sizes are kept in twips and marked pending until applyGeometry turns them into pixels on
 * the frame widget. A finished load leads to hookClientLinks, which checks the page's origin
 * before hooking anchors; clicks then come back through the constructor's connection to
 * HTML_Click. A command may store a result and call setModal(false), which quits the loop that
 * waitModal runs. Waiting or running a command can destroy the window, so such code holds a
 * QPointer to it and tests that before touching members.
 */
#include "net/web/webmodulebase.h"

#include "core/haupt_iface.h"
#include "core/session.h"
#include "net/webaddress.h"
#include "platform/webview/webview.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QMenu>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// A twip is 1/1440 inch, so at 96 dpi one pixel is 15 twips: 12000 gives 800, and 11990 gives
// 799.33, rounded to 799.
int pixels(int twips) {
    return qRound(twips / 15.0);
}

int defaultPort(const QString &scheme) {
    return scheme == u"https" ? 443 : 80;
}

bool sameOrigin(const QUrl &a, const QUrl &b) {
    const QString scheme = a.scheme().toLower();
    return !a.host().isEmpty() && scheme == b.scheme().toLower() &&
           (scheme == u"http" || scheme == u"https") &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(defaultPort(scheme)) == b.port(defaultPort(scheme));
}

// Application-wide modal state while no main window is there (the login's
// dialogs, tests): every other window is disabled until the wait ends.
QList<QPointer<QWidget>> disableOtherWindows(QWidget *keep) {
    QList<QPointer<QWidget>> out;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // Windows already disabled are not recorded, so the end of the wait does not enable what
        // someone else had locked.
        if (w != keep && w->isVisible() && w->isEnabled() && !qobject_cast<QMenu *>(w)) {
            w->setEnabled(false);
            out << w;
        }
    }
    return out;
}

constexpr int kBlankPageTimeoutMs = 5000;

} // namespace

WebModuleBase::WebModuleBase(Variety variety, QWidget *parent)
    : QWidget(parent)
    , variety_(variety) {
    setWindowTitle(QStringLiteral("Zantor Online"));
    web_ = new WebView(this);
    web_->setObjectName(QStringLiteral("web"));
    // The exemption for the window's own page ends as soon as another load begins.
    connect(web_, &QWebEngineView::loadStarted, this, [this] { ownContentUrl_.clear(); });
    connect(web_, &WebView::documentLoaded, this, [this](bool) { hookClientLinks(); });
    connect(web_, &WebView::elementClicked, this,
            [this](const WebElement &element, const QUrl &url) {
                // The origin is tested again at the click, with the address delivered with it,
                // because the view may have moved on since the hooks were set.
                if (bridgeAllowed(url))
                    HTML_Click(element);
            });
    // The browser fills the window, whatever size the frame gets.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(web_);
    // A modal window is a dialog: Escape ends it as its close box does.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // The focus normally sits inside the browser, a child of this widget; a plain widget shortcut
    // would not fire there.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (modal_)
            frameWidget()->close();
    });
}

// Lets a running waitModal return from its loop; its QPointer is null by then, so it gives back an
// empty result without touching members.
WebModuleBase::~WebModuleBase() {
    if (modalLoop_)
        modalLoop_->quit();
}

void WebModuleBase::setModal(bool modal) {
    modal_ = modal;
    if (!modal && modalLoop_)
        modalLoop_->quit();
}

void WebModuleBase::showPage(const QString &pageName) {
    showWindow();
    setWindowTitle(QStringLiteral("Zantor Online"));
    web_->navigate(
        QUrl(serverBaseUrl() + QStringLiteral("/zantor/doc/index.php?page=") + pageName));
}

void WebModuleBase::showExtern(const Variant &address) {
    showWindow();
    setWindowTitle(QStringLiteral("Zantor Online"));
    web_->navigate(QUrl::fromUserInput(address.toString()));
}

void WebModuleBase::displayWarning(const Variant &title, const Variant &message,
                                   const Variant &width, const Variant &height) {
    sizable_ = false;
    setWindowTitle(title.toString());
    const double w = width.toDouble();
    // A width of 6000 gives a window of 5990 and a browser of 5950. At 50 or less, or with no
    // width, the earlier size stays; height is treated alike with its own margin.
    if (w > 50) {
        windowTwips_.setWidth(int(w) - 10);
        browserTwips_.setWidth(windowTwips_.width() - 40);
        sizable_ = true;
    }
    const double h = height.toDouble();
    if (h > 50) {
        windowTwips_.setHeight(int(h) - 10);
        browserTwips_.setHeight(windowTwips_.height() - 50);
        sizable_ = true;
    }
    sizesPending_ = true;
    // The window can be destroyed while the load is being waited for.
    QPointer<WebModuleBase> self(this);
    web_->showPageHtml(QStringLiteral("<html><body></body></html>"));
    web_->waitForLoad(kBlankPageTimeoutMs);
    if (!self)
        return;
    // Written as markup, not loaded: the message's scripts do not run.
    web_->setBodyHtml(QStringLiteral("<body>") + message.toString() + QStringLiteral("</body>"));
    // Set after the load, since loadStarted clears it, and before hookClientLinks, which would
    // otherwise reject this page as foreign.
    ownContentUrl_ = web_->url();
    hookClientLinks();
    if (self)
        showWindow();
}

// Unlike displayWarning, a missing size falls back to the default: width 9000 and no height give
// 8990 by 10000, less the margins for the browser. The frame itself changes at the next
// applyGeometry.
void WebModuleBase::applySize(const Variant &width, const Variant &height, bool sizableIfGiven,
                              int browserMarginW, int browserMarginH) {
    sizable_ = false;
    const double w = width.toDouble();
    const double h = height.toDouble();
    windowTwips_.setWidth(w > 50 ? int(w) - 10 : 12000);
    windowTwips_.setHeight(h > 50 ? int(h) - 10 : 10000);
    if (sizableIfGiven && (w > 50 || h > 50))
        sizable_ = true;
    browserTwips_ = {windowTwips_.width() - browserMarginW, windowTwips_.height() - browserMarginH};
    sizesPending_ = true;
}

void WebModuleBase::applyGeometry() {
    if (!sizesPending_)
        return;
    sizesPending_ = false;
    QWidget *frame = frameWidget();
    const QSize outer(pixels(windowTwips_.width()), pixels(windowTwips_.height()));
    if (sizable_) {
        // An earlier setFixedSize pins both minimum and maximum; unless they are released, resize
        // would be held to the old size.
        frame->setMinimumSize(0, 0);
        frame->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        frame->resize(outer);
    } else {
        frame->setFixedSize(outer);
    }
}

void WebModuleBase::loadModule(const QString &module, const QString &action, const QString &params,
                               const Variant &postData) {
    displayWeb(web_, module, action, params, false, postData);
}

// Shows the window, blocks in a nested event loop and returns the result last stored by a page
// command. If the window is destroyed meanwhile, the result is empty.
QString WebModuleBase::waitModal() {
    QPointer<WebModuleBase> self(this);
    modal_ = true;
    // Closing during the wait only ends it; the window goes after the result is read.
    frameWidget()->setAttribute(Qt::WA_DeleteOnClose, false);
    showWindow();
    HauptInterface *haupt = mainWindow();
    QList<QPointer<QWidget>> disabled;
    if (haupt)
        haupt->ChildModal(this, true, true, true);
    else
        disabled = disableOtherWindows(frameWidget());
    // A setModal(false) that arrives before the loop exists has nothing to quit, so the flag is
    // tested here; otherwise exec would wait for an end already requested.
    if (self && modal_) {
        QEventLoop loop;
        modalLoop_ = &loop;
        loop.exec();
    }
    if (!self)
        return {};
    modalLoop_ = nullptr;
    // The main window may have gone or been replaced during the wait, so it is looked up again
    // before its modal state is lifted.
    if (haupt && mainWindow() == haupt)
        haupt->ChildModal(this, false, true, true);
    for (const QPointer<QWidget> &w : disabled)
        if (w)
            w->setEnabled(true);
    const QString result = result_;
    QWidget *frame = frameWidget();
    frame->setAttribute(Qt::WA_DeleteOnClose, true);
    // A window closed by its close box is already hidden and is deleted directly; after a page
    // command it is still visible and closes first.
    if (frame->isVisible())
        frame->close();
    else
        frame->deleteLater();
    return result;
}

void WebModuleBase::closeEvent(QCloseEvent *event) {
    setModal(false);
    web_->cancelWaits();
    event->accept();
}

bool WebModuleBase::bridgeAllowed(const QUrl &documentUrl) const {
    if (!ownContentUrl_.isEmpty() && documentUrl == ownContentUrl_)
        return true;
    return sameOrigin(documentUrl, QUrl(serverBaseUrl()));
}

void WebModuleBase::hookClientLinks() {
    if (!bridgeAllowed(web_->url()))
        return;
    // Asynchronous: waiting here, inside whatever called us, can stall the
    // page's answers.
    QPointer<WebModuleBase> self(this);
    // The answer comes later; this address shows whether the view still holds the page that was
    // asked about.
    const QUrl url = web_->url();
    web_->inspectAsync(QStringLiteral("a"), [self, url](const WebView::DocumentSnapshot &doc) {
        if (!self)
            return;
        // A child window also needs a document that is at least interactive. The signal goes out
        // even when nothing is hooked, so a listener is not left waiting.
        if (!doc.html || self->web_->url() != url ||
            (self->variety_ == Variety::Child && doc.readyState != u"interactive" &&
             doc.readyState != u"complete")) {
            emit self->clientLinksHooked();
            return;
        }
        QList<int> clickLinks, processLinks;
        for (const WebElement &a : doc.elements) {
            if (a.outerHtml.contains(QStringLiteral("zantor_client_link")))
                clickLinks << a.index;
            if (a.outerHtml.contains(QStringLiteral("zantor_client_process")))
                processLinks << a.index;
        }
        // Hooks come before the process links, because a process command may close this window. An
        // anchor with both markers lands in both lists.
        self->web_->hookClicks(QStringLiteral("a"), clickLinks);
        if (processLinks.isEmpty()) {
            emit self->clientLinksHooked();
            return;
        }
        // Once per page load: a second load-finished of the same page must
        // not open the same window twice.
        const QList<WebElement> anchors = doc.elements;
        self->web_->markOnceAsync(QStringLiteral("a"), processLinks,
                                  QStringLiteral("zantor_client_process"),
                                  [self, anchors](const QList<int> &fresh) {
                                      for (int i : fresh) {
                                          // The previous command may have destroyed the window, so
                                          // this is tested before each one.
                                          if (!self)
                                              return;
                                          if (i >= 0 && i < anchors.size())
                                              self->HTML_Click(anchors[i]);
                                      }
                                      if (self)
                                          emit self->clientLinksHooked();
                                  });
    });
}
