#include "platform/webview/webview.h"

#include "platform/ui/uifonts.h"
#include "platform/webview/webbridge.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QStackedLayout>
#include <QTimer>
#include <QWebChannel>
#include <QWebEngineHttpRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

#include <memory>

namespace {

// Our helpers run in an isolated world: the page's scripts can neither see
// the bridge nor replace the DOM functions we read with.
constexpr quint32 kHelperWorld = QWebEngineScript::ApplicationWorld;

const char *const kHelperScript = R"JS(
(function () {
  if (window.__zt) return;
  var zt = window.__zt = { bridge: null, queued: [] };
  // The channel connects asynchronously: clicks before that wait in a queue.
  zt.send = function (args) {
    if (zt.bridge) zt.bridge.clicked(args[0], args[1], args[2]); else zt.queued.push(args);
  };
  new QWebChannel(qt.webChannelTransport, function (ch) {
    zt.bridge = ch.objects.ztBridge;
    zt.queued.splice(0).forEach(zt.send);
  });
  zt.snap = function (el, index) {
    var attrs = [];
    for (var i = 0; i < el.attributes.length; i++)
      attrs.push([el.attributes[i].name, el.attributes[i].value]);
    var value = el.value;
    return { tag: el.tagName.toLowerCase(), index: index, outer: el.outerHTML, attrs: attrs,
             name: el.getAttribute('name') || '', type: (el.type ? String(el.type) : '').toLowerCase(),
             value: (value === undefined || value === null) ? '' : String(value),
             checked: !!el.checked };
  };
  zt.els = function (tag) { return document.getElementsByTagName(tag); };
  zt.list = function (tag) {
    var els = zt.els(tag), out = [];
    for (var i = 0; i < els.length; i++) out.push(zt.snap(els[i], i));
    return out;
  };
  zt.inspect = function (tag) {
    return { html: document instanceof HTMLDocument && !!document.body,
             state: document.readyState, list: zt.list(tag) };
  };
  zt.hook = function (tag, indices) {
    var els = zt.els(tag);
    indices.forEach(function (i) {
      var el = els[i];
      if (!el) return;
      if (el.__ztClick) el.removeEventListener('click', el.__ztClick);
      el.__ztClick = function () {
        var idx = Array.prototype.indexOf.call(zt.els(tag), el);
        var snap = zt.snap(el, idx);
        snap.url = document.URL;
        zt.send([tag, idx, JSON.stringify(snap)]);
      };
      el.addEventListener('click', el.__ztClick);
    });
    return true;
  };
  zt.mark = function (tag, indices, mark) {
    var els = zt.els(tag), fresh = [];
    indices.forEach(function (i) {
      var el = els[i];
      if (!el) return;
      el.__ztMarks = el.__ztMarks || {};
      if (!el.__ztMarks[mark]) { el.__ztMarks[mark] = true; fresh.push(i); }
    });
    return fresh;
  };
})();
)JS";

