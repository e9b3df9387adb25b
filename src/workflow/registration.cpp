/*
 * Ties the names under which this folder's windows are opened to the code that opens them. Each
 * entry pairs a name, and for operations a second name and the kind of argument, with a small
 * function that runs when the entry is called. Those functions turn the argument into what the
 * window's method takes and then call it. The "messages" entries go straight to the windows
 * registry and fetch the shared window themselves, while the others are given theirs by ZTWindow.
 */
#include "workflow/registration.h"

#include "masterdata/kundenform.h"
#include "rental/contracts/contractcalls.h"
#include "shell/ztwindow.h"
#include "workflow/adressen.h"
#include "workflow/capturedataadmin.h"
#include "workflow/checklist.h"
#include "workflow/messages.h"
#include "workflow/reparatur.h"
#include "workflow/reparaturuebersicht.h"
#include "workflow/ueberfuehrungendetail.h"
#include "workflow/ueberfuehrungenliste.h"

#include <QMdiSubWindow>

namespace workflow {

namespace {

// An argument that is no id becomes 0, so the window's method still runs and deals with 0 as with
// an order or vehicle it can't find.
qint64 idOf(const Variant &arg) {
    return windows::parseId(arg).value_or(0);
}

// A fresh window that found nothing to show goes again.
template <class W> void dropUnshown(W *w) {
    // deleteLater waits for the event loop, so the window is still valid while the calling handler
    // returns.
    if (!w->frame()->isVisible())
        w->deleteLater();
}

// Shown, without minimise and maximise buttons.
template <class W> void showWithoutMinMax(W *w) {
    w->showWindow();
    QMdiSubWindow *sub = w->subWindow();
    // Either button is enough to enter. Changing window flags can hide a widget in Qt, hence the
    // show() afterwards; once both flags are gone the block is skipped and nothing flickers.
    if (sub && sub->windowFlags().testAnyFlag(Qt::WindowMinMaxButtonsHint)) {
        sub->setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
        sub->show();
    }
}

} // namespace

void registerWindows() {
    using windows::ArgKind;
    ZTWindow::registerOperation<reparatur>(
        QStringLiteral("reparatur"), QStringLiteral("addNewRepair"), ArgKind::Id,
        [](reparatur *w, const Variant &id) { w->addNewRepair(idOf(id)); });
    ZTWindow::registerOperation<reparatur>(
        QStringLiteral("reparatur"), QStringLiteral("show_auftrag"), ArgKind::Id,
        [](reparatur *w, const Variant &id) { w->show_auftrag(idOf(id)); });
    ZTWindow::registerOperation<reparatur>(QStringLiteral("new:reparatur"),
                                           QStringLiteral("show_auftrag"), ArgKind::Id,
                                           [](reparatur *w, const Variant &id) {
                                               w->show_auftrag(idOf(id));
                                               // show_auftrag calls showWindow only for an order it
                                               // found, so a frame still hidden at this point means
                                               // there was none. The shared "reparatur" window
                                               // above is not dropped, as it may hold another
                                               // order.
                                               dropUnshown(w);
                                           });
    ZTWindow::registerOpener<Reparaturuebersicht>(QStringLiteral("Reparaturuebersicht"),
                                                  showWithoutMinMax<Reparaturuebersicht>);

    ZTWindow::registerOperation<UeberfuehrungenDetail>(
        QStringLiteral("new:UeberfuehrungenDetail"), QStringLiteral("showUeberfuehrung"),
        ArgKind::Id,
        [](UeberfuehrungenDetail *w, const Variant &id) { w->showUeberfuehrung(idOf(id)); });
    ZTWindow::registerOperation<UeberfuehrungenDetail>(
        QStringLiteral("new:UeberfuehrungenDetail"), QStringLiteral("createUeberfuehrung"),
        ArgKind::Text, [](UeberfuehrungenDetail *w, const Variant &arg) {
            // Anything but the argument object is a new order without arguments.
            if (const auto args = arg.objectAs<UeberfuehrungArgs>())
                w->createUeberfuehrung(args->idFahrzeug, args->vertragsnr, args->idKundeTo,
                                       args->idKundeFrom);
            else
                w->createUeberfuehrung();
        });
    ZTWindow::registerOperation<UeberfuehrungenListe>(
        QStringLiteral("UeberfuehrungenListe"), QStringLiteral("Init"), ArgKind::None,
        [](UeberfuehrungenListe *w, const Variant &) { w->Init(); });

    // The window is fetched inside the function, so registering creates none. Loading comes before
    // showing, so the list is set up by the time it is seen.
    windows::registerOpener(QStringLiteral("messages"), [] {
        messages *w = ZTWindow::shared<messages>();
        w->ensureLoaded();
        w->showPlaced();
    });
    // The start-up's record set arrives before the window loads, so that the
    // load fetches nothing of its own.
    windows::registerOperation(
        QStringLiteral("messages"), QStringLiteral("addMessages"), ArgKind::Text,
        [](const Variant &rs) { ZTWindow::shared<messages>()->addMessages(rs); });

    ZTWindow::registerOpener<Checklist>(QStringLiteral("Checklist"));

    // Hands kundenform a function to call, so that it can reach the address search without
    // including anything of this folder.
    kundenform::setAddressSearch([] { return Adressen::getAdresse(); });
}

} // namespace workflow
