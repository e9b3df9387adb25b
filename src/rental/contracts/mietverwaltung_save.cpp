// Saving the changes of the shown contract, and closing a returned one.

#include "rental/contracts/mietverwaltung.h"

#include "common/replyfields.h"
#include "common/termchecks.h"
#include "rental/contracts/componentspage.h"

#include "core/kalender.h"
#include "core/module4_amounts.h"
#include "core/session.h"
#include "core/ztbox.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

using rentalcontracts::isTrueText;
using rentalcontracts::replyText;

namespace {

bool isNumber(const QString &text) {
    return Module4::readDecimal(text, 4).has_value();
}

bool isDate(const QString &text) {
    return !text.trimmed().isEmpty() && Kalender::readDate(Variant(text)).has_value();
}

bool anyChosen(const QList<QRadioButton *> &group) {
    for (QRadioButton *r : group)
        if (r && r->isChecked())
            return true;
    return false;
}

} // namespace

std::optional<std::pair<QString, QString>> Mietverwaltung::firstFailedSaveCheck() const {
    const auto refused = [](const char *message, const char *title = "Hinweis") {
        return std::optional<std::pair<QString, QString>>(
            {QString::fromUtf8(message), QString::fromUtf8(title)});
    };
    const int s = statusIndex();
    const char *handOver = "Bitte geben Sie ein korrektes Übergabedatum ein!";
    if (s == 1 && !isDate(ueberdatum->text()))
        return refused(handOver);
    if (s == 2 || s == 3) {
        if (!isDate(ueberdatum->text()))
            return refused(handOver);
        if (!isDate(rueckdatum->text()))
            return refused("Bitte geben Sie ein korrektes Rücknahmedatum ein!");
    }
    if (kundennr->text().isEmpty())
        return refused("Bitte wählen Sie erst einen Kunden aus!", "Kunde auswählen!");
    if (internefznr->text().isEmpty())
        return refused("Bitte wählen Sie erst ein Fahrzeug aus!", "Fahrzeug auswählen!");
    if (mietbeginn->text().isEmpty())
        return refused("Bitte geben Sie erst den Mietbeginn ein!", "Mietbeginn?");
    if (mietende->text().isEmpty())
        return refused("Bitte geben Sie erst das Mietende ein!", "Mietende?");
    const auto begin = Kalender::readDate(Variant(mietbeginn->text()));
    const auto end = Kalender::readDate(Variant(mietende->text()));
    // A text that is no date cannot make a sound period either.
    if (!begin || !end || *begin > *end)
        return refused("Ihr eingegebenes Mietende liegt vor dem Mietanfang. Bitte überprüfen Sie "
                       "ihren Mietzeitraum!",
                       "Unlogischer Mietzeitraum!");
    if (!anyChosen(zeitraum))
        return refused("Bitte wählen Sie erst den Abrechnungszeitraum aus!",
                       "Abrechnungszeitraum?");
    if (controlTag(id_tarif).isEmpty())
        return refused("Bitte wählen Sie erst den Miettarif aus!", "Miettarif?");
    if (!anyChosen(kmbegr_ja_nein))
        return refused("Bitte wählen Sie erst aus, ob die km unbegrenzt sind oder die km "
                       "abgerechnet werden sollen!",
                       "Abrechnungszeitraum?");
    const bool kmBilled = kmbegr_ja_nein[1]->isChecked();
    if (kmBilled && !isNumber(inclkm->text()))
        return refused("Bitte geben Sie eine gültige km-Angabe ein, die festlegt, wieviel km mit "
                       "dem Mietzins bereits abgedeckt sind!",
                       "km?");
    if (kmBilled && !isNumber(kmextra->text()))
        return refused("Bitte geben Sie einen gültigen Betrag für die km-Abrechnung ein",
                       "km extra?");
    if (!isNumber(mietpreis->text()))
        return refused("Geben Sie einen gültigen Betrag für die Miete ein!", "Miete?");
    if (!anyChosen(teilrech_ja_nein))
        return refused("Bitte wählen Sie die Art der Rechnungsstellung aus!", "Rechnungsstellung?");
    if (!anyChosen(lastschrift_ja_nein))
        return refused("Bitte wählen Sie die Zahlungsweise aus!", "Zahlungsweise?");
    if (const auto negative = rentalcontracts::negativeTerm(
            {inclkm, kmextra, mietpreis, sb_kasko, sb_haftpflicht, kaution, wbw}))
        return std::pair{negative->message, negative->title};
    return std::nullopt;
}

