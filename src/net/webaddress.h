#pragma once

// Addresses of the server's web modules, how they are loaded into a web view,
// and opening addresses in the user's own browser.
//
// A web-module address is the client-service path with the identity, the
// module, the action and the language in its query, followed by the caller's
// parameter text unchanged (URLEncode serves for values that need it).

#include "core/variant.h"

#include <QString>
#include <QUrl>

#include <functional>

class WebView;

// "http://" and the session's server host, or the host as it stands when it
// carries its own scheme.
QString serverBaseUrl();

QString getWebUrl(const Variant &module, const Variant &action, const Variant &params);

// Loads a web module into the view and returns at once. Not integrated (the
// page takes the whole window): the waiting box covers the view until the
// page has loaded. With post data the identity and the post data travel in a
// form-encoded body instead.
void displayWeb(WebView *browser, const QString &module, const QString &action,
                const QString &params, bool integrated = false, const Variant &postData = {});

// The text of the waiting box shown while a web module loads: empty before
// the login.
QString waitingText();

void OpenFile(const Variant &module, const Variant &action, const Variant &params);
// The server's product folder: "/zantor/" and the path.
void OpenUrl(const QString &path);

// Letters and digits stay, a blank becomes "+" with the flag, every other
// character "%" and two upper-case hex digits of its Windows-1252 code.
QString URLEncode(const QString &text, bool plusForBlank = false);

// Hands an address to the user's browser; only http and https addresses go
// out, anything else is refused (false).
bool openInBrowser(const QUrl &url);
// Tests see the addresses instead of a browser; an empty hook restores it.
using OpenInBrowserHook = std::function<void(const QUrl &url)>;
OpenInBrowserHook setOpenInBrowserHook(OpenInBrowserHook hook);
