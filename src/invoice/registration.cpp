#include "invoice/registration.h"

#include "core/windows.h"
#include "invoice/invoicescenario.h"
#include "invoice/showrechnung.h"

namespace invoice {

void registerWindows() {
    using windows::ArgKind;
    ZTWindow::registerOpener<showrechnung>(QStringLiteral("showrechnung"));
    for (const char *name : {"showrechnung", "new:showrechnung"})
        ZTWindow::registerOperation<showrechnung>(
            QLatin1String(name), QStringLiteral("rechshow"), ArgKind::Id,
            [](showrechnung *w, const Variant &id) { w->rechshow(id); });
    registerInvoiceScenario();
}

} // namespace invoice
