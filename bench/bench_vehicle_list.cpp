// 5,000 vehicles of a search reply into the vehicle window's result list
// and one sort by a header click, against building and sorting the same
// items directly. Goal: at most 1x.

#include "core/bigarray.h"
#include "core/session.h"
#include "net/binding.h"
#include "net/recordset.h"
#include "platform/webview/webengineprocess.h"
#include "vehicles/fahrzeugverwaltung.h"

#include "ratioreporter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QTreeWidget>

#include <cstdio>
#include <memory>

namespace {

// Fills and sorts a vehicle list from one recordset, once in the real window through fillListView
// and once in a plain QTreeWidget. fields() sets the column order for the recordset and both
// lists, and reply() builds the records once. main creates the window before the benchmarks and
// destroys it before the application ends.
constexpr int kVehicles = 5000;

const QStringList &fields() {
    // The order matters: "Kennzeichen" is at index 7, the column both benchmarks sort by.
    static const QStringList names = {"fznr", "hersteller",  "modell",    "typ",  "fzaufbau", "bj",
                                      "ez",   "Kennzeichen", "Kategorie", "idnr", "km"};
    return names;
}

Recordset &reply() {
    static Recordset rs = [] {
        Recordset r;
        r.appendField(QStringLiteral("id"));
        for (const QString &name : fields())
            r.appendField(name);
        for (int row = 0; row < kVehicles; ++row) {
            r.AddNew();
            // 7919 shares no factor with 5000, so the ids 100000 to 104999 each occur once, out of
            // order: row 1 gets 102919.
            r.setValue(0, QString::number(100000 + (row * 7919) % kVehicles));
            // Column 0 holds the id, so field c is stored in column c + 1. In row 1 "km" becomes
            // "km-940".
            for (int c = 0; c < fields().size(); ++c)
                r.setValue(c + 1, QStringLiteral("%1-%2").arg(fields()[c]).arg((row * 7919) % 997));
        }
        return r;
    }();
    return rs;
}

std::unique_ptr<Fahrzeugverwaltung, void (*)(Fahrzeugverwaltung *)> &window() {
    // Starts empty and is filled by main. As a static it would outlive the QApplication, so main
    // must also empty it.
    static std::unique_ptr<Fahrzeugverwaltung, void (*)(Fahrzeugverwaltung *)> w(
        nullptr, [](Fahrzeugverwaltung *f) { delete f; });
    return w;
}

void BM_ResultList(benchmark::State &state) {
    QTreeWidget *list = window()->findChild<QTreeWidget *>(QStringLiteral("ListView1"));
    Recordset &rs = reply();
    for (auto _ : state) {
        // The recordset is shared between passes, so its cursor goes back to the first row before
        // each fill.
        rs.MoveFirst();
        fillListView(list, &rs, true, fields(), QStringLiteral("id"));
        list->sortByColumn(7, Qt::DescendingOrder); // one click on "Kennzeichen"
        benchmark::DoNotOptimize(list->topLevelItemCount());
        // Restores the order by the first column, so each pass starts from the same sort state;
        // this second sort is timed in both benchmarks.
        list->sortByColumn(0, Qt::AscendingOrder);
    }
    state.SetItemsProcessed(state.iterations() * kVehicles);
}
BENCHMARK(BM_ResultList)->Unit(benchmark::kMillisecond);

void BM_DirectItems(benchmark::State &state) {
    QTreeWidget list;
    list.setColumnCount(int(fields().size()));
    list.setSortingEnabled(true);
    list.sortByColumn(0, Qt::AscendingOrder);
    Recordset &rs = reply();
    for (auto _ : state) {
        list.clear();
        // With sorting on, the tree would sort the items as they are added. Turning it on again
        // below sorts by the current column, the first, before the sort by column 7.
        list.setSortingEnabled(false);
        QList<QTreeWidgetItem *> items;
        items.reserve(kVehicles);
        for (int row = 0; row < kVehicles; ++row) {
            QStringList texts;
            for (int c = 0; c < fields().size(); ++c)
                texts << rs.valueAt(row, c + 1).toString();
            auto *item = new QTreeWidgetItem(texts);
            // Keeps the record's id with the item without showing it as a column.
            item->setData(0, Qt::UserRole, rs.valueAt(row, 0).toString());
            items << item;
        }
        list.addTopLevelItems(items);
        list.setSortingEnabled(true);
        list.sortByColumn(7, Qt::DescendingOrder);
        benchmark::DoNotOptimize(list.topLevelItemCount());
        list.sortByColumn(0, Qt::AscendingOrder);
    }
    state.SetItemsProcessed(state.iterations() * kVehicles);
}
BENCHMARK(BM_DirectItems)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window holds two browsers.
    prepareWebEngineProcess();
    QApplication app(argc, argv);
    session().settingsStore = std::make_shared<BigArray>();
    // A widget can be created only once the QApplication exists.
    window().reset(Fahrzeugverwaltung::create());
    RatioReporter reporter;
    const bool ran = runInterleaved(argc, argv, reporter);
    // Destroys the window while the application is alive, on the failure path as well.
    window().reset();
    if (!ran)
        return 1;
    const double list = reporter.times["BM_ResultList"];
    const double direct = reporter.times["BM_DirectItems"];
    // Prints nothing unless both times were recorded.
    if (list > 0 && direct > 0)
        std::printf("vehicle result list 5000 rows and a sort: %.1f ms, direct %.1f ms, ratio %.2f "
                    "(goal <= 1.00)\n",
                    list, direct, list / direct);
    return 0;
}
