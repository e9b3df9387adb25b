/*
 * Makes the accounting windows reachable by name, so that other code can open or call them without
 * including their headers. A plain opener ties a name to a window type; an operation also ties a
 * method name to a lambda that receives the window and one argument. The name decides which window
 * answers: with the "new:" prefix a fresh one, without it the shared one.
 */
#include "accounting/registration.h"

#include "accounting/mautabrech.h"
#include "accounting/mietrechcheck.h"
#include "accounting/rechnungen.h"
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
    ZTWindow::registerOpener<Mautabrech>(QStringLiteral("Mautabrech"));
    // The toll popup menu's entries, on the shared window.
    using Command = void (Mautabrech::*)();
    const std::pair<const char *, Command> commands[] = {
        {"addNotices", &Mautabrech::addNotices},
        {"manuelleVertragszuordnung", &Mautabrech::manuelleVertragszuordnung},
        {"deleteZuordnung", &Mautabrech::deleteZuordnung},
        {"setEigenbedarf", &Mautabrech::setEigenbedarf}};
    // Each lambda copies its member pointer, because it can be called after the loop variable is
    // gone. The names are string literals and so outlive the table. A new menu entry needs just a
    // row above, as long as its method takes no argument and returns nothing.
    for (const auto &[name, command] : commands)
        ZTWindow::registerOperation<Mautabrech>(
            QStringLiteral("Mautabrech"), QLatin1String(name), ArgKind::None,
            [command](Mautabrech *w, const Variant &) { (w->*command)(); });
    ZTWindow::registerOperation<Rechnungen>(
        QStringLiteral("Rechnungen"), QStringLiteral("rechverwaltung"), ArgKind::Text,
        [](Rechnungen *w, const Variant &kind) { w->rechverwaltung(kind); });
}

} // namespace accounting
