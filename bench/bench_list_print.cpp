// A 5,000-row rental contract list through the list print (the engine pulls
// the rows) into the report engine's PDF, against the same table laid out by
// QTextDocument straight onto a QPdfWriter. Goal: the engine costs at most 1.1x.

#include "platform/report/reportdialogs.h"
#include "platform/report/reportoptionsdialog.h"
#include "print/druckmodul.h"
#include "print/listenquellen.h"

#include "ratioreporter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextDocument>

#include <cstdio>

namespace {

// Renders one generated contract list to PDF by two routes and prints how their times compare.
// contracts() supplies equal rows to both benchmarks: one hands them to Druckmodul, with hooks
// answering the dialogs, and the other turns them into HTML for QTextDocument. Both PDFs go into
// the directory held by folder(). main creates the QApplication before the benchmarks run, then
// looks up both times by benchmark name.
constexpr int kRows = 5000;

MietvertragslisteQuelle contracts() {
    MietvertragslisteQuelle q = MietvertragslisteQuelle::initial();
    // The remainders vary the cells: i = 4999 gives number 9710, vehicle M-1049, plate HH-ZT 499
    // and 1999.00 €.
    for (int i = 0; i < kRows; ++i)
        q.rows << ListRow{QString::number(4711 + i),
                          {QStringLiteral("M-%1").arg(1000 + i % 90), QStringLiteral("MAN"),
                           QStringLiteral("TGX"), QStringLiteral("HH-ZT %1").arg(i % 900),
                           QStringLiteral("Nordbau Transporte GmbH"),
                           QStringLiteral("Demo Nutzfahrzeuge GmbH"), QStringLiteral("01.12.2026"),
                           QStringLiteral("14.12.2026"), QStringLiteral("%1.00 €").arg(i % 3000)}};
    // A fixed text, not a sum over the rows, so it does not follow a change of kRows.
    q.total = QStringLiteral("7500000.00 €");
    return q;
}

QTemporaryDir &folder() {
    // Created on the first call and removed with both PDFs when the program ends.
    static QTemporaryDir dir;
    return dir;
}

void BM_ContractListThroughEngine(benchmark::State &state) {
    const MietvertragslisteQuelle source = contracts();
    const QString out = folder().filePath(QStringLiteral("engine.pdf"));
    // Stands in for the user: a ReportOptionsDialog is switched to PDF output first, other dialogs
    // are simply accepted.
    ReportDialogs::setExecHook([](QDialog &dialog) {
        if (auto *options = qobject_cast<ReportOptionsDialog *>(&dialog))
            options->setTarget(ReportOutput::Target::PdfFile);
        return int(QDialog::Accepted);
    });
    ReportDialogs::setFileHook([&](const QString &, const QString &) { return out; });
    // Mode 2 fills the print state and prints nothing; the list print then
    // runs on the demo project itself (no report folder in a benchmark).
    const QString project = QStringLiteral(ZANTOR_FIXTURES "/demo/reports/de/mvlisteliste.lst");
    // Filling the print state is timed along with the print, just as the other benchmark times
    // building its HTML.
    for (auto _ : state) {
        Druckmodul::druckMietvertragsliste(source, 2);
        Druckmodul::listPrintSequence(QStringLiteral("Mietvertragsliste"), project);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
// The fixed iteration count becomes part of the reported name, so main has to look it up with
// "/iterations:3" at the end.
BENCHMARK(BM_ContractListThroughEngine)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ContractListQTextDocument(benchmark::State &state) {
    const MietvertragslisteQuelle source = contracts();
    const QString out = folder().filePath(QStringLiteral("document.pdf"));
    // Ten heads for ten cells: "Nr." stands over row.text, the other nine over subItem(1) to
    // subItem(9).
    static const char *const heads[] = {"Nr.",         "Fahrzeug", "Hersteller", "Modell",
                                        "Kennzeichen", "Mieter",   "Vermieter",  "von",
                                        "bis",         "Umsatz"};
    for (auto _ : state) {
        QString html = QStringLiteral("<h1>Mietverträge</h1><table width=\"100%\" border=\"1\" "
                                      "cellspacing=\"0\" cellpadding=\"2\"><thead><tr>");
        for (const char *h : heads)
            html += QStringLiteral("<th>") + QString::fromUtf8(h) + QStringLiteral("</th>");
        html += QStringLiteral("</tr></thead>");
        for (const ListRow &row : source.rows) {
            html += QStringLiteral("<tr><td>") + row.text.toHtmlEscaped() + QStringLiteral("</td>");
            for (int n = 1; n <= 9; ++n)
                html += QStringLiteral("<td>") + row.subItem(n).toHtmlEscaped() +
                        QStringLiteral("</td>");
            html += QStringLiteral("</tr>");
        }
        html += QStringLiteral("</table>");
        // Document and writer are new in each pass, so no layout is carried over from the pass
        // before.
        QTextDocument doc;
        doc.setHtml(html);
        QPdfWriter writer(out);
        // Size and orientation must be set before print(), which lays the pages out to the
        // writer's page.
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(QPageLayout::Landscape);
        doc.print(&writer);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ContractListQTextDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RatioReporter reporter;
    if (!runBenchmarks(argc, argv, reporter))
        return 1;
    const double engine = reporter.times["BM_ContractListThroughEngine/iterations:3"];
    const double document = reporter.times["BM_ContractListQTextDocument/iterations:3"];
    // A benchmark that did not run leaves its time at zero, and then no ratio is printed.
    if (engine > 0 && document > 0)
        std::printf("contract list of %d rows to PDF: engine %.0f ms, QTextDocument %.0f ms, "
                    "ratio %.2f (goal <= 1.10)\n",
                    kRows, engine, document, engine / document);
    return 0;
}
