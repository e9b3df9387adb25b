// A claim-list answer of 5,000 claims shown in the warranty claim list: the
// ten columns with row numbers, translated states and amounts, then the
// count and the two exact sums. Goal: under 1 s.

#include "core/bigarray.h"
#include "core/jsonbag.h"
#include "core/session.h"
#include "distribution/aftersales/vertriebgarantieliste.h"
#include "net/ztnetconsumer.h"
#include "shell/ztwindow.h"

#include "ratioreporter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>

#include <cstdio>

namespace {

// Shows the same JSON answer in one window again and again. The text is generated once; each pass
// puts it into a new ZTNetConsumer and hands that to showAnswer, so taking in the JSON is timed
// together with filling the list. main creates the window after the QApplication and the settings
// store, and the benchmark reaches it through window().
constexpr int kClaims = 5000;

const QString &answer() {
    static const QString text = [] {
        QStringList rows;
        const char *states[] = {"pending", "in_progress", "inquire", "approved"};
        // %1 stands twice in the template and takes i + 1 both times, so id and number agree. For
        // i = 2 the claim is GA-3, its VIN ends in 015838 (2 * 7919, padded to six digits), its
        // state is inquire and its amounts are 2.25 and 2.5.
        for (int i = 0; i < kClaims; ++i)
            rows << QStringLiteral(R"({"id":%1,"vehicleVin":"YV2RT40A8PB%2","number":"GA-%1",
                "warrantyCase":"warranty","mandant":{"id":2,"label":"Süd Nutzfahrzeuge AG"},
                "date":"2026-12-01","status":"%3","paymentStatus":"notreleased",
                "releasedAmount":%4.25,"totalAmount":%5.5})")
                        .arg(i + 1)
                        .arg((i * 7919) % 1000000, 6, 10, QChar(u'0'))
                        .arg(QLatin1String(states[i % 4]))
                        .arg(i % 900)
                        .arg(i % 1300);
        return u'[' + rows.join(u',') + u']';
    }();
    return text;
}

// Returns a reference to the pointer itself so that main can assign it. It is null until then, and
// BM_ClaimList relies on the assignment.
VertriebGarantieListe *&window() {
    static VertriebGarantieListe *w = nullptr;
    return w;
}

void BM_ClaimList(benchmark::State &state) {
    QTreeWidget *list = window()->findChild<QTreeWidget *>(QStringLiteral("ListView1"));
    for (auto _ : state) {
        ZTNetConsumer net;
        net.getJson()->setJSON(answer());
        window()->showAnswer(net);
        benchmark::DoNotOptimize(list->topLevelItemCount());
    }
    state.SetItemsProcessed(state.iterations() * kClaims);
}
BENCHMARK(BM_ClaimList)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    session().settingsStore = std::make_shared<BigArray>();
    window() = ZTWindow::fresh<VertriebGarantieListe>();
    RatioReporter reporter;
    const bool ran = runBenchmarks(argc, argv, reporter);
    // Comes before the check of ran so that the window is also deleted after a failed run, while
    // the QApplication still exists.
    delete window();
    if (!ran)
        return 1;
    const double ms = reporter.times["BM_ClaimList"];
    std::printf("claim list 5000 claims filled and summed: %.1f ms (goal < 1000 ms)\n", ms);
    return 0;
}
