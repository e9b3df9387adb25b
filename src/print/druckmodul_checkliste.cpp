// The vehicle checklist of a rental contract.

#include "print/druckmodul.h"

#include "net/recordset.h"
#include "platform/report/reportengine.h"
#include "print/printstate.h"

namespace {

// The engine uses the first row it pulls for the names only: a copy of the
// first row goes ahead, so every checklist row is printed.
std::shared_ptr<Recordset> withExampleRowFirst(const Recordset &rows) {
    // The source stays unchanged and a new record set is built: rows A, B, C become A, A, B, C, of
    // which the engine spends the first A on the names and prints the other three.
    auto out = std::make_shared<Recordset>();
    for (const QString &name : rows.fieldNames())
        out->appendField(name);
    // AddNew comes first because the values are written into the current record, which is then the
    // new one.
    auto copyRow = [&](int row) {
        out->AddNew();
        for (int c = 0; c < rows.fieldCount(); ++c)
            out->setValue(c, rows.valueAt(row, c));
    };
    // An empty source has no row to copy, so the result then holds the field names and no record.
    if (rows.RecordCount() > 0)
        copyRow(0);
    for (int r = 0; r < rows.RecordCount(); ++r)
        copyRow(r);
    out->MoveFirst();
    return out;
}

} // namespace

// Mode 1 designs and mode 0 prints; any other mode still loads the checklist but produces no
// output. The server PDF is chosen before the mode is looked at, so it ignores the mode.
void Druckmodul::druckCheckliste(const Variant &contractNumber, const Variant &printMode,
                                 const QString &language) {
    const QString title = QStringLiteral("Checkliste");
    const QString lang = languageOrDefault(language);
    if (outputChoice(QStringLiteral("Checklist")) == Output::ServerPdf) {
        showServerPdf(QStringLiteral("Fahrzeuge"), QStringLiteral("doPrintChecklist"),
                      QStringLiteral("id=") + contractNumber.toString(),
                      identifierWord(title) + QStringLiteral(".pdf"), QStringLiteral("Checklist"),
                      lang);
        return;
    }
    const QString path = reportProjectPath(lang, QStringLiteral("checklist.lst"));
    PrintState &state = printState();
    // Both record sets are dropped before the request, so that a failed load leaves no data of an
    // earlier document in the shared state.
    state.printHeaderRecordset.reset();
    state.printPositionsRecordset.reset();
    state.printHasPositions = true;

    auto rows = loadPrintData(QStringLiteral("checkout"), QStringLiteral("doGetCheckOutList"),
                              {{QStringLiteral("vertragsnummer"), contractNumber.toString()},
                               {QStringLiteral("orderFor"), QStringLiteral("PDA")}});
    if (!rows)
        return;
    state.printPositionsRecordset = rows;
    const qint64 mode = modeOf(printMode);
    // The designer gets the rows as loaded; the extra example row is added only on the print path.
    if (mode == 1) {
        designSequence(title, ReportEngine::ProjectList, path);
        return;
    }
    rows->MoveFirst();
    if (mode != 0)
        return;
    // The stored rows are swapped for the extended set just before printing, since the print
    // sequence takes no record set as an argument.
    state.printPositionsRecordset = withExampleRowFirst(*rows);
    listPrintSequence(title, path);
}
