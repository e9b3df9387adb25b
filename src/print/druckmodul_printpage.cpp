// Documents the server shows as a print page.

#include "print/druckmodul.h"

#include "core/zttranslator.h"
#include "net/web/onlinemodul.h"

void Druckmodul::showPrintPage(const QString &module, const QString &action,
                               const QString &documentWord, const Variant &id,
                               const QString &language) {
    const QString params = QStringLiteral("id=") + id.toString() +
                           QStringLiteral("&_printLanguage=") + language +
                           QStringLiteral("&_tst_=") + randomText();
    OnlineModul::create()->showWebModule(module, action, true, params,
                                         translateText(documentWord) + u' ' + id.toString());
}
