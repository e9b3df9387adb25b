// The papers of a rental: contract or transfer agreement, the hand-over and
// return protocols, and the rental offer.

#include "print/druckmodul.h"

#include "net/recordset.h"
#include "platform/report/reportengine.h"
#include "print/printstate.h"

namespace {

// Position field of the contract's vehicle row and the print data field it
// takes its value from.
struct VehicleField {
    // Both names are plain ASCII, which the Latin-1 conversion in vehicleRow relies on.
    const char *position;
    const char *source;
};
constexpr VehicleField kVehicleFields[] = {
    {"Hersteller", "hersteller"},
    {"Modell", "modell"},
    {"Typ", "typ"},
    {"Erstzulassung", "ez"},
    {"Baujahr", "bj"},
    {"KW", "kw"},
    {"PS", "ps"},
    {"Fahrgestellnr", "idnr"},
    {"Briefnr", "briefnr"},
    {"Farbe", "farbe"},
    {"Kategorie", "kategorie"},
    {"Kennzeichen", "kennzeichen"},
    {"Fahrzeugnummer", "fznr"},
};

// The one positions row of the contract, from the header's current record.
// A field the reply lacks stays empty.
std::shared_ptr<Recordset> vehicleRow(const Recordset &header) {
    // The fields are declared in a first pass, before the record is added and filled in a second
    // one. The header is only read, so the caller must have it on the record whose vehicle is
    // wanted.
    auto rows = std::make_shared<Recordset>();
    for (const VehicleField &f : kVehicleFields)
        rows->appendField(QString::fromLatin1(f.position));
    rows->AddNew();
    for (const VehicleField &f : kVehicleFields)
        rows->setValue(QString::fromLatin1(f.position),
                       Variant(header.text(QString::fromLatin1(f.source))));
    rows->MoveFirst();
    return rows;
}

// The twins of the protocol print.
struct Protocol {
    // Key for outputChoice, also handed to showServerPdf. It differs from module, which names the
    // server module, the caption word and the PDF file.
    const char *settingsWord;
    const char *module;
    const char *project;
    // Holds umlauts and must therefore be read as UTF-8; a Latin-1 conversion would garble the
    // printed title.
    const char *title;
};
constexpr Protocol kCheckout = {"CheckoutBericht", "Checkout", "ueberschein.lst",
                                "Übergabe-Protokoll"};
constexpr Protocol kCheckin = {"CheckinBericht", "Checkin", "rueckschein.lst",
                               "Rücknahme-Protokoll"};

// The design sequence in its list form, or the preview loop; both declare
// the header record and the current row themselves.
void designOrPreview(qint64 mode, const QString &title, const QString &path) {
    // Mode 1 is the designer. Every other value gives the preview, so unlike the lists there is no
    // mode without output.
    if (mode == 1)
        Druckmodul::designDeclaredList(title, path);
    else
        Druckmodul::previewLoop(title, path);
}

// Shared course of both protocols. The output setting decides first: print page and server PDF
// hand the contract number to the server and return, without loading data here. Only the report
// engine needs the header, the protocol rows and the project file. It stops without output when
// either load gives nothing.
void printProtocol(const Protocol &p, const Variant &contractNumber, const Variant &printMode,
                   const QString &language) {
    const QString settingsWord = QString::fromLatin1(p.settingsWord);
    const QString module = QString::fromLatin1(p.module);
    const QString action = QStringLiteral("popupPrintProtokoll");
    const QString lang = Druckmodul::languageOrDefault(language);
    switch (Druckmodul::outputChoice(settingsWord)) {
    case Druckmodul::Output::PrintPage:
        Druckmodul::showPrintPage(module, action, module, contractNumber, lang,
                                  Druckmodul::PageTitle::WordOnly);
        return;
    case Druckmodul::Output::ServerPdf:
        Druckmodul::showServerPdf(module, action, QStringLiteral("id=") + contractNumber.toString(),
                                  Druckmodul::pdfFileName(module, contractNumber), settingsWord,
                                  lang);
        return;
    case Druckmodul::Output::ReportEngine:
        break;
    }
    // The protocol rows replace the positions once the header is there.
    Druckmodul::prepareEngine(false, Druckmodul::Rows::Keep);
    auto header = Druckmodul::loadContractPrintData(contractNumber);
    if (!header)
        return;
    // The lessor rule has to come before the copy of the first record, so that the copy is taken
    // from the header the rule has already been through.
    Druckmodul::applyLessorRule(*header, false);
    Druckmodul::appendFirstRecordCopy(*header);
    PrintState &state = printState();
    state.printHeaderRecordset = header;
    const QString path = Druckmodul::reportProjectPath(lang, QString::fromUtf8(p.project));
    const qint64 mode = Druckmodul::modeOf(printMode);
    // The designer shows the rows of no particular contract.
    const QString rowsFor = mode == 1 ? QStringLiteral("-1") : contractNumber.toString();
    auto rows = Druckmodul::loadPrintData(module, QStringLiteral("doGetList"),
                                          {{QStringLiteral("vertragsnummer"), rowsFor}});
    if (!rows)
        return;
    // The rows must stand on their first record before the design or preview sequence takes over
    // from the print state.
    rows->MoveFirst();
    state.printPositionsRecordset = rows;
    designOrPreview(mode, QString::fromUtf8(p.title), path);
}

} // namespace

