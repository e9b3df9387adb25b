// A 3,000-row invoice through the print routines' preview loop into the
// report engine's PDF, against the same table laid out by QTextDocument
// straight onto a QPdfWriter. Goal: the engine costs at most 1.1x.

#include "net/recordset.h"
#include "platform/report/reportdialogs.h"
#include "platform/report/reportoptionsdialog.h"
#include "print/druckmodul.h"
#include "print/printstate.h"

#include "ratioreporter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextDocument>

#include <cstdio>
#include <memory>

namespace {

// Sends the same generated table to PDF by two routes. cell() supplies the texts for both:
// invoiceRows() stores them in a Recordset for the engine, and the other benchmark escapes them
// into an HTML table for QTextDocument. The engine route gets its data through the global
// printState() and has its dialogs answered by hooks, so it runs without a user. main divides the
// two times.
constexpr int kRows = 3000;
const char *const kFields[] = {"Position", "Bezeichnung", "Menge", "Einzelpreis", "Gesamtpreis"};

// column is an index into kFields. Both price columns fall to the default case and get the same
// text: row 950 has quantity 16 and 150,00 € twice.
QString cell(int row, int column) {
    switch (column) {
    case 0:
        return QString::number(row + 1);
    case 1:
        return QStringLiteral("Miete Sattelzugmaschine HH-DN %1, Zeitraum 15.12.–31.12.2026")
            .arg(row);
    case 2:
        return QString::number(row % 17 + 1);
    default:
        return QStringLiteral("%1,00 €").arg(100 + row % 900);
    }
}

std::shared_ptr<Recordset> invoiceRows() {
    auto rs = std::make_shared<Recordset>();
    for (const char *f : kFields)
        rs->appendField(QString::fromLatin1(f));
    for (int row = 0; row < kRows; ++row) {
        rs->AddNew();
        for (int c = 0; c < int(std::size(kFields)); ++c)
            rs->setValue(c, cell(row, c));
    }
    return rs;
}

QTemporaryDir &folder() {
    // Shared by both benchmarks and created on first use; QTemporaryDir removes the folder and its
    // PDFs when the static is destroyed at exit.
    static QTemporaryDir dir;
    return dir;
}

void BM_InvoiceThroughEngine(benchmark::State &state) {
    const QString project = QStringLiteral(ZANTOR_FIXTURES "/demo/reports/de/kaufrechnung.lst");
    const QString out = folder().filePath(QStringLiteral("engine.pdf"));
    // Accepts each dialog it is handed, so that nothing waits for a click. Only the options dialog
    // passes the cast, and it is switched to PDF output first.
    ReportDialogs::setExecHook([](QDialog &dialog) {
        if (auto *options = qobject_cast<ReportOptionsDialog *>(&dialog))
            options->setTarget(ReportOutput::Target::PdfFile);
        return int(QDialog::Accepted);
    });
    // Answers each request for a file with the same path, so all passes write to engine.pdf.
    ReportDialogs::setFileHook([&](const QString &, const QString &) { return out; });
    // A single record with a single field; the text document prints the same 10001 in its opening
    // paragraph.
    auto header = std::make_shared<Recordset>();
    header->appendField(QStringLiteral("Debitorennr"));
    header->AddNew();
    header->setValue(0, QStringLiteral("10001"));
    const auto rows = invoiceRows();
    for (auto _ : state) {
        // Printing may leave the cursors anywhere, so both go back to the first record. The two
        // pointers are set again as well, so each pass starts from the same state whatever the
        // last one did to it.
        header->MoveFirst();
        rows->MoveFirst();
        printState().printHeaderRecordset = header;
        printState().printPositionsRecordset = rows;
        Druckmodul::previewLoop(QStringLiteral("Rechnung"), project);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_InvoiceThroughEngine)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_InvoiceQTextDocument(benchmark::State &state) {
    const QString out = folder().filePath(QStringLiteral("document.pdf"));
    for (auto _ : state) {
        // The markup is put together anew within the timed loop, so its cost counts towards the
        // baseline.
        QString html = QStringLiteral("<h1>Rechnung</h1><p>Debitor: 10001</p>"
                                      "<table width=\"100%\" border=\"1\" cellspacing=\"0\" "
                                      "cellpadding=\"3\"><thead><tr>");
        for (const char *f : kFields)
            html += QStringLiteral("<th>") + QString::fromLatin1(f) + QStringLiteral("</th>");
        // Cells inside thead become header rows, which QTextDocument repeats on each page the
        // table runs over.
        html += QStringLiteral("</tr></thead>");
        for (int row = 0; row < kRows; ++row) {
            html += QStringLiteral("<tr>");
            for (int c = 0; c < int(std::size(kFields)); ++c)
                html +=
                    QStringLiteral("<td>") + cell(row, c).toHtmlEscaped() + QStringLiteral("</td>");
            html += QStringLiteral("</tr>");
        }
        html += QStringLiteral("</table>");
        QTextDocument doc;
        doc.setHtml(html);
        QPdfWriter writer(out);
        // Set before print(), which lays the document out for the page size of the writer.
        writer.setPageSize(QPageSize(QPageSize::A4));
        doc.print(&writer);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_InvoiceQTextDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RatioReporter reporter;
    if (!runBenchmarks(argc, argv, reporter))
        return 1;
    // Iterations(3) adds a suffix to the benchmark's name, so these keys have to change together
    // with the registrations. A key that does not match reads as 0, and the ratio line is then
    // left out.
    const double engine = reporter.times["BM_InvoiceThroughEngine/iterations:3"];
    const double document = reporter.times["BM_InvoiceQTextDocument/iterations:3"];
    if (engine > 0 && document > 0)
        std::printf("invoice of %d rows to PDF: engine %.0f ms, QTextDocument %.0f ms, ratio %.2f "
                    "(goal <= 1.10)\n",
                    kRows, engine, document, engine / document);
    return 0;
}
