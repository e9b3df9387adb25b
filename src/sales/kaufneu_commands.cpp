// The purchase contract's save and toolbar commands: cancellation, prints,
// notes and its invoices.

#include "sales/kaufneu.h"

#include "common/recordpages.h"
#include "core/betraganzeige.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "net/module4_rights.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "print/druckmodul.h"
#include "print/pdfprinter.h"
#include "sales/salescalls.h"
#include "shell/haupt_services.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// One row per print: the controller action to call and the word that begins the PDF's file name.
// identifier decides whether that word goes through identifierWord() or through the ordinary
// translation.
struct PrintEntry {
    const char *action;
    const char *word;
    bool identifier;
    const char *letterheadSetting; // nullptr: the box shown and ticked
};
// drucken() uses the print chooser's index as the index here, so the rows must stand in the
// chooser's order. A further row also needs the upper bound 2 in drucken() raised.
const PrintEntry kPrints[] = {
    {"printKaufvertrag", "Kaufvertrag", true, "Formulare:Kaufvertrag:Briefpapier"},
    {"printAuftrag", "Auftragsbestätigung", false, "Formulare:Auftragsbestaetigung:Briefpapier"},
    {"printLieferschein", "Lieferschein", false, nullptr},
};

} // namespace

// Runs the checks first, then sends the form and takes the contract number from the answer. An
// early return leaves the number, the buttons and the input as they were, so the user can correct
// and save again.
void Kaufneu::kaufvertragSpeichern() {
    if (text("kdnr").isEmpty()) {
        ZTBox().show(QStringLiteral("Bitte wählen Sie erst einen Kunden aus!"), 0,
                     QStringLiteral("Kunde auswählen!"));
        return;
    }
    if (text("fznr").isEmpty()) {
        ZTBox().show(QStringLiteral("Bitte wählen Sie erst ein Fahrzeug aus!"), 0,
                     QStringLiteral("Fahrzeug auswählen!"));
        return;
    }
    // The amount check gets the whole window and has to pass before a request is built.
    if (!Module4::betragsfelderLesbar(this))
        return;
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("KaufvertragController"),
                              QStringLiteral("doSaveKaufvertrag"));
    request->addParameterFromForm(this);
    request->process();
    if (!request->hasData)
        return; // the input and the buttons stay
    const QString number = request->dataset->text(QStringLiteral("vertragsnr")).trimmed();
    // An answer with data but no number counts as not saved. The number box must not be
    // overwritten with an empty text, because the other commands take their id from the contract's
    // number.
    if (number.isEmpty()) {
        ZTBox().show(QStringLiteral("Der Kaufvertrag wurde nicht gespeichert: die Antwort des "
                                    "Servers enthält keine Vertragsnummer."),
                     0, QStringLiteral("Fehler"));
        return;
    }
    box("vertragsnr")->setText(number);
    pickKunde_->hide();
    pickFahrzeug_->hide();
    // These three follow ownTenant() alone. Someone acting for another tenant can therefore get
    // the buttons of the second group below while the invoice buttons stay disabled.
    setButtons({"Proforma", "zusatzrechnung", "Rechnung"}, ownTenant());
    // The server decides whether the user may act for another tenant; the
    // buttons follow its answer.
    const QString mandant = text("mandant");
    // The rights query runs only when the contract's tenant differs from the one in the settings:
    // with 3 in both, the || stops at the comparison.
    const bool mayAct = mandant == settingsStore().text(QStringLiteral("Mandant:mandant")) ||
                        Module4::hasVertretungsberechtigung(Variant(mandant));
    setButtons({"Drucken", "Speichern", "storno", "Notizen"}, mayAct);
    pickMandant_->hide();
}

void Kaufneu::stornieren() {
    const auto id = contractId();
    if (!id)
        return;
    if (ZTBox().show(QStringLiteral("Wollen Sie diesen Kaufvertrag stornieren?"), ZTBox::vbYesNo,
                     QStringLiteral("Kaufvertrag stornieren?")) != ZTBox::vbYes)
        return;
    ZTConsumer &request = sharedConsumer();
    request.request(Variant(QStringLiteral("KaufvertragController")),
                    Variant(QStringLiteral("doStorno")), QStringList{QStringLiteral("id")},
                    {QString::number(*id)});
    if (!request.hasData) {
        // failureShown means the user has already seen a message for this request, so a second one
        // is held back. Either way the buttons keep their state and the cancellation can be tried
        // again.
        if (!request.failureShown)
            ZTBox().show(QStringLiteral("Der Server hat die Stornierung nicht bestätigt. Der "
                                        "Kaufvertrag ist nicht storniert."),
                         ZTBox::vbExclamation, QStringLiteral("Kaufvertrag stornieren"));
        return;
    }
    // Notizen is not in this list, so notes stay reachable on a cancelled contract if they were
    // before.
    setButtons({"Speichern", "Rechnung", "Proforma", "zusatzrechnung", "Drucken", "storno"}, false);
    ZTBox().show(QStringLiteral("Der Kaufvertrag wurde erfolgreich storniert"), 0,
                 QStringLiteral("Erfolgreich"));
}

