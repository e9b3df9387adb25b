// Parsing a large client-service reply: 20,000 rows of 30 fields, about
// 10 MB. Reports throughput beside a plain copy of the reply (memory speed)
// and the peak memory the parse adds, as a multiple of the reply's size.
// Goals: at least 300 MB/s, at most 2x the reply.

#include "net/replyparser.h"

#include "ratioreporter.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

QByteArray bigReply() {
    QByteArray r = "<ZTDATA><RET>1</RET><DATA>";
    r.reserve(11 * 1024 * 1024);
    for (int row = 0; row < 20000; ++row) {
        r += "<ROW>";
        for (int f = 0; f < 30; ++f) {
            const QByteArray name = "f" + QByteArray::number(f + 10);
            QByteArray value = QByteArray::number(row * 31 + f).rightJustified(6, '0');
            if (f == 3)
                value += " &amp; M\xFC";
            r += "<" + name + ">" + value + "</" + name + ">";
        }
        r += "</ROW>";
    }
    r += "</DATA></ZTDATA>";
    return r;
}

long statusKb(const char *key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(std::string(key).size()));
    return -1;
}

const QByteArray &reply() {
    static const QByteArray r = bigReply();
    return r;
}

// Peak memory of the first parse over what the process held before it: a
// later parse reuses memory an earlier one gave back, so only the first
// shows what a parse needs.
double firstParsePeak(const QStringList &report) {
    static const double peak = [&] {
        { std::ofstream("/proc/self/clear_refs") << "5"; }
        const long before = statusKb("VmRSS:");
        const ReplyOutcome once = ReplyParser::parse(reply(), report);
        benchmark::DoNotOptimize(once.rows);
        const long high = statusKb("VmHWM:");
        return once.rows == 20000 && before > 0 && high > 0
                   ? double(high - before) * 1024 / double(reply().size())
                   : -1.0;
    }();
    return peak;
}

double peakTimesReply = -1;

void BM_ParseLargeReply(benchmark::State &state) {
    const QByteArray &reply = ::reply();
    const QStringList report(9, QStringLiteral("Nord GmbH"));
    peakTimesReply = firstParsePeak(report);
    if (peakTimesReply < 0)
        state.SkipWithError("wrong row count or no memory figures");

    for (auto _ : state) {
        ReplyOutcome out = ReplyParser::parse(reply, report);
        benchmark::DoNotOptimize(out.dataset);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * reply.size());
    state.counters["reply_MB"] = double(reply.size()) / (1024 * 1024);
    state.counters["peak_x_reply"] = peakTimesReply;
}
BENCHMARK(BM_ParseLargeReply)->Unit(benchmark::kMillisecond);

// The peer: the same bytes copied once, as fast as memory goes.
void BM_CopyReply(benchmark::State &state) {
    const QByteArray &reply = ::reply();
    QByteArray copy(reply.size(), Qt::Uninitialized);
    for (auto _ : state) {
        std::memcpy(copy.data(), reply.constData(), size_t(reply.size()));
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * reply.size());
}
BENCHMARK(BM_CopyReply)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    RatioReporter reporter;
    if (!runBenchmarks(argc, argv, reporter))
        return 1;
    const double parse = reporter.rates["BM_ParseLargeReply"];
    const double copy = reporter.rates["BM_CopyReply"];
    if (parse > 0 && copy > 0)
        std::printf(
            "reply parse %.1f MB, 20000 rows: %.0f MB/s (goal >= 300), memory copy %.0f MB/s, "
            "peak %.2fx the reply (goal <= 2.00)\n",
            double(reply().size()) / 1e6, parse / 1e6, copy / 1e6, peakTimesReply);
    return 0;
}
