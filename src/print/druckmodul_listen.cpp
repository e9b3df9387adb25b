// Lists the server makes as PDFs: invoices, toll trips, booking pre-runs.

#include "print/druckmodul.h"

#include "core/zttranslator.h"
#include "platform/widgets/formcontrols.h"
#include "print/pdfprinter.h"

#include <QApplication>
#include <QTreeWidget>

namespace {

void openListPdf(const QString &module, const QString &action, const QString &params,
                 const QString &fileName, const Variant &letterhead, const QString &language,
                 const QString &post) {
    PDFPrinter::create()->openControllerActionPdf(module, action, params,
                                                  Druckmodul::safeFileName(fileName), letterhead,
                                                  language, false, post);
}

QString languageAndRandom(const QString &language) {
    return QStringLiteral("_printLanguage=") + language + QStringLiteral("&_tst_=") +
           Druckmodul::randomText();
}

// The invoice list window's list, when that window is open.
const QTreeWidget *invoiceListView() {
    for (QWidget *w : QApplication::allWidgets()) {
        if (w->objectName() != u"Rechnungen")
            continue;
        if (auto *list = w->findChild<QTreeWidget *>(QStringLiteral("ListView1")))
            return list;
    }
    return nullptr;
}

} // namespace

QString Druckmodul::invoiceIds(const QTreeWidget *list) {
    if (!list)
        return {};
    const int rows = list->topLevelItemCount();
    bool anySelected = false;
    for (int i = 0; i < rows && !anySelected; ++i)
        anySelected = list->topLevelItem(i)->isSelected();
    QStringList ids;
    for (int i = 0; i < rows; ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        if (!anySelected || item->isSelected())
            ids << itemTag(item);
    }
    return ids.join(u';');
}

void Druckmodul::druckRechnungsliste(const Variant &, const Variant &, const QString &language) {
    const QString lang = languageOrDefault(language);
    openListPdf(QStringLiteral("RechnungController"), QStringLiteral("doPrintRechnungslist"),
                languageAndRandom(lang),
                identifierWord(QStringLiteral("Rechnungsliste")) + QStringLiteral(".pdf"),
                Variant(0), lang, QStringLiteral("id_rechnungen=") + invoiceIds(invoiceListView()));
}

void Druckmodul::druckEinzelfahrten(const Variant &tripIds, const Variant &,
                                    const QString &language) {
    const QString lang = languageOrDefault(language);
    openListPdf(QStringLiteral("MautController"), QStringLiteral("doPrintEinzelfahrten"),
                languageAndRandom(lang),
                identifierWord(QStringLiteral("Einzelfahrten")) + QStringLiteral(".pdf"),
                Variant(0), lang, QStringLiteral("id_einzelfahrten=") + tripIds.toString());
}

void Druckmodul::druckRechnungEinzelfahrten(const Variant &invoiceId, const Variant &invoiceNumber,
                                            const QString &language) {
    const QString lang = languageOrDefault(language);
    // The file name is reduced to a safe name as a whole, the translated
    // first word included.
    const QString fileName = translateText(QStringLiteral("Einzelfahrten")) + u'_' +
                             identifierWord(QStringLiteral("Rechnung")) + u'_' +
                             invoiceNumber.toString() + QStringLiteral(".pdf");
    openListPdf(QStringLiteral("MautController"), QStringLiteral("doPrintRechnungEinzelfahrten"),
                QStringLiteral("id_rechnung=") + invoiceId.toString() + u'&' +
                    languageAndRandom(lang),
                fileName, Variant(0), lang, QString());
}

void Druckmodul::druckBuchungsvorlauf(const Variant &batchId, const Variant &,
                                      const QString &language) {
    const QString lang = languageOrDefault(language);
    openListPdf(QStringLiteral("BuchhaltungController"), QStringLiteral("doPrintBuchungsVorlauf"),
                QStringLiteral("id=") + batchId.toString(),
                pdfFileName(QStringLiteral("Vorlauf"), batchId), Variant(2), lang, QString());
}
