// The toolbar of the management window: the actions on the shown contract,
// its pages and its papers.

#include "rental/contracts/mietverwaltung.h"

#include "rental/contracts/checkinout.h"
#include "rental/contracts/contractcalls.h"
#include "rental/contracts/mietneu.h"

#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "core/zttranslator.h"
#include "net/module4_rights.h"
#include "print/druckmodul.h"
#include "print/pdfprinter.h"
#include "shell/haupt_services.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>

// Buttons and menu entries are told apart by their object names alone, which arrive as keys in
// toolbarClick and toolbarMenuClick. Renaming an action therefore disconnects it silently, as a
// key without a branch does nothing.
void Mietverwaltung::connectToolbar() {
    connect(Toolbar1, &QToolBar::actionTriggered, this,
            [this](QAction *a) { toolbarClick(a->objectName()); });
    // The transfer menu needs its own connection because its entries are actions of the menu, not
    // of the toolbar. It must already be attached to actionTransfer when this runs.
    connect(actionTransfer->menu(), &QMenu::triggered, this,
            [this](QAction *a) { toolbarMenuClick(a->objectName()); });
    connect(Command7, &QToolButton::clicked, this, &Mietverwaltung::korrespondierenderVertrag);
}

// Keys are compared exactly, including case: "Speichern" saves, "speichern" would be ignored. The
// page branches differ just in module, action, parameter prefix and title, and leave the check of
// the contract number to contractPage.
void Mietverwaltung::toolbarClick(const QString &key) {
    if (key == u"Stornieren")
        mietvertragStornieren();
    else if (key == u"Date")
        mietvertragVerlaengern();
    else if (key == u"Speichern")
        mietvertragSpeichern();
    else if (key == u"abschluss")
        mietvertragAbschliessen();
    else if (key == u"newedit")
        mietvertragBearbeiten();
    else if (key == u"notices")
        contractPage(QStringLiteral("NoticesController"), QStringLiteral("doShow"),
                     QStringLiteral("object=mietvertrag&object_id="),
                     QStringLiteral("Notizen zu Mietvertrag"));
    else if (key == u"documents")
        contractPage(QStringLiteral("DocumentsController"), QStringLiteral("doShow"),
                     QStringLiteral("object=mietvertrag&object_id="),
                     QStringLiteral("Dokumente zu Mietvertrag"));
    else if (key == u"admin")
        contractPage(QStringLiteral("Mietvertrag"), QStringLiteral("doAdminFunctions"),
                     QStringLiteral("id="), QStringLiteral("Erweiterte Funktionen zu Mietvertrag"));
    else if (key == u"merkliste")
        contractPage(QStringLiteral("MerklisteController"), QStringLiteral("doEdit"),
                     QStringLiteral("object=mietvertrag&id_object="),
                     QStringLiteral("Merkzettel Mietvertrag"), 500);
    else if (key == u"docheck")
        doCheck();
    else if (key == u"btnTransfer")
        createTransfer(false, false);
    else if (key == u"printing")
        printChosen();
}

// The two entries create the same order as the button itself, but with the contract's customer
// entered as the destination or as the origin.
void Mietverwaltung::toolbarMenuClick(const QString &key) {
    if (key == u"transferTo")
        createTransfer(true, false);
    else if (key == u"transferFrom")
        createTransfer(false, true);
}

// The id is appended to params as it stands, so params must end in the name of the id parameter
// and "=". For contract 4711, "object=mietvertrag&object_id=" becomes
// "object=mietvertrag&object_id=4711", and the title word is translated before the number is
// added.
void Mietverwaltung::contractPage(const QString &module, const QString &action,
                                  const QString &params, const QString &titleWord, int pixels) {
    // Only a number that is an id goes into the address.
    const std::optional<qint64> id = windows::parseId(Variant(vertragsnr->text().trimmed()));
    if (!id)
        return;
    // A pixel size of 0 is passed on as 0 twips. A positive one, such as the 500 of the
    // Merkzettel, is used for width and height alike, each converted with the factor of its own
    // axis.
    shell::showWebModule({.module = module,
                          .action = action,
                          .modal = true,
                          .params = params + QString::number(*id),
                          .title = translateText(titleWord) + u' ' + QString::number(*id),
                          .widthTwips = pixels > 0 ? Module4::pixelToTwipsX(pixels) : 0,
                          .heightTwips = pixels > 0 ? Module4::pixelToTwipsY(pixels) : 0});
}

// Just the states 0 and 1 lead to the check window. The state is read once and handed over, so
// that window opens for the same state that was tested here; with another state the click has no
// effect.
void Mietverwaltung::doCheck() {
    if (vertragsnr->text().isEmpty())
        return;
    const int s = statusIndex();
    if (s == 0 || s == 1)
        Checkinout::create()->showForVertrag(vertragsnr->text(), s);
}

