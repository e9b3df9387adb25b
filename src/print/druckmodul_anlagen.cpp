// The cards that go with a rental contract: rental terms, insurance
// assignment, LSVA form and usage hints.

#include "print/druckmodul.h"

#include "net/recordset.h"
#include "platform/report/reportengine.h"
#include "print/printstate.h"

namespace {

// Each public routine passes one constant record of this type to printAnnexCard, and the
// differences between the papers lie in that record alone. The shared routine settles the
// language, then either shows the server PDF and stops, or loads the contract's print data,
// adjusts it and stores it in the shared print state. The state has to be filled before the design
// or print sequence starts, because those sequences are handed only a title and a project path,
// not the data.
struct AnnexCard {
    const char *settingsWord; // also the rule of its output setting
    const char *pdfAction;    // nullptr: always the local card
    const char *fileWord;
    bool numberInFileName; // the number as given, not trimmed
    const char *project;
    const char *title;
};

constexpr AnnexCard kAgb = {"AGB", "doPrintAGB", "AGB", false, "agb.crd", "Mietbedingungen"};
constexpr AnnexCard kZession = {"Zession", "popupPrintZession", "Versicherungszession",
                                true,      "zession.crd",       "Versicherungszession"};
constexpr AnnexCard kLsva = {"LSVA", "popupPrintLSVA", "LSVA", true, "lsva.crd", "LSVA"};
// A null pdfAction ends the output test before the setting is read, so fileWord, which only the
// PDF branch uses, can be null too.
constexpr AnnexCard kHinweise = {"Hinweise", nullptr,     nullptr,
                                 false,      "hints.crd", "Nutzungshinweise"};

void printAnnexCard(const AnnexCard &card, const Variant &contractNumber, const Variant &printMode,
                    const QString &language) {
    const QString lang = Druckmodul::languageOrDefault(language);
    const QString settingsWord = QString::fromLatin1(card.settingsWord);
    // Only the server PDF leaves here; every other output choice ends at the local card.
    if (card.pdfAction && Druckmodul::outputChoice(settingsWord) == Druckmodul::Output::ServerPdf) {
        QString fileName = Druckmodul::identifierWord(QString::fromLatin1(card.fileWord));
        // With the flag set, contract 4711 adds "_4711" to the word; without it the PDF name is
        // the same for every contract.
        if (card.numberInFileName)
            fileName += u'_' + contractNumber.toString();
        // The name is made safe after the number is attached, so a separator inside the number is
        // replaced as well: "17/2" ends up as "17_2".
        Druckmodul::showServerPdf(
            QStringLiteral("Mietvertrag"), QString::fromLatin1(card.pdfAction),
            QStringLiteral("id=") + contractNumber.toString(),
            Druckmodul::safeFileName(fileName + QStringLiteral(".pdf")), settingsWord, lang);
        return;
    }
    // A card has no rows: the positions are left as they are.
    Druckmodul::prepareEngine(false, Druckmodul::Rows::Keep);
    auto header = Druckmodul::loadContractPrintData(contractNumber);
    if (!header)
        return;
    // The lessor is rewritten before the first record is copied, so that the copy carries the same
    // lessor text as the record it came from.
    Druckmodul::applyLessorRule(*header, true);
    Druckmodul::appendFirstRecordCopy(*header);
    printState().printHeaderRecordset = header;
    const QString path = Druckmodul::reportProjectPath(lang, QString::fromLatin1(card.project));
    const QString title = QString::fromLatin1(card.title);
    if (Druckmodul::modeOf(printMode) == 1)
        Druckmodul::designSequence(title, ReportEngine::ProjectCard, path);
    else
        Druckmodul::cardPrintSequence(title, path);
}

} // namespace

void Druckmodul::druckAgb(const Variant &contractNumber, const Variant &printMode,
                          const QString &language) {
    printAnnexCard(kAgb, contractNumber, printMode, language);
}

void Druckmodul::druckZession(const Variant &contractNumber, const Variant &printMode,
                              const QString &language) {
    printAnnexCard(kZession, contractNumber, printMode, language);
}

void Druckmodul::druckLsva(const Variant &contractNumber, const Variant &printMode,
                           const QString &language) {
    printAnnexCard(kLsva, contractNumber, printMode, language);
}

void Druckmodul::druckHinweise(const Variant &contractNumber, const Variant &printMode,
                               const QString &language) {
    printAnnexCard(kHinweise, contractNumber, printMode, language);
}
