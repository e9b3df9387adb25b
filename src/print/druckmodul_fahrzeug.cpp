// Vehicle papers: the data sheet with its pictures, the sales list and the
// repair order.

#include "print/druckmodul.h"

#include "core/haupt_iface.h"
#include "core/session.h"
#include "core/ztbox.h"
#include "net/datenteile.h"
#include "net/recordset.h"
#include "net/transaction.h"
#include "platform/report/reportengine.h"
#include "print/printstate.h"

namespace {

// The fields of the sales list, in the designer's order.
constexpr const char *kSalesListFields[] = {"Fahrzeugnummer",
                                            "Hersteller",
                                            "Modell",
                                            "Typ",
                                            "Detail",
                                            "Baujahr",
                                            "Erstzulassung",
                                            "Kategorie",
                                            "Farbe",
                                            "Unfall",
                                            "Sonstiges",
                                            "Ausstattung",
                                            "Nutzlast",
                                            "Radstand",
                                            "Fahrerhaus",
                                            "Aufbaubeschreibung",
                                            "Aufbau_lang",
                                            "Aufbau_breit",
                                            "Aufbau_hoch",
                                            "VKnetto",
                                            "KW",
                                            "PS",
                                            "km",
                                            "Kennzeichen",
                                            "Verfuegbarkeit",
                                            "Standort",
                                            "Fahrgestellnr"};

} // namespace

// The data sheet has a header and no positions. The server PDF is decided first and ignores the
// print mode; otherwise the header must load before the designer, mail or print sequence is
// chosen, and without it none of them runs.
void Druckmodul::druckFahrzeugkarte(const Variant &id, const Variant &printMode,
                                    const QString &language) {
    const QString word = QStringLiteral("Fahrzeugkarte");
    // An empty language would name no project folder.
    const QString lang = languageOrDefault(language);
    if (outputChoice(word) == Output::ServerPdf) {
        showServerPdf(QStringLiteral("Fahrzeuge"), QStringLiteral("popupPrintFahrzeugkarte"),
                      QStringLiteral("id=") + id.toString(), pdfFileName(word, id), word, lang);
        return;
    }
    PrintState &state = printState();
    // The state is shared by all documents, so the flag is set here in case an earlier list left
    // it on.
    state.printHasPositions = false;
    auto header =
        loadPrintData(QStringLiteral("fahrzeuge"), QStringLiteral("doGetFahrzeugPrintData"),
                      {{QStringLiteral("id"), id.toString()}});
    if (!header)
        return;
    // A vehicle with one record becomes two: the engine takes the names from the first and prints
    // the second.
    appendFirstRecordCopy(*header);
    state.printHeaderRecordset = header;
    const QString path = reportProjectPath(lang, QStringLiteral("fzkarte.crd"));
    const qint64 mode = modeOf(printMode);
    if (mode == 1) {
        designSequence(word, ReportEngine::ProjectCard, path);
        return;
    }
    if (mode != 0) {
        mailSequence(path);
        return;
    }
    // The sheet shows pictures 1 and 2; one the server cannot deliver is
    // left out.
    for (const int picture : {1, 2})
        fetchMissingPicture(id.toString(), picture);
    // Printing has to start on the first record, the one that supplies the names; starting on the
    // copy would use up the only printable record.
    header->MoveFirst();
    cardPrintSequence(word, path);
}

// Without the server PDF this routine serves the designer alone: in any mode but 1 it fills the
// print state and ends. The id is used only for the server request and its file name, not for the
// local example row.
void Druckmodul::druckVerkaufsliste(const Variant &id, const Variant &printMode,
                                    const QString &language) {
    const QString lang = languageOrDefault(language);
    const QString settingsWord = QStringLiteral("Verkaufsliste");
    if (outputChoice(settingsWord) == Output::ServerPdf) {
        showServerPdf(QStringLiteral("VerkaufController"), QStringLiteral("printListe"),
                      QStringLiteral("id=") + id.toString(),
                      pdfFileName(QStringLiteral("Fahrzeugverkauf"), id), settingsWord, lang);
        return;
    }
    const QString path = reportProjectPath(lang, QStringLiteral("Verkaufsliste.lst"));
    PrintState &state = printState();
    // The header gets a single field, named after the settings word, and no record.
    auto header = std::make_shared<Recordset>();
    header->appendField(settingsWord);
    auto rows = std::make_shared<Recordset>();
    for (const char *name : kSalesListFields)
        rows->appendField(QString::fromLatin1(name));
    // The record must exist before the loop can fill it. Each field then shows its own name, for
    // example "Beispiel-Hersteller", so every value is text, even in fields such as "km".
    rows->AddNew();
    for (int c = 0; c < rows->fieldCount(); ++c)
        rows->setValue(c, Variant(QStringLiteral("Beispiel-") + rows->fieldName(c)));
    rows->MoveFirst();
    state.printHeaderRecordset = header;
    state.printPositionsRecordset = rows;
    state.printHasPositions = true;
    if (modeOf(printMode) == 1)
        designSequence(settingsWord, ReportEngine::ProjectList, path);
}

