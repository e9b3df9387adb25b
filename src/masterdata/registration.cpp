/*
 * Ties text keys to the windows of this folder, so that other code can open them or call an
 * operation by name. Windows opened through ZTWindow are registered by type; the others pass a
 * function that shows them their own way. An operation also names the kind of argument it takes
 * and a function that forwards it to the window.
 */
#include "masterdata/registration.h"

#include "masterdata/kategorien.h"
#include "masterdata/kundenauswahl.h"
#include "masterdata/kundenform.h"
#include "masterdata/leasing.h"
#include "masterdata/lieferanten.h"
#include "masterdata/mandant.h"
#include "masterdata/mitarbeiter.h"
#include "masterdata/standortedit.h"
#include "masterdata/versicherungen.h"

namespace masterdata {

void registerWindows() {
    using windows::ArgKind;

    ZTWindow::registerOpener<kundenform>(QStringLiteral("kundenform"));
    ZTWindow::registerOperation<kundenform>(
        QStringLiteral("kundenform"), QStringLiteral("showClient"), ArgKind::Id,
        [](kundenform *w, const Variant &id) { w->showClient(id); });
    // The same call as under "kundenform": both keys lead to showClient with an id.
    ZTWindow::registerOperation<kundenform>(
        QStringLiteral("new:kundenform"), QStringLiteral("showClient"), ArgKind::Id,
        [](kundenform *w, const Variant &id) { w->showClient(id); });
    // ArgKind::None: the function still receives a Variant and ignores it.
    ZTWindow::registerOperation<kundenform>(QStringLiteral("kundenform"),
                                            QStringLiteral("neu_kunde"), ArgKind::None,
                                            [](kundenform *w, const Variant &) { w->neu_kunde(); });
    windows::registerOpener(QStringLiteral("Kundenauswahl"), [] { Kundenauswahl::showModal(); });

    ZTWindow::registerOpener<Lieferanten>(QStringLiteral("Lieferanten"));
    ZTWindow::registerOpener<Versicherungen>(QStringLiteral("Versicherungen"));
    ZTWindow::registerOpener<StandortEdit>(QStringLiteral("StandortEdit"));
    // instance() is called inside the function, so registering does not touch the window yet.
    windows::registerOpener(QStringLiteral("Leasing"), [] { Leasing::instance()->showWindow(); });
    windows::registerOpener(QStringLiteral("kategorien"), [] { kategorien::showModal(); });

    ZTWindow::registerOpener<mandant>(QStringLiteral("load:mandant"));
    ZTWindow::registerOpener<Mitarbeiter>(QStringLiteral("Mitarbeiter"));
}

} // namespace masterdata