// Variant 0 is the rental contract, and any other value the transfer agreement. Only the contract
// asks for the output setting; the transfer agreement goes straight to the report engine. From
// there both share header, vehicle row and title, and differ only in the project file.
void Druckmodul::druckMietvertrag(const Variant &contractNumber, const Variant &printMode,
                                  const QString &language, const Variant &variant) {
    const QString lang = languageOrDefault(language);
    const bool contract = modeOf(variant) == 0;
    const QString word = QStringLiteral("Mietvertrag");
    if (contract) {
        const QString module = QStringLiteral("Mietvertrag");
        const QString action = QStringLiteral("popupPrintMietvertrag");
        switch (outputChoice(word)) {
        case Output::PrintPage:
            showPrintPage(module, action, word, contractNumber, lang);
            return;
        case Output::ServerPdf:
            showServerPdf(module, action, QStringLiteral("id=") + contractNumber.toString(),
                          pdfFileName(word, contractNumber), word, lang);
            return;
        case Output::ReportEngine:
            break;
        }
    }
    // Unlike the protocols this asks for fresh rows, as the positions are built here from the
    // header and not loaded from the server.
    prepareEngine(false, Rows::Fresh);
    auto header = loadContractPrintData(contractNumber);
    if (!header)
        return;
    appendFirstRecordCopy(*header);
    PrintState &state = printState();
    state.printHeaderRecordset = header;
    // vehicleRow reads the header's current record, so this must come after the load has
    // succeeded.
    state.printPositionsRecordset = vehicleRow(*header);
    const QString path = reportProjectPath(lang, contract ? QStringLiteral("mietvertrag.lst")
                                                          : QStringLiteral("ueberlassung.lst"));
    designOrPreview(modeOf(printMode), word, path);
}

void Druckmodul::druckCheckout(const Variant &contractNumber, const Variant &printMode,
                               const QString &language) {
    printProtocol(kCheckout, contractNumber, printMode, language);
}

void Druckmodul::druckCheckin(const Variant &contractNumber, const Variant &printMode,
                              const QString &language) {
    printProtocol(kCheckin, contractNumber, printMode, language);
}

// The offer is a card and not a list: one header record, no positions, and a .crd project. Mode 1
// opens the designer, mode 0 prints, and any other mode goes to the mail sequence.
void Druckmodul::druckMietangebot(const Variant &offerNumber, const Variant &printMode,
                                  const QString &language) {
    const QString word = QStringLiteral("Mietangebot");
    const QString module = QStringLiteral("MietangebotController");
    const QString action = QStringLiteral("popupPrintMietangebot");
    // Set before the output choice, so it takes effect even when the offer then goes out as a
    // print page or server PDF.
    reportEngine().setEngineOption(10, -1);
    const QString lang = languageOrDefault(language);
    switch (outputChoice(word)) {
    case Output::PrintPage:
        showPrintPage(module, action, word, offerNumber, lang, PageTitle::IdentifierAndId);
        return;
    case Output::ServerPdf:
        showServerPdf(module, action, QStringLiteral("id=") + offerNumber.toString(),
                      pdfFileName(word, offerNumber), word, lang, QString());
        return;
    case Output::ReportEngine:
        break;
    }
    PrintState &state = printState();
    // The print state is shared by all documents. Positions are switched off and the old header
    // dropped before loading, so a failed load cannot leave the previous document's header behind.
    state.printHasPositions = false;
    state.printHeaderRecordset.reset();
    auto header = loadPrintData(module, QStringLiteral("getDruckdaten"),
                                {{QStringLiteral("id_mietangebot"), offerNumber.toString()}});
    if (!header)
        return;
    appendFirstRecordCopy(*header);
    state.printHeaderRecordset = header;
    const QString path = reportProjectPath(lang, QStringLiteral("mietangebot.crd"));
    const qint64 mode = modeOf(printMode);
    if (mode == 1) {
        // The designer returns before the picture is fetched, so designing causes no picture
        // request.
        designSequence(word, ReportEngine::ProjectCard, path);
        return;
    }
    // The card shows the vehicle's first picture; a picture the server
    // cannot deliver leaves the card without it.
    fetchMissingPicture(header->text(QStringLiteral("internefznr")), 1);
    // Print and mail both start from the first record, whatever the steps before did to the
    // position.
    header->MoveFirst();
    if (mode == 0)
        cardPrintSequence(word, path);
    else
        mailSequence(path);
}
