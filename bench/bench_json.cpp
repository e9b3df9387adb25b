// jsonBag against nlohmann::json on a generated ~5 MB document of records.

#include "core/jsonbag.h"

#include "ratioreporter.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// Measures reading and writing of one shared JSON text. The read benchmarks parse it anew in each
// pass; the write benchmarks parse it once ahead of the loop and then only serialise. jsonBag is
// measured with QString and with UTF-8 bytes, nlohmann with std::string, so each nlohmann time is
// the baseline for two jsonBag times. main runs them interleaved and prints the four ratios.
const char *const Names[] = {
    "Müller & Söhne \"GmbH\"", "Schäfer KG",   "Ölmühle Nord", "Jensen A/S",
    "Łukasz Sp. z o.o.",       "Autohaus Süd", "Car\\Rent",    "Ærø Biler"};
const char *const Towns[] = {"Köln", "München", "Hamburg", "Zürich", "Wien", "Malmö", "Gdańsk"};

std::string makeDocument(size_t targetBytes) {
    // The fixed seed gives the same document on each run of the program, so that times can be
    // compared between runs.
    std::mt19937 rng(1234);
    // Returns 0 to n - 1, so n must be above zero. The calls that index Names and Towns pass 8 and
    // 7, the lengths of those arrays, and have to change along with them.
    const auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    std::string s = "[";
    char num[64];
    // The size is checked between records, so the text holds whole records only and ends slightly
    // above the target.
    for (int id = 1; s.size() < targetBytes; ++id) {
        if (id > 1)
            s += ',';
        s += "{\"id\":" + std::to_string(id);
        s += ",\"nummer\":\"R-2024-" + std::to_string(100000 + id) + "\"";
        s += ",\"kunde\":{\"name\":\"";
        for (const char *c = Names[pick(8)]; *c; ++c) {
            // Quotes and backslashes would break the JSON string, so they get a backslash in
            // front: Car\Rent is written as Car\\Rent. Copying byte by byte does not harm the
            // umlauts, since no byte of a multi-byte UTF-8 letter equals either character.
            if (*c == '"' || *c == '\\')
                s += '\\';
            s += *c;
        }
        s += "\",\"ort\":\"" + std::string(Towns[pick(7)]) + "\",\"plz\":\"" +
             std::to_string(10000 + pick(89999)) + "\",\"land\":\"DE\"}";
        // Picks whole cents and prints two decimals: 123456 becomes 1234.56 and 0 becomes 0.00.
        std::snprintf(num, sizeof num, "%.2f", pick(1000000) / 100.0);
        s += ",\"betrag\":" + std::string(num) + ",\"steuer\":0.19";
        s += std::string(",\"bezahlt\":") + (pick(2) ? "true" : "false");
        s += ",\"storniert\":false,\"bemerkung\":null";
        s += ",\"positionen\":[";
        const int lines = 1 + pick(5);
        for (int k = 0; k < lines; ++k) {
            if (k)
                s += ',';
            std::snprintf(num, sizeof num, "%.2f", pick(50000) / 100.0);
            s += "{\"artikel\":\"A-" + std::to_string(pick(9999)) +
                 "\",\"menge\":" + std::to_string(1 + pick(20)) + ",\"preis\":" + num +
                 ",\"text\":\"Zeile 1\\nZeile 2\\tPreis in \\u20ac, Größe " +
                 std::to_string(pick(60)) + "\"}";
        }
        s += "],\"tags\":[\"miete\",\"pkw\"";
        if (pick(3) == 0)
            s += ",\"langzeit\"";
        // With %.6g the number goes over to an exponent from a million up: 600 * 1500 is written
        // as 900000, 1000 * 1500 as 1.5e+06. The document thus contains both notations.
        std::snprintf(num, sizeof num, "%.6g", (1 + pick(1000)) * 1.5e3);
        s += "],\"gewicht\":" + std::string(num) + ",\"erstellt\":\"2024-01-02T03:04:05\"}";
    }
    s += "]";
    return s;
}