// The question about the amount comes before the output choice, because the print page, the PDF
// and the local project all need the answer. Locally the order takes two requests, one for the
// positions and one for the header, and both must succeed before the print state is filled.
void Druckmodul::druckBestellung(const Variant &id, const Variant &printMode,
                                 const QString &language, const QString &suffix) {
    const QString word = QStringLiteral("Bestellung");
    const QString lang = languageOrDefault(language);
    const int answer =
        ZTBox().show(QStringLiteral("Soll der maximal freigegebene Betrag mit in der "
                                    "Auftragsfreigabe gedruckt werden?"),
                     ZTBox::vbYesNoCancel, QStringLiteral("Druck mit maximalen Kosten?"));
    // Cancelling ends the routine before any request is sent or the print state is touched.
    if (answer == ZTBox::vbCancel)
        return;
    const QString withCosts = answer == ZTBox::vbYes ? QStringLiteral("1") : QStringLiteral("0");
    const QString module = QStringLiteral("ReparaturauftragController");
    const QString action = QStringLiteral("doPrint");
    // The two server outputs return from inside the switch; only the local engine reaches the code
    // below it.
    switch (outputChoice(word)) {
    case Output::PrintPage:
        showPrintPage(module, action, word, id, lang, PageTitle::WordAndId, QStringLiteral("id"),
                      QStringLiteral("&withCosts=") + withCosts);
        return;
    case Output::ServerPdf:
        // The name is built from the suffix and not from the id: a suffix " A-12 " is trimmed and
        // ends the name with "_A-12.pdf". It is made safe last, so characters from the suffix are
        // covered too.
        showServerPdf(
            module, action,
            QStringLiteral("id=") + id.toString() + QStringLiteral("&withCosts=") + withCosts,
            safeFileName(identifierWord(word) + u'_' + suffix.trimmed() + QStringLiteral(".pdf")),
            word, lang, QString());
        return;
    case Output::ReportEngine:
        break;
    }
    const QString path = reportProjectPath(lang, QStringLiteral("bestellung.lst"));
    PrintState &state = printState();
    // Clearing both sets first ensures that the designer, when it opens after a failed request,
    // does not show the data of an earlier document.
    state.printHeaderRecordset.reset();
    state.printPositionsRecordset.reset();
    state.printHasPositions = true;

    // The designer works on the example order, whatever id it was given (the
    // form designer passes 0, which is no order). Without its data the
    // designer still opens, on empty data, so that the project can be edited.
    const qint64 mode = modeOf(printMode);
    const QString order = mode == 1 ? QStringLiteral("3") : id.toString();
    // In modes other than 1 this does nothing, so each failure below can simply return through it
    // without testing the mode again.
    const auto designWithoutData = [&] {
        if (mode == 1)
            designDeclaredList(word, path);
    };
    transaction(QStringLiteral("797"), order);
    // This stands before the error check so that it also happens after a failed transaction;
    // without a main window it is skipped.
    if (HauptInterface *main = mainWindow())
        main->setMousePointer(0);
    if (transactionError())
        return designWithoutData();
    splitDatenteile();
    // A transaction can succeed and still carry no data parts; that case is reported here, before
    // the designer fallback.
    if (!datenteileFound()) {
        reportNoPrintData();
        return designWithoutData();
    }
    // The positions are taken from the first reply before the second request goes out.
    auto rows = datenteileRecordset();
    auto header = loadPrintData(module, QStringLiteral("getAuftrag"),
                                {{QStringLiteral("id_auftrag"), order}});
    if (!header)
        return designWithoutData();
    // The answer to the question reaches the local project as well.
    header->appendField(QStringLiteral("withCosts"));
    // A new field alone holds no answer, so "1" or "0" is written into every header record,
    // whichever one the project reads.
    for (header->MoveFirst(); !header->eof(); header->MoveNext())
        header->setValue(QStringLiteral("withCosts"), Variant(withCosts));
    // The loop leaves the header past its last record; without going back, the engine would find
    // nothing to pull.
    header->MoveFirst();
    rows->MoveFirst();
    // The sets are stored together only now, so a missing header leaves the state empty rather
    // than holding positions without a header.
    state.printPositionsRecordset = rows;
    state.printHeaderRecordset = header;
    // Mode 1 opens the designer on the loaded example order and mode 0 runs the preview; other
    // modes end here with the state filled and nothing shown.
    if (mode == 1)
        designDeclaredList(word, path);
    else if (mode == 0)
        previewLoop(word, path, QString());
}