void Mietverwaltung::mietvertragSpeichern() {
    if (vertragsnr->text().isEmpty())
        return;
    if (const auto refusal = firstFailedSaveCheck()) {
        ZTBox().show(Variant(refusal->first), ZTBox::vbOKOnly, refusal->second);
        return;
    }
    if (!rentalcontracts::componentsPageValid(web_mietbausteine))
        return;
    const int payment = zahlungsweiseIndex();
    if ((payment == 1 || payment == 6) && (konto->text().isEmpty() || blz->text().isEmpty())) {
        ZTBox().show(Variant(QStringLiteral("Bitte erfassen Sie die Bankverbindung des Kunden!")),
                     ZTBox::vbOKOnly, QStringLiteral("Bankverbindung?"));
        selectTab(0);
        return;
    }
    auto save = sharedConsumer().getInstance();
    save->initializeAction(session().serverHost, QStringLiteral("Mietvertrag"),
                           QStringLiteral("saveClientMietvertrag"));
    save->addParameterFromForm(this);
    save->addParametersFromWebForm(web_mietbausteine);
    save->addParameter(
        QStringLiteral("intern"),
        QString::number(intern->selectedItems().isEmpty() ? -1 : intern->currentRow()));
    save->process();
    // The server may hold the save back with a question: asked and sent
    // again with the answer, as the contract form does; a save held back is
    // not one that looks done.
    if (!save->hasData)
        return;
    if (isTrueText(replyText(*save, "creditLimitReached"))) {
        if (ZTBox().show(Variant(QStringLiteral(
                             "Mit diesem Mietvertrag wird das interne Kredit-Limit für diesen "
                             "Kunden überschritten. Trotzdem anlegen?")),
                         ZTBox::vbOKCancel, QStringLiteral("Kredit-Limit erreicht")) != ZTBox::vbOK)
            return;
        save->addParameter(QStringLiteral("confirm_credit_limit"), QStringLiteral("1"));
        save->process();
        if (!save->hasData)
            return;
    }
    if (isTrueText(replyText(*save, "internalContractExists"))) {
        if (ZTBox().show(Variant(QStringLiteral("Für den externen Mietvertrag besteht bereits "
                                                "ein internen Mietvertrag. Trotzdem anlegen?")),
                         ZTBox::vbOKCancel,
                         QStringLiteral("Interner Mietvertrag bereits vorhanden")) != ZTBox::vbOK)
            return;
        save->addParameter(QStringLiteral("confirm_internal_contract"), QStringLiteral("1"));
        save->process();
    }
}

void Mietverwaltung::mietvertragAbschliessen() {
    if (vertragsnr->text().isEmpty())
        return;
    if (ZTBox().show(Variant(QStringLiteral("Es wurde noch keine Abschlussrechnung erstellt. "
                                            "Mietvertrag trotzdem abschliessen?")),
                     ZTBox::vbOKCancel, QStringLiteral("Mietvertrag abschliessen?")) != ZTBox::vbOK)
        return;
    ZTConsumer c;
    c.request(QStringLiteral("Mietvertrag"), QStringLiteral("setStatusAbgeschlossen"),
              QStringList{QStringLiteral("id_mietvertrag")}, {vertragsnr->text()});
    if (!c.hasData)
        return;
    status[3]->setEnabled(true);
    status[3]->setChecked(true);
    status[2]->setEnabled(false);
    actionAbschluss->setEnabled(false);
}
