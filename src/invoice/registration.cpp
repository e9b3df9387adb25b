#include "invoice/registration.h"

#include "core/windows.h"
#include "invoice/invoicescenario.h"
#include "invoice/showrechnung.h"
#include "rental/contracts/contractcalls.h"

namespace invoice {

void registerWindows() {
    using windows::ArgKind;
    ZTWindow::registerOpener<showrechnung>(QStringLiteral("showrechnung"));
    for (const char *name : {"showrechnung", "new:showrechnung"})
        ZTWindow::registerOperation<showrechnung>(
            QLatin1String(name), QStringLiteral("rechshow"), ArgKind::Id,
            [](showrechnung *w, const Variant &id) { w->rechshow(id); });

    // The contract window's argument objects; plain text is no call.
    const QString shared = QStringLiteral("showrechnung");
    ZTWindow::registerOperation<showrechnung>(
        shared, QStringLiteral("addRechnungPositionEinzel"), ArgKind::Text,
        [](showrechnung *w, const Variant &arg) {
            if (const auto a = arg.objectAs<RechnungPositionEinzelArgs>())
                w->addRechnungPositionEinzel(a->anzahl, a->artikel, a->Text, a->betrag, a->typ_id);
        });
    ZTWindow::registerOperation<showrechnung>(
        shared, QStringLiteral("addRechnungPositionZeitraum"), ArgKind::Text,
        [](showrechnung *w, const Variant &arg) {
            if (const auto a = arg.objectAs<RechnungPositionZeitraumArgs>())
                w->addRechnungPositionZeitraum(a->Text, a->betrag, a->typ_id);
        });
    registerInvoiceScenario();
}

} // namespace invoice
