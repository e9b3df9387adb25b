/*
 * Makes the after-sales windows reachable by name, so that other code can open them without
 * including their classes. registerOpener() ties a name to a window class; registerOperation()
 * also names an action, whose lambda passes the parsed id to the window's own show method.
 */
#include "distribution/aftersales/registration.h"

#include "core/windows.h"
#include "distribution/aftersales/vertriebersatzteilbestellung.h"
#include "distribution/aftersales/vertriebersatzteilbestellungliste.h"
#include "distribution/aftersales/vertriebersatzteile.h"
#include "distribution/aftersales/vertriebgarantie.h"
#include "distribution/aftersales/vertriebgarantieliste.h"
#include "distribution/aftersales/vertriebworkunits.h"
#include "distribution/aftersales/wareneingang.h"

namespace aftersales {

void registerWindows() {
    ZTWindow::registerOpener<VertriebErsatzteile>(QStringLiteral("VertriebErsatzteile"));
    // The lambda dereferences parseId() directly, so it relies on an id argument, as ArgKind::Id
    // declares.
    ZTWindow::registerOperation<VertriebErsatzteile>(
        QStringLiteral("VertriebErsatzteile"), QStringLiteral("showSparepart"),
        windows::ArgKind::Id,
        [](VertriebErsatzteile *w, const Variant &id) { w->showSparepart(*windows::parseId(id)); });
    ZTWindow::registerOpener<VertriebWorkUnits>(QStringLiteral("VertriebWorkUnits"));
    ZTWindow::registerOpener<Wareneingang>(QStringLiteral("Wareneingang"));
    // Both spellings lead to the same showOrder, so a caller may use the name with or without the
    // prefix.
    for (const char *name : {"VertriebErsatzteilBestellung", "new:VertriebErsatzteilBestellung"})
        ZTWindow::registerOperation<VertriebErsatzteilBestellung>(
            QLatin1String(name), QStringLiteral("showOrder"), windows::ArgKind::Id,
            [](VertriebErsatzteilBestellung *w, const Variant &id) {
                w->showOrder(*windows::parseId(id));
            });
    // The claim window is registered here under the prefixed name only.
    ZTWindow::registerOperation<VertriebGarantie>(
        QStringLiteral("new:VertriebGarantie"), QStringLiteral("showClaim"), windows::ArgKind::Id,
        [](VertriebGarantie *w, const Variant &id) { w->showClaim(*windows::parseId(id)); });
    ZTWindow::registerOpener<VertriebGarantieListe>(QStringLiteral("new:VertriebGarantieListe"));
    ZTWindow::registerOpener<VertriebErsatzteilBestellungListe>(
        QStringLiteral("VertriebErsatzteilBestellungListe"));
}

} // namespace aftersales
