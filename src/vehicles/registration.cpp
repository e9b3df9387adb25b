#include "vehicles/registration.h"

#include "net/module4_pickers.h"
#include "vehicles/fahrzeugverwaltung.h"
#include "vehicles/fzauswahl.h"
#include "vehicles/internetexport.h"
#include "vehicles/markenverwaltung.h"
#include "vehicles/neuwagen.h"

namespace vehicles {

void registerWindows() {
    using W = Fahrzeugverwaltung;
    // The menus' pool entries load the shared window: an open one is not
    // activated.
    ZTWindow::registerOperation<W>(QStringLiteral("Fahrzeugverwaltung"),
                                   QStringLiteral("setFahrzeugpool"), windows::ArgKind::Text,
                                   [](W *w, const Variant &index) {
                                       w->loadWindow();
                                       w->setFahrzeugpool(index.toString());
                                   });
    ZTWindow::registerOpener<W>(QStringLiteral("Fahrzeugverwaltung"));
    // The hand-off opens on the shared window, page links on a fresh one.
    for (const char *name : {"Fahrzeugverwaltung", "new:Fahrzeugverwaltung"})
        ZTWindow::registerOperation<W>(
            QString::fromLatin1(name), QStringLiteral("loadFahrzeug"), windows::ArgKind::Id,
            [](W *w, const Variant &id) { w->loadFahrzeug(id.toInt64()); });
    for (const char *name : {"Fahrzeugverwaltung", "new:Fahrzeugverwaltung"})
        ZTWindow::registerOperation<W>(QString::fromLatin1(name), QStringLiteral("showFz"),
                                       windows::ArgKind::Id,
                                       [](W *w, const Variant &id) { w->showFz(id.toInt64()); });
    // The shared picker hands its three settings in one object; anything
    // else opens nothing.
    windows::registerOperation(QStringLiteral("fzauswahl"), QStringLiteral("getFahrzeugAuswahl"),
                               windows::ArgKind::Text, [](const Variant &arg) {
                                   const auto args = arg.objectAs<Module4::FahrzeugAuswahlArgs>();
                                   if (args)
                                       fzauswahl::getFahrzeugAuswahl(args->fzstamm,
                                                                     args->nichtVerfuegbar,
                                                                     Variant(args->doreturnID));
                               });
    // The small windows: an open tree or export comes to the front as it is.
    ZTWindow::registerOpener<Markenverwaltung>(QStringLiteral("Markenverwaltung"));
    ZTWindow::registerOpener<internetexport>(QStringLiteral("internetexport"));
    ZTWindow::registerOperation<Neuwagen>(QStringLiteral("new:Neuwagen"),
                                          QStringLiteral("showNeuwagen"), windows::ArgKind::None,
                                          [](Neuwagen *w, const Variant &) { w->showNeuwagen(); });
}

} // namespace vehicles
