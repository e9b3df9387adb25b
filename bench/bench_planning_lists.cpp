// The rental planning lists and the dispatch chart: a year of 400 bookings
// laid out and painted into an offscreen image (goal <= 16 ms), a fleet
// reply of 5,000 rows filtered and coloured into the list model (goal
// <= 150 ms) and sorted by a column (goal <= 50 ms), and a contract reply of
// 10,000 rows into the contract list's model (goal <= 300 ms).

#include "core/bigarray.h"
#include "core/session.h"
#include "rental/planning/dispochart.h"
#include "rental/planning/dispolayout.h"
#include "rental/planning/listtable.h"
#include "rental/planning/mietliste.h"
#include "rental/planning/mvliste.h"

#include "ratioreporter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <memory>

namespace {

// Times the year chart and the planning list models on generated data, without a server or a
// visible window. Bookings go through dispolayout into a chart that DispoChart paints; reply rows
// go through mietliste or mvliste into a ListTableModel. main sets up the application and the
// session's settings store before the benchmarks run, then prints each recorded time beside its
// goal.
const QSize kArea{12195, 8250};

std::vector<dispolayout::Booking> yearOfBookings() {
    std::vector<dispolayout::Booking> out;
    for (int i = 0; i < 400; ++i) {
        // The step of 37 shares no factor with the 366 days of 2024, so starts spread over the
        // whole year. Booking 10 starts on day offset 370 % 366 = 4, 5 January, and lasts 1 + 130
        // % 60 = 11 days, to 16 January. Late bookings can run into 2025.
        const QDate begin = QDate(2024, 1, 1).addDays((i * 37) % 366);
        const QDate end = begin.addDays(1 + (i * 13) % 60);
        // Bookings fall into four groups, "0" to "3", and every 25th carries "noend" instead of an
        // end date, 16 of the 400.
        out.push_back({QString::number(i % 4), begin.toString(Qt::ISODate),
                       i % 25 == 0 ? QStringLiteral("noend") : end.toString(Qt::ISODate)});
    }
    return out;
}

void BM_ChartYear(benchmark::State &state) {
    const auto bookings = yearOfBookings();
    QImage image(813, 550, QImage::Format_ARGB32_Premultiplied);
    const QPalette palette;
    for (auto _ : state) {
        const dispolayout::Chart chart = dispolayout::layoutYear(bookings, 2024, kArea);
        // The painter must be gone before the next pass opens another on the same image, so it
        // lives inside the loop.
        QPainter painter(&image);
        // 96 / 1440 is 1/15, the ratio of the image to kArea: 12195 / 15 = 813 and 8250 / 15 =
        // 550.
        DispoChart::paint(painter, chart, palette, 96.0 / 1440, 96.0 / 1440);
        benchmark::DoNotOptimize(chart.segments.size());
    }
}
BENCHMARK(BM_ChartYear)->Unit(benchmark::kMillisecond);

QStringList fleetReply(int rows) {
    QStringList out;
    out.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        QStringList cells;
        // Row 1 holds "c0-940", "c1-940" and so on, as 7919 % 997 = 940. The values repeat after
        // 997 rows, so a sort meets ties.
        for (int c = 0; c < 15; ++c)
            cells << QStringLiteral("c%1-%2").arg(c).arg((r * 7919) % 997);
        // Replaces the generated text of cell 13 with a number from 0 to 5.
        cells[13] = QString::number(r % 6);
        out << cells.join(u'#');
    }
    return out;
}

void BM_FleetRows(benchmark::State &state) {
    const QStringList reply = fleetReply(5000);
    ListTableModel model(QStringList(10, QStringLiteral("h")));
    for (auto _ : state) {
        model.setRows(mietliste::rowsOfReply(reply, {true, true, true, true, true}));
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_FleetRows)->Unit(benchmark::kMillisecond);

void BM_FleetSort(benchmark::State &state) {
    ListTableModel model(QStringList(10, QStringLiteral("h")));
    // Loaded once outside the loop, so the sort alone is timed.
    model.setRows(mietliste::rowsOfReply(fleetReply(5000), {true, true, true, true, true}));
    Qt::SortOrder order = Qt::AscendingOrder;
    for (auto _ : state) {
        model.sort(4, order);
        // Turning the direction round makes each pass reorder the rows instead of sorting a list
        // already in order.
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        benchmark::DoNotOptimize(model.rows().front().cells.size());
    }
}
BENCHMARK(BM_FleetSort)->Unit(benchmark::kMillisecond);

void BM_ContractRows(benchmark::State &state) {
    QStringList reply;
    for (int r = 0; r < 10000; ++r)
        reply << QStringLiteral("%1#F-%2#MAN#TGX#HH-ZT %2#Kunde %3#Nord#2024-03-01#2024-03-31")
                     .arg(40000 + r)
                     .arg(r % 500)
                     .arg(r % 97);
    const QString payload = reply.join(u';');
    ListTableModel model(QStringList(10, QStringLiteral("h")));
    for (auto _ : state) {
        // Splitting the payload into rows counts as part of the timed work, as does the sort that
        // follows.
        model.setRows(mvliste::rowsOfReply(payload.split(u';')));
        model.sort(0, Qt::AscendingOrder);
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_ContractRows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    session().settingsStore = std::make_shared<BigArray>();
    RatioReporter reporter;
    if (!runBenchmarks(argc, argv, reporter))
        return 1;
    const struct {
        const char *name, *what;
        double goal;
    } goals[] = {{"BM_ChartYear", "chart year of 400 bookings, layout and paint", 16},
                 {"BM_FleetRows", "fleet reply of 5000 rows into the model", 150},
                 {"BM_FleetSort", "fleet list sorted by a column", 50},
                 {"BM_ContractRows", "contract reply of 10000 rows into the model", 300}};
    for (const auto &g : goals)
        if (const auto it = reporter.times.find(g.name); it != reporter.times.end())
            std::printf("%s: %.1f ms (goal <= %.0f ms)\n", g.what, it->second, g.goal);
    return 0;
}
