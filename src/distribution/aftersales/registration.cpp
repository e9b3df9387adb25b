#include "distribution/aftersales/registration.h"

#include "core/windows.h"
#include "distribution/aftersales/vertriebersatzteile.h"
#include "distribution/aftersales/vertriebworkunits.h"

namespace aftersales {

void registerWindows() {
    ZTWindow::registerOpener<VertriebErsatzteile>(QStringLiteral("VertriebErsatzteile"));
    ZTWindow::registerOperation<VertriebErsatzteile>(
        QStringLiteral("VertriebErsatzteile"), QStringLiteral("showSparepart"),
        windows::ArgKind::Id,
        [](VertriebErsatzteile *w, const Variant &id) { w->showSparepart(*windows::parseId(id)); });
    ZTWindow::registerOpener<VertriebWorkUnits>(QStringLiteral("VertriebWorkUnits"));
}

} // namespace aftersales
