// The post step of the dispatch wizard: 5,000 checked rows of a dispatch
// list read and grouped into letters (date, street, postcode, customer).
// Goal: under 20 ms.

#include "accounting/invoicegroups.h"
#include "platform/widgets/formcontrols.h"

#include "ratioreporter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>

#include <cstdio>

namespace {

constexpr int kRows = 5000;

// Three invoices per letter on average, spread over the list as the server
// lists them by number.
void fillList(QTreeWidget &list) {
    list.setColumnCount(9);
    QList<QTreeWidgetItem *> items;
    for (int row = 0; row < kRows; ++row) {
        const int letter = (row * 7919) % (kRows / 3);
        QStringList texts(9);
        texts[accounting::Nr] = QStringLiteral("RE-%1").arg(row, 6, 10, QLatin1Char('0'));
        texts[accounting::Datum] =
            QStringLiteral("2026-12-%1").arg(1 + letter % 28, 2, 10, QLatin1Char('0'));
        texts[accounting::KundenNr] = QString::number(10000 + letter);
        texts[accounting::Strasse] = QStringLiteral("Straße %1").arg(letter % 97);
        texts[accounting::Plz] = QString::number(20000 + letter % 89);
        auto *item = new QTreeWidgetItem(texts);
        setItemTag(item, QString::number(100000 + row));
        item->setCheckState(0, Qt::Checked);
        items.append(item);
    }
    list.addTopLevelItems(items);
}

void BM_PostLetters(benchmark::State &state) {
    QTreeWidget list;
    fillList(list);
    for (auto _ : state) {
        const QList<QStringList> letters =
            accounting::letterGroups(accounting::checkedDispatchRows(&list));
        benchmark::DoNotOptimize(letters.size());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_PostLetters)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RatioReporter reporter;
    if (!runBenchmarks(argc, argv, reporter))
        return 1;
    std::printf("dispatch letters of %d rows: %.2f ms (goal < 20 ms)\n", kRows,
                reporter.times["BM_PostLetters"]);
    return 0;
}
