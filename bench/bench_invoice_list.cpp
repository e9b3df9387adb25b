// A getList reply of 10,000 invoices parsed, filled into the invoice list
// window's list and sorted by a header click. Goal: under 1 s.

#include "accounting/rechnungen.h"
#include "core/bigarray.h"
#include "core/session.h"
#include "net/ztconsumer.h"

#include "ratioreporter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>

#include <cstdio>

namespace {

// Takes one reply text from parsing to a sorted list in the shared Rechnungen window. replyText()
// builds the text once; each pass gives it to a consumer instance, which fills the cleared list,
// and then sorts the list. main gives the session a settings store before the window is first
// asked for and deletes the window after the run.
constexpr int kInvoices = 10000;

// The reply as the server sends it: rows of named fields in <ZTDATA>.
const QString &replyText() {
    static const QString text = [] {
        QString rows;
        for (int i = 0; i < kInvoices; ++i) {
            // All varying fields derive from n, which takes each value from 0 to 9,999 once,
            // because 7919 and 10,000 share no factor. i = 1 gives n = 7919: rechnungsnr 107919,
            // datum 2024-02-24, Kunde 144 and netto 2947.19. The rows thus arrive out of order.
            const int n = (i * 7919) % kInvoices;
            const std::pair<const char *, QString> fields[] = {
                {"rechnungsnr", QString::number(100000 + n)},
                {"rechnungnr_frei", QStringLiteral("R-%1").arg(n)},
                {"datum", QStringLiteral("2024-02-%1").arg(1 + n % 28, 2, 10, QLatin1Char('0'))},
                {"kunde", QStringLiteral("Kunde %1").arg(n % 311)},
                {"kundennr", QString::number(10000 + n % 97)},
                {"freiekdnr", QStringLiteral("K-%1").arg(n % 97)},
                {"strasse", QStringLiteral("Weg %1").arg(n % 53)},
                {"plz", QStringLiteral("2%1").arg(n % 9000, 4, 10, QLatin1Char('0'))},
                {"ort", QStringLiteral("Hamburg")},
                {"netto", QStringLiteral("%1.%2").arg(n * 13 % 100000).arg(n % 100)},
                {"currency", QStringLiteral("EUR")}};
            rows += QLatin1String("<ROW>");
            // Values are written as they are, without escaping; none of those above contains a
            // markup character.
            for (const auto &[name, value] : fields)
                rows += u'<' + QLatin1String(name) + u'>' + value + QLatin1String("</") +
                        QLatin1String(name) + u'>';
            rows += QLatin1String("</ROW>");
        }
        return QStringLiteral("<ZTDATA><RET>1</RET><DATA>") + rows +
               QStringLiteral("</DATA></ZTDATA>");
    }();
    return text;
}

void BM_InvoiceList(benchmark::State &state) {
    Rechnungen *w = ZTWindow::shared<Rechnungen>();
    // Done ahead of the loop, so that setting up the window does not count.
    w->ensureLoaded();
    auto *list = w->findChild<QTreeWidget *>(QStringLiteral("ListView1"));
    const QStringList fields = {"rechnungnr_frei", "datum", "kunde", "kundennr", "freiekdnr",
                                "strasse",         "plz",   "ort",   "netto__WAEHRUNG__",
                                "currency"};
    for (auto _ : state) {
        auto request = sharedConsumer().getInstance();
        request->setResponse(replyText());
        // The list still holds the rows of the last pass. Clearing them is part of the measured
        // time.
        list->clear();
        request->fillListView(list, fields, QStringLiteral("rechnungsnr"));
        // Column 2 is the third entry of fields. It has only 311 different names, so about 32 rows
        // share each one and the sort meets many equal keys.
        list->sortByColumn(2, Qt::DescendingOrder); // a header click on "Kunde"
        benchmark::DoNotOptimize(list->topLevelItemCount());
    }
    state.SetItemsProcessed(state.iterations() * kInvoices);
}
BENCHMARK(BM_InvoiceList)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    session().settingsStore = std::make_shared<BigArray>();
    RatioReporter reporter;
    const bool ran = runBenchmarks(argc, argv, reporter);
    // Stands before the check of ran so that it also happens after a failed run; a widget has to
    // be gone before the QApplication is.
    delete ZTWindow::sharedIfOpen<Rechnungen>();
    if (!ran)
        return 1;
    const double ms = reporter.times["BM_InvoiceList"];
    // Without a recorded time the look-up yields 0 and no line is printed.
    if (ms > 0)
        std::printf("invoice list of %d invoices parsed, filled and sorted: %.1f ms (goal < 1000)\n",
                    kInvoices, ms);
    return 0;
}
