/*
 * Ties window names to the classes behind them, so that a caller can open a window or run one of
 * its methods through strings alone. An opener is registered under a window name; an operation
 * adds a method name and a callback that receives the argument as a Variant. The call made by
 * VertriebAngebot::openOrderRow, for instance, ends in showOrder here. The strings must therefore
 * match the callers' spelling exactly, and registerWindows has to run before the first such call.
 */
#include "distribution/sales/registration.h"

#include "core/windows.h"
#include "distribution/sales/einkaufmodule.h"
#include "distribution/sales/vertriebangebot.h"
#include "distribution/sales/vertriebangeboteliste.h"
#include "distribution/sales/vertriebbestellung.h"
#include "distribution/sales/vertriebbestellungenliste.h"
#include "distribution/sales/vertriebimportbestellungen.h"
#include "distribution/sales/vertriebkonfiguration.h"
#include "distribution/sales/vertriebtruck.h"
#include "distribution/sales/vertriebtrucksliste.h"

namespace distsales {

void registerWindows() {
    // A static function without a window of its own, so the callback ignores its argument.
    windows::registerOperation(QStringLiteral("EinkaufModule"), QStringLiteral("initMenus"),
                               windows::ArgKind::None,
                               [](const Variant &) { EinkaufModule::initMenus(); });
    ZTWindow::registerOpener<VertriebTrucksListe>(QStringLiteral("new:VertriebTrucksListe"));
    ZTWindow::registerOpener<VertriebAngeboteListe>(QStringLiteral("new:VertriebAngeboteListe"));
    ZTWindow::registerOpener<VertriebBestellungenListe>(
        QStringLiteral("VertriebBestellungenListe"));
    // The callback dereferences the result of parseId directly: an argument that does not parse
    // must be turned away before it gets here.
    ZTWindow::registerOperation<VertriebTruck>(
        QStringLiteral("new:VertriebTruck"), QStringLiteral("showTruck"), windows::ArgKind::Id,
        [](VertriebTruck *w, const Variant &id) { w->showTruck(*windows::parseId(id)); });
    ZTWindow::registerOperation<VertriebAngebot>(
        QStringLiteral("new:VertriebAngebot"), QStringLiteral("showOffer"), windows::ArgKind::Id,
        [](VertriebAngebot *w, const Variant &id) { w->showOffer(*windows::parseId(id)); });
    // Fresh windows from lists, truck, offer and to-do list; the shared one
    // for the invoice editor's origin button.
    for (const char *name : {"new:VertriebBestellung", "VertriebBestellung"})
        ZTWindow::registerOperation<VertriebBestellung>(
            QString::fromLatin1(name), QStringLiteral("showOrder"), windows::ArgKind::Id,
            [](VertriebBestellung *w, const Variant &id) { w->showOrder(*windows::parseId(id)); });
    ZTWindow::registerOpener<VertriebImportBestellungen>(
        QStringLiteral("new:VertriebImportBestellungen"));
    ZTWindow::registerOpener<VertriebKonfiguration>(QStringLiteral("VertriebKonfiguration"));
}

} // namespace distsales
