/*
 * Gives the steps their common ground: one record of the numbers they hand on, the report lines,
 * and access to elements of a server page by running script in it. A step that saves a page calls
 * whenLoaded first and triggers the save afterwards, so that the answer cannot slip by. The page
 * helpers wait for their script's result, whereas whenLoaded returns at once and calls back later.
 */
#include "story.h"

#include "loginautomation.h"
#include "platform/webview/webview.h"

#include <QTimer>

#include <memory>

namespace story {

Way &way() {
    static Way w;
    return w;
}

void say(const QString &key, const QString &value) {
    LoginAutomation::say(key + QStringLiteral(": ") + value);
}

void fail(const Done &done, const QString &why) {
    say(QStringLiteral("blocked"), why);
    done(false);
}

void whenLoaded(WebView *view, const QString &word, std::function<void(bool)> next) {
    // Shared, because the lambda that disconnects is made before the connection exists.
    auto once = std::make_shared<QMetaObject::Connection>();
    auto finished = std::make_shared<bool>(false);
    const auto end = [once, finished, next](bool result) {
        // The load and the time limit both end up here; the flag lets only the first one call
        // next.
        if (*finished)
            return;
        *finished = true;
        QObject::disconnect(*once);
        next(result);
    };
    *once = QObject::connect(view, &WebView::documentLoaded, view, [view, word, end](bool ok) {
        // Loads of other addresses are passed over and the wait goes on.
        if (view->url().toString().contains(word, Qt::CaseInsensitive))
            end(ok);
    });
    // The view is the context of timer and connection alike, so next is not called once the view
    // is gone.
    QTimer::singleShot(WebView::kDefaultTimeoutMs * 3, view, [end] { end(false); });
}

namespace {

QString read(WebView *view, const QString &id, const char *property) {
    bool ok = false;
    const QVariant v = view->evaluate(
        QStringLiteral("(function(){var e=document.getElementById('%1');return e?e.%2:'';})()")
            .arg(id, QLatin1String(property)),
        WebView::kDefaultTimeoutMs, &ok);
    // A failed script, a missing element and an empty property all read as empty.
    return ok ? v.toString() : QString();
}

} // namespace

QString pageText(WebView *view, const QString &id) {
    return read(view, id, "innerText").trimmed();
}

QString pageValue(WebView *view, const QString &id) {
    return read(view, id, "value");
}

bool setPageValue(WebView *view, const QString &id, const QString &value) {
    QString quoted = value;
    // Backslashes go first, otherwise the one added before a quote would be doubled: O'Neil
    // becomes O\'Neil.
    quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    bool ok = false;
    const QVariant v = view->evaluate(
        QStringLiteral("(function(){var e=document.getElementById('%1');if(!e)return false;"
                       "e.value='%2';return true;})()")
            .arg(id, quoted),
        WebView::kDefaultTimeoutMs, &ok);
    // ok says that the script ran, its value whether the element was there.
    return ok && v.toBool();
}

} // namespace story
