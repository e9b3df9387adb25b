// The toolbar of the contract form: save, the bookmark page and the papers
// of a saved contract.

#include "rental/contracts/mietneu.h"

#include "core/module4_amounts.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/zttranslator.h"
#include "net/module4_rights.h"
#include "print/druckmodul.h"
#include "print/pdfprinter.h"
#include "shell/haupt_services.h"
#include "shell/startup.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QToolBar>

namespace {

// Carries out the toolbar's keys: saving, opening the bookmark page and printing the paper chosen
// in ReportSelect. The last two first ask savedNumber for the contract's number and do nothing
// without one, so they take effect only after a save or on a loaded contract. printChosen goes by
// the position in the list, so the entries of ReportSelect and the cases of its switch must keep
// the same order. languageCode turns a list position into a language code and falls back to the
// first code for a position outside the list, such as -1.
QString languageCode(int index) {
    return StartUp::documentLanguageCodes().value(index, StartUp::documentLanguageCodes().first());
}

} // namespace

void Mietneu::toolbarClick(const QString &key) {
    if (key == u"save")
        saveClientMietvertrag();
    else if (key == u"merkliste")
        showMerkliste();
    else if (key == u"printing")
        printChosen();
}

// Parses the number shown on the form, unlike rentalcontracts::savedNumber, which reads a server's
// answer. Text that is no valid id gives nothing; otherwise the id is written out again as a plain
// number, which the callers can append to a parameter string unescaped.
std::optional<QString> Mietneu::savedNumber() const {
    const std::optional<qint64> id = windows::parseId(Variant(vertragsnr->text()));
    return id ? std::optional<QString>(QString::number(*id)) : std::nullopt;
}

void Mietneu::showMerkliste() {
    const std::optional<QString> number = savedNumber();
    if (!number)
        return;
    // For contract 4711 the parameters read "object=mietvertrag&id_object=4711". The window size
    // is given in pixels and converted, as the module expects twips.
    shell::showWebModule(
        {.module = QStringLiteral("MerklisteController"),
         .action = QStringLiteral("doEdit"),
         .modal = true,
         .params = QStringLiteral("object=mietvertrag&id_object=") + *number,
         .title = translateText(QStringLiteral("Merkzettel Mietvertrag")) + u' ' + *number,
         .widthTwips = Module4::pixelToTwipsX(500),
         .heightTwips = Module4::pixelToTwipsY(500)});
}

void Mietneu::printChosen() {
    const std::optional<QString> number = savedNumber();
    if (!number)
        return;
    const Variant nr(*number);
    // The contract itself is printed in its own language, the other papers in the one chosen for
    // printing.
    const QString contractLanguage = languageCode(mv_language->currentIndex());
    const QString printLanguage = languageCode(ReportLanguage->currentIndex());
    // Print pages receive the position in the language list, not the code: the second entry is
    // sent as "1".
    const QString pageLanguage = QString::number(ReportLanguage->currentIndex());
    const auto printPage = [&](const char *action, const char *title) {
        Druckmodul::showPrintPage(QStringLiteral("Mietvertrag"), QLatin1String(action),
                                  QString::fromUtf8(title), nr, pageLanguage,
                                  Druckmodul::PageTitle::WordOnly);
    };
    const auto form178 = [&](int type) {
        // A setting above 0 opens the form as a PDF; with 0 or less it goes through the ordinary
        // print page.
        if (Druckmodul::outputSetting(QStringLiteral("Formular178")) > 0) {
            PDFPrinter::create()->openControllerActionPdf(
                QStringLiteral("Mietvertrag"), QStringLiteral("popupPrintFormular178"),
                QStringLiteral("processPrint=1&typ=%1&id=").arg(type) + *number,
                Druckmodul::safeFileName(translateText(QStringLiteral("Formular_178")) + u'_' +
                                         *number + QStringLiteral(".pdf")),
                Variant(0), QString(), false, QString());
            return;
        }
        printPage("popupPrintFormular178", "Formular 178");
    };
    // Entries 0 and 2 both print the contract and differ only in the last argument. With nothing
    // selected the index is -1 and nothing is printed.
    switch (ReportSelect->currentIndex()) {
    case 0:
        Druckmodul::druckMietvertrag(nr, Variant(0), contractLanguage, Variant(0));
        break;
    case 1:
        printPage("popupPrintFormularZusatzvereinbarung", "Formular Zusatzvereinbarungen");
        break;
    case 2:
        Druckmodul::druckMietvertrag(nr, Variant(0), contractLanguage, Variant(1));
        break;
    case 3:
        Druckmodul::druckHinweise(nr, Variant(0), printLanguage);
        break;
    case 4:
        Druckmodul::druckAgb(nr, Variant(0), printLanguage);
        break;
    case 5:
        Druckmodul::druckZession(nr, Variant(0), printLanguage);
        break;
    case 6:
        Druckmodul::druckLsva(nr, Variant(0), printLanguage);
        break;
    case 7:
        // Entries 7 and 8 are the same form with type 1 and 2.
        form178(1);
        break;
    case 8:
        form178(2);
        break;
    default:
        break;
    }
}
