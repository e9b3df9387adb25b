// Sales papers the form designer and the free-offer window print: the free
// vehicle offer and the two export documents.

#include "print/druckmodul.h"

#include "net/datenteile.h"
#include "net/recordset.h"
#include "net/transaction.h"
#include "platform/report/reportengine.h"
#include "print/printstate.h"

namespace {

// The variables both export documents share, in the designer's order.
constexpr const char *kExportFields[] = {"Firma",
                                         "Strasse",
                                         "PLZ",
                                         "Ort",
                                         "Land",
                                         "Kundennr",
                                         "freieKundennr",
                                         "Fahrzeugnummer",
                                         "freieFahrzeugnummer",
                                         "Hersteller",
                                         "Modell",
                                         "Typ",
                                         "Fahrgestellnr",
                                         "km",
                                         "Erstzulassung",
                                         "Baujahr",
                                         "VertragsDatum",
                                         "Vertragsanmerkung",
                                         "Preisnetto",
                                         "Rechnungsanmerkung",
                                         "Rechnungsdatum",
                                         "interneFahrzeugnr",
                                         "MwSt",
                                         "Vertragsnr",
                                         "Preisbrutto",
                                         "Anzahlung"};

} // namespace

// The output setting is checked first; with server PDF the function returns before it fetches data
// or changes the shared print state itself. Otherwise the reply of the transaction becomes the
// header in printState(), and the mode picks the way out: 1 the designer, 0 the card print, any
// other value the mail.
void Druckmodul::druckNewsangebot(const Variant &id, const Variant &printMode,
                                  const QString &language) {
    const QString settingsWord = QStringLiteral("Newsangebot");
    const QString lang = languageOrDefault(language);
    if (outputChoice(settingsWord) == Output::ServerPdf) {
        showServerPdf(QStringLiteral("NewsangebotController"), QStringLiteral("popupPrintAngebot"),
                      QStringLiteral("id=") + id.toString(),
                      pdfFileName(QStringLiteral("Fahrzeugangebot"), id), settingsWord, lang);
        return;
    }
    reportEngine().setEngineOption(10, -1);
    PrintState &state = printState();
    // Cleared before the transaction, so that a failed or empty reply leaves no header of an
    // earlier print behind for a later one to pick up.
    state.printHasPositions = false;
    state.printHeaderRecordset.reset();
    transaction(QStringLiteral("843"), id.toString());
    if (transactionError())
        return;
    // A null recordset and one without rows count alike as nothing to print and are reported; a
    // transaction error above ends the function without that report.
    auto header = datenteileRecordset();
    if (!header || header->RecordCount() < 1) {
        reportNoPrintData();
        return;
    }
    // MailPrint::maildruck steps over the first record and prints from the second on, so a reply
    // of one row would give no page there without this extra record.
    appendFirstRecordCopy(*header);
    state.printHeaderRecordset = header;
    const QString title = QStringLiteral("freies Angebot");
    const QString path = reportProjectPath(lang, QStringLiteral("NewsAngebot.crd"));
    const qint64 mode = modeOf(printMode);
    // The designer branch leaves before the pictures are fetched; the header is already in the
    // print state by then.
    if (mode == 1) {
        designSequence(title, ReportEngine::ProjectCard, path);
        return;
    }
    // Every offered vehicle gets its two pictures, however many rows the
    // reply has; an id that is no whole number names no file.
    const QStringList vehicles =
        header->text(QStringLiteral("fahrzeuge")).split(u'|', Qt::SkipEmptyParts);
    // A list such as "12||15|" gives the ids 12 and 15, since empty parts are dropped, and so four
    // calls: pictures 1 and 2 for each id.
    for (const QString &vehicle : vehicles)
        for (const int picture : {1, 2})
            fetchMissingPicture(vehicle, picture);
    // Puts the cursor back on the first record for whichever print sequence follows.
    header->MoveFirst();
    if (mode == 0)
        cardPrintSequence(title, path);
    else
        mailSequence(path);
}

// Fills the header with one made-up record instead of asking the server, so the project can be
// designed without a sale. The first two arguments are ignored. Kind 1 selects the
// Ausfuhranmeldung, any other value the Warenverkehrsbescheinigung; the form designer passes 1 and
// 2.
void Druckmodul::druckAusfuhr(const Variant &, const Variant &, const Variant &kind,
                              const Variant &printMode) {
    // The workstation's document language, whatever the designer shows.
    const QString lang = languageOrDefault(QString());
    PrintState &state = printState();
    state.printHasPositions = false;
    auto header = std::make_shared<Recordset>();
    // The columns have to stand before the row is filled, because the loop below runs by index up
    // to fieldCount().
    for (const char *name : kExportFields)
        header->appendField(QString::fromLatin1(name));
    header->AddNew();
    // Each value is made from its own column name: Firma holds "Beispiel-Firma", so a layout shows
    // which variable stands where.
    for (int c = 0; c < header->fieldCount(); ++c)
        header->setValue(c, Variant(QStringLiteral("Beispiel-") + header->fieldName(c)));
    header->MoveFirst();
    // The print state shares ownership, so the sample record outlives this function.
    state.printHeaderRecordset = header;
    const bool declaration = modeOf(kind) == 1;
    const QString title = declaration ? QStringLiteral("Ausfuhranmeldung")
                                      : QStringLiteral("Warenverkehrsbescheinigung");
    const QString path = reportProjectPath(lang, declaration ? QStringLiteral("ausfuhranmldg.crd")
                                                             : QStringLiteral("wvb.crd"));
    if (modeOf(printMode) == 1)
        designSequence(title, ReportEngine::ProjectCard, path);
}