void Kaufneu::drucken() {
    const auto id = contractId();
    const int index = printReport_->currentIndex();
    // QComboBox gives -1 when nothing is chosen; 2 is the last row of kPrints. An unsaved contract
    // has no id to print.
    if (!id || index < 0 || index > 2)
        return;
    const PrintEntry &entry = kPrints[index];
    // fromUtf8 is needed for the ä in Auftragsbestätigung. Contract 4711 printed as Lieferschein,
    // if the translation leaves the word alone, gives Lieferschein_4711.pdf before safeFileName()
    // sees it.
    const QString word = entry.identifier
                             ? Druckmodul::identifierWord(QString::fromUtf8(entry.word))
                             : shell::translate(QString::fromUtf8(entry.word));
    const QString fileName =
        Druckmodul::safeFileName(word + u'_' + QString::number(*id) + QStringLiteral(".pdf"));
    // The setting is looked up at each print. Lieferschein has none and passes the text 2 instead.
    const Variant letterhead =
        entry.letterheadSetting
            ? Variant(settingsStore().text(QString::fromLatin1(entry.letterheadSetting)))
            : Variant(QStringLiteral("2"));
    PDFPrinter::create()->openControllerActionPdf(
        QStringLiteral("KaufvertragController"), QString::fromLatin1(entry.action),
        QStringLiteral("id=") + QString::number(*id), fileName, letterhead);
}

void Kaufneu::notizen() {
    const auto id = contractId();
    if (!id)
        return;
    showRecordPage("NoticesController", "kaufvertrag", *id,
                   shell::translate(QStringLiteral("Notizen zu Kaufvertrag")) + u' ' +
                       QString::number(*id));
}

void Kaufneu::rechupdate(const QString &) {
    updateRechnungen();
}

// Clears first, so the list ends up empty for an unsaved contract, another tenant's contract or a
// failed request, rather than showing rows of an earlier load.
void Kaufneu::updateRechnungen() {
    invoices_->clear();
    const auto id = contractId();
    if (!ownTenant() || !id)
        return;
    // Column 3 is datum, counting the fields below from 0; the number has to move with that field.
    invoices_->sortByColumn(3, Qt::AscendingOrder);
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("KaufvertragController"),
                              QStringLiteral("doGetInvoiceList"));
    request->addParameter(QStringLiteral("id_kaufvertrag"), QString::number(*id));
    request->process();
    if (!request->hasData)
        return;
    // openInvoice() relies on this layout: it reads rechnungsart from column 4 and takes the id
    // from the row's tag, the rechnungsnr given last. The first column shows rechnungnr_frei, a
    // different field.
    request->fillListView(invoices_,
                          {QStringLiteral("rechnungnr_frei"), QStringLiteral("art"),
                           QStringLiteral("endbetrag"), QStringLiteral("datum"),
                           QStringLiteral("rechnungsart")},
                          QStringLiteral("rechnungsnr"));
}

void Kaufneu::openInvoice(QTreeWidgetItem *item) {
    if (!item || invoices_->topLevelItemCount() == 0)
        return;
    const auto id = windows::parseId(Variant(itemTag(item).trimmed()));
    if (!id)
        return;
    // A rechnungsart of 20 opens with prof 1; others, such as the 16 from zusatzrechnung(), open
    // with 0. Text that is no number converts to 0 and so also opens with prof 0.
    const bool proforma = item->text(4).trimmed().toLongLong() == 20;
    auto args = std::make_shared<RechshowArgs>();
    args->nr = Variant(QString::number(*id));
    args->prof = Variant(proforma ? 1 : 0);
    shell::callIfAvailable(QStringLiteral("showrechnung"), QStringLiteral("rechshowArgs"),
                           Variant(args), QStringLiteral("Rechnung anzeigen"));
}

// Hands over the contract's id, not an invoice number; without an id the click does nothing.
void Kaufneu::rechnung() {
    if (const auto id = contractId())
        shell::callIfAvailable(QStringLiteral("showrechnung"), QStringLiteral("kaufrechnung"),
                               Variant(QString::number(*id)), QStringLiteral("Verkaufsrechnung"));
}

void Kaufneu::zusatzrechnung() {
    const auto id = contractId();
    if (!id)
        return;
    auto args = std::make_shared<RechnungNeuArgs>();
    args->kdnr = Variant(text("kdnr"));
    args->rechnungsart = Variant(QStringLiteral("16"));
    // The contract number goes in twice, here as the reference and below, with the word
    // kaufvertrag, as the object: contract 4711 gives bezugsnummer 4711 and objectId 4711.
    args->bezugsnummer = Variant(QString::number(*id));
    args->object = Variant(QStringLiteral("kaufvertrag"));
    args->objectId = Variant(QString::number(*id));
    shell::callIfAvailable(QStringLiteral("showrechnung"), QStringLiteral("makerechneuArgs"),
                           Variant(args), QStringLiteral("Zusatzrechnung"));
}

// Takes the same path as rechnung(), with the contract's id; only the member called and the
// caption differ.
void Kaufneu::proforma() {
    if (const auto id = contractId())
        shell::callIfAvailable(QStringLiteral("showrechnung"), QStringLiteral("makeproforma"),
                               Variant(QString::number(*id)), QStringLiteral("Pro-Forma"));
}
