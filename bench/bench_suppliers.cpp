// A supplier search reply (transaction 792) of 20,000 suppliers into the
// result list, against splitting it with QString::split and building the
// items directly. Goal: at most 2x.

#include "masterdata/lieferanten.h"

#include "ratioreporter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>

#include <cstdio>

namespace {

// Fills an eight-column tree with the same supplier text by two routes and compares the times.
// payload() builds the text once and keeps it; one benchmark passes it to
// Lieferanten::fillResultList, the other splits it and creates the items itself. Both clear their
// tree within the timed pass.
constexpr int kSuppliers = 20000;

const QString &payload() {
    static const QString text = [] {
        QStringList parts;
        parts.reserve(kSuppliers);
        for (int i = 0; i < kSuppliers; ++i)
            parts << QStringLiteral("%1#Lieferant %1 GmbH#Industriestraße %2#%3#Hamburg#040 %1#"
                                    "info%1@lieferant.example#040 9%1#")
                         .arg(i)
                         .arg(i % 200)
                         .arg(20000 + i % 900);
        return parts.join(u';');
    }();
    return text;
}

void BM_SupplierList(benchmark::State &state) {
    QTreeWidget list;
    list.setColumnCount(8);
    for (auto _ : state) {
        // Deletes the items of the pass before, so the list does not grow from pass to pass.
        list.clear();
        benchmark::DoNotOptimize(Lieferanten::fillResultList(&list, payload()));
    }
    state.SetItemsProcessed(state.iterations() * kSuppliers);
}
BENCHMARK(BM_SupplierList)->Unit(benchmark::kMillisecond);

void BM_SplitItems(benchmark::State &state) {
    QTreeWidget list;
    list.setColumnCount(8);
    for (auto _ : state) {
        list.clear();
        QList<QTreeWidgetItem *> items;
        for (const QString &part : payload().split(u';')) {
            QStringList cells = part.split(u'#');
            // The closing '#' makes split() return a ninth, empty cell; without it eight cells
            // remain for the eight columns. An empty part gives one cell, which goes here too, so
            // it adds no item.
            cells.removeLast();
            if (!cells.isEmpty())
                items.append(new QTreeWidgetItem(cells));
        }
        // Adds the items in one call, and the tree then owns them.
        list.addTopLevelItems(items);
        benchmark::DoNotOptimize(list.topLevelItemCount());
    }
    state.SetItemsProcessed(state.iterations() * kSuppliers);
}
BENCHMARK(BM_SplitItems)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RatioReporter reporter;
    if (!runBenchmarks(argc, argv, reporter))
        return 1;
    const double list = reporter.times["BM_SupplierList"];
    const double split = reporter.times["BM_SplitItems"];
    // Both times must be present, or the division has no meaning.
    if (list > 0 && split > 0)
        std::printf("supplier search 20000: list %.1f ms, split %.1f ms, ratio %.2f "
                    "(goal <= 2.00)\n",
                    list, split, list / split);
    return 0;
}
