// The vehicle path of the end-to-end run (ZANTOR_E2E_SCENARIO=vehicle): a
// new vehicle typed into the vehicle window and saved, then found again by
// its plate in a window of its own.

#include "story.h"

#include "loginautomation.h"
#include "platform/widgets/formcontrols.h"
#include "vehicles/fahrzeugverwaltung.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QTreeWidget>

namespace story {

namespace {

bool enterAndFindVehicle() {
    const QString plate = QStringLiteral("HH-E2E 1");
    Fahrzeugverwaltung *entry = ZTWindow::shared<Fahrzeugverwaltung>();
    entry->showWindow();
    // What a picker would have chosen, and what a user types.
    auto *category = entry->findChild<QLineEdit *>(QStringLiteral("id_kategorie"));
    category->setText(QStringLiteral("Sattelzugmaschine"));
    setControlTag(category, QStringLiteral("3"));
    auto *cab = entry->findChild<QLineEdit *>(QStringLiteral("id_cab"));
    cab->setText(QStringLiteral("L-Fahrerhaus"));
    setControlTag(cab, QStringLiteral("4"));
    type(entry, "hersteller", QStringLiteral("MAN"));
    type(entry, "modell", QStringLiteral("TGS"));
    type(entry, "typ", QStringLiteral("26.440 6x4"));
    type(entry, "kennzeichen", plate);
    type(entry, "idnr", QStringLiteral("WMA26XZZ5NP000777"));
    type(entry, "netto", QStringLiteral("87000,00"));
    type(entry, "mandant", QStringLiteral("Demo Nutzfahrzeuge GmbH"));
    type(entry, "standort", QStringLiteral("Hamburg"));
    type(entry, "eingang", QStringLiteral("2026-12-01"));
    type(entry, "tankvolumen", QStringLiteral("600"));
    saveNewVehicle(entry);
    const QString number = entry->findChild<QLineEdit *>(QStringLiteral("fznr"))->text();
    if (number.isEmpty()) {
        LoginAutomation::say(QStringLiteral("vehicle not saved"));
        return false;
    }
    LoginAutomation::say(QStringLiteral("vehicle saved as ") + number);

    Fahrzeugverwaltung *search = Fahrzeugverwaltung::create();
    search->showWindow();
    type(search, "kennzeichen", plate);
    search->toolbarKey(QStringLiteral("Suchen"))->trigger();
    const QString found = search->findChild<QLineEdit *>(QStringLiteral("fznr"))->text();
    LoginAutomation::say(QStringLiteral("vehicle search found ") + found + u' ' +
                         search->findChild<QLineEdit *>(QStringLiteral("kennzeichen"))->text());
    return found == number;
}

} // namespace

void saveNewVehicle(Fahrzeugverwaltung *entry) {
    for (const char *axle : {"va1", "va2", "ha1", "ha2", "ha3"})
        for (const char *wheel : {"l1", "l2", "r1", "r2"})
            type(entry,
                 qPrintable(
                     QStringLiteral("reifen_%1_%2").arg(QLatin1String(axle), QLatin1String(wheel))),
                 QStringLiteral("100"));
    entry->findChild<QCheckBox *>(QStringLiteral("fzstatus(1)"))->setChecked(true);
    setControlTag(entry->findChild<QLineEdit *>(QStringLiteral("verfuegbarkeit")),
                  QStringLiteral("0"));
    // Saved from search mode as a new vehicle; "Neu" (its own key) would
    // have enabled the key first.
    entry->toolbarKey(QStringLiteral("Speichern"))->setEnabled(true);
    entry->toolbarKey(QStringLiteral("Speichern"))->trigger();
}

void registerVehicleEntry() {
    LoginAutomation::registerScenario(QStringLiteral("vehicle"),
                                      [](Done done) { done(enterAndFindVehicle()); });
}

} // namespace story