QString jsString(const QString &text) {
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

QString jsIntArray(const QList<int> &values) {
    QStringList parts;
    for (int v : values)
        parts << QString::number(v);
    return u'[' + parts.join(u',') + u']';
}

WebElement elementFrom(const QVariantMap &map) {
    WebElement e;
    e.tag = map.value(QStringLiteral("tag")).toString();
    e.index = map.value(QStringLiteral("index")).toInt();
    e.outerHtml = map.value(QStringLiteral("outer")).toString();
    for (const QVariant &pair : map.value(QStringLiteral("attrs")).toList()) {
        const QVariantList kv = pair.toList();
        if (kv.size() == 2)
            e.attributes.append({kv[0].toString(), kv[1].toString()});
    }
    e.name = map.value(QStringLiteral("name")).toString();
    e.type = map.value(QStringLiteral("type")).toString();
    e.value = map.value(QStringLiteral("value")).toString();
    e.checked = map.value(QStringLiteral("checked")).toBool();
    return e;
}

std::function<QString()> &failureText() {
    static std::function<QString()> text;
    return text;
}

QString helperSource() {
    QFile channelJs(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    QString source;
    if (channelJs.open(QIODevice::ReadOnly))
        source = QString::fromUtf8(channelJs.readAll());
    return source + u'\n' + QString::fromUtf8(kHelperScript);
}

// The waiting box over a view whose page is on its way: the colours of an
// information notice, the text's top left corner at 47 % of the box.
class WaitingCover : public QLabel {
public:
    explicit WaitingCover(QWidget *parent)
        : QLabel(parent) {
        setObjectName(QStringLiteral("zantorWaiting"));
        setFont(uifonts::arial(8));
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient shade(0, 0, 0, height());
        shade.setColorAt(0, QColor(0xd9, 0xed, 0xf7));
        shade.setColorAt(1, QColor(0xb9, 0xde, 0xf0));
        p.setPen(QColor(0x9a, 0xcf, 0xea));
        p.setBrush(shade);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        const QRectF inner = QRectF(rect()).adjusted(1, 1, -1, -1);
        const QPointF corner(inner.left() + inner.width() * 0.47,
                             inner.top() + inner.height() * 0.47);
        p.setPen(QColor(0x31, 0x70, 0x8f));
        p.drawText(QRectF(corner, inner.bottomRight()),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text());
    }
};

} // namespace

WebView::WebView(QWidget *parent)
    : QWebEngineView(parent) {
    // The engine puts its drawing surface into the view's layout. A stack
    // in its place sizes the surface as before and lets the waiting box lie
    // over it; what the engine adds later goes in below the box.
    QList<QWidget *> placed;
    if (QLayout *own = layout()) {
        for (int i = 0; i < own->count(); ++i)
            if (QWidget *w = own->itemAt(i)->widget())
                placed << w;
        delete own;
    }
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->setStackingMode(QStackedLayout::StackAll);
    for (QWidget *w : placed)
        stack_->addWidget(w);
    bridge_ = new WebBridge(this);
    channel_ = new QWebChannel(this);
    channel_->registerObject(QStringLiteral("ztBridge"), bridge_);
    page()->setWebChannel(channel_, kHelperWorld);

    // The server's manual and documents are PDFs: the engine's own viewer
    // shows them (it is its only plug-in).
    settings()->setAttribute(QWebEngineSettings::PluginsEnabled, true);
    settings()->setAttribute(QWebEngineSettings::PdfViewerEnabled, true);

    QWebEngineScript script;
    script.setName(QStringLiteral("zantor-helpers"));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(kHelperWorld);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(helperSource());
    page()->scripts().insert(script);

    connect(this, &QWebEngineView::loadStarted, this, [this] { loading_ = true; });
    // Both come from inside the engine's own tasks. Handlers wait on the page
    // (nested event loops), which the engine cannot serve from there: they
    // run once control is back in our event loop.
    connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
        loading_ = false;
        // A load that ends while a page waits to start is none the caller
        // asked for: nothing reads or hooks it.
        if (pending_)
            return;
        requested_ = false;
        if (cover_) {
            // Handed back first: hidden with the focus, the box would pass
            // it on to the window's next control.
            if (cover_->hasFocus())
                setFocus();
            cover_->hide();
        }
        QMetaObject::invokeMethod(
            this, [this, ok] { emit documentLoaded(ok); }, Qt::QueuedConnection);
    });
    connect(bridge_, &WebBridge::elementClicked, this, &WebView::onBridgeClick,
            Qt::QueuedConnection);
    connect(
        page(), &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
            // The engine's error pages speak English: ours take their place.
            if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus && info.isErrorPage())
                QMetaObject::invokeMethod(this, &WebView::showFailurePage, Qt::QueuedConnection);
        });
}

void WebView::setFailureText(std::function<QString()> text) {
    failureText() = std::move(text);
}

void WebView::showFailurePage() {
    const QString text = failureText() ? failureText()()
                                       : QStringLiteral("Die Seite des Servers konnte nicht "
                                                        "geladen werden.");
    showPageHtml(QStringLiteral("<html><body style=\"margin:15px;font-family:Arial,sans-serif;"
                                "font-size:9pt;color:#31708f\"><p>%1</p></body></html>")
                     .arg(text.toHtmlEscaped()));
}

WebView::~WebView() {
    cancelWaits();
}

void WebView::navigate(const QUrl &url) {
    navigateRequest(QWebEngineHttpRequest(url));
}

