#include "accounting/registration.h"

#include "accounting/mietrechcheck.h"
#include "accounting/rechnungslauf.h"
#include "accounting/rechnungversandassistent.h"
#include "accounting/tagesabschluss.h"
#include "core/windows.h"

namespace accounting {

void registerWindows() {
    using windows::ArgKind;
    ZTWindow::registerOpener<Rechnungslauf>(QStringLiteral("Rechnungslauf"));
    // The contract window's toll button, after the server said there are
    // toll trips not yet invoiced.
    ZTWindow::registerOperation<Rechnungslauf>(
        QStringLiteral("new:Rechnungslauf"), QStringLiteral("makeMautrechnungForContract"),
        ArgKind::Id, [](Rechnungslauf *w, const Variant &nr) {
            w->makeMautrechnungForContract(QString::number(*windows::parseId(nr)));
        });
    ZTWindow::registerOperation<RechnungVersandAssistent>(
        QStringLiteral("new:RechnungVersandAssistent"), QStringLiteral("process"), ArgKind::None,
        [](RechnungVersandAssistent *w, const Variant &) { w->process(); });
    ZTWindow::registerOpener<Tagesabschluss>(QStringLiteral("Tagesabschluss"));
    ZTWindow::registerOpener<mietrechcheck>(QStringLiteral("mietrechcheck"));
}

} // namespace accounting
