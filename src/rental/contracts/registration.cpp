#include "rental/contracts/registration.h"

#include "rental/contracts/mietneu.h"

namespace rentalcontracts {

void registerWindows() {
    // The menu's "neu": the shared form as an empty new contract.
    ZTWindow::registerOpener<Mietneu>(QStringLiteral("Mietneu"),
                                      [](Mietneu *w) { w->makemietvertrag(); });
}

} // namespace rentalcontracts
