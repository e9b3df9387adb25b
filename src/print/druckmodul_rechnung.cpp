// Invoices: the local batch print with its copy decision, the designer, and
// the server-made PDFs of invoices and pro-forma invoices.

#include "print/druckmodul.h"

#include "core/haupt_iface.h"
#include "core/session.h"
#include "core/ztbox.h"
#include "net/datenteile.h"
#include "net/module4_rights.h"
#include "net/recordset.h"
#include "net/transaction.h"
#include "platform/report/reportengine.h"
#include "print/pdfprinter.h"
#include "print/printstate.h"
#include "print/reportvariables.h"

#include <QPointer>

namespace {

const QString kWord = QStringLiteral("Rechnung");
const QString kProject = QStringLiteral("kaufrechnung.lst");
// The printer choice of a batch's first job, for the jobs that follow.
const QString kConfiguration = QStringLiteral("curconfig.~~~");

// The three accounts of an invoice, as variables; no record yet.
std::shared_ptr<Recordset> invoiceHeader() {
    auto header = std::make_shared<Recordset>();
    header->appendField(QStringLiteral("Debitorennr"));
    header->appendField(QStringLiteral("Sachkontennr"));
    header->appendField(QStringLiteral("reportpfad"));
    return header;
}

std::shared_ptr<Recordset> invoiceRows(const QString &ids) {
    return Druckmodul::loadPrintData(QStringLiteral("RechnungController"),
                                     QStringLiteral("getRechnungDruckDaten"),
                                     {{QStringLiteral("id_rechnung"), ids}});
}

// Transaction 800 gives the invoice's accounts; they become the header
// record. False when it failed or answered nothing.
bool addAccounts(Recordset &header, const QString &ids) {
    transaction(QStringLiteral("800"), ids);
    if (HauptInterface *main = mainWindow())
        main->setMousePointer(0);
    if (transactionError())
        return false;
    splitDatenteile();
    if (!datenteileFound()) {
        Druckmodul::reportNoPrintData();
        return false;
    }
    header.AddNew();
    header.setValue(QStringLiteral("Debitorennr"), Variant(datenteileRow(2)));
    header.setValue(QStringLiteral("Sachkontennr"), Variant(datenteileRow(1)));
    header.setValue(QStringLiteral("reportpfad"), Variant(Module4::getReportPath()));
    header.MoveFirst();
    return true;
}

// Decides on the first row whether the invoice prints as a copy and gives
// the copy mark that every row then carries.
Variant copyMark(Recordset &rows, qint64 copyFlag) {
    rows.MoveFirst();
    const QString field = QStringLiteral("is_printed");
    bool number = false;
    const bool marked = rows.text(field).trimmed().toDouble(&number) == 1 && number;
    if (marked && copyFlag == -1) {
        const int answer =
            ZTBox().show(QStringLiteral("Diese Rechnung wurde als gedruckt markiert. Soll die "
                                        "Rechnung als Kopie gedruckt werden?"),
                         ZTBox::vbYesNo, QStringLiteral("Bereits gedruckt"));
        if (answer == ZTBox::vbNo)
            rows.setValue(field, Variant(QStringLiteral("0")));
    } else if (marked && copyFlag == ZTBox::vbNo) {
        rows.setValue(field, Variant(QStringLiteral("0")));
    }
    return rows.value(field);
}

// One job for every invoice of the list. An invoice whose data cannot be
// had ends the job with what was printed so far and gives false.
bool printInvoices(const QStringList &ids, const QString &path, bool &batchStarted,
                   qint64 copyFlag) {
    PrintState &state = printState();
    state.printHasPositions = true;
    ReportEngine &engine = reportEngine();
    bool jobStarted = false;
    const auto endJob = [&] {
        engine.endPrint(0);
        engine.showPreview(path, QString(), nullptr);
        engine.deletePreviewFiles(path, QString());
    };
    const auto stop = [&] {
        if (jobStarted)
            endJob();
        return false;
    };
    for (const QString &id : ids) {
        auto header = invoiceHeader();
        state.printHeaderRecordset = header;
        auto rows = invoiceRows(id);
        if (!rows)
            return stop();
        const Variant mark = copyMark(*rows, copyFlag);
        state.printPositionsRecordset = rows;
        if (!addAccounts(*header, id))
            return stop();
        rows->MoveFirst();
        ReportVariables::defineVariablesFromRecordset();
        ReportVariables::defineFieldsFromRecordset();
        if (!jobStarted) {
            if (!batchStarted) {
                engine.startPrintWithBox(ReportEngine::ProjectList, path,
                                         ReportEngine::TargetUserSelect, 2, nullptr, kWord);
                // A cancelled dialog has ended the job; the batch has not begun.
                if (engine.printOptionsDialog(nullptr, QString()) == ReportEngine::Cancelled)
                    return false;
                engine.copyPrinterConfiguration(kConfiguration, ReportEngine::SaveConfiguration);
                batchStarted = true;
            } else {
                engine.startPrint(ReportEngine::ProjectList, path, ReportEngine::TargetPreview);
                engine.copyPrinterConfiguration(kConfiguration, ReportEngine::RestoreConfiguration);
            }
            jobStarted = true;
        }
        ReportVariables::defineVariablesFromRecordset();
        engine.printPage();
        for (; !rows->eof(); rows->MoveNext()) {
            rows->setValue(QStringLiteral("is_printed"), mark);
            ReportVariables::defineFieldsFromRecordset();
            while (engine.printRow() == ReportEngine::RepeatData)
                engine.printPage();
        }
        while (engine.printTableEnd() == ReportEngine::RepeatData) {
        }
        if (ids.size() > 1)
            engine.nextDocument();
    }
    endJob();
    return true;
}

// The ids of the ";"-list, each checked; the form designer's 0 names its
// example invoice. Nothing, after telling the user, when one is no id.
std::optional<QString> checkedInvoiceIds(const Variant &ids) {
    if (ids.kind() == Variant::Kind::Integer && ids.toInt64() == 0)
        return QStringLiteral("0");
    QString refused;
    const std::optional<QString> checked = Druckmodul::checkedIdList(ids.toString(), &refused);
    if (!checked)
        Druckmodul::refuseId(refused);
    return checked;
}

// A server-made invoice PDF in a new window; null when the window is gone
// or the ids were refused.
QPointer<PDFPrinter> invoicePdf(const QString &action, const QString &fileName,
                                const Variant &letterhead, bool copyLabel, const Variant &ids,
                                const QString &language) {
    const std::optional<QString> checked = checkedInvoiceIds(ids);
    if (!checked)
        return nullptr;
    QPointer<PDFPrinter> window = PDFPrinter::create();
    window->openControllerActionPdf(QStringLiteral("RechnungController"), action,
                                    QStringLiteral("printCopyLabel=") + (copyLabel ? u'1' : u'0'),
                                    Druckmodul::safeFileName(fileName), letterhead, language, false,
                                    QStringLiteral("id_rechnungen=") + *checked);
    return window;
}

QString suffixPart(const QString &suffix) {
    return suffix.isEmpty() ? QString() : u'_' + suffix;
}

} // namespace