void WebView::navigatePost(const QUrl &url, const QByteArray &body, const QByteArray &contentType) {
    QWebEngineHttpRequest request(url, QWebEngineHttpRequest::Post);
    request.setHeader(QByteArrayLiteral("Content-Type"), contentType);
    request.setPostData(body);
    navigateRequest(request);
}

void WebView::navigateRequest(const QWebEngineHttpRequest &request) {
    pending_.reset();
    if (requested_ && loading_ && request == current_)
        return;
    startRequest(request);
}

void WebView::navigateBehind(const QString &waitingText, const QWebEngineHttpRequest &request) {
    // A box of our own, not a document: the page's load need not wait for
    // a waiting page to load first.
    if (!cover_) {
        cover_ = new WaitingCover(this);
        stack_->addWidget(cover_);
    }
    cover_->setText(waitingText);
    cover_->show();
    stack_->setCurrentWidget(cover_);
    stack_->activate();
    // Keys typed meanwhile do not reach the page under the box.
    if (isAncestorOf(QApplication::focusWidget()) && QApplication::focusWidget() != cover_)
        cover_->setFocus();
    if (pending_) {
        // Its start is on its way already: only the page changes.
        pending_ = request;
        return;
    }
    if (requested_ && loading_ && request == current_)
        return;
    pending_ = request;
    requested_ = true;
    QMetaObject::invokeMethod(this, &WebView::startPending, Qt::QueuedConnection);
}

void WebView::startRequest(const QWebEngineHttpRequest &request) {
    current_ = request;
    requested_ = true;
    loading_ = true;
    load(request);
}

void WebView::startPending() {
    if (!pending_)
        return;
    const QWebEngineHttpRequest request = *pending_;
    pending_.reset();
    startRequest(request);
}

void WebView::showPageHtml(const QString &html) {
    pending_.reset();
    current_ = QWebEngineHttpRequest();
    requested_ = true;
    loading_ = true;
    setHtml(html);
}

bool WebView::waitForLoad(int timeoutMs) {
    if (!isLoading())
        return true;
    QPointer<WebView> self(this);
    QEventLoop loop;
    // A load that ends while a page waits to start is not the page's: look
    // again after every load.
    connect(this, &QWebEngineView::loadFinished, &loop, &QEventLoop::quit);
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(timeoutMs);
    const int generation = cancelGeneration_;
    waits_.append(&loop);
    while (self && generation == cancelGeneration_ && isLoading() && deadline.isActive())
        loop.exec();
    if (!self)
        return false;
    waits_.removeAll(&loop);
    return !isLoading();
}

bool WebView::waitForRequested(int timeoutMs) {
    if (!requested_ && !pending_)
        return true;
    return waitForLoad(timeoutMs);
}

QVariant WebView::evaluate(const QString &script, int timeoutMs, bool *ok) {
    return evaluateIn(QWebEngineScript::MainWorld, script, timeoutMs, ok);
}

QVariant WebView::evaluateIn(quint32 world, const QString &script, int timeoutMs, bool *ok) {
    QPointer<WebView> alive(this);
    const int generation = cancelGeneration_;
    waitForRequested(timeoutMs);
    if (!alive || generation != cancelGeneration_) {
        if (ok)
            *ok = false;
        return {};
    }
    // The answer may come after the time-out, when this frame is gone: the
    // callback writes into shared state and quits the loop only if it lives.
    struct Answer {
        bool done = false;
        QVariant value;
    };
    auto answer = std::make_shared<Answer>();
    QEventLoop loop;
    QPointer<QEventLoop> loopGuard(&loop);
    page()->runJavaScript(script, world, [answer, loopGuard](const QVariant &value) {
        answer->done = true;
        answer->value = value;
        if (loopGuard)
            loopGuard->quit();
    });
    if (!answer->done) {
        QPointer<WebView> self(this);
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        waits_.append(&loop);
        loop.exec();
        if (self)
            waits_.removeAll(&loop);
    }
    if (ok)
        *ok = answer->done;
    return answer->value;
}

QVariant WebView::helper(const QString &call) {
    return evaluateIn(kHelperWorld, QStringLiteral("window.__zt ? __zt.%1 : null").arg(call),
                      kDefaultTimeoutMs, nullptr);
}

void WebView::cancelWaits() {
    ++cancelGeneration_;
    for (const QPointer<QEventLoop> &loop : std::as_const(waits_))
        if (loop)
            loop->quit();
    waits_.clear();
}

