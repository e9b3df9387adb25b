#pragma once

// The embedded browser: a QWebEngineView with the synchronous reads the
// server pages need (element lists, markup, blocking script evaluation) and a
// click hook on chosen elements.

#include "platform/webview/webelement.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QWebEngineHttpRequest>
#include <QWebEngineView>

#include <functional>
#include <optional>

class QEventLoop;
class QLabel;
class QStackedLayout;
class QWebChannel;
class WebBridge;

class WebView : public QWebEngineView {
    Q_OBJECT
public:
    static constexpr int kDefaultTimeoutMs = 10000;

    explicit WebView(QWidget *parent = nullptr);
    ~WebView() override;

    // What a page says when a page could not be loaded, in place of the
    // engine's own error page ("This site can't be reached", an empty 404).
    // The program sets it to its translated text; the default is German.
    static void setFailureText(std::function<QString()> text);

    // None of these waits: the page arrives while the caller goes on. A
    // request equal to the one still loading is not sent again.
    void navigate(const QUrl &url);
    void navigatePost(const QUrl &url, const QByteArray &body, const QByteArray &contentType);
    void navigateRequest(const QWebEngineHttpRequest &request);
    // Covers the view at once with the waiting box and its text, and loads
    // the request from the event loop; the box gives way when the page has
    // loaded. A later request before the load starts takes the place of this
    // one, so a window that asks for its pages twice while opening loads
    // each only once.
    void navigateBehind(const QString &waitingText, const QWebEngineHttpRequest &request);
    // A page of our own making. Unlike "about:blank" it gets a renderer at
    // once, so scripts can run on it without delay.
    void showPageHtml(const QString &html);

    // True while a page is loading or waiting to start.
    bool isLoading() const { return loading_ || pending_.has_value(); }
    // Blocks (dispatching events) until the page asked for has loaded; true
    // at once when nothing is loading.
    bool waitForLoad(int timeoutMs = kDefaultTimeoutMs);

    // Runs a script in the page's own world (so it can call the page's
    // functions) and waits for its value. ok is false on a time-out or when
    // the view went away meanwhile. Call it from our own handlers (buttons,
    // documentLoaded), never from a callback the engine makes directly.
    // This and the reads below first wait for a page this view was asked to
    // load, so they read that page, not the one before; a navigation the
    // page makes itself (a link) is not waited for.
    QVariant evaluate(const QString &script, int timeoutMs = kDefaultTimeoutMs, bool *ok = nullptr);

    // Ends every wait of this view at once (evaluate reports not ok): a
    // closed window gets no more answers from its page.
    void cancelWaits();

    // "loading", "interactive", "complete"; empty when the page cannot be read.
    QString readyState();
    bool isHtmlDocument();
    QList<WebElement> elements(const QString &tag);
    QString bodyHtml();
    void setBodyHtml(const QString &html);

    // The same reads without waiting: done runs later from the event loop,
    // never inside the engine's own call, and not at all when the view went.
    struct DocumentSnapshot {
        bool html = false;
        QString readyState;
        QList<WebElement> elements;
    };
    void inspectAsync(const QString &tag, std::function<void(const DocumentSnapshot &)> done);
    void markOnceAsync(const QString &tag, const QList<int> &indices, const QString &mark,
                       std::function<void(const QList<int> &)> done);

    // Makes clicks on these elements (positions among the tag's elements)
    // emit elementClicked; a second hook on an element replaces the first.
    // The page's own handling of the click goes on afterwards.
    void hookClicks(const QString &tag, const QList<int> &indices);
    // Marks elements under a name and returns those that did not carry it.
    // Marks live on the elements, so a new document starts unmarked.
    QList<int> markOnce(const QString &tag, const QList<int> &indices, const QString &mark);

signals:
    // After each finished load, delivered through the event loop.
    void documentLoaded(bool ok);
    // The element as it was when clicked; url is the document it belongs to.
    void elementClicked(const WebElement &element, const QUrl &url);

private:
    void showFailurePage();
    void startRequest(const QWebEngineHttpRequest &request);
    void startPending();
    // Waits for a load this view was asked for, before a read.
    bool waitForRequested(int timeoutMs);
    QVariant evaluateIn(quint32 world, const QString &script, int timeoutMs, bool *ok);
    QVariant helper(const QString &call);
    void helperAsync(const QString &call, std::function<void(const QVariant &)> done);
    void onBridgeClick(const QString &tag, int index, const QString &snapshotJson);

    QWebChannel *channel_ = nullptr;
    WebBridge *bridge_ = nullptr;
    bool loading_ = false;
    // A load started through this view's own calls has not finished yet.
    bool requested_ = false;
    // The page asked for behind the waiting box, until its load starts.
    std::optional<QWebEngineHttpRequest> pending_;
    QLabel *cover_ = nullptr;
    QStackedLayout *stack_ = nullptr;
    // The last page asked for, to tell a repeated request.
    QWebEngineHttpRequest current_;
    int cancelGeneration_ = 0;
    QList<QPointer<QEventLoop>> waits_;
};
