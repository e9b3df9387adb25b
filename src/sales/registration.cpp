#include "sales/registration.h"

#include "core/windows.h"
#include "sales/kaufanfrage.h"
#include "sales/kaufanfragen_list.h"
#include "sales/newsangebotver.h"
#include "sales/verkaufangebot.h"
#include "sales/verkaufangebotverwaltung.h"

namespace sales {

void registerWindows() {
    using windows::ArgKind;
    // Empty: a new offer without vehicle; anything else must be a vehicle id,
    // or nothing opens.
    windows::registerOperation(QStringLiteral("new:verkaufAngebot"), QStringLiteral("newAngebot"),
                               ArgKind::Text, [](const Variant &truck) {
                                   std::optional<qint64> id;
                                   if (!truck.toString().trimmed().isEmpty()) {
                                       id = windows::parseId(truck);
                                       if (!id)
                                           return;
                                   }
                                   verkaufAngebot::create()->newAngebot(id);
                               });
    ZTWindow::registerOperation<verkaufAngebot>(
        QStringLiteral("new:verkaufAngebot"), QStringLiteral("showAngebot"), ArgKind::Id,
        [](verkaufAngebot *w, const Variant &nr) { w->showAngebot(nr.toString()); });
    ZTWindow::registerOperation<verkaufAngebotVerwaltung>(
        QStringLiteral("verkaufAngebotVerwaltung"), QStringLiteral("doShow"), ArgKind::None,
        [](verkaufAngebotVerwaltung *w, const Variant &) { w->doShow(); });
    ZTWindow::registerOperation<Kaufanfrage>(
        QStringLiteral("new:Kaufanfrage"), QStringLiteral("createKaufanfrage"), ArgKind::None,
        [](Kaufanfrage *w, const Variant &) { w->createKaufanfrage(); });
    ZTWindow::registerOperation<Kaufanfrage>(
        QStringLiteral("new:Kaufanfrage"), QStringLiteral("showAnfrage"), ArgKind::Id,
        [](Kaufanfrage *w, const Variant &id) { w->showAnfrage(id); });
    ZTWindow::registerOpener<kaufanfragen_list>(QStringLiteral("kaufanfragen_list"));
    ZTWindow::registerOpener<newsAngebotver>(QStringLiteral("newsAngebotver"));
}

} // namespace sales
