// Prices, km and insurance terms of a rental offer, and the components page.

#include "rental/planning/mietangebot.h"

#include "common/tariffprices.h"
#include "core/dialog.h"
#include "core/session.h"
#include "core/ztbox.h"
#include "core/zttranslator.h"
#include "net/module4_pickers.h"
#include "net/ztconsumer.h"
#include "platform/webview/webview.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>

using namespace forms;
using namespace rentalcontracts;

namespace {

// Indexed by the button number of the period, 0 to 2. The range check in zeitraumClicked has to
// follow the length of this array.
const char *const kPeriodLabels[] = {"pro Tag", "pro Woche", "pro Monat"};

} // namespace

// Empty while no period is chosen. Index 0 is a real choice, so callers test the optional and not
// the number.
std::optional<int> Mietangebot::zeitraumIndex() const {
    return chosen(zeitraum_);
}

// The tag of the box holds the id, its text is for the eye. An empty tag means that no tariff is
// chosen.
std::optional<QString> Mietangebot::tarifId() const {
    const QString tag = controlTag(box("id_tarif"));
    if (tag.isEmpty())
        return std::nullopt;
    return tag;
}

// The tariff is picked first and the period checked afterwards. Only with both are the prices
// loaded again, as the tariff is part of the question to the server.
void Mietangebot::tarifClicked() {
    if (angebotGesperrt_)
        return;
    if (!Module4::takeChoice(box("id_tarif"), Module4::selectMiettarif(this)))
        return;
    if (!zeitraumIndex()) {
        ZTBox().show(QStringLiteral("Bitte wählen Sie erst einen Abrechnungszeitraum aus!"),
                     ZTBox::vbOKOnly, QStringLiteral("Abrechnungszeitraum?"));
        // Taken back so that tarifId() is empty again. Otherwise a later click on a period would
        // set prices from a reply that was never asked for this tariff.
        setIdBox(box("id_tarif"), QString(), QString());
        return;
    }
    preiseLaden();
    preiseSetzen();
}

// Changing the period asks the server nothing: the stored reply is read again for the new index.
// An index outside 0 to 2 would run past kPeriodLabels.
void Mietangebot::zeitraumClicked(int index) {
    if (angebotGesperrt_ || index < 0 || index > 2)
        return;
    box("mietpreis")->setEnabled(true);
    const QString period = translateText(QString::fromLatin1(kPeriodLabels[index]));
    label6_->setText(period);
    kmLabels_[0]->setText(period);
    if (tarifId())
        preiseSetzen();
}

// Option 0 empties both km boxes and locks them, option 1 opens them and leaves their text.
void Mietangebot::kmOptionClicked(int index) {
    if (index == 0) {
        setText("inclkm", QString());
        setText("kmextra", QString());
    }
    setKmInputsEnabled(index == 1);
}

void Mietangebot::setKmInputsEnabled(bool enabled) {
    box("inclkm")->setEnabled(enabled);
    box("kmextra")->setEnabled(enabled);
    for (QLabel *l : kmLabels_)
        l->setEnabled(enabled);
}

// Option 1 opens the two deductibles, another one locks them. The amounts stay in the locked
// boxes.
void Mietangebot::versicherungClicked(int index) {
    const bool byLessor = index == 1;
    box("sb_kasko")->setEnabled(byLessor);
    box("sb_haftpflicht")->setEnabled(byLessor);
}

// Asks for the prices and settles the deductibles, but leaves rent and km boxes alone.
// mietangebotKopieren relies on this and calls it without preiseSetzen.
void Mietangebot::preiseLaden() {
    // A fresh request replaces the old reply before anything can return, so that preiseSetzen
    // cannot use prices of an earlier vehicle when no vehicle is set.
    preisAntwort_ = sharedConsumer().getInstance();
    if (text("internefznr").isEmpty())
        return;
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("MietpreiseController"),
                              QStringLiteral("doGetPreise"));
    request->addParameter(QStringLiteral("id_tarif"), tarifId().value_or(QString()));
    request->addParameter(QStringLiteral("is_intern"), QStringLiteral("0"));
    request->addParameter(QStringLiteral("id_fahrzeug"), text("internefznr"));
    request->addParameter(QStringLiteral("id_kunde"), text("kundennr"));
    request->process();
    // Stored before the test for data, so a failed answer replaces the old prices too.
    preisAntwort_ = request;
    if (!request->hasData)
        return;

    // The same question and reading as the contract form's: a kind the
    // category leaves empty keeps the standard one.
    const std::optional<Deductibles> taken =
        offerCategoryDeductibles(*request, {standardSbKasko_, standardSbHaftpflicht_});
    if (!taken)
        return;
    // The deductibles taken become the standard ones, and the next call hands them in as its
    // starting values.
    standardSbKasko_ = taken->kasko;
    standardSbHaftpflicht_ = taken->haftpflicht;
    setText("sb_kasko", taken->kasko);
    setText("sb_haftpflicht", taken->haftpflicht);
}

// Without a reply nothing happens and nothing is said. A reply without a price for the period is
// reported, and the boxes keep their values.
void Mietangebot::preiseSetzen() {
    if (!preisAntwort_ || !preisAntwort_->hasData)
        return;
    // The chosen period's own price decides, as in the contract form.
    const std::optional<PeriodPrices> p = periodPrices(*preisAntwort_, zeitraumIndex());
    if (!p) {
        ZTBox().show(
            QStringLiteral(
                "Für diesen Tarif wurde für dieses Fahrzeug noch kein Mietpreis hinterlegt."),
            ZTBox::vbCritical, QStringLiteral("Kein Tarif hinterlegt"));
        return;
    }
    setText("mietpreis", p->mietpreis);
    // Button 0 stands for unlimited km and 1 for km that are charged, the numbers that
    // kmOptionClicked and mietangebotSpeichern test as well.
    choose(kmbegr_, p->kmUnbegrenzt ? 0 : 1);
    setKmInputsEnabled(!p->kmUnbegrenzt);
    setText("inclkm", p->inclkm);
    setText("kmextra", p->kmextra);
}

// The selection happens inside the page. The window learns of it on saving, when
// mietangebotSpeichern reads the page's form.
void Mietangebot::addMietbausteinClicked() {
    webMietbausteine_->evaluate(QStringLiteral("showBausteinSelector();"));
}
