// The make, model and type tree from 30,000 records of the server's list,
// against building the same QTreeWidget items directly. Goal: at most 1x.

#include "net/recordset.h"
#include "vehicles/markenverwaltung.h"

#include "ratioreporter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>

#include <cstdio>

namespace {

// Builds a tree of makes, models and types from one recordset by two routes and compares the
// times. records() makes the recordset once, and both benchmarks read it: one through
// TypenTree::build, the other by creating QTreeWidget items itself. The direct route starts a new
// node whenever a name changes, so it needs the rows grouped.
constexpr int kRecords = 30000;
constexpr int kMakes = 60;
constexpr int kModelsPerMake = 25;

// Grouped as the server sends it: make, then model, then its types.
Recordset &records() {
    static Recordset rs = [] {
        Recordset r;
        r.appendField(QStringLiteral("hersteller"));
        r.appendField(QStringLiteral("Modelle"));
        r.appendField(QStringLiteral("Typen"));
        // 30000 / (60 * 25) = 20 types per model. The constants must divide evenly, or fewer than
        // kRecords records would be made while the item counts below still use kRecords.
        const int perModel = kRecords / (kMakes * kModelsPerMake);
        for (int m = 0; m < kMakes; ++m)
            for (int n = 0; n < kModelsPerMake; ++n)
                for (int t = 0; t < perModel; ++t) {
                    // The new record must exist before its three values are set.
                    r.AddNew();
                    r.setValue(0, QStringLiteral("Hersteller %1").arg(m));
                    r.setValue(1, QStringLiteral("Modell %1-%2").arg(m).arg(n));
                    r.setValue(2, QStringLiteral("Typ %1-%2-%3").arg(m).arg(n).arg(t));
                }
        return r;
    }();
    return rs;
}

void BM_TypenTree(benchmark::State &state) {
    // Declared before typen, so it is destroyed after the object that was given its address.
    QTreeWidget tree;
    TypenTree typen(&tree);
    for (auto _ : state) {
        typen.build(records());
        benchmark::DoNotOptimize(tree.topLevelItemCount());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_TypenTree)->Unit(benchmark::kMillisecond);

// The same nodes, walked the same way, without keys.
void BM_DirectItems(benchmark::State &state) {
    QTreeWidget tree;
    Recordset &rs = records();
    for (auto _ : state) {
        // Deletes the nodes of the pass before; the node pointers below therefore start at null in
        // each pass.
        tree.clear();
        auto *root = new QTreeWidgetItem(&tree, {QStringLiteral("Marken")});
        QString make, model;
        QTreeWidgetItem *makeNode = nullptr;
        QTreeWidgetItem *modelNode = nullptr;
        for (int row = 0; row < rs.RecordCount(); ++row) {
            const QString m = rs.valueAt(row, 0).toString();
            const QString n = rs.valueAt(row, 1).toString();
            const QString t = rs.valueAt(row, 2).toString();
            // The first row differs from the empty names, so both parent nodes exist before a type
            // is attached. After that a new model starts every 20 rows and a new make every 500.
            if (m != make) {
                make = m;
                // Forgetting the model forces a new model node under the new make, even if both
                // makes have a model of the same name.
                model.clear();
                makeNode = new QTreeWidgetItem(root, {m});
            }
            if (n != model) {
                model = n;
                modelNode = new QTreeWidgetItem(makeNode, {n});
            }
            // The parent takes ownership, so the pointer need not be kept.
            new QTreeWidgetItem(modelNode, {t});
        }
        benchmark::DoNotOptimize(tree.topLevelItemCount());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_DirectItems)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RatioReporter reporter;
    if (!runInterleaved(argc, argv, reporter))
        return 1;
    const double tree = reporter.times["BM_TypenTree"];
    const double direct = reporter.times["BM_DirectItems"];
    // Guards the division when one of the two results is missing.
    if (tree > 0 && direct > 0)
        std::printf("make, model and type tree of %d records: %.1f ms, direct %.1f ms, ratio %.2f "
                    "(goal <= 1.00)\n",
                    kRecords, tree, direct, tree / direct);
    return 0;
}