const std::string &document() {
    // Generated on the first call, which each benchmark makes ahead of its loop.
    static const std::string doc = makeDocument(5 * 1024 * 1024);
    return doc;
}

void BM_JsonBagRead(benchmark::State &state) {
    const QString text = QString::fromStdString(document());
    for (auto _ : state) {
        jsonBag b;
        b.setJSON(text);
        benchmark::DoNotOptimize(b.Count());
    }
    // Counts the UTF-8 size although the QString holds UTF-16, so that the throughput figures of
    // all six benchmarks have the same base.
    state.SetBytesProcessed(qint64(state.iterations()) * qint64(document().size()));
}

void BM_JsonBagReadUtf8(benchmark::State &state) {
    const QByteArray bytes = QByteArray::fromStdString(document());
    for (auto _ : state) {
        jsonBag b;
        b.setJSON(bytes);
        benchmark::DoNotOptimize(b.Count());
    }
    state.SetBytesProcessed(qint64(state.iterations()) * qint64(document().size()));
}

void BM_NlohmannParse(benchmark::State &state) {
    const std::string &text = document();
    for (auto _ : state) {
        auto j = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(j.size());
    }
    state.SetBytesProcessed(qint64(state.iterations()) * qint64(document().size()));
}

void BM_JsonBagWrite(benchmark::State &state) {
    jsonBag b;
    // Parsing happens once out here, so the loop times the writing alone.
    b.setJSON(QString::fromStdString(document()));
    for (auto _ : state) {
        QString out = b.JSON();
        benchmark::DoNotOptimize(out.size());
    }
    state.SetBytesProcessed(qint64(state.iterations()) * qint64(document().size()));
}

void BM_JsonBagWriteUtf8(benchmark::State &state) {
    jsonBag b;
    b.setJSON(QString::fromStdString(document()));
    for (auto _ : state) {
        QByteArray out = b.JSONUtf8();
        benchmark::DoNotOptimize(out.size());
    }
    state.SetBytesProcessed(qint64(state.iterations()) * qint64(document().size()));
}

void BM_NlohmannDump(benchmark::State &state) {
    const auto j = nlohmann::json::parse(document());
    for (auto _ : state) {
        std::string out = j.dump();
        benchmark::DoNotOptimize(out.size());
    }
    state.SetBytesProcessed(qint64(state.iterations()) * qint64(document().size()));
}

BENCHMARK(BM_JsonBagRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonBagReadUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NlohmannParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonBagWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonBagWriteUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NlohmannDump)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    RatioReporter reporter;
    if (!runInterleaved(argc, argv, reporter))
        return 1;

    const auto ratio = [&](const char *ours, const char *theirs, double goal) {
        // find() is used here because a benchmark that did not run has no entry, and the
        // comparison is then skipped. The time of ours is the divisor and must be above zero.
        const auto a = reporter.times.find(ours);
        const auto b = reporter.times.find(theirs);
        if (a == reporter.times.end() || b == reporter.times.end() || a->second <= 0)
            return;
        // Speed ratio: above 1 means jsonBag is faster.
        std::printf("%-22s / %-17s speed ratio %.2f (goal >= %.2f)\n", ours, theirs,
                    b->second / a->second, goal);
    };
    std::printf("\nDocument: %.1f MB of JSON (UTF-8)\n", double(document().size()) / 1e6);
    // With 20 ms for jsonBag and 70 ms for nlohmann the ratio is 3.50, which meets the goal of
    // 3.0.
    ratio("BM_JsonBagRead", "BM_NlohmannParse", 3.0);
    ratio("BM_JsonBagReadUtf8", "BM_NlohmannParse", 3.0);
    ratio("BM_JsonBagWrite", "BM_NlohmannDump", 1.2);
    ratio("BM_JsonBagWriteUtf8", "BM_NlohmannDump", 1.2);
    return 0;
}
