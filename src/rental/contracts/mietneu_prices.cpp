// Tariff prices: the tariff picker, the price request and copying the
// chosen period's values. Amounts are copied as the server wrote them; the
// answer is read by tariffprices.h, as in the offer window.

#include "rental/contracts/mietneu.h"

#include "common/tariffprices.h"
#include "core/dialog.h"
#include "core/module4_amounts.h"
#include "core/session.h"
#include "core/ztbox.h"
#include "net/module4_pickers.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

using namespace rentalcontracts;

// Fetches the prices of the chosen tariff for the chosen vehicle and copies the values of one
// billing period into the form. preiseLaden sends the request and keeps the whole answer in
// preisAntwort; preiseSetzen reads only from that member, so a change of period needs no new
// request, but nothing is copied until preiseLaden has run. The period option decides which of the
// answer's values are used. Both methods do nothing while a record is being loaded.
QString Mietneu::pricePrefix() const {
    return rentalcontracts::pricePrefix(zeitraumIndex());
}

// An empty text counts as no tariff, even if the tag still holds an id.
QString Mietneu::tarifId() const {
    return id_tarif->text().isEmpty() ? QString() : controlTag(id_tarif);
}

std::optional<int> Mietneu::zeitraumIndex() const {
    return chosenOption(zeitraum);
}

void Mietneu::btnTarifClick() {
    if (!Module4::takeChoice(id_tarif, Module4::selectMiettarif(this)))
        return;
    if (!zeitraumIndex()) {
        ZTBox().show(QStringLiteral("Bitte wählen Sie erst einen Abrechnungszeitraum aus!"),
                     ZTBox::vbOKOnly, QStringLiteral("Abrechnungszeitraum?"));
        // The tariff has already been taken over at this point and must be undone in both places:
        // tarifId looks at the text first, while zeitraumClick looks only at the tag.
        id_tarif->clear();
        setControlTag(id_tarif, QString());
        return;
    }
    if (Module4::leadingNumber(internefznr->text()) > 0) {
        preiseLaden();
        preiseSetzen(false);
    }
}

void Mietneu::preiseLaden() {
    if (isLoading)
        return;
    preisAntwort = sharedConsumer().getInstance();
    if (internefznr->text().isEmpty())
        return;
    ZTConsumer &c = *preisAntwort;
    c.initializeAction(session().serverHost, QStringLiteral("MietpreiseController"),
                       QStringLiteral("doGetPreise"));
    c.addParameter(QStringLiteral("id_tarif"), tarifId());
    c.addParameter(QStringLiteral("is_intern"), intern->text());
    c.addParameter(QStringLiteral("id_fahrzeug"), internefznr->text());
    // Prices follow the payer.
    c.addParameter(QStringLiteral("id_kunde"),
                   mv_kd_abweichend->isChecked() ? mv_kdnr_abweichend->text() : kundennr->text());
    c.process();
    // An edited contract keeps its agreed deductibles, but the answer stays in preisAntwort for
    // preiseSetzen.
    if (isEdit || !c.hasData)
        return;

    const std::optional<Deductibles> taken =
        offerCategoryDeductibles(c, {vorgabeSbKasko, vorgabeSbHaftpflicht});
    if (!taken)
        return;
    // The defaults change together with the fields, because versicherungClick writes the defaults
    // back when option 1 is chosen.
    vorgabeSbKasko = taken->kasko;
    vorgabeSbHaftpflicht = taken->haftpflicht;
    sb_kasko->setText(taken->kasko);
    sb_haftpflicht->setText(taken->haftpflicht);
}

void Mietneu::preiseSetzen(bool quietInternal) {
    if (isLoading || internefznr->text().isEmpty() || !preisAntwort || !preisAntwort->hasData)
        return;
    if (const std::optional<PeriodPrices> p = periodPrices(*preisAntwort, zeitraumIndex())) {
        mietpreis->setText(p->mietpreis);
        // Option 0 means unlimited kilometres, 1 billed ones. kmbegrClick empties both kilometre
        // fields for any index but 1, so they are filled after the option is set.
        chooseOption(kmbegr_ja_nein, p->kmUnbegrenzt ? 0 : 1);
        inclkm->setText(p->inclkm);
        kmextra->setText(p->kmextra);
        return;
    }
    const QString title = QStringLiteral("Kein Tarif hinterlegt");
    // Without a price the fields keep their values. quietInternal silences only the message for
    // internal contracts ("1"); the one for "0" is shown regardless.
    if (intern->text() == u"0")
        ZTBox().show(QStringLiteral("Für diesen Tarif wurde für dieses Fahrzeug noch kein "
                                    "Mietpreis hinterlegt."),
                     ZTBox::vbCritical, title);
    else if (intern->text() == u"1" && !quietInternal)
        ZTBox().show(QStringLiteral("Für diesen Tarif wurde für dieses Fahrzeug noch kein "
                                    "interner Mietpreis hinterlegt."),
                     ZTBox::vbCritical, title);
}
