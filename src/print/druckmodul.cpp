/*
 * Decides how a document is output and runs the steps for it. outputChoice() combines the
 * document's rule with its stored setting and picks the server's PDF, a printed page or the report
 * engine. For the engine, the data is loaded and placed in the shared print state before a design,
 * print or preview sequence starts, so one print's leftovers must be cleared before the next.
 * druckKaufvertrag() follows this path from end to end, while druckVerkaufsangebot() goes straight
 * to the server's PDF.
 */
#include "print/druckmodul.h"

#include "core/session.h"
#include "core/systempfade.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "core/zttranslator.h"
#include "net/consumer.h"
#include "net/safename.h"
#include "net/transaction.h"
#include "platform/registry/registry.h"
#include "platform/report/reportengine.h"
#include "print/mailprint.h"
#include "print/pdfprinter.h"
#include "print/printstate.h"
#include "print/reportvariables.h"

#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>

namespace {

const QString kProjectSeparator = QStringLiteral("\\");

} // namespace

Druckmodul::OutputRule Druckmodul::outputRule(const QString &settingsWord) {
    // Documents whose rule differs from the common one (1 page, 2 PDF).
    static const QHash<QString, OutputRule> rules = {
        {QStringLiteral("kaufvertrag"), OutputRule::PdfAt2},
        {QStringLiteral("fahrzeugkarte"), OutputRule::PdfAt2},
        {QStringLiteral("verkaufsliste"), OutputRule::PdfAt2},
        {QStringLiteral("newsangebot"), OutputRule::PdfAt2},
        {QStringLiteral("rechnung"), OutputRule::PdfAt2},
        {QStringLiteral("checklist"), OutputRule::PdfAbove0},
        {QStringLiteral("agb"), OutputRule::PdfAbove0},
        {QStringLiteral("zession"), OutputRule::PdfAbove0},
        {QStringLiteral("lsva"), OutputRule::PdfAbove0},
        {QStringLiteral("kaufrechnung"), OutputRule::PageAt1},
        {QStringLiteral("hinweise"), OutputRule::None},
    };
    // The word is lowered before the lookup, so "Kaufvertrag" finds PdfAt2 and keys in the table
    // must be lower case. A word that is not listed gets the common rule.
    return rules.value(settingsWord.toLower(), OutputRule::PageOrPdf);
}

double Druckmodul::outputSetting(const QString &settingsWord) {
    const Variant v = settingsStore().value(QStringLiteral("Formulare:") + settingsWord +
                                            QStringLiteral(":asPDF"));
    bool ok = false;
    const double d = v.toDouble(&ok);
    // A value that is no number counts as 0, which leads to the report engine under all the rules.
    return ok ? d : 0;
}

Druckmodul::Output Druckmodul::outputChoice(const QString &settingsWord) {
    const OutputRule rule = outputRule(settingsWord);
    // Without a rule the outcome is fixed, so the setting is not read.
    if (rule == OutputRule::None)
        return Output::ReportEngine;
    const double value = outputSetting(settingsWord);
    // The same setting means different things: 1 prints a page under PageOrPdf and PageAt1,
    // fetches the PDF under PdfAbove0 and stays with the engine under PdfAt2.
    switch (rule) {
    case OutputRule::PageOrPdf:
        return value == 1   ? Output::PrintPage
               : value == 2 ? Output::ServerPdf
                            : Output::ReportEngine;
    case OutputRule::PdfAt2:
        return value == 2 ? Output::ServerPdf : Output::ReportEngine;
    case OutputRule::PdfAbove0:
        return value > 0 ? Output::ServerPdf : Output::ReportEngine;
    case OutputRule::PageAt1:
        return value == 1 ? Output::PrintPage : Output::ReportEngine;
    case OutputRule::None:
        break;
    }
    return Output::ReportEngine;
}

Variant Druckmodul::letterheadSetting(const QString &settingsWord) {
    return settingsStore().value(QStringLiteral("Formulare:") + settingsWord +
                                 QStringLiteral(":Briefpapier"));
}

