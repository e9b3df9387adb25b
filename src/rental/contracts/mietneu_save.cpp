// Saving the contract: the client's checks, the owner's and the locations'
// questions, the components page's own check, and the send with the
// server's two confirmation questions.

#include "rental/contracts/mietneu.h"

#include "rental/contracts/componentspage.h"

#include "common/replyfields.h"
#include "core/betraganzeige.h"
#include "core/module4_amounts.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "net/module4_rights.h"
#include "net/ztconsumer.h"
#include "platform/webview/webview.h"
#include "platform/widgets/formcontrols.h"

#include <QAction>
#include <QDate>
#include <QLineEdit>
#include <QMetaObject>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>

using rentalcontracts::isTrueText;
using rentalcontracts::replyText;

// Checks a contract, sends it and takes over the number the server gives it. saveClientMietvertrag
// runs the steps in a fixed order, and each check can end the save: the form's own checks, the
// owner's cancellation fees, the planned locations, the bank details and the components page.
// plannedLocation may fill empty location fields, so it has to run before the form is collected
// for the request. contractSaved runs only once a number has come back, and then updates the form
// and the window that asked for an edit.
bool Mietneu::plannedLocation(QLineEdit *location, QToolButton *picker, const QString &question,
                              const QString &title) {
    if (!location->text().isEmpty())
        return true;
    const QString prefill =
        settingsStore().text(QStringLiteral("Mietvertrag:Neu:prefillLocation")).trimmed();
    const QString label = settingsStore().text(QStringLiteral("User:standort_label"));
    // An empty setting or one that reads as zero asks the user first; a setting of "1" skips the
    // question, and the user's own location is filled in silently.
    if (prefill.isEmpty() || Module4::readDecimal(prefill, 4) == 0) {
        if (ZTBox().show(question, ZTBox::vbYesNo, title, label) == ZTBox::vbNo) {
            picker->click();
            // The field is read as soon as click returns, so the picker has to be finished by
            // then. If it is still empty the save ends.
            if (location->text().isEmpty())
                return false;
        }
    }
    // After a No the picker may have filled the field, and that choice must not be overwritten.
    // The id goes into the tag, the readable label into the text.
    if (location->text().isEmpty()) {
        setControlTag(location, settingsStore().text(QStringLiteral("User:id_standort")));
        location->setText(label);
    }
    return true;
}

bool Mietneu::componentsValid() {
    return rentalcontracts::componentsPageValid(web_mietbausteine);
}

void Mietneu::saveClientMietvertrag() {
    if (const std::optional<Refusal> refusal = firstFailedContractCheck()) {
        ZTBox().show(refusal->message, ZTBox::vbOKOnly, refusal->title);
        return;
    }
    if (!Module4::betragsfelderLesbar(this))
        return;
    // Only an external contract for a vehicle of another tenant raises this question;
    // fahrzeugMandant comes from fahrzeugLaden.
    if (Module4::leadingNumber(intern->text()) == 0 && fahrzeugMandant != session().mandantName) {
        auto owner = sharedConsumer().getInstance();
        owner->request(QStringLiteral("Mandant"), QStringLiteral("hasInternalStornoCondition"),
                       QStringList{QStringLiteral("mandant")}, {fahrzeugMandant});
        // The box appears only if the owner's answer has data and says yes; otherwise the save
        // goes on without asking. Any reply but OK ends it.
        if (owner->hasData && isTrueText(replyText(*owner, "hasInternalStornoCondition")) &&
            ZTBox().show(QStringLiteral("Der Fahrzeugeigentümer verlangt interne Stornogebühren "
                                        "bei Stornierung des Mietvertrages. Akzeptieren und "
                                        "Mietvertrag anlegen?"),
                         ZTBox::vbOKCancel, QStringLiteral("Storno-Gebühren")) != ZTBox::vbOK)
            return;
    }
    // The handover location is settled first. If it is refused, the || stops there and the return
    // location is not asked for.
    if (!plannedLocation(id_standort_out_geplant, btn_id_standort_out_geplant,
                         QStringLiteral("Sie haben keinen Übergabe-Standort ausgewählt. Soll "
                                        "folgender Standort verwendet werden?"),
                         QStringLiteral("Übergabe-Standort")) ||
        !plannedLocation(id_standort_in_geplant, btn_id_standort_in_geplant,
                         QStringLiteral("Sie haben keinen Rückgabe-Standort ausgewählt. Soll "
                                        "folgender Standort verwendet werden?"),
                         QStringLiteral("Rückgabe-Standort")))
        return;
    const std::optional<int> payment = chosenOption(lastschrift_ja_nein);
    // Payments 1 and 6 need both bank fields: a filled blz with an empty konto is still refused.
    // With no payment chosen the empty optional equals neither number, so this check lets it pass.
    if ((payment == 1 || payment == 6) && (blz->text().isEmpty() || konto->text().isEmpty())) {
        ZTBox().show(QStringLiteral("Bitte erfassen Sie die Bankverbindung des Kunden!"),
                     ZTBox::vbOKOnly, QStringLiteral("Bankverbindung?"));
        TabStrip2->setCurrentIndex(0);
        return;
    }
    if (!componentsValid())
        return;

    auto save = sharedConsumer().getInstance();
    save->initializeAction(session().serverHost, QStringLiteral("Mietvertrag"),
                           QStringLiteral("saveClientMietvertrag"));
    save->addParameterFromForm(this);
    // The first send carries "0" here; confirmContractSave then receives the same request object,
    // with its answer, to settle the server's questions.
    save->addParameter(QStringLiteral("confirm_internal_contract"), QStringLiteral("0"));
    save->addParametersFromWebForm(web_mietbausteine);
    save->process();
    // An answer without a record is said with the missing number below; a
    // failure the request has shown ends here.
    if (save->failureShown)
        return;
    if (!confirmContractSave(*save))
        return;
    // If no number comes back, contractSaved is skipped and the form keeps its state.
    if (const std::optional<QString> number = rentalcontracts::savedNumber(
            *save, "vertragsnr",
            QStringLiteral("Der Server hat keine Vertragsnummer zurückgegeben. Der Mietvertrag "
                           "wurde nicht gespeichert."),
            QStringLiteral("Mietvertrag")))
        contractSaved(*number);
}

void Mietneu::contractSaved(const QString &number) {
    // This must run before the number is written below: an empty vertragsnr is what marks the
    // first save of an internal contract. Later saves leave the list alone.
    if (intern->text() == u"1" && vertragsnr->text().isEmpty() &&
        Module4::isFormLoaded(QStringLiteral("internmietcheck")))
        windows::call(QStringLiteral("internmietcheck"), QStringLiteral("removeEntry"),
                      Variant(vn_extern->text()));
    vertragsnr->setText(number);
    actionPrinting->setEnabled(true);
    actionMerkliste->setEnabled(true);
    if (!isEdit)
        return;
    // Only the window that asked for the edit shows the contract again, and
    // only while it is open.
    if (editCaller && editCaller->isVisible()) {
        // The method is looked up by name at run time, so renaming showmietvertrag or changing its
        // QString parameter breaks this call without a compile error.
        QMetaObject::invokeMethod(editCaller, "showmietvertrag", Q_ARG(QString, number));
        closeWindow();
        return;
    }
    showWindow();
}
