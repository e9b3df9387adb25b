// 30,000 toll trips of a getEinzelfahrten reply parsed, shown in the toll
// window's list, coloured by state and sorted; then one re-sort by a header
// click. Goals: under 1.5 s, the re-sort under 300 ms.

#include "accounting/mautabrech.h"
#include "core/bigarray.h"
#include "core/session.h"
#include "net/ztconsumer.h"

#include "ratioreporter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeView>

#include <cstdio>

namespace {

// Drives the toll window's model with a generated reply, first the whole way from text to sorted
// rows and then a re-sort alone. replyText() builds the reply once. Both benchmarks reach the
// model through the shared window, which main deletes before the application ends.
constexpr int kTrips = 30000;

const QString &replyText() {
    static const QString text = [] {
        const char *fields[] = {"tcnummer",     "kennzeichen",  "datum",       "start",
                                "buchungsnr",   "art",          "teilfahrt",   "auffahrt",
                                "ueber",        "abfahrt",      "kostenstelle", "tarifversion",
                                "ortsklasse",   "zeitklasse",   "achsklasse",  "gewichtsklasse",
                                "schadstoffklasse", "betreiberid", "verfahren", "km"};
        const char *codes[] = {"815", "-1", "-10", "0", "4711"};
        QString rows;
        for (int i = 0; i < kTrips; ++i) {
            // 7919 shares no factor with 30000, so each n from 0 to 29999 comes up once, in
            // scattered order: i = 1 gives 7919 and i = 4 gives 1676.
            const int n = (i * 7919) % kTrips;
            rows += QStringLiteral("<ROW><id>%1</id>").arg(100000 + n);
            // The field name serves as tag and as text: for n = 7919, km holds "km 103".
            for (const char *f : fields)
                rows += QStringLiteral("<%1>%1 %2</%1>").arg(QLatin1String(f)).arg(n % 977);
            // For n = 7919 this gives 119.19 euros, contract 4711 and invoice 0. The cents are
            // padded to two digits, so n = 1205 gives 5.05 and not 5.5.
            rows += QStringLiteral("<euro>%1.%2</euro><id_mietvertrag>%3</id_mietvertrag>"
                                   "<id_rechnung>%4</id_rechnung><anmerkung></anmerkung></ROW>")
                        .arg(n % 120)
                        .arg(n % 100, 2, 10, QLatin1Char('0'))
                        .arg(QLatin1String(codes[n % 5]))
                        .arg(n % 7 == 0 ? n : 0);
        }
        return QStringLiteral("<ZTDATA><RET>1</RET><DATA>") + rows +
               QStringLiteral("</DATA></ZTDATA>");
    }();
    return text;
}

Mautabrech *window() {
    // Both benchmarks get the same window and so the same model.
    Mautabrech *w = ZTWindow::shared<Mautabrech>();
    w->ensureLoaded();
    return w;
}

void BM_TripsShown(benchmark::State &state) {
    EinzelfahrtenModel *model = window()->model();
    for (auto _ : state) {
        auto request = sharedConsumer().getInstance();
        // The reply has to be set before the dataset is read; parsing it is part of the timed
        // pass.
        request->setResponse(replyText());
        model->fill(*request->dataset);
        model->sort(0, Qt::AscendingOrder);
        benchmark::DoNotOptimize(model->rowCount());
    }
    state.SetItemsProcessed(state.iterations() * kTrips);
}
BENCHMARK(BM_TripsShown)->Unit(benchmark::kMillisecond);

void BM_TripsResorted(benchmark::State &state) {
    EinzelfahrtenModel *model = window()->model();
    auto request = sharedConsumer().getInstance();
    request->setResponse(replyText());
    // Fills the model anew, so this benchmark does not depend on the other having run before it.
    model->fill(*request->dataset);
    bool up = true;
    for (auto _ : state) {
        model->sort(20, up ? Qt::AscendingOrder : Qt::DescendingOrder); // "Euro"
        // Flips the direction, so the next pass has rows to move.
        up = !up;
        benchmark::DoNotOptimize(model->rowCount());
    }
}
BENCHMARK(BM_TripsResorted)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    session().settingsStore = std::make_shared<BigArray>();
    RatioReporter reporter;
    const bool ran = runBenchmarks(argc, argv, reporter);
    // Comes before the early return, so the window goes while the QApplication still exists, even
    // after a failed run. Deleting a null pointer does nothing.
    delete ZTWindow::sharedIfOpen<Mautabrech>();
    if (!ran)
        return 1;
    std::printf("toll trips %d parsed, shown, coloured and sorted: %.1f ms (goal < 1500); "
                "re-sort %.1f ms (goal < 300)\n",
                kTrips, reporter.times["BM_TripsShown"], reporter.times["BM_TripsResorted"]);
    return 0;
}