QString Druckmodul::languageOrDefault(const QString &language) {
    return language.isEmpty() ? PDFPrinter::defaultLanguageCode() : language;
}

// For language "de" and "Kaufvertrag.crd" the path ends in "\de\Kaufvertrag.crd".
QString Druckmodul::reportProjectPath(const QString &language, const QString &projectFile) {
    return Module4::getReportPath() + kProjectSeparator + language + kProjectSeparator +
           projectFile;
}

// Without a translator in the session the word is only sanitised, so a file name can still be
// built.
QString Druckmodul::identifierWord(const QString &word) {
    if (const auto &t = session().translator)
        return t->translate(Variant(word), true).toString();
    return ZTTranslator::sanitize(word);
}

QString Druckmodul::safeFileName(const QString &name) {
    QString plain = name;
    // Slashes turn into underscores before the base name is taken, so that the part before them is
    // kept: "12/7.pdf" is passed on as "12_7.pdf".
    plain.replace(u'/', u'_').replace(u'\\', u'_');
    return safeBaseName(plain, QStringLiteral("dokument.pdf"));
}

QString Druckmodul::pdfFileName(const QString &documentWord, const Variant &id) {
    return safeFileName(identifierWord(documentWord) + u'_' + id.toString().trimmed() +
                        QStringLiteral(".pdf"));
}

QString Druckmodul::randomText() {
    return QString::number(QRandomGenerator::global()->generateDouble());
}

// A Boolean true becomes -1, not 1, so it does not select the designer in druckKaufvertrag().
// Fractions are cut off, 1.9 to 1, and what is no number gives 0.
qint64 Druckmodul::modeOf(const Variant &printMode) {
    if (printMode.isBool())
        return printMode.toBool() ? -1 : 0;
    bool ok = false;
    const double d = printMode.toDouble(&ok);
    return ok ? qint64(d) : 0;
}

// settingsWord only selects the letterhead setting and may differ from the word in the file name,
// as it does for the sales offer.
void Druckmodul::showServerPdf(const QString &module, const QString &action, const QString &params,
                               const QString &fileName, const QString &settingsWord,
                               const QString &language, const QString &post) {
    PDFPrinter::create()->openControllerActionPdf(
        module, action, params, fileName, letterheadSetting(settingsWord), language, false, post);
}

void Druckmodul::prepareEngine(bool hasPositions, Rows rows) {
    reportEngine().setEngineOption(10, -1);
    PrintState &state = printState();
    state.printHasPositions = hasPositions;
    // Drops the header of an earlier print; the caller sets its own afterwards.
    state.printHeaderRecordset.reset();
    // A value other than Fresh or Release leaves the position rows as they are, for a caller that
    // has already filled them.
    if (rows == Rows::Fresh)
        state.printPositionsRecordset = std::make_shared<Recordset>();
    else if (rows == Rows::Release)
        state.printPositionsRecordset.reset();
}

// Returns null when there is nothing to print, so callers simply stop. The message appears here
// only if the request reports no error of its own.
std::shared_ptr<Recordset>
Druckmodul::loadPrintData(const QString &module, const QString &action,
                          const QList<QPair<QString, QString>> &parameters) {
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, module, action);
    for (const auto &p : parameters)
        request->addParameter(p.first, p.second);
    request->process();
    // The dataset pointer is tested before its records are counted; a reply with no records is
    // treated like no data.
    if (!request->hasData || !request->dataset || request->dataset->RecordCount() < 1) {
        if (!request->hasError)
            reportNoPrintData();
        return nullptr;
    }
    return request->dataset;
}

void Druckmodul::reportNoPrintData() {
    ZTBox().show(QStringLiteral("Der Server hat für diesen Beleg keine Druckdaten geliefert."),
                 ZTBox::vbOKOnly | ZTBox::vbExclamation, QStringLiteral("Drucken"));
}

