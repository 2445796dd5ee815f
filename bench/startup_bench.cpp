// quillon's start-up: the CPU time (user + system, from wait4) that the real program takes
// from its start to its first shown window, offscreen, on a program folder of its own (the
// built program with its message, help and settings files and fresh copies of the data
// folder's databases), against a bare Qt program that shows one empty window of the login's
// size. Both stop the same way, right after their first window has been exposed and drawn
// (platform/widgets/FirstWindowExit.h), and each run is checked to have reached that window
// before its time counts. The ratio of the medians is printed at the end against the 1.5x
// goal. A third side, the bare program showing one line of text in its window, shows what
// setting up the system's fonts (which any window with a text pays) costs; its ratio has no
// goal.
#include "BenchFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr double kGoal = 1.5;

QTemporaryDir& folder() {
    static QTemporaryDir dir{BenchFolderPattern("startup")};
    return dir;
}

void copyInto(const QString& from, const QString& to) {
    QFile::remove(to);
    if (!QFile::copy(from, to))
        throw std::runtime_error("cannot copy " + from.toStdString());
}

// The program folder, laid out once per run (not measured).
void prepareFolder() {
    const QString program = QStringLiteral(QUILLON_PROGRAM_DIR);
    const QDir dir(folder().path());
    if (!dir.mkpath(QStringLiteral("DATA")) || !dir.mkpath(QStringLiteral("BMPS")))
        throw std::runtime_error("cannot lay out the program folder");
    for (const char* name : {"quillon", "DUDIVERU.QTX", "DUDIVERU.HLP", "varadazo.ini",
                             "DATA/DUDIVERU.MDB", "DATA/pagewright.MDB"})
        copyInto(program + QLatin1Char('/') + QLatin1String(name),
                 dir.filePath(QLatin1String(name)));
    copyInto(QStringLiteral(STARTUP_BARE_PROGRAM), dir.filePath(QStringLiteral("startup_bare")));
}

struct ChildRun {
    double cpuSeconds = 0;
    std::string output; // what the program wrote on its standard output
    bool shown = false; // it ended normally right after its first window was shown
};

// Starts `program` of the folder offscreen, asked to end at its first window, and waits; what
// the program writes on its error output (Qt's notes about the offscreen platform) is dropped.
ChildRun runToFirstWindow(const char* program, const char* argument) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0 &&
            std::strncmp(*e, "QUILLON_EXIT_AT_FIRST_WINDOW=", 29) != 0)
            env.emplace_back(*e);
    env.emplace_back("QT_QPA_PLATFORM=offscreen");
    env.emplace_back("QUILLON_EXIT_AT_FIRST_WINDOW=1");
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string path = folder().filePath(QLatin1String(program)).toStdString();
    std::string arg0 = path;
    std::string arg1 = argument ? argument : "";
    char* argv[] = {arg0.data(), argument ? arg1.data() : nullptr, nullptr};

    int out[2];
    if (pipe(out) != 0)
        throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    ChildRun run;
    if (started != 0) {
        close(out[0]);
        throw std::runtime_error("cannot start " + path + ": " + std::strerror(started));
    }
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        run.output.append(buffer, size_t(n));
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.shown =
        WIFEXITED(status) && WEXITSTATUS(status) == 0 && run.output.rfind("first window: ", 0) == 0;
    return run;
}

// A side of the benchmark: the program, its argument and the title its first window carries.
struct Side {
    const char* program;
    const char* argument;
    const char* title;
};
const std::map<std::string, Side> kSides = {
    {"quillon", {"quillon", nullptr, "Q U I L L O N"}},
    {"bare", {"startup_bare", nullptr, "first window: bare\n"}},
    {"text", {"startup_bare", "--text", "first window: bare text\n"}}};

ChildRun runSide(const std::string& side, bool& reached) {
    const Side& s = kSides.at(side);
    ChildRun run = runToFirstWindow(s.program, s.argument);
    reached = run.shown && run.output.find(s.title) != std::string::npos;
    return run;
}

void startUp(benchmark::State& state, const char* side) {
    for (auto _ : state) {
        bool reached = false;
        const ChildRun run = runSide(side, reached);
        if (!reached) {
            state.SkipWithError(
                (std::string(side) + " did not reach its first window: " + run.output).c_str());
            break;
        }
        state.SetIterationTime(run.cpuSeconds);
    }
}

void BM_Startup_Layer(benchmark::State& state) { startUp(state, "quillon"); }
void BM_Startup_Raw(benchmark::State& state) { startUp(state, "bare"); }
void BM_StartupText_Raw(benchmark::State& state) { startUp(state, "text"); }
BENCHMARK(BM_Startup_Layer)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Startup_Raw)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupText_Raw)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);

// The console's table, then the ratio of the children's CPU time (the manual time of each
// repetition): medians, and the lowest and highest ratio of the repetitions taken in turn.
class StartupReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                times_[r.run_name.function_name].push_back(r.GetAdjustedRealTime());
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const std::vector<double>& layer = times_["BM_Startup_Layer"];
        const std::vector<double>& raw = times_["BM_Startup_Raw"];
        if (layer.empty() || raw.empty() || median(raw) <= 0) {
            std::printf("\nno ratio: a side did not run\n");
            return;
        }
        double low = 1e300, high = 0;
        for (size_t i = 0; i < std::min(layer.size(), raw.size()); ++i) {
            low = std::min(low, layer[i] / raw[i]);
            high = std::max(high, layer[i] / raw[i]);
        }
        const double ratio = median(layer) / median(raw);
        std::printf("\nCPU time to the first window (user + system of the child, median of "
                    "%zu repetitions)\n",
                    layer.size());
        std::printf("  quillon %.1f ms [%.1f .. %.1f], bare Qt window %.1f ms [%.1f .. %.1f]\n",
                    median(layer), *std::min_element(layer.begin(), layer.end()),
                    *std::max_element(layer.begin(), layer.end()), median(raw),
                    *std::min_element(raw.begin(), raw.end()),
                    *std::max_element(raw.begin(), raw.end()));
        std::printf("  Startup              %.2fx [%.2f .. %.2f]  goal <= %.1fx: %s\n", ratio, low,
                    high, kGoal, ratio <= kGoal ? "met" : "MISSED");
        const std::vector<double>& text = times_["BM_StartupText_Raw"];
        if (!text.empty() && median(text) > 0)
            std::printf("  against the bare window with one line of text (%.1f ms): %.2fx, no "
                        "goal\n",
                        median(text), median(layer) / median(text));
    }

private:
    static double median(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }
    std::map<std::string, std::vector<double>> times_;
};

} // namespace

int main(int argc, char** argv) {
    try {
        prepareFolder();
        // Both sides must reach their window before anything is measured.
        for (const char* side : {"quillon", "bare", "text"}) {
            bool reached = false;
            const ChildRun run = runSide(side, reached);
            if (!reached) {
                std::fprintf(stderr, "%s did not reach its first window (output: %s)\n", side,
                             run.output.c_str());
                return 1;
            }
            std::printf("%s", run.output.c_str());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::vector<char*> args(argv, argv + argc);
    bool repetitions = false;
    for (int i = 1; i < argc; ++i)
        repetitions = repetitions || std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
    static char reps[] = "--benchmark_repetitions=5";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    if (!repetitions)
        args.insert(args.begin() + 1, {reps, interleave});
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    StartupReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
