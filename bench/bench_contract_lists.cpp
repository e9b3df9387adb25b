// The contract management window's two long lists: 10,000 contracts of a
// search reply parsed, filled and sorted, and 10,000 toll trips of a
// contract filled, coloured and summed. Goal: each under 0.5 s (Release).

#include "core/bigarray.h"
#include "core/session.h"
#include "net/ztconsumer.h"
#include "platform/webview/webengineprocess.h"
#include "rental/contracts/mietverwaltung.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

// Times two fills of one Mietverwaltung window from generated replies. Each benchmark has reply()
// build its text ahead of the loop; in the loop a new ZTConsumer takes the text and the window
// shows it. The results are printed by Google Benchmark's own reporter, so main computes no
// figures itself.
constexpr int kRows = 10000;

// value(row, f) receives the field's index in fields, so the numbers the callers test follow the
// order of their lists. Names and values go in unescaped and must not contain markup characters.
QString reply(const QStringList &fields, const std::function<QString(int, int)> &value) {
    QString r = QStringLiteral("<ZTDATA><RET>1</RET><DATA>");
    for (int row = 0; row < kRows; ++row) {
        r += QLatin1String("<ROW>");
        for (int f = 0; f < fields.size(); ++f)
            r += u'<' + fields[f] + u'>' + value(row, f) + QLatin1String("</") + fields[f] + u'>';
        r += QLatin1String("</ROW>");
    }
    return r + QLatin1String("</DATA></ZTDATA>");
}

Mietverwaltung &window() {
    // Made on the first call, because a widget needs the QApplication to exist; later calls return
    // the same window.
    static Mietverwaltung *w = [] {
        Mietverwaltung *m = Mietverwaltung::create();
        return m;
    }();
    return *w;
}

void BM_ContractSearch(benchmark::State &state) {
    const QStringList fields = {"vertragsnr", "fznr",     "hersteller", "modell",
                                "kennzeichen", "firma",   "mandant",    "mietbeginn",
                                "mietende",   "ueberdatum", "rueckdatum"};
    const QString text = reply(fields, [](int row, int f) {
        // 7919 shares no factor with 10,000, so each number from 100000 to 109999 occurs once, out
        // of order, which gives the sort real work: row 1 gets 107919, row 2 gets 105838. The
        // other fields repeat after 997 rows.
        return f == 0 ? QString::number(100000 + (row * 7919) % kRows)
                      : QStringLiteral("v%1-%2").arg(f).arg((row * 7919) % 997);
    });
    for (auto _ : state) {
        ZTConsumer c;
        c.setResponse(text);
        window().showContractRows(c);
        benchmark::DoNotOptimize(window().ListView1->topLevelItemCount());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ContractSearch)->Unit(benchmark::kMillisecond);

void BM_TollTrips(benchmark::State &state) {
    QStringList fields = {"id", "tcnummer", "kennzeichen", "datum", "km", "euro",
                          "id_mietvertrag", "id_rechnung", "anmerkung"};
    const QString text = reply(fields, [](int row, int f) {
        // The cases are indices into fields: 4 is km, 5 euro, 6 id_mietvertrag, 7 id_rechnung. The
        // cycles of 4 and 3 rows bring up each pairing of the two ids within 12 rows: row 3 has
        // 4711 and 17, row 4 has -1 and 0. Reordering fields means renumbering the cases.
        switch (f) {
        case 4:
            return QStringLiteral("%1.5").arg(row % 300);
        case 5:
            return QStringLiteral("%1.10").arg(row % 90);
        case 6:
            return QString::number(row % 4 == 0 ? -1 : row % 4 == 1 ? 0 : 4711);
        case 7:
            return QString::number(row % 3 == 0 ? 17 : 0);
        default:
            return QStringLiteral("%1").arg(row);
        }
    });
    for (auto _ : state) {
        ZTConsumer c;
        c.setResponse(text);
        window().showTrips(c);
        benchmark::DoNotOptimize(window().efn_maut_betrag->text());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_TollTrips)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window holds two browsers.
    prepareWebEngineProcess();
    QApplication app(argc, argv);
    session().settingsStore = std::make_shared<BigArray>();
    // Takes the benchmark flags out of argv, as the QApplication has already done with Qt's own
    // options.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
