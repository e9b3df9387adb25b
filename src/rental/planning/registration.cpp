#include "rental/planning/registration.h"

#include "core/windows.h"
#include "rental/planning/conflict.h"
#include "rental/planning/disposition.h"
#include "rental/planning/internmietcheck.h"
#include "rental/planning/mietangebot.h"
#include "rental/planning/mietanfrage.h"
#include "rental/planning/mietanfragen_list.h"
#include "rental/planning/mietangverw.h"
#include "rental/planning/mietliste.h"
#include "rental/planning/mvliste.h"
#include "rental/planning/reservierung.h"
#include "rental/planning/reslist.h"
#include "rental/planning/suchmietfz.h"

namespace rentalplanning {

void registerWindows() {
    using windows::ArgKind;
    // The menu and the vehicle form: a fresh offer, with the vehicle when the
    // argument is one.
    ZTWindow::registerOperation<Mietangebot>(
        QStringLiteral("new:Mietangebot"), QStringLiteral("createMietangebot"), ArgKind::Text,
        [](Mietangebot *w, const Variant &vehicle) {
            const auto id = windows::parseId(vehicle);
            w->createMietangebot(id ? Variant(QString::number(*id)) : Variant());
        });
    ZTWindow::registerOperation<Mietangebot>(
        QStringLiteral("Mietangebot"), QStringLiteral("showAngebot"), ArgKind::Id,
        [](Mietangebot *w, const Variant &nr) { w->showAngebot(nr.toString()); });
    ZTWindow::registerOpener<mietangverw>(QStringLiteral("mietangverw"));

    // Reservations: a fresh window for the menu, the hand-off, the chart and
    // page links; the shared one for the vehicle form, lists and to-do list.
    ZTWindow::registerOpener<Reservierung>(QStringLiteral("new:Reservierung"),
                                           [](Reservierung *w) { w->res_neu(0); });
    for (const bool fresh : {true, false}) {
        const QString name =
            fresh ? QStringLiteral("new:Reservierung") : QStringLiteral("Reservierung");
        ZTWindow::registerOperation<Reservierung>(
            name, QStringLiteral("res_neu"), ArgKind::Id,
            [](Reservierung *w, const Variant &vehicle) { w->res_neu(vehicle.toInt64()); });
        ZTWindow::registerOperation<Reservierung>(name, QStringLiteral("show_res"), ArgKind::Id,
                                                  [fresh](Reservierung *w, const Variant &nr) {
                                                      // A fresh window for a reservation the server
                                                      // does not know goes again.
                                                      if (!w->show_res(nr.toString()) && fresh)
                                                          w->deleteLater();
                                                  });
    }
    ZTWindow::registerOperation<Reservierung>(QStringLiteral("new:Reservierung"),
                                              QStringLiteral("doMail"), ArgKind::Id,
                                              [](Reservierung *w, const Variant &nr) {
                                                  w->doMail(nr.toString());
                                                  w->deleteLater(); // never shown
                                              });
    ZTWindow::registerOperation<Reservierung>(QStringLiteral("new:Reservierung"),
                                              QStringLiteral("setLieferant"), ArgKind::Id,
                                              [](Reservierung *w, const Variant &supplier) {
                                                  w->res_neu(0);
                                                  w->setLieferant(supplier.toString());
                                              });

    // The dispatch chart: the shared one for the vehicle form, a fresh one for
    // the hand-off and page links. A fresh chart the vehicle never reached
    // (no data, a failed request) goes again.
    ZTWindow::registerOperation<Disposition>(
        QStringLiteral("Disposition"), QStringLiteral("change_car"), ArgKind::Id,
        [](Disposition *w, const Variant &vehicle) { w->change_car(vehicle.toString()); });
    ZTWindow::registerOperation<Disposition>(QStringLiteral("new:Disposition"),
                                             QStringLiteral("change_car"), ArgKind::Id,
                                             [](Disposition *w, const Variant &vehicle) {
                                                 QPointer<Disposition> chart(w);
                                                 w->change_car(vehicle.toString());
                                                 if (chart && !chart->isVisible())
                                                     chart->deleteLater();
                                             });
    ZTWindow::registerOperation<Disposition>(QStringLiteral("new:Disposition"),
                                             QStringLiteral("fzdispo"), ArgKind::Id,
                                             [](Disposition *w, const Variant &vehicle) {
                                                 w->showWindow();
                                                 w->fzdispo(vehicle.toString());
                                             });
    ZTWindow::registerOperation<Conflict>(
        QStringLiteral("Conflict"), QStringLiteral("show_conflicts"), ArgKind::Text,
        [](Conflict *w, const Variant &text) { w->show_conflicts(text.toString()); });

    // Rental requests: the list from the menu, the shared request window for
    // the to-do list (the list opens fresh ones itself).
    ZTWindow::registerOpener<mietanfragen_list>(QStringLiteral("mietanfragen_list"));
    ZTWindow::registerOperation<mietanfrage>(
        QStringLiteral("mietanfrage"), QStringLiteral("showAnfrage"), ArgKind::Id,
        [](mietanfrage *w, const Variant &nr) { w->showAnfrage(nr.toString()); });

    // The lists: the menu's and the statistics page's, each one shared window.
    ZTWindow::registerOpener<suchmietfz>(QStringLiteral("suchmietfz"));
    ZTWindow::registerOpener<mietliste>(QStringLiteral("mietliste"));
    ZTWindow::registerOpener<reslist>(QStringLiteral("reslist"));
    ZTWindow::registerOpener<mvliste>(QStringLiteral("mvliste"));
    ZTWindow::registerOpener<internmietcheck>(QStringLiteral("internmietcheck"));
    // The contract save drops the handled row, only from an open check.
    windows::registerOperation(QStringLiteral("internmietcheck"), QStringLiteral("removeEntry"),
                               ArgKind::Text, [](const Variant &contract) {
                                   if (auto *w = ZTWindow::sharedIfOpen<internmietcheck>())
                                       w->removeEntry(contract.toString());
                               });
}

} // namespace rentalplanning
