// The daily closing's invoice check of a year: an answer of 20,000 invoices
// (one in ten faulty) copied, filtered into faultless and faulty rows and
// shown in both lists. Goal: under 500 ms.

#include "accounting/invoicecheck.h"
#include "accounting/invoicelistmodel.h"
#include "net/recordset.h"

#include "ratioreporter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeView>

#include <cstdio>

namespace {

// Sends a generated Recordset through splitInvoiceCheck into two InvoiceListModels, each with a
// QTreeView on it. The recordset is built once and stays const; each pass works on its own copy.
// The timed part covers the copy, the split and the events that the changed models cause in the
// views.
constexpr int kInvoices = 20000;

const Recordset &answer() {
    static const Recordset rs = [] {
        Recordset r;
        for (const char *f : {"rechnungsnummer", "Rechnungsnummer_frei", "Datum", "Kundennummer",
                              "Kunde", "Kennzeichen", "fehler", "Fahrzeugnr"})
            r.appendField(QString::fromLatin1(f));
        for (int i = 0; i < kInvoices; ++i) {
            r.AddNew();
            r.setValue(0, QString::number(100000 + i));
            // Scatters the free numbers: 7919 shares no factor with 20,000, so each value occurs
            // once. i = 3 gives 23757 % 20000, which becomes RE-2026-03757.
            r.setValue(
                1,
                QStringLiteral("RE-2026-%1").arg((i * 7919) % kInvoices, 5, 10, QLatin1Char('0')));
            // Days stop at 28, so each month gets valid dates; i = 30 gives 2026-07-03.
            r.setValue(2, QStringLiteral("2026-%1-%2")
                              .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                              .arg(1 + i % 28, 2, 10, QLatin1Char('0')));
            r.setValue(3, QString::number(10000 + i % 700));
            r.setValue(4, QStringLiteral("Kunde %1 GmbH").arg(i % 700));
            r.setValue(5, QStringLiteral("HH-ZT %1").arg(i % 900));
            // Faulty are the rows whose i ends in 3, which makes 2,000 of 20,000; the others keep
            // the field empty.
            r.setValue(6, i % 10 == 3 ? QStringLiteral("Debitorenkonto fehlt") : QString());
            r.setValue(7, QString::number(i % 900));
        }
        return r;
    }();
    return rs;
}

void BM_InvoiceCheck(benchmark::State &state) {
    InvoiceListModel faultless({QStringLiteral("Nr."), QStringLiteral("Datum")});
    InvoiceListModel faulty({QStringLiteral("Nr."), QStringLiteral("Fehler")});
    QTreeView okView, errorView;
    // Lets the view measure one row and use its height for all, instead of asking each of the
    // thousands of rows.
    okView.setUniformRowHeights(true);
    errorView.setUniformRowHeights(true);
    okView.setModel(&faultless);
    errorView.setModel(&faulty);
    okView.show();
    errorView.show();
    for (auto _ : state) {
        const auto reply = answer().copy(); // as it arrives, before any filter
        const accounting::InvoiceCheck result =
            accounting::splitInvoiceCheck(*reply, faultless, faulty);
        // Views put off layout and painting until the event loop runs; running it here brings that
        // work into the timed pass.
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(result.faultless);
    }
    state.SetItemsProcessed(state.iterations() * kInvoices);
}
BENCHMARK(BM_InvoiceCheck)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RatioReporter reporter;
    if (!runBenchmarks(argc, argv, reporter))
        return 1;
    std::printf("invoice check of %d invoices: %.1f ms (goal < 500 ms)\n", kInvoices,
                reporter.times["BM_InvoiceCheck"]);
    return 0;
}
