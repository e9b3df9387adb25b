/*
 * Registers the sales windows under the names and operations by which the rest of the program
 * opens them. Each entry joins a window name and an operation name to a small handler that calls
 * the matching method. Operations that make a record for a vehicle go through registerForVehicle,
 * which checks the id before any window is made. The others name the kind of argument they take,
 * or register a plain opener without an operation.
 */
#include "sales/registration.h"

#include "core/windows.h"
#include "sales/kaufanfrage.h"
#include "sales/kaufanfragen_list.h"
#include "sales/kaufneu.h"
#include "sales/kaufverwaltung.h"
#include "sales/newsangebotver.h"
#include "sales/verkaufangebot.h"
#include "sales/verkaufangebotverwaltung.h"

#include <functional>
#include <optional>

namespace sales {

namespace {

// The operations that make a new record for a vehicle: empty makes one without
// vehicle; anything else must be a vehicle id, or nothing opens.
void registerForVehicle(const QString &window, const QString &operation,
                        std::function<void(std::optional<qint64>)> make) {
    // Registered as text because an empty argument has a meaning of its own here. The handler owns
    // its copy of make, which therefore outlives this call.
    windows::registerOperation(window, operation, windows::ArgKind::Text,
                               [make = std::move(make)](const Variant &truck) {
                                   std::optional<qint64> id;
                                   // Blanks count as empty: "  " calls make without an id, "12"
                                   // calls it with 12, and a text parseId refuses ends here with
                                   // no window.
                                   if (!truck.toString().trimmed().isEmpty()) {
                                       id = windows::parseId(truck);
                                       if (!id)
                                           return;
                                   }
                                   make(id);
                               });
}

} // namespace

void registerWindows() {
    using windows::ArgKind;
    // One window name can carry several operations; newAngebot and showAngebot share this one.
    registerForVehicle(QStringLiteral("new:verkaufAngebot"), QStringLiteral("newAngebot"),
                       [](std::optional<qint64> id) { verkaufAngebot::create()->newAngebot(id); });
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
    registerForVehicle(QStringLiteral("new:Kaufneu"), QStringLiteral("makeKaufvertrag"),
                       [](std::optional<qint64> id) {
                           // Shown and focused before the contract is made. A refused id never
                           // gets this far, so it leaves no blank window behind.
                           Kaufneu *w = Kaufneu::create();
                           w->showWindow();
                           w->setFocus();
                           w->makeKaufvertrag(id);
                       });
    // The name has no "new:" here, unlike the entry above that creates a window for a new
    // contract.
    ZTWindow::registerOperation<Kaufneu>(QStringLiteral("Kaufneu"), QStringLiteral("showvertrag"),
                                         ArgKind::Id, [](Kaufneu *w, const Variant &nr) {
                                             w->showWindow();
                                             w->showvertrag(nr.toString());
                                         });
    ZTWindow::registerOpener<Kaufverwaltung>(QStringLiteral("load:Kaufverwaltung"));
}

} // namespace sales
