#include "rental/contracts/registration.h"

#include "rental/contracts/checkinout.h"
#include "rental/contracts/mietneu.h"
#include "rental/contracts/mietpreisform.h"
#include "rental/contracts/mietverwaltung.h"

#include <QApplication>
#include <QLineEdit>

namespace rentalcontracts {

namespace {

using IdOperation = void (Mietneu::*)(const QString &);

// An operation of the contract form that takes one id; the registry has
// checked it already.
void registerIdOperation(const QString &window, const char *operation, IdOperation op) {
    ZTWindow::registerOperation<Mietneu>(
        window, QLatin1String(operation), windows::ArgKind::Id,
        [op](Mietneu *w, const Variant &id) { (w->*op)(id.toString()); });
}

void makemietvertragFor(Mietneu *w, const QString &vehicle) {
    w->makemietvertrag(vehicle);
}

void addKundeTo(Mietneu *w, const QString &customer) {
    // A fresh form shows itself before it takes the customer.
    w->showWindow();
    w->addKunde(customer);
}

} // namespace

void registerWindows() {
    const QString shared = QStringLiteral("Mietneu");
    const QString fresh = QStringLiteral("new:Mietneu");

    // The menu's "neu": the shared form as an empty new contract; a page
    // link without vehicle gets a form of its own.
    ZTWindow::registerOpener<Mietneu>(shared, [](Mietneu *w) { w->makemietvertrag(); });
    ZTWindow::registerOpener<Mietneu>(fresh, [](Mietneu *w) { w->makemietvertrag(); });

    // The vehicle window, the copy link and the internal rental check use
    // the shared form.
    ZTWindow::registerOperation<Mietneu>(
        shared, QStringLiteral("makemietvertrag"), windows::ArgKind::Id,
        [](Mietneu *w, const Variant &id) { makemietvertragFor(w, id.toString()); });
    registerIdOperation(shared, "copyVertrag", &Mietneu::copyVertrag);
    registerIdOperation(shared, "makeintern", &Mietneu::makeintern);

    // Page links and the rental offer: a form of its own each time.
    ZTWindow::registerOperation<Mietneu>(
        fresh, QStringLiteral("makemietvertrag"), windows::ArgKind::Id,
        [](Mietneu *w, const Variant &id) { makemietvertragFor(w, id.toString()); });
    registerIdOperation(fresh, "copyVertrag", &Mietneu::copyVertrag);
    registerIdOperation(fresh, "makeintern", &Mietneu::makeintern);
    registerIdOperation(fresh, "makeFromAngebot", &Mietneu::makeFromAngebot);
    ZTWindow::registerOperation<Mietneu>(
        fresh, QStringLiteral("addKunde"), windows::ArgKind::Id,
        [](Mietneu *w, const Variant &id) { addKundeTo(w, id.toString()); });

    // The menu's "Übergabe" and "Rücknahme" share one window.
    ZTWindow::registerOperation<Checkinout>(QStringLiteral("Checkinout"),
                                            QStringLiteral("checkout"), windows::ArgKind::None,
                                            [](Checkinout *w, const Variant &) { w->checkout(); });
    ZTWindow::registerOperation<Checkinout>(QStringLiteral("Checkinout"), QStringLiteral("checkin"),
                                            windows::ArgKind::None,
                                            [](Checkinout *w, const Variant &) { w->checkin(); });

    // The caller wrote "vehicle number;vehicle id;tab" into the main window's tag.
    windows::registerOperation(QStringLiteral("mietpreisForm"), QStringLiteral("showMietpreise"),
                               windows::ArgKind::Text, [](const Variant &allowEdit) {
                                   mietpreisForm::showMietpreise(QString(), allowEdit.toBool());
                               });

    // The management window: the menu's shared one; fresh ones for the
    // hand-off, page links and the contract lists of other windows.
    ZTWindow::registerOpener<Mietverwaltung>(QStringLiteral("Mietverwaltung"));
    for (const char *name : {"Mietverwaltung", "new:Mietverwaltung"})
        ZTWindow::registerOperation<Mietverwaltung>(
            QLatin1String(name), QStringLiteral("showmietvertrag"), windows::ArgKind::Id,
            [](Mietverwaltung *w, const Variant &nr) { w->showmietvertrag(nr.toString(), true); });
    // A saved invoice of a contract: every window showing it reloads its list.
    windows::registerOperation(QStringLiteral("Mietverwaltung"), QStringLiteral("rechupdate"),
                               windows::ArgKind::Id, [](const Variant &nr) {
                                   for (QWidget *w : QApplication::allWidgets())
                                       if (auto *m = qobject_cast<Mietverwaltung *>(w);
                                           m && m->vertragsnr->text() == nr.toString())
                                           m->rechupdate();
                               });
}

} // namespace rentalcontracts
