// The vehicle of a contract: the vehicle picker, the vehicle block, the terms
// a new vehicle starts afresh, and the vehicle's planned and running
// contracts.

#include "rental/contracts/mietneu.h"

#include "common/replyfields.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "net/module4_pickers.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

using rentalcontracts::isTrueText;
using rentalcontracts::replyText;

// Brings a vehicle into the contract form and shows which contracts it already has.
// selectTruckClick hands the picked id to fahrzeugLaden, which sends two requests in turn: the
// first fills the vehicle fields, the second lists the contracts. In between, isEdit decides: an
// existing contract keeps its terms and only has its prices reloaded, while a new one loses
// tariff, period and kilometres and starts from the tenant's settings. The default deductibles and
// fahrzeugMandant stored here are used later by the insurance, price and save code.
void Mietneu::selectTruckClick() {
    // Rental vehicles that are available, answered with the chosen id.
    const Module4::PickResult picked =
        Module4::selectFahrzeug(false, Variant(QStringLiteral("1")), Variant(false), true);
    // Cancelled, the picker answers false (or its empty mailbox).
    if (const std::optional<qint64> id = windows::parseId(picked.value))
        fahrzeugLaden(QString::number(*id));
}

void Mietneu::fahrzeugLaden(const QString &id) {
    auto vehicle = sharedConsumer().getInstance();
    vehicle->initializeAction(session().serverHost, QStringLiteral("fahrzeuge"),
                              QStringLiteral("doGetFahrzeug"));
    vehicle->addParameter(QStringLiteral("id_fahrzeug"), id);
    vehicle->process();
    // This returns before any field is written, so a vehicle already on the form stays there.
    if (!vehicle->hasData) {
        rentalcontracts::reportNotFound(
            *vehicle, QStringLiteral("Unter dieser Nummer wurde kein Fahrzeug gefunden"),
            QStringLiteral("Kein Fahrzeug gefunden"), id);
        return;
    }
    const auto field = [&](const char *name) { return replyText(*vehicle, name); };
    // The id comes from the answer, not from the argument. It has to be set before the steps
    // below, since preiseLaden, the components page and the contract list all read it from this
    // field.
    internefznr->setText(field("id"));
    fznr->setText(field("fznr"));
    freiefznr->setText(field("fznr2"));
    hersteller->setText(field("hersteller"));
    modell->setText(field("modell"));
    typ->setText(field("typ"));
    kategorie->setText(field("kategorie"));
    kategoriedetail->setText(field("fzaufbau"));
    kennzeichen->setText(field("kennzeichen"));
    fgnr->setText(field("idnr"));
    const QString insured = field("versicherungswert");
    // The net price stands in only for an empty insured value; an insured value of "0" is not
    // empty and is kept.
    wbw->setText(insured.isEmpty() ? field("netto") : insured);

    if (isEdit) {
        ZTBox().show(QStringLiteral("Die bestehenden Vertragsbedingungen bleiben bei der "
                                    "Nachbearbeitung von Mietverträgen bestehen, Mietbedingen für "
                                    "dieses Fahrzeug bitte kontrollieren."),
                     ZTBox::vbOKOnly, QStringLiteral("Hinweis"));
        // While editing, this only renews preisAntwort: preiseLaden stops before the deductibles,
        // and the price fields stay as they are until a tariff or period is chosen.
        preiseLaden();
    } else {
        mietpreis->clear();
        inclkm->clear();
        kmextra->clear();
        clearOptions(zeitraum);
        clearOptions(kmbegr_ja_nein);
        id_tarif->clear();
        // The tag has to go with the text. preisAntwort may still hold the previous vehicle's
        // prices, and zeitraumClick would copy them if it found a tag.
        setControlTag(id_tarif, QString());
        // The tenant settings read the other way round, but are used as
        // the server writes them.
        if (isTrueText(settingsStore().text(QStringLiteral("Mandant:versicherung")))) {
            chooseOption(versicherung_ja_nein, 0);
            sb_kasko->setText(QStringLiteral("0"));
            sb_haftpflicht->setText(QStringLiteral("0"));
        } else {
            chooseOption(versicherung_ja_nein, 1);
            sb_kasko->setText(settingsStore().text(QStringLiteral("Mandant:sb_kasko")));
            sb_haftpflicht->setText(settingsStore().text(QStringLiteral("Mandant:sb_haftpflicht")));
        }
        const bool byLessor = chosenOption(versicherung_ja_nein) == 1;
        // Same rule as in versicherungClick: the deductibles can be edited only with option 1.
        sb_kasko->setEnabled(byLessor);
        sb_haftpflicht->setEnabled(byLessor);
        zulassung->setChecked(
            !isTrueText(settingsStore().text(QStringLiteral("Mandant:zulassung"))));
        // Read back from the fields, so this must follow both branches above. If the tenant's
        // insurance setting is true, both defaults become "0"; preiseLaden later passes them to
        // offerCategoryDeductibles and may replace them.
        vorgabeSbKasko = sb_kasko->text();
        vorgabeSbHaftpflicht = sb_haftpflicht->text();
        // saveClientMietvertrag compares this with the session's tenant to decide whether the
        // owner must be asked about cancellation fees.
        fahrzeugMandant = field("mandant");
        if (const std::optional<qint64> vehicleId = windows::parseId(Variant(internefznr->text())))
            showBausteine(QStringLiteral("id=0&id_fahrzeug=") + QString::number(*vehicleId));
    }

    // This part runs for new and edited contracts alike.
    auto contracts = sharedConsumer().getInstance();
    contracts->initializeAction(session().serverHost, QStringLiteral("mietvertrag"),
                                QStringLiteral("doGetContractList"));
    contracts->addParameter(QStringLiteral("id_fahrzeug"), internefznr->text());
    contracts->addParameter(QStringLiteral("status"), QStringLiteral("0,1"));
    contracts->process();
    if (!contracts->hasData) {
        // Otherwise the contracts of the vehicle chosen before would stay listed.
        ListView3->clear();
        return;
    }
    contracts->fillListView(ListView3,
                            {QStringLiteral("mietbeginn"), QStringLiteral("mietende"),
                             QStringLiteral("firma"), QStringLiteral("mandant"),
                             QStringLiteral("vertragsnr")},
                            QStringLiteral("vertragsnr"));
    // Reached only if the answer has data. The notice is for external contracts and blocks
    // nothing; the vehicle stays chosen.
    if (intern->text() == u"0")
        ZTBox().show(
            QStringLiteral("Bitte beachten Sie das für dieses Fahrzeug aktive Mietverträge "
                           "vorhanden sind. Sie sollten die Verfügbarkeit des gewünschten "
                           "Fahrzeuges manuell überprüfen um Dispositionskonflikte zu "
                           "vermeiden."),
            ZTBox::vbInformation, QStringLiteral("Hinweis"));
}
