#pragma once
// The ratios of a benchmark's pairs: every BM_<what>_Layer against its BM_<what>_Raw.
//
// `InitializePairs` runs every benchmark five times, the repetitions of all benchmarks in
// random order (interleaved), unless the command line sets its own repetitions; `RunPairs`
// runs them and prints, after the console's table, per pair the ratio of the medians of CPU
// time, the lowest and highest ratio of the repetitions taken in turn (the spread), and the
// goal of the pair where one is given. Both sides run in one process, so a busy machine slows
// both alike.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

class PairRatioReporter : public benchmark::ConsoleReporter {
public:
    // `title` heads the list; `goals` maps a pair's name (<what>) to its highest ratio. With
    // `manualTime` the benchmarks' own times (UseManualTime: the CPU time of a child process,
    // say) are compared instead of the CPU time of this process.
    PairRatioReporter(const char* title, std::map<std::string, double> goals,
                      bool manualTime = false)
        : title_(title), goals_(std::move(goals)), manualTime_(manualTime) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                times_[r.run_name.function_name].push_back(manualTime_ ? r.GetAdjustedRealTime()
                                                                       : r.GetAdjustedCPUTime());
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%s (CPU time, ratio of the medians [lowest .. highest repetition])\n",
                    title_);
        for (const auto& [name, layer] : times_) {
            const auto cut = name.rfind("_Layer");
            if (cut == std::string::npos)
                continue;
            const std::string what = name.substr(3, cut - 3);
            const auto raw = times_.find(name.substr(0, cut) + "_Raw");
            if (raw == times_.end() || median(raw->second) <= 0) {
                std::printf("  %-20s no ratio: the plain side did not run\n", what.c_str());
                continue;
            }
            double low = 1e300, high = 0;
            for (size_t i = 0; i < std::min(layer.size(), raw->second.size()); ++i) {
                low = std::min(low, layer[i] / raw->second[i]);
                high = std::max(high, layer[i] / raw->second[i]);
            }
            const double ratio = median(layer) / median(raw->second);
            std::printf("  %-20s %.2fx [%.2f .. %.2f]", what.c_str(), ratio, low, high);
            const auto goal = goals_.find(what);
            if (goal != goals_.end())
                std::printf("  goal <= %gx: %s", goal->second,
                            ratio <= goal->second ? "met" : "MISSED");
            std::printf("\n");
        }
    }
    // The median CPU time of one benchmark's repetitions, in its unit; 0 when it did not run.
    double medianOf(const std::string& name) const {
        const auto it = times_.find(name);
        return it == times_.end() ? 0 : median(it->second);
    }
    // The lowest and highest of one benchmark's repetitions; 0 and 0 when it did not run.
    std::pair<double, double> rangeOf(const std::string& name) const {
        const auto it = times_.find(name);
        if (it == times_.end() || it->second.empty())
            return {0, 0};
        const auto [low, high] = std::minmax_element(it->second.begin(), it->second.end());
        return {*low, *high};
    }

private:
    static double median(std::vector<double> v) {
        if (v.empty())
            return 0;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }
    const char* title_;
    std::map<std::string, double> goals_;
    bool manualTime_;
    std::map<std::string, std::vector<double>> times_;
};

// benchmark::Initialize with five interleaved repetitions unless the command line sets the
// repetitions; false when an argument is not understood.
inline bool InitializePairs(int* argc, char*** argv) {
    static std::vector<char*> args;
    args.assign(*argv, *argv + *argc);
    bool repetitions = false;
    for (int i = 1; i < *argc; ++i)
        repetitions =
            repetitions || std::string((*argv)[i]).rfind("--benchmark_repetitions", 0) == 0;
    static char reps[] = "--benchmark_repetitions=5";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    if (!repetitions)
        args.insert(args.begin() + 1, {reps, interleave});
    *argc = int(args.size());
    args.push_back(nullptr);
    *argv = args.data();
    benchmark::Initialize(argc, *argv);
    return !benchmark::ReportUnrecognizedArguments(*argc, *argv);
}

inline void RunPairs(PairRatioReporter& reporter) {
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