// The flags say at which end the customer stands. With both false, as from the button, the order
// carries vehicle and contract and leaves both customer fields of the arguments untouched.
void Mietverwaltung::createTransfer(bool toCustomer, bool fromCustomer) {
    if (vertragsnr->text().isEmpty())
        return;
    const QString window = QStringLiteral("new:UeberfuehrungenDetail");
    const QString operation = QStringLiteral("createUeberfuehrung");
    // Asked before the arguments are built, so a missing transfer window ends in a notice.
    if (!windows::hasOperation(window, operation)) {
        shell::notAvailable(QStringLiteral("Überführung"));
        return;
    }
    auto args = std::make_shared<UeberfuehrungArgs>();
    args->idFahrzeug = Variant(internefznr->text());
    args->vertragsnr = Variant(vertragsnr->text());
    if (toCustomer)
        args->idKundeTo = Variant(kundennr->text());
    if (fromCustomer)
        args->idKundeFrom = Variant(kundennr->text());
    windows::call(window, operation, Variant(args));
}

// State 0 is the condition for editing; any other state gets the hint and opens nothing. The form
// also receives this window, so it knows where the edit came from.
void Mietverwaltung::mietvertragBearbeiten() {
    if (vertragsnr->text().isEmpty())
        return;
    if (statusIndex() != 0) {
        ZTBox().show(Variant(QStringLiteral(
                         "Verträge können nur im Status 'nicht übergeben' überarbeitet werden.")),
                     ZTBox::vbOKOnly, QStringLiteral("Hinweis"));
        return;
    }
    Mietneu::create()->editVertrag(vertragsnr->text(), this);
}

// The position in ReportSelect picks the paper, so the entries of that box must keep the order of
// the cases below. A position without a case, such as -1 for no selection, prints nothing.
void Mietverwaltung::printChosen() {
    const std::optional<qint64> id = windows::parseId(Variant(vertragsnr->text().trimmed()));
    const int entry = ReportSelect->currentIndex();
    // The report page is the only one that needs no contract.
    if (!id && entry != 1)
        return;
    // Empty only for entry 1, since the test above has already turned away the other entries
    // without an id.
    const QString number = id ? QString::number(*id) : QString();
    const Variant nr(number);
    // The print pages take the position in ReportLanguage as text, whereas the Druckmodul calls
    // below are given printLanguage().
    const QString pageLanguage = QString::number(ReportLanguage->currentIndex());
    const auto printPage = [&](const char *action, const char *title) {
        Druckmodul::showPrintPage(QStringLiteral("Mietvertrag"), QLatin1String(action),
                                  QString::fromUtf8(title), nr, pageLanguage,
                                  Druckmodul::PageTitle::WordOnly);
    };
    // The start of params also selects the server action: "processPrint" leads to form 178,
    // anything else to the supplementary agreement. Contract 4711 in case 2 sends "id=4711" and,
    // if the word has no translation, names the file "Mietvertrag_Zusatzvereinbarungen_4711.pdf".
    const auto pdf = [&](const QString &params, const char *word) {
        PDFPrinter::create()->openControllerActionPdf(
            QStringLiteral("Mietvertrag"),
            params.startsWith(u"processPrint")
                ? QStringLiteral("popupPrintFormular178")
                : QStringLiteral("popupPrintFormularZusatzvereinbarung"),
            params + number,
            Druckmodul::safeFileName(translateText(QLatin1String(word)) + u'_' + number +
                                     QStringLiteral(".pdf")),
            Variant(0), QString(), false, QString());
    };
    // An output setting above 0 for Formular178 produces the PDF; 0 or less opens the print page.
    const auto form178 = [&](int type) {
        if (Druckmodul::outputSetting(QStringLiteral("Formular178")) > 0)
            pdf(QStringLiteral("processPrint=1&typ=%1&id=").arg(type), "Formular_178");
        else
            printPage("popupPrintFormular178", "Formular 178");
    };
    // Cases 0 and 3 print through the same function and differ in its last argument, 0 or 1. Cases
    // 10 and 11 differ in the form type, which becomes "typ=1" or "typ=2" in the PDF request.
    switch (entry) {
    case 0:
        Druckmodul::druckMietvertrag(nr, Variant(0), printLanguage(), Variant(0));
        break;
    case 1:
        printPage("popupPrintBerichtDialog", "Vertragsbericht");
        break;
    case 2:
        pdf(QStringLiteral("id="), "Mietvertrag_Zusatzvereinbarungen");
        break;
    case 3:
        Druckmodul::druckMietvertrag(nr, Variant(0), printLanguage(), Variant(1));
        break;
    case 4:
        Druckmodul::druckHinweise(nr, Variant(0), printLanguage());
        break;
    case 5:
        uebergabescheinDrucken();
        break;
    case 6:
        ruecknahmescheinDrucken();
        break;
    case 7:
        Druckmodul::druckAgb(nr, Variant(0), printLanguage());
        break;
    case 8:
        Druckmodul::druckZession(nr, Variant(0), printLanguage());
        break;
    case 9:
        Druckmodul::druckLsva(nr, Variant(0), printLanguage());
        break;
    case 10:
        form178(1);
        break;
    case 11:
        form178(2);
        break;
    default:
        break;
    }
}
