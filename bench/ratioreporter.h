#pragma once

// The console table of Google Benchmark, plus what each benchmark's run
// measured, so that a benchmark program can print its ratios after the table.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            // Repetitions arrive one by one (interleaved with other
            // benchmarks): each figure is the median of its repetitions.
            const std::string name = run.benchmark_name();
            times[name] = median(timeRuns_[name], run.GetAdjustedRealTime());
            const auto rate = run.counters.find("bytes_per_second");
            if (rate != run.counters.end())
                rates[name] = median(rateRuns_[name], rate->second.value);
        }
    }

    // Real time per iteration, in the benchmark's time unit.
    std::map<std::string, double> times;
    // Bytes per second, for benchmarks that set the bytes they processed.
    std::map<std::string, double> rates;

private:
    static double median(std::vector<double> &seen, double next) {
        seen.insert(std::upper_bound(seen.begin(), seen.end(), next), next);
        const size_t n = seen.size();
        return n % 2 ? seen[n / 2] : (seen[n / 2 - 1] + seen[n / 2]) / 2;
    }

    std::map<std::string, std::vector<double>> timeRuns_;
    std::map<std::string, std::vector<double>> rateRuns_;
};

// Runs the benchmarks the command line selects into the reporter; false when
// the command line holds arguments Google Benchmark does not know.
inline bool runBenchmarks(int argc, char **argv, RatioReporter &reporter) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}

// The same, each benchmark nine times, interleaved in a random order with the
// others, so that a burst of load on a shared machine does not fall on one side
// of a ratio only; each figure is the median of its repetitions. Flags on the
// command line come later and win.
inline bool runInterleaved(int argc, char **argv, RatioReporter &reporter) {
    static char repetitions[] = "--benchmark_repetitions=9";
    static char interleaved[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char *> args(argv, argv + argc);
    args.insert(args.begin() + 1, {repetitions, interleaved});
    return runBenchmarks(int(args.size()), args.data(), reporter);
}