void Druckmodul::appendFirstRecordCopy(Recordset &recordset) {
    if (recordset.RecordCount() < 1)
        return;
    // The values are read before AddNew(), since the writes below go to the new record. Three
    // records become four, the last equal to the first; an empty recordset is left alone.
    QList<Variant> first;
    for (int c = 0; c < recordset.fieldCount(); ++c)
        first << recordset.valueAt(0, c);
    recordset.AddNew();
    for (int c = 0; c < recordset.fieldCount(); ++c)
        recordset.setValue(c, first.at(c));
    // Puts the cursor back on the first record, away from the copy just added.
    recordset.MoveFirst();
}

std::shared_ptr<Recordset> Druckmodul::loadContractPrintData(const Variant &contractNumber) {
    return loadPrintData(QStringLiteral("mietvertrag"), QStringLiteral("doGetPrintData"),
                         {{QStringLiteral("vertragsnummer"), contractNumber.toString()}});
}

void Druckmodul::applyLessorRule(Recordset &header, bool withAddress) {
    header.MoveFirst();
    // Only a lessor equal to the session's client name is replaced. The test for an empty name
    // keeps a blank lessor from matching a session without one.
    if (!header.hasCurrent() || session().mandantName.isEmpty() ||
        header.text(QStringLiteral("vermieter")) != session().mandantName)
        return;
    const BigArray &store = settingsStore();
    QList<QPair<QString, QString>> fields = {
        {QStringLiteral("vermieter"), QStringLiteral("User:standort_firma")}};
    if (withAddress)
        fields += {{QStringLiteral("VermieterStrasse"), QStringLiteral("User:standort_strasse")},
                   {QStringLiteral("VermieterPLZ"), QStringLiteral("User:standort_plz")},
                   {QStringLiteral("VermieterOrt"), QStringLiteral("User:standort_ort")}};
    for (const auto &[field, key] : fields) {
        // A reply without the address fields still prints the location's.
        header.appendField(field);
        header.setValue(field, Variant(store.text(key)));
    }
}

// True means only that a request went out, not that the picture arrived. An id that does not
// parse, or a picture already in the folder, gives false.
bool Druckmodul::fetchMissingPicture(const QString &vehicleId, int number) {
    const QString id = vehicleId.trimmed();
    // The id becomes part of a file name, so it has to parse as an id first. Id 4711 and number 2
    // give "4711-2.jpg".
    if (!windows::parseId(id))
        return false;
    const QString name = id + u'-' + QString::number(number) + QStringLiteral(".jpg");
    const QString folder = getSetting(QStringLiteral("Bilder"), QStringLiteral("Path"));
    const QString cached = joinSafely(folder, name);
    // An empty joined path counts as not cached, so the picture is requested in that case too.
    if (!cached.isEmpty() && QFileInfo::exists(cached))
        return false;
    // The server expects the name with a leading backslash.
    transaction(QStringLiteral("300"), u'\\' + name, QString(), QString());
    return true;
}

void Druckmodul::designSequence(const QString &title, int projectKind, const QString &projectPath) {
    reportEngine().designProject(0, nullptr, title, projectKind, projectPath, 0);
}

// Unlike designSequence(), this declares the variables and fields from the print data itself
// before the designer opens.
void Druckmodul::designDeclaredList(const QString &title, const QString &projectPath) {
    ReportVariables::defineVariablesFromRecordset();
    ReportVariables::defineFieldsFromRecordset();
    reportEngine().openLayoutDesigner(nullptr, title, ReportEngine::ProjectList, projectPath);
}

void Druckmodul::cardPrintSequence(const QString &title, const QString &projectPath) {
    reportEngine().printProject(0, ReportEngine::ProjectCard, projectPath, 0,
                                ReportEngine::TargetUserSelect, 0, nullptr, title, -1,
                                SystemPfade::tempPfad());
}

// Differs from cardPrintSequence() in the project kind only.
void Druckmodul::listPrintSequence(const QString &title, const QString &projectPath) {
    reportEngine().printProject(0, ReportEngine::ProjectList, projectPath, 0,
                                ReportEngine::TargetUserSelect, 0, nullptr, title, -1,
                                SystemPfade::tempPfad());
}

