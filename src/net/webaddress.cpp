/*
 * Builds server addresses from the session and sends them either into a web view or to the user's
 * browser. getWebUrl puts its query behind serverBaseUrl; displayWeb loads the result, or moves
 * the query into a form body when there is post data. OpenFile and OpenUrl go through
 * openInBrowser, which checks the scheme and host before the hook or the desktop gets the address.
 * The session is read at each call, so a new login takes effect with the next address.
 */
#include "net/webaddress.h"

#include "core/session.h"
#include "core/zttranslator.h"
#include "net/codepagecheck.h"
#include "platform/codepage/cp1252.h"
#include "platform/webview/webview.h"

#include <QDesktopServices>

namespace {

// A function-local static exists from its first use, whatever order other files are initialised
// in.
OpenInBrowserHook &browserHook() {
    static OpenInBrowserHook hook;
    return hook;
}

} // namespace

QString serverBaseUrl() {
    const QString host = session().serverHost;
    if (host.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
        host.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive))
        return host;
    return QStringLiteral("http://") + host;
}

QString getWebUrl(const Variant &module, const Variant &action, const Variant &params) {
    const Session &s = session();
    // The caller's parameters come last and unescaped; values holding "&" or "=" must have been
    // through URLEncode.
    return serverBaseUrl() + QStringLiteral("/zantor/zantserv/clientservice.php?webmodule=1") +
           QStringLiteral("&mitarbeiterid=") + s.userId + QStringLiteral("&md5pass=") +
           s.passwordHash + QStringLiteral("&module=") + module.toString() +
           QStringLiteral("&action=") + action.toString() + QStringLiteral("&_ZTlanguage_=") +
           QString::number(ZTTranslator::sessionLanguage()) + u'&' + params.toString();
}

QString waitingText() {
    const auto &translator = session().translator;
    return translator ? translator->translate(QStringLiteral("Bitte warten...")) : QString();
}

void displayWeb(WebView *browser, const QString &module, const QString &action,
                const QString &params, bool integrated, const Variant &postData) {
    if (!browser)
        return;
    const QString address = getWebUrl(module, action, params);
    QWebEngineHttpRequest request;
    if (postData.isEmptyOrNull()) {
        request = QWebEngineHttpRequest(QUrl(address));
    } else {
        const QString body = address.mid(address.indexOf(u'?')) + u'&' + postData.toString();
        // A refused send leaves the view as it was.
        CodePageCheck codePage;
        codePage.add(body);
        if (!codePage.confirmed())
            return;
        request = QWebEngineHttpRequest(
            QUrl(serverBaseUrl() + QStringLiteral("/zantor/zantserv/clientservice.php")),
            QWebEngineHttpRequest::Post);
        request.setHeader(QByteArrayLiteral("Content-Type"),
                          QByteArrayLiteral("application/x-www-form-urlencoded"));
        request.setPostData(cp1252::encode(body));
    }
    // Nothing here waits: the waiting box and then the module show while
    // the caller goes on; whoever reads the page waits for it then.
    if (integrated)
        browser->navigateRequest(request);
    else
        browser->navigateBehind(waitingText(), request);
}

void OpenFile(const Variant &module, const Variant &action, const Variant &params) {
    openInBrowser(QUrl(getWebUrl(module, action, params)));
}

void OpenUrl(const QString &path) {
    openInBrowser(QUrl(serverBaseUrl() + QStringLiteral("/zantor/") + path));
}

// Works on Windows-1252 bytes, not on UTF-16 units: "ä b" gives "%E4+b" with the flag and
// "%E4%20b" without.
QString URLEncode(const QString &text, bool plusForBlank) {
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    const QByteArray bytes = cp1252::encode(text);
    out.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        // Plain char may be signed; 0xE4 would then be negative and index outside the digit table.
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            out += QChar(c);
        } else if (c == ' ' && plusForBlank) {
            out += u'+';
        } else {
            // Always two digits: "%A" followed by a digit would read as another byte.
            out += u'%';
            out += QChar(hex[c >> 4]);
            out += QChar(hex[c & 0x0F]);
        }
    }
    return out;
}

bool openInBrowser(const QUrl &url) {
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        return false;
    // The hook comes after the checks, so tests see refusals as well; its call counts as success.
    if (browserHook()) {
        browserHook()(url);
        return true;
    }
    return QDesktopServices::openUrl(url);
}

// Returns the earlier hook so that a test can put it back when done.
OpenInBrowserHook setOpenInBrowserHook(OpenInBrowserHook hook) {
    OpenInBrowserHook previous = std::move(browserHook());
    browserHook() = std::move(hook);
    return previous;
}
