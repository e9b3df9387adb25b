// Saving the changes of the shown contract, and closing a returned one.

#include "rental/contracts/mietverwaltung.h"

#include "rental/contracts/componentspage.h"

#include "core/betraganzeige.h"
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

namespace {

// Guards and sends the two changes made to a shown contract: saving its fields and closing it. A
// save first passes a chain of checks, on dates by status, contract rules, amounts, the components
// page and the bank details, and the first failure ends it before anything is sent. Closing asks
// the user, waits for the server's confirmation and only then switches the status buttons. Both do
// nothing without a contract number in the mask.
bool isDate(const QString &text) {
    return !text.trimmed().isEmpty() && Kalender::readDate(Variant(text)).has_value();
}

} // namespace

// Returns the first refusal found, or the result of the general contract check when the dates
// pass. Status 1 needs a valid ueberdatum, 2 and 3 need rueckdatum as well, and other values skip
// the date tests.
std::optional<ContractMask::Refusal> Mietverwaltung::firstFailedSaveCheck() const {
    const auto refused = [](const char *message) {
        return std::optional<Refusal>(
            Refusal{QString::fromUtf8(message), QStringLiteral("Hinweis")});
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
    return firstFailedContractCheck();
}

void Mietverwaltung::mietvertragSpeichern() {
    if (vertragsnr->text().isEmpty())
        return;
    if (const auto refusal = firstFailedSaveCheck()) {
        ZTBox().show(Variant(refusal->message), ZTBox::vbOKOnly, refusal->title);
        return;
    }
    // This check and the next leave without a message from here, unlike the refusals above and
    // below.
    if (!Module4::betragsfelderLesbar(this))
        return;
    if (!rentalcontracts::componentsPageValid(web_mietbausteine))
        return;
    const int payment = zahlungsweiseIndex();
    // These two payment choices need both konto and blz; one missing field is enough to stop, and
    // the first tab is then brought forward.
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
    // The list can have a current row without a selection, so the selection decides: none sends
    // -1, otherwise the row, 0 or 1, which are the values showmietvertrag maps back to rows.
    save->addParameter(
        QStringLiteral("intern"),
        QString::number(intern->selectedItems().isEmpty() ? -1 : intern->currentRow()));
    save->process();
    // The server may hold the save back with a question: asked and sent
    // again with the answer, as the contract form does; a save held back is
    // not one that looks done.
    if (!save->hasData)
        return;
    confirmContractSave(*save);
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
    // No data counts as not confirmed, so the mask keeps its old status. The message appears only
    // if the request has not already shown a failure of its own.
    if (!c.hasData) {
        if (!c.failureShown)
            ZTBox().show(QStringLiteral("Der Server hat den Abschluss nicht bestätigt. Der "
                                        "Mietvertrag ist nicht abgeschlossen."),
                         ZTBox::vbExclamation, QStringLiteral("Mietvertrag abschliessen"));
        return;
    }
    // The mask is moved to the closed status by hand, without loading the contract again, and the
    // action is switched off so that it cannot be started twice.
    status[3]->setEnabled(true);
    status[3]->setChecked(true);
    status[2]->setEnabled(false);
    actionAbschluss->setEnabled(false);
}