// Returns false only when the options dialog is cancelled. The position rows are read from their
// current record onwards and left at the end, so a caller must rewind them before another run.
bool Druckmodul::previewLoop(const QString &title, const QString &projectPath,
                             const std::optional<QString> &optionsText) {
    ReportEngine &engine = reportEngine();
    ReportVariables::defineVariablesFromRecordset();
    ReportVariables::defineFieldsFromRecordset();
    engine.startPrintWithBox(ReportEngine::ProjectList, projectPath, ReportEngine::TargetUserSelect,
                             2, nullptr, title);
    // A cancelled dialog has ended the job inside the engine.
    if (engine.printOptionsDialog(nullptr, optionsText.value_or(title)) == ReportEngine::Cancelled)
        return false;
    // Declared again after the dialog, before the first page is printed.
    ReportVariables::defineVariablesFromRecordset();
    engine.printPage();
    // Without position rows the page, the table end and the preview still follow.
    if (const auto &rows = printState().printPositionsRecordset) {
        for (; !rows->eof(); rows->MoveNext()) {
            ReportVariables::defineFieldsFromRecordset();
            // RepeatData means that the row did not fit and has to be printed again. printPage()
            // starts the next page, and MoveNext() waits until the row is through, so none is
            // lost.
            while (engine.printRow() == ReportEngine::RepeatData)
                engine.printPage();
        }
    }
    // The body is empty because the call does the work; it is repeated until the table's end has
    // been printed.
    while (engine.printTableEnd() == ReportEngine::RepeatData) {
    }
    engine.endPrint(0);
    engine.showPreview(projectPath, QString(), nullptr);
    // The preview reads these files, so they are removed only after showPreview() returns.
    engine.deletePreviewFiles(projectPath, QString());
    return true;
}

bool Druckmodul::mailSequence(const QString &projectPath) {
    return MailPrint::maildruck(projectPath);
}

void Druckmodul::druckKaufvertrag(const Variant &id, const Variant &printMode,
                                  const QString &language) {
    const QString title = QStringLiteral("Kaufvertrag");
    reportEngine().setEngineOption(10, -1);
    const QString lang = languageOrDefault(language);
    // The title is also the settings word. Its rule is PdfAt2, so a setting of 2 brings the
    // server's PDF and other values go on to the engine; a printed page cannot come up here.
    if (outputChoice(title) == Output::ServerPdf) {
        showServerPdf(QStringLiteral("KaufvertragController"), QStringLiteral("printKaufvertrag"),
                      QStringLiteral("id=") + id.toString(), pdfFileName(title, id), title, lang);
        return;
    }
    PrintState &state = printState();
    // Cleared before loading, so that a failed request leaves no header of an earlier document
    // behind.
    state.printHeaderRecordset.reset();
    state.printHasPositions = false;

    auto header =
        loadPrintData(QStringLiteral("KaufvertragController"), QStringLiteral("getDruckdaten"),
                      {{QStringLiteral("id_kaufvertrag"), id.toString()},
                       {QStringLiteral("orderFor"), QStringLiteral("PDA")}});
    if (!header)
        return;
    // The copy is added before the recordset goes into the print state, so the sequences below
    // find it complete.
    appendFirstRecordCopy(*header);
    state.printHeaderRecordset = header;
    const QString path = reportProjectPath(lang, QStringLiteral("Kaufvertrag.crd"));
    // Mode 1 opens the designer; other values print, among them true, which modeOf() turns into
    // -1.
    if (modeOf(printMode) == 1)
        designSequence(title, ReportEngine::ProjectCard, path);
    else
        cardPrintSequence(title, path);
}

// Neither the print mode nor the stored output setting is consulted, so the offer comes as the
// server's PDF in each case.
void Druckmodul::druckVerkaufsangebot(const Variant &id, const Variant &, const QString &language) {
    const QString lang = languageOrDefault(language);
    showServerPdf(QStringLiteral("VerkaufsangebotController"), QStringLiteral("popupPrintAngebot"),
                  QStringLiteral("id=") + id.toString(),
                  pdfFileName(QStringLiteral("Fahrzeugangebot"), id),
                  QStringLiteral("Verkaufsangebot"), lang);
}
