#include "rental/planning/registration.h"

#include "core/windows.h"
#include "rental/planning/mietangebot.h"
#include "rental/planning/mietangverw.h"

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
}

} // namespace rentalplanning