bool Druckmodul::druckRechnung(const Variant &ids, const Variant &printMode,
                               const QString &language, bool *batchStarted,
                               const Variant &copyFlag) {
    const QString lang = languageOrDefault(language);
    const qint64 copy = copyFlag.isEmptyOrNull() ? -1 : modeOf(copyFlag);
    // One id that is no id stops the whole batch, before any output.
    const std::optional<QString> checked = checkedInvoiceIds(ids);
    if (!checked)
        return false;
    if (outputChoice(QStringLiteral("Kaufrechnung")) == Output::PrintPage) {
        showPrintPage(QStringLiteral("RechnungController"), QStringLiteral("printRechnung"), kWord,
                      Variant(*checked), lang, PageTitle::WordOnly, QStringLiteral("ids"));
        return false;
    }
    if (outputChoice(kWord) == Output::ServerPdf) {
        invoicePdf(QStringLiteral("printRechnung"), pdfFileName(kWord, ids),
                   letterheadSetting(kWord), copy == ZTBox::vbYes, ids, lang);
        return false;
    }
    if (modeOf(printMode) == 1) {
        ladeRechnungDruckdaten(ids, lang);
        return false;
    }
    // An empty part names no invoice.
    const QStringList parts = checked->split(u';', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return false;
    bool started = batchStarted && *batchStarted;
    const bool printed = printInvoices(parts, reportProjectPath(lang, kProject), started, copy);
    if (batchStarted)
        *batchStarted = started;
    return printed;
}

void Druckmodul::ladeRechnungDruckdaten(const Variant &ids, const QString &language) {
    PrintState &state = printState();
    state.printHasPositions = true;
    auto header = invoiceHeader();
    state.printHeaderRecordset = header;
    auto rows = invoiceRows(ids.toString());
    if (!rows)
        return;
    state.printPositionsRecordset = rows;
    rows->MoveFirst();
    for (int c = 0; c < rows->fieldCount(); ++c)
        rows->setValue(c, Variant(QStringLiteral("Beispiel-") + rows->fieldName(c)));
    if (!addAccounts(*header, ids.toString()))
        return;
    rows->MoveFirst();
    designDeclaredList(kWord, reportProjectPath(languageOrDefault(language), kProject));
}

bool Druckmodul::druckRechnungPdf(const Variant &ids, const Variant &, const QString &language,
                                  const Variant &, const Variant &, const Variant &copyAnswer,
                                  const QString &suffix) {
    const QPointer<PDFPrinter> window =
        invoicePdf(QStringLiteral("printRechnung"),
                   identifierWord(kWord) + suffixPart(suffix) + QStringLiteral(".pdf"),
                   letterheadSetting(kWord), modeOf(copyAnswer) == ZTBox::vbYes, ids,
                   languageOrDefault(language));
    // The callers go on with the next group only when this one arrived.
    return window && !window->shownFile().isEmpty();
}

void Druckmodul::druckProforma(const Variant &ids, const Variant &, const QString &language,
                               const Variant &copyAnswer, const QString &suffix) {
    invoicePdf(QStringLiteral("printProFormaRechnung"),
               identifierWord(QStringLiteral("Proforma-Rechnung")) + suffixPart(suffix) +
                   QStringLiteral(".pdf"),
               Variant(1), modeOf(copyAnswer) == ZTBox::vbYes, ids, languageOrDefault(language));
}

void Druckmodul::druckRechnungPdfAufruf(const Variant &ids, const Variant &printMode,
                                        const QString &language, const Variant &flag1,
                                        const Variant &flag2, const Variant &copyAnswer,
                                        const QString &suffix) {
    druckRechnungPdf(ids, printMode, language, flag1, flag2, copyAnswer, suffix);
}