void WebView::helperAsync(const QString &call, std::function<void(const QVariant &)> done) {
    // The engine answers a pending call while it tears the view down, when
    // the view is no WebView any more: the guard is a plain object pointer.
    QPointer<QObject> self(this);
    page()->runJavaScript(QStringLiteral("window.__zt ? __zt.%1 : null").arg(call), kHelperWorld,
                          [self, done = std::move(done)](const QVariant &value) {
                              if (!self)
                                  return;
                              QMetaObject::invokeMethod(
                                  self.data(), [done, value] { done(value); },
                                  Qt::QueuedConnection);
                          });
}

void WebView::inspectAsync(const QString &tag, std::function<void(const DocumentSnapshot &)> done) {
    helperAsync(QStringLiteral("inspect(%1)").arg(jsString(tag)),
                [done = std::move(done)](const QVariant &value) {
                    const QVariantMap map = value.toMap();
                    DocumentSnapshot snapshot;
                    snapshot.html = map.value(QStringLiteral("html")).toBool();
                    snapshot.readyState = map.value(QStringLiteral("state")).toString();
                    for (const QVariant &item : map.value(QStringLiteral("list")).toList())
                        snapshot.elements.append(elementFrom(item.toMap()));
                    done(snapshot);
                });
}

void WebView::markOnceAsync(const QString &tag, const QList<int> &indices, const QString &mark,
                            std::function<void(const QList<int> &)> done) {
    helperAsync(
        QStringLiteral("mark(%1, %2, %3)").arg(jsString(tag), jsIntArray(indices), jsString(mark)),
        [done = std::move(done)](const QVariant &value) {
            QList<int> fresh;
            for (const QVariant &v : value.toList())
                fresh.append(v.toInt());
            done(fresh);
        });
}

QString WebView::readyState() {
    return evaluateIn(kHelperWorld, QStringLiteral("document.readyState"), kDefaultTimeoutMs,
                      nullptr)
        .toString();
}

bool WebView::isHtmlDocument() {
    return evaluateIn(kHelperWorld,
                      QStringLiteral("document instanceof HTMLDocument && !!document.body"),
                      kDefaultTimeoutMs, nullptr)
        .toBool();
}

QList<WebElement> WebView::elements(const QString &tag) {
    QList<WebElement> out;
    for (const QVariant &item : helper(QStringLiteral("list(%1)").arg(jsString(tag))).toList())
        out.append(elementFrom(item.toMap()));
    return out;
}

QString WebView::bodyHtml() {
    return evaluateIn(kHelperWorld, QStringLiteral("document.body ? document.body.innerHTML : ''"),
                      kDefaultTimeoutMs, nullptr)
        .toString();
}

void WebView::setBodyHtml(const QString &html) {
    evaluateIn(
        kHelperWorld,
        QStringLiteral("if (document.body) document.body.innerHTML = %1; true").arg(jsString(html)),
        kDefaultTimeoutMs, nullptr);
}

void WebView::hookClicks(const QString &tag, const QList<int> &indices) {
    if (indices.isEmpty())
        return;
    // Nothing to wait for: scripts of one world run in the order they were sent.
    page()->runJavaScript(
        QStringLiteral("window.__zt && __zt.hook(%1, %2)").arg(jsString(tag), jsIntArray(indices)),
        kHelperWorld);
}

QList<int> WebView::markOnce(const QString &tag, const QList<int> &indices, const QString &mark) {
    QList<int> fresh;
    if (indices.isEmpty())
        return fresh;
    const QVariant result = helper(
        QStringLiteral("mark(%1, %2, %3)").arg(jsString(tag), jsIntArray(indices), jsString(mark)));
    for (const QVariant &v : result.toList())
        fresh.append(v.toInt());
    return fresh;
}

void WebView::onBridgeClick(const QString &tag, int index, const QString &snapshotJson) {
    const QJsonDocument doc = QJsonDocument::fromJson(snapshotJson.toUtf8());
    if (!doc.isObject())
        return;
    WebElement element = elementFrom(doc.object().toVariantMap());
    element.tag = tag;
    element.index = index;
    // The document's own address at the click: the view may be navigating on.
    emit elementClicked(element, QUrl(doc.object().value(QStringLiteral("url")).toString()));
}
