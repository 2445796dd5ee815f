#pragma once
// The ratios of a benchmark's pairs: every BM_<what>_Layer against its BM_<what>_Raw, of the
// fastest repetition (the "min" statistic) or, without repetitions, of the one run. Printed
// after the console's table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

class PairRatioReporter : public benchmark::ConsoleReporter {
public:
    enum class Clock { Real, Cpu };
    // `title` heads the list; `width` is the width of the names' column.
    PairRatioReporter(const char* title, Clock clock, int width)
        : title_(title), clock_(clock), width_(width) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration ? times_.count(r.run_name.function_name) == 0
                                                : r.aggregate_name == "min")
                times_[r.run_name.function_name] =
                    clock_ == Clock::Real ? r.GetAdjustedRealTime() : r.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%s\n", title_);
        for (const auto& [name, t] : times_) {
            const auto cut = name.rfind("_Layer");
            if (cut == std::string::npos)
                continue;
            const auto raw = times_.find(name.substr(0, cut) + "_Raw");
            if (raw != times_.end() && raw->second > 0)
                std::printf("  %-*s %.2fx\n", width_, name.substr(3, cut - 3).c_str(), t / raw->second);
        }
    }

private:
    const char* title_;
    Clock clock_;
    int width_;
    std::map<std::string, double> times_;
};
