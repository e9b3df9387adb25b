// Tariff prices: the tariff picker, the price request and copying the
// chosen period's values. Amounts are copied as the server wrote them.

#include "rental/contracts/mietneu.h"

#include "core/dialog.h"
#include "core/module4_amounts.h"
#include "core/session.h"
#include "core/ztbox.h"
#include "net/module4_pickers.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "rental/contracts/replyfields.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

QString field(const ZTConsumer &reply, const QString &name) {
    return rentalcontracts::replyText(reply, name);
}

} // namespace

QString Mietneu::pricePrefix() const {
    const std::optional<int> index = zeitraumIndex();
    if (!index || *index == 0)
        return QStringLiteral("tag_");
    return *index == 1 ? QStringLiteral("woche_") : QStringLiteral("monat_");
}

QString Mietneu::tarifId() const {
    return id_tarif->text().isEmpty() ? QString() : controlTag(id_tarif);
}

std::optional<int> Mietneu::zeitraumIndex() const {
    return chosenOption(zeitraum);
}

void Mietneu::btnTarifClick() {
    const Variant chosen = Module4::selectMiettarif(this);
    if (!SelectionArray::isChosen(chosen))
        return;
    id_tarif->setText(SelectionArray::label(chosen));
    setControlTag(id_tarif, SelectionArray::id(chosen).toString());
    if (!zeitraumIndex()) {
        ZTBox().show(QStringLiteral("Bitte wählen Sie erst einen Abrechnungszeitraum aus!"),
                     ZTBox::vbOKOnly, QStringLiteral("Abrechnungszeitraum?"));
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
    if (isEdit || !c.hasData)
        return;

    const QString kasko = field(c, QStringLiteral("sb_kasko"));
    const QString haftpflicht = field(c, QStringLiteral("sb_haftpflicht"));
    const bool differs = (!haftpflicht.isEmpty() && haftpflicht != vorgabeSbHaftpflicht) ||
                         (!kasko.isEmpty() && kasko != vorgabeSbKasko);
    if (!differs)
        return;
    const int answer = ZTBox().show(
        QStringLiteral("Die für diese Fahrzeugkategorie hinterlegte Selbstbeteiligung weicht von "
                       "Ihrer Standard-Selbstbeteiligung ab. Soll die neue Selbstbeteiligung für "
                       "diesen Vertrag übernommen werden?"),
        ZTBox::vbYesNo, QStringLiteral("Abweichende Selbstbeteiligung"));
    if (answer != ZTBox::vbYes)
        return;
    // A category without a deductible of one kind keeps the standard one.
    if (!kasko.isEmpty()) {
        vorgabeSbKasko = kasko;
        sb_kasko->setText(kasko);
    }
    if (!haftpflicht.isEmpty()) {
        vorgabeSbHaftpflicht = haftpflicht;
        sb_haftpflicht->setText(haftpflicht);
    }
}

void Mietneu::preiseSetzen(bool quietInternal) {
    if (isLoading || internefznr->text().isEmpty() || !preisAntwort || !preisAntwort->hasData)
        return;
    const ZTConsumer &reply = *preisAntwort;
    const QString prefix = pricePrefix();
    // The chosen period's own price decides: a tariff with week prices only
    // has a price for a weekly contract.
    const QString price = field(reply, prefix + QStringLiteral("preis"));
    if (!price.isEmpty()) {
        mietpreis->setText(price);
        if (Module4::leadingNumber(field(reply, prefix + QStringLiteral("km_incl"))) == 0) {
            chooseOption(kmbegr_ja_nein, 1);
            inclkm->setText(field(reply, prefix + QStringLiteral("km_enthalten")));
            kmextra->setText(field(reply, prefix + QStringLiteral("km_extra")));
        } else {
            chooseOption(kmbegr_ja_nein, 0);
            inclkm->setText(QStringLiteral("0"));
            kmextra->setText(QStringLiteral("0"));
        }
        return;
    }
    const QString title = QStringLiteral("Kein Tarif hinterlegt");
    if (intern->text() == u"0")
        ZTBox().show(QStringLiteral("Für diesen Tarif wurde für dieses Fahrzeug noch kein "
                                    "Mietpreis hinterlegt."),
                     ZTBox::vbCritical, title);
    else if (intern->text() == u"1" && !quietInternal)
        ZTBox().show(QStringLiteral("Für diesen Tarif wurde für dieses Fahrzeug noch kein "
                                    "interner Mietpreis hinterlegt."),
                     ZTBox::vbCritical, title);
}
