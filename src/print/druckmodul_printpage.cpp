// Documents the server shows as a print page.

#include "print/druckmodul.h"

#include "core/zttranslator.h"
#include "net/web/onlinemodul.h"

namespace {

// A function-local static is built on first use, so the hook does not depend on the order in which
// static objects are initialised.
Druckmodul::PrintPageHook &printPageHook() {
    static Druckmodul::PrintPageHook hook;
    return hook;
}

} // namespace

// Returns the hook that was set before, so a test can put it back when it ends.
Druckmodul::PrintPageHook Druckmodul::setPrintPageHookForTests(PrintPageHook hook) {
    return std::exchange(printPageHook(), std::move(hook));
}

void Druckmodul::showPrintPage(const QString &module, const QString &action,
                               const QString &documentWord, const Variant &id,
                               const QString &language, PageTitle title, const QString &idName,
                               const QString &extraParams) {
    // extraParams follows the id directly and must bring its own leading "&". With idName "ids"
    // and id 12 the text starts "ids=12&_printLanguage=".
    const QString params = idName + u'=' + id.toString() + extraParams +
                           QStringLiteral("&_printLanguage=") + language +
                           QStringLiteral("&_tst_=") + randomText();
    QString caption;
    switch (title) {
    case PageTitle::WordAndId:
        caption = translateText(documentWord) + u' ' + id.toString();
        break;
    case PageTitle::WordOnly:
        caption = translateText(documentWord);
        break;
    case PageTitle::IdentifierAndId:
        caption = identifierWord(documentWord) + u' ' + id.toString();
        break;
    }
    // A set hook gets the finished parameters and caption in place of the window, which is then
    // not created.
    if (const PrintPageHook &hook = printPageHook()) {
        hook(module, action, params, caption);
        return;
    }
    OnlineModul::create()->showWebModule(module, action, true, params, caption);
}
