#include "masterdata/registration.h"

#include "masterdata/customerscenario.h"
#include "masterdata/kundenauswahl.h"
#include "masterdata/kundenform.h"

namespace masterdata {

void registerWindows() {
    using windows::ArgKind;

    ZTWindow::registerOpener<kundenform>(QStringLiteral("kundenform"));
    ZTWindow::registerOperation<kundenform>(
        QStringLiteral("kundenform"), QStringLiteral("showClient"), ArgKind::Id,
        [](kundenform *w, const Variant &id) { w->showClient(id); });
    ZTWindow::registerOperation<kundenform>(
        QStringLiteral("new:kundenform"), QStringLiteral("showClient"), ArgKind::Id,
        [](kundenform *w, const Variant &id) { w->showClient(id); });
    ZTWindow::registerOperation<kundenform>(QStringLiteral("kundenform"),
                                            QStringLiteral("neu_kunde"), ArgKind::None,
                                            [](kundenform *w, const Variant &) { w->neu_kunde(); });
    windows::registerOpener(QStringLiteral("Kundenauswahl"), [] { Kundenauswahl::showModal(); });
    registerCustomerScenario();
}

} // namespace masterdata
