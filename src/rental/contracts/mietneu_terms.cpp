// The rules that tie the contract terms together: tabs, billing period,
// kilometres, invoicing, payment and insurance.

#include "rental/contracts/mietneu.h"

#include "core/ztbox.h"
#include "core/zttranslator.h"
#include "platform/widgets/formcontrols.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>

namespace {

// Keeps dependent fields of the contract form in step with the options the user picks. The option
// handlers take the index of the clicked option and then enable, clear, fill or show what depends
// on it; tabClicked and priceFieldEntered instead turn the user back while a vehicle, period or
// tariff is missing. No handler sends a request itself: zeitraumClick has preiseSetzen copy from
// the answer already loaded, and versicherungClick uses the deductibles stored by the vehicle and
// price code.
const char *const kPeriodCaptions[] = {"pro Tag", "pro Woche", "pro Monat"};

} // namespace

void Mietneu::tabClicked(int index) {
    if (tabGuardActive_ || index != 1 || !internefznr->text().isEmpty())
        return;
    // The flag stays set while the box is open and the tab is switched back, so a tab change
    // caused by either cannot open a second box.
    tabGuardActive_ = true;
    ZTBox().show(QStringLiteral("Bitte wählen Sie erst ein Fahrzeug aus!"), ZTBox::vbOKOnly,
                 QStringLiteral("Fahrzeug?"));
    TabStrip2->setCurrentIndex(0);
    tabGuardActive_ = false;
}

void Mietneu::periodCaptions(int index, bool translated) {
    // The caption table has three entries; an index outside it, such as -1, leaves the labels as
    // they are.
    if (index < 0 || index > 2)
        return;
    const QString caption = QString::fromUtf8(kPeriodCaptions[index]);
    const QString text = translated ? translateText(caption) : caption;
    Label6->setText(text);
    Label8->setText(text);
}

void Mietneu::zeitraumClick(int index) {
    mietpreis->setEnabled(true);
    periodCaptions(index, true);
    // Without a tariff there is no price to look up, and preiseSetzen would report it as missing.
    if (!controlTag(id_tarif).isEmpty())
        preiseSetzen(false);
}

void Mietneu::priceFieldEntered(QWidget *field) {
    Q_UNUSED(field);
    QString message;
    if (!zeitraumIndex())
        message = QStringLiteral("Bitte wählen Sie erst den Berechnungszeitraum aus!");
    else if (id_tarif->text().isEmpty())
        message = QStringLiteral("Bitte wählen Sie erst den Miettarif aus!");
    else
        return;
    // The focus leaves first, so that closing the box cannot bring it back.
    TabStrip2->setFocus();
    ZTBox().show(message, ZTBox::vbOKOnly, QStringLiteral("Fehler!"));
}

void Mietneu::kmbegrClick(int index) {
    const bool billed = index == 1;
    // Old values would otherwise stay in fields the user can no longer edit.
    if (!billed) {
        inclkm->clear();
        kmextra->clear();
    }
    for (QWidget *w : std::initializer_list<QWidget *>{Label8, Label9, Label10, Label11, Label12,
                                                       inclkm, kmextra})
        w->setEnabled(billed);
}

void Mietneu::teilrechClick(int index) {
    const bool monthly = index == 1;
    if (!monthly)
        rechnung_tag->clear();
    rechnung_tag->setEnabled(monthly);
    Label13->setEnabled(monthly);
}

void Mietneu::rechnungTagStep(int delta) {
    bool ok = false;
    const int day = rechnung_tag->text().trimmed().toInt(&ok);
    // An empty day, or one outside the month, starts from the far end.
    int next = ok && day >= 1 && day <= 31 ? day + delta : (delta < 0 ? 32 : 0) + delta;
    // The day wraps round: 31 plus 1 gives 32 and becomes 1, 1 minus 1 gives 0 and becomes 31. An
    // empty day stepped down starts at 32 and lands on 31; stepped up it lands on 1.
    if (next < 1)
        next = 31;
    if (next > 31)
        next = 1;
    rechnung_tag->setText(QString::number(next));
}

void Mietneu::lastschriftClick(int index) {
    // Only index 4 shows the card frame. Payments 1 and 6, for which the save demands bank
    // details, therefore show the bank frame.
    const bool card = index == 4;
    frame_kreditkarte->setVisible(card);
    frame_bank->setVisible(!card);
}

void Mietneu::versicherungClick(int index) {
    // A record being bound brings its own deductibles; the defaults would
    // overwrite them.
    if (isLoading)
        return;
    // Going from 1 to 0 and back restores the stored defaults, not what was typed in between.
    if (index == 1) {
        sb_kasko->setText(vorgabeSbKasko);
        sb_haftpflicht->setText(vorgabeSbHaftpflicht);
    } else {
        sb_kasko->setText(QStringLiteral("0"));
        sb_haftpflicht->setText(QStringLiteral("0"));
    }
    sb_kasko->setEnabled(index == 1);
    sb_haftpflicht->setEnabled(index == 1);
}
