// Parsing a large client-service reply: 20,000 rows of 30 fields, about
// 10 MB. Reports throughput and the peak memory the parse adds, as a
// multiple of the reply's size.

#include "net/replyparser.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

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

void BM_ParseLargeReply(benchmark::State &state) {
    const QByteArray reply = bigReply();
    const QStringList report(9, QStringLiteral("Nord GmbH"));

    // Peak memory of one parse over what the process held before it.
    { std::ofstream("/proc/self/clear_refs") << "5"; }
    const long before = statusKb("VmRSS:");
    {
        const ReplyOutcome once = ReplyParser::parse(reply, report);
        benchmark::DoNotOptimize(once.rows);
        if (once.rows != 20000)
            state.SkipWithError("wrong row count");
    }
    const long peak = statusKb("VmHWM:");

    for (auto _ : state) {
        ReplyOutcome out = ReplyParser::parse(reply, report);
        benchmark::DoNotOptimize(out.dataset);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * reply.size());
    state.counters["reply_MB"] = double(reply.size()) / (1024 * 1024);
    if (before > 0 && peak > 0)
        state.counters["peak_x_reply"] = double(peak - before) * 1024 / double(reply.size());
}
BENCHMARK(BM_ParseLargeReply)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
