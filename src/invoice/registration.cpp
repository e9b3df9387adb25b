/*
 * Registers the invoice editor's opener and the operations that can be called on it by window name
 * and operation name. Each operation is a small lambda that turns one Variant into the arguments
 * of an editor method. Where an argument object is expected, the method runs only if objectAs
 * yields that type; otherwise the call does nothing. The names "showrechnung" and
 * "new:showrechnung" are registered separately, so an operation wanted under both needs two
 * registrations.
 */
#include "invoice/registration.h"

#include "core/windows.h"
#include "invoice/showrechnung.h"
#include "rental/contracts/contractcalls.h"
#include "sales/salescalls.h"

namespace invoice {

void registerWindows() {
    using windows::ArgKind;
    ZTWindow::registerOpener<showrechnung>(QStringLiteral("showrechnung"));
    // Both names get the same operation, so a stored invoice can be shown in the shared editor or
    // in a fresh one.
    for (const char *name : {"showrechnung", "new:showrechnung"})
        ZTWindow::registerOperation<showrechnung>(
            QLatin1String(name), QStringLiteral("rechshow"), ArgKind::Id,
            [](showrechnung *w, const Variant &id) { w->rechshow(id); });

    // The contract window's argument objects; plain text is no call.
    const QString shared = QStringLiteral("showrechnung");
    ZTWindow::registerOperation<showrechnung>(
        shared, QStringLiteral("addRechnungPositionEinzel"), ArgKind::Text,
        [](showrechnung *w, const Variant &arg) {
            // The method's bool result is dropped here, so the operation itself does not report a
            // refused value.
            if (const auto a = arg.objectAs<RechnungPositionEinzelArgs>())
                w->addRechnungPositionEinzel(a->anzahl, a->artikel, a->Text, a->betrag, a->typ_id);
        });
    ZTWindow::registerOperation<showrechnung>(
        shared, QStringLiteral("addRechnungPositionZeitraum"), ArgKind::Text,
        [](showrechnung *w, const Variant &arg) {
            // The object carries no quantity: the editor takes it from the rent invoice built in
            // it, so mietrechnung has to run first on the same editor.
            if (const auto a = arg.objectAs<RechnungPositionZeitraumArgs>())
                w->addRechnungPositionZeitraum(a->Text, a->betrag, a->typ_id);
        });
    ZTWindow::registerOperation<showrechnung>(shared, QStringLiteral("mietrechnung"), ArgKind::Text,
                                              [](showrechnung *w, const Variant &arg) {
                                                  if (const auto a =
                                                          arg.objectAs<MietrechnungArgs>())
                                                      w->mietrechnung(*a);
                                              });
    ZTWindow::registerOperation<showrechnung>(
        shared, QStringLiteral("make_maut_rech"), ArgKind::Text,
        [](showrechnung *w, const Variant &arg) {
            if (const auto a = arg.objectAs<MautRechnungArgs>())
                w->make_maut_rech(*a);
        });
    // Runs with the method's default arguments and so gives a blank invoice; callers with values
    // use makerechneuArgs.
    ZTWindow::registerOperation<showrechnung>(
        shared, QStringLiteral("makerechneu"), ArgKind::None,
        [](showrechnung *w, const Variant &) { w->makerechneu(); });
    // The menu calls it without a contract; a contract must be a real id.
    ZTWindow::registerOperation<showrechnung>(
        shared, QStringLiteral("makeproforma"), ArgKind::Text,
        [](showrechnung *w, const Variant &arg) {
            // Registered as text and not as an id because an empty argument has a meaning here:
            // null, empty or blank text builds an empty pro-forma invoice.
            const QString text = arg.isEmptyOrNull() ? QString() : arg.toString().trimmed();
            if (text.isEmpty()) {
                w->makeproforma();
                return;
            }
            // Text that is no id does nothing, and does not fall back to the empty invoice. The
            // editor receives the parsed number written out again.
            if (const auto id = windows::parseId(Variant(text)))
                w->makeproforma(Variant(QString::number(*id)));
        });

    // The purchase contract's calls on the shared editor (sales/salescalls.h).
    ZTWindow::registerOperation<showrechnung>(
        shared, QStringLiteral("kaufrechnung"), ArgKind::Id,
        [](showrechnung *w, const Variant &nr) { w->kaufrechnung(nr); });
    ZTWindow::registerOperation<showrechnung>(
        shared, QStringLiteral("makerechneuArgs"), ArgKind::Text,
        [](showrechnung *w, const Variant &arg) {
            // An operation passes a single Variant, so the five values travel bundled in one
            // object.
            if (const auto a = arg.objectAs<RechnungNeuArgs>())
                w->makerechneu(a->kdnr, a->rechnungsart, a->bezugsnummer, a->object, a->objectId);
        });
    ZTWindow::registerOperation<showrechnung>(shared, QStringLiteral("rechshowArgs"), ArgKind::Text,
                                              [](showrechnung *w, const Variant &arg) {
                                                  const auto a = arg.objectAs<RechshowArgs>();
                                                  // Both the object type and its nr must hold before
                                                  // the editor is touched; prof is handed on as it
                                                  // came.
                                                  if (!a)
                                                      return;
                                                  if (const auto id = windows::parseId(a->nr))
                                                      w->rechshow(Variant(QString::number(*id)),
                                                                  a->prof);
                                              });

    // Page links and the edition's order windows: a fresh editor each.
    const QString fresh = QStringLiteral("new:showrechnung");
    using Builder = void (showrechnung::*)(const Variant &);
    // One table works because these methods share one signature; a further builder of that form
    // needs only a row. makeproforma takes an id here, while the shared registration also handles
    // empty text.
    const std::pair<const char *, Builder> builders[] = {
        {"kaufrechnung", &showrechnung::kaufrechnung},
        {"makeproforma", &showrechnung::makeproforma},
        {"makeMonatsrechnung", &showrechnung::makeMonatsrechnung},
        {"makeQfleetSalesInvoice", &showrechnung::makeQfleetSalesInvoice},
        {"makeQfleetSparepartInvoice", &showrechnung::makeQfleetSparepartInvoice},
    };
    // The lambda captures the member pointer by value, since it runs after this local table is
    // gone.
    for (const auto &[name, builder] : builders)
        ZTWindow::registerOperation<showrechnung>(
            fresh, QLatin1String(name), ArgKind::Id,
            [builder](showrechnung *w, const Variant &id) { (w->*builder)(id); });
}

} // namespace invoice
