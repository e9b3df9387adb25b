// fillListView of 20,000 rows x 10 columns into a list widget, against
// building the same items directly. Goal: the binding costs under 2x.

#include "net/binding.h"
#include "net/recordset.h"

#include "ratioreporter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>

#include <cstdio>
#include <memory>

namespace {

// Compares two ways of filling a QTreeWidget from one shared Recordset. Both benchmarks read the
// same rows, BM_FillListView through the record cursor and BM_DirectItems by row index, so the
// difference lies in how the items get made. main runs them through a RatioReporter and then looks
// up their times by benchmark name to print the ratio.
constexpr int kRows = 20000;
constexpr int kColumns = 10;

const QStringList &fieldNames() {
    static const QStringList names = [] {
        QStringList n;
        for (int c = 0; c < kColumns; ++c)
            n << QStringLiteral("feld%1").arg(c);
        return n;
    }();
    return names;
}

// Handed out by mutable reference because the fill moves the cursor. Both benchmarks call it ahead
// of their timed loop, so building the 200,000 cells is not measured.
Recordset &records() {
    static Recordset rs = [] {
        Recordset r;
        for (const QString &name : fieldNames())
            r.appendField(name);
        for (int row = 0; row < kRows; ++row) {
            r.AddNew();
            for (int c = 0; c < kColumns; ++c)
                r.setValue(c, QStringLiteral("Zeile %1 Spalte %2").arg(row).arg(c));
        }
        return r;
    }();
    return rs;
}

void BM_FillListView(benchmark::State &state) {
    Recordset &rs = records();
    QTreeWidget list;
    list.setColumnCount(kColumns);
    for (auto _ : state) {
        // fillListView is given no starting row, so each pass puts the cursor back on the first
        // record.
        rs.MoveFirst();
        fillListView(&list, &rs, true, fieldNames(), fieldNames().front(), false);
        benchmark::DoNotOptimize(list.topLevelItemCount());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FillListView)->Unit(benchmark::kMillisecond);

void BM_DirectItems(benchmark::State &state) {
    Recordset &rs = records();
    QTreeWidget list;
    list.setColumnCount(kColumns);
    for (auto _ : state) {
        // The list outlives the passes; clear() deletes the items of the last one, and that cost
        // is timed too.
        list.clear();
        QList<QTreeWidgetItem *> items;
        items.reserve(kRows);
        for (int row = 0; row < kRows; ++row) {
            QStringList texts;
            texts.reserve(kColumns);
            for (int c = 0; c < kColumns; ++c)
                texts.append(rs.valueAt(row, c).toString());
            auto *item = new QTreeWidgetItem(texts);
            item->setData(0, Qt::UserRole, texts.front());
            items.append(item);
        }
        // One call for the whole batch spares the widget an insertion per row. The list owns the
        // items from here on.
        list.addTopLevelItems(items);
        benchmark::DoNotOptimize(list.topLevelItemCount());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_DirectItems)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    // Has to come before the QApplication, which picks its platform plugin on construction. A
    // value set by the caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RatioReporter reporter;
    if (!runBenchmarks(argc, argv, reporter))
        return 1;

    const double binding = reporter.times["BM_FillListView"];
    const double direct = reporter.times["BM_DirectItems"];
    // A benchmark that did not run reads as 0, so this check also keeps the division sound.
    if (binding > 0 && direct > 0)
        std::printf("fillListView 20000x10: binding %.1f ms, direct %.1f ms, ratio %.2f "
                    "(goal < 2.00)\n",
                    binding, direct, binding / direct);
    return 0;
}
