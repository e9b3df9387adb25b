/*
 * Runs the page's own validation by script and turns the answer into true or false, with a message
 * box for every refusal.
 */
#include "rental/contracts/componentspage.h"

#include "core/ztbox.h"
#include "platform/webview/webview.h"

#include <QVariant>

namespace rentalcontracts {

bool componentsPageValid(WebView *page) {
    // A page that cannot be asked cannot pass.
    bool ok = page->waitForLoad();
    QVariant error;
    // The script returns null if the function or the variable is missing. That must stay distinct
    // from an empty text, which means the page found no error; String() keeps an undefined or null
    // error from passing as either.
    if (ok)
        error = page->evaluate(
            QStringLiteral("(function(){ if (typeof client_validate !== 'function' || "
                           "typeof validation_error === 'undefined') return null; "
                           "client_validate(); return String(validation_error); })()"),
            WebView::kDefaultTimeoutMs, &ok);
    if (!ok || !error.isValid() || error.isNull()) {
        ZTBox().show(QStringLiteral("Die Mietbausteine konnten nicht geprüft werden. Bitte "
                                    "versuchen Sie es erneut."),
                     ZTBox::vbOKOnly, QStringLiteral("Mietbausteine"));
        return false;
    }
    const QString message = error.toString();
    if (message.isEmpty())
        return true;
    ZTBox().show(message, ZTBox::vbOKOnly, QStringLiteral("Mietbausteine"));
    return false;
}

} // namespace rentalcontracts
