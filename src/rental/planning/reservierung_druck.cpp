// The reservation's confirmation as PDF (shown or mailed) and its notes,
// documents and reminder pages.

#include "rental/planning/reservierung.h"

#include "common/recordpages.h"
#include "core/ztbox.h"
#include "core/zttranslator.h"
#include "net/filedownload.h"
#include "net/module4_rights.h"
#include "net/ztconsumer.h"
#include "print/druckmodul.h"
#include "print/pdfprinter.h"
#include "shell/haupt_services.h"

// Prints the reservation that stands in the window. An unsaved one has no number, so the method
// ends there without a message.
void Reservierung::drucken() {
    const QString nr = number();
    if (nr.isEmpty())
        return;
    // The name joins the translated word and the number, so number 17 gives "Reservierung_17.pdf"
    // where the word stays untranslated. safeFileName comes last because the translation is part
    // of the name too.
    const QString caption = Druckmodul::safeFileName(translateText(QStringLiteral("Reservierung")) +
                                                     u'_' + nr + QStringLiteral(".pdf"));
    PDFPrinter::create()->openControllerActionPdf(
        QStringLiteral("ReservierungController"), QStringLiteral("doPrintReservierung"),
        QStringLiteral("id=") + nr, caption,
        Druckmodul::letterheadSetting(QStringLiteral("Reservierung")));
}

// Callers pass the untranslated title word, since it is translated here and followed by the
// number. Without a number no page opens, because the page belongs to a saved record.
void Reservierung::openPage(const char *module, const QString &titleWord) {
    const QString nr = number();
    if (nr.isEmpty())
        return;
    showRecordPage(module, "reservierung", nr.toLongLong(), translateText(titleWord) + u' ' + nr);
}

void Reservierung::openMerkliste() {
    const QString nr = number();
    if (nr.isEmpty())
        return;
    shell::showWebModule(
        {.module = QStringLiteral("MerklisteController"),
         .action = QStringLiteral("doEdit"),
         .modal = true,
         .params = QStringLiteral("object=reservierung&id_object=") + nr,
         .title = translateText(QStringLiteral("Merkzettel Reservierung")) + u' ' + nr,
         .widthTwips = Module4::pixelToTwipsX(500),
         .heightTwips = Module4::pixelToTwipsY(500)});
}

// Works from the id passed in and reads no control, so no reservation has to be loaded first. An
// id that does not parse ends the call silently.
void Reservierung::doMail(const QString &id) {
    const auto nr = windows::parseId(Variant(id.trimmed()));
    if (!nr)
        return;
    // The address and the file name both use the parsed number, not the caller's raw text.
    const QString number = QString::number(*nr);
    // The address carries the identity as the server's document protocol
    // asks; it is neither shown nor logged.
    const QString address = sharedConsumer().getWebUrl(
        Variant(QStringLiteral("ReservierungController")),
        Variant(QStringLiteral("doPrintReservierung")),
        Variant(QStringLiteral("id=") + number + QStringLiteral("&print=1")));
    const QString word = translateText(QStringLiteral("Reservierungsbestätigung"));
    const QString file = FileDownload::downloadFile(
        address, Druckmodul::safeFileName(word + u'_' + number + QStringLiteral(".pdf")), true);
    // An empty path means there is no file to attach, so the mail step must not be reached.
    if (file.isEmpty()) {
        ZTBox().show(QStringLiteral("Die Reservierungsbestätigung konnte nicht geladen werden."),
                     ZTBox::vbCritical, QStringLiteral("Reservierungsbestätigung"));
        return;
    }
    FileDownload::mailFile(QString(), word, QString(), file,
                           translateText(QStringLiteral("Reservierungsbestaetigung.pdf")));
}
