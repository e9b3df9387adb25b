// MD5 of a 1 MB text: ours (over the UTF-16 text, low byte per unit) against
// OpenSSL's (over the same bytes). Goal: at least 0.9 of OpenSSL's speed.

#include "core/cmd5.h"

#include "ratioreporter.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <QString>

#include <cstdio>

namespace {

// Hashes the same 1,048,576 bytes with CMD5 and with OpenSSL and prints the ratio of the two
// speeds. sampleText() builds the text once; CMD5 takes it as a QString, while lowBytes() converts
// it for OpenSSL before the timing starts.
constexpr int kTextSize = 1 << 20;

const QString &sampleText() {
    static const QString text = [] {
        QString t;
        t.reserve(kTextSize);
        const QString line = QStringLiteral(u"Mietvertrag 4711, Übergabe in Kiel, Kaution 500 €; ");
        // Whole lines of 51 units run past the target, so the truncate below cuts the text to
        // exactly kTextSize.
        while (t.size() < kTextSize)
            t.append(line);
        t.truncate(kTextSize);
        return t;
    }();
    return text;
}

QByteArray lowBytes(const QString &text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        bytes[i] = char(text.at(i).unicode() & 0xff);
    return bytes;
}

void BM_CMD5(benchmark::State &state) {
    const QString &text = sampleText();
    for (auto _ : state)
        benchmark::DoNotOptimize(CMD5().MD5(text));
    // Counts UTF-16 units, one hashed byte each, so the rate compares directly with OpenSSL's.
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_CMD5);

void BM_OpenSSL_MD5(benchmark::State &state) {
    const QByteArray bytes = lowBytes(sampleText());
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    for (auto _ : state) {
        EVP_Digest(bytes.constData(), size_t(bytes.size()), digest, &length, EVP_md5(), nullptr);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_OpenSSL_MD5);

} // namespace

int main(int argc, char **argv) {
    RatioReporter reporter;
    if (!runBenchmarks(argc, argv, reporter))
        return 1;

    const double ours = reporter.rates["BM_CMD5"];
    const double openssl = reporter.rates["BM_OpenSSL_MD5"];
    // A missing result reads as zero, which would make the ratio meaningless.
    if (ours > 0 && openssl > 0)
        std::printf("MD5 1 MB: ours %.1f MB/s, OpenSSL %.1f MB/s, ratio %.2f (goal >= 0.90)\n",
                    ours / 1e6, openssl / 1e6, ours / openssl);
    return 0;
}
