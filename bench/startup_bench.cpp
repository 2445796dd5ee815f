// quillon's start-up: the CPU time (user + system, from wait4) that the real program takes
// from its start to its first shown window, offscreen, on a program folder of its own (the
// built program with its message, help and settings files and fresh copies of the data
// folder's databases), against startup_plain, the plain program that shows the same first
// screen (quillon's main window with its login screen, filled from the same parameter
// database) made the plainest way with Qt and sqlite alone, in a window of the same size. All
// stop the same way, right after their first window has been exposed and drawn
// (platform/widgets/FirstWindowExit.h), and each run is checked to have reached that window,
// with its title, before its time counts. Every run of quillon starts as after a normal end of
// the one before: the single-instance lock that the stop leaves behind is removed first
// (outside the measured time). The ratio of the medians is printed at the end against the
// 1.25x goal. Two more sides have no goal: a bare Qt program showing one empty window of the
// same size, and the same showing one line of text (what setting up the system's fonts, which
// any window with a text pays, costs).
#include "BenchFiles.h"
#include "PairRatios.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr double kGoal = 1.25;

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
    copyInto(QStringLiteral(STARTUP_PLAIN_PROGRAM), dir.filePath(QStringLiteral("startup_plain")));
}

struct ChildRun {
    double cpuSeconds = 0;
    std::string output; // what the program wrote on its standard output
    bool shown = false; // it ended normally right after its first window was shown
};

// Starts `program` of the folder offscreen, asked to end at its first window, and waits; what
// the program writes on its error output (Qt's notes about the offscreen platform) is dropped.
ChildRun runToFirstWindow(const char* program, const std::vector<std::string>& arguments) {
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
    std::vector<std::string> args{path};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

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
    const int started =
        posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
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

// A side of the benchmark: the program, its arguments and the title its first window carries.
struct Side {
    const char* program;
    std::vector<std::string> arguments;
    const char* title;
};

// quillon's first window's size, "WxH", as its first run reported it.
std::string& quillonWindowSize() {
    static std::string size;
    return size;
}

Side sideNamed(const std::string& side) {
    if (side == "quillon")
        return {"quillon", {}, "first window: Q U I L L O N"};
    if (side == "bare")
        return {"startup_bare", {"--size", quillonWindowSize()}, "first window: bare\n"};
    if (side == "plain")
        return {"startup_plain", {"--size", quillonWindowSize()}, "first window: Q U I L L O N"};
    return {"startup_bare", {"--text", "--size", quillonWindowSize()}, "first window: bare text\n"};
}

ChildRun runSide(const std::string& side, bool& reached) {
    const Side s = sideNamed(side);
    if (side == "quillon")
        QFile::remove(folder().filePath(QStringLiteral("quillon.lock")));
    ChildRun run = runToFirstWindow(s.program, s.arguments);
    reached = run.shown && run.output.find(s.title) != std::string::npos;
    return run;
}

// The "WxH" of the "window size: " line of a run's output; empty without one.
std::string windowSizeIn(const std::string& output) {
    const std::string mark = "window size: ";
    const size_t at = output.find(mark);
    if (at == std::string::npos)
        return {};
    const size_t from = at + mark.size();
    return output.substr(from, output.find('\n', from) - from);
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
void BM_Startup_Raw(benchmark::State& state) { startUp(state, "plain"); }
void BM_StartupBare_Raw(benchmark::State& state) { startUp(state, "bare"); }
void BM_StartupText_Raw(benchmark::State& state) { startUp(state, "text"); }
BENCHMARK(BM_Startup_Layer)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Startup_Raw)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupBare_Raw)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupText_Raw)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);

// The pair's ratio of the children's CPU time (the manual time of each repetition), then each
// side's median and range, and the ratios against the bare windows.
class StartupReporter : public PairRatioReporter {
public:
    StartupReporter()
        : PairRatioReporter("quillon's start-up / its first screen in plain Qt and sqlite, to "
                            "the first window",
                            {{"Startup", kGoal}}, true) {}
    void Finalize() override {
        PairRatioReporter::Finalize();
        const auto side = [this](const char* what, const char* name) {
            const auto [low, high] = rangeOf(name);
            std::printf("  %s %.1f ms [%.1f .. %.1f]\n", what, medianOf(name), low, high);
        };
        side("quillon", "BM_Startup_Layer");
        side("quillon's first screen in plain Qt", "BM_Startup_Raw");
        side("bare Qt window", "BM_StartupBare_Raw");
        side("bare Qt window with one line of text", "BM_StartupText_Raw");
        const double quillon = medianOf("BM_Startup_Layer");
        const double plain = medianOf("BM_Startup_Raw");
        const double bare = medianOf("BM_StartupBare_Raw");
        const double text = medianOf("BM_StartupText_Raw");
        if (bare > 0 && text > 0)
            std::printf("  quillon against the bare window: %.2fx, against the bare window with "
                        "one line of text: %.2fx, no goal\n",
                        quillon / bare, quillon / text);
        if (plain > 0 && bare > 0)
            std::printf("  the first screen in plain Qt against the bare window: %.2fx\n",
                        plain / bare);
    }
};

} // namespace

int main(int argc, char** argv) {
    try {
        prepareFolder();
        // Both sides must reach their window before anything is measured.
        for (const char* side : {"quillon", "bare", "text", "plain"}) {
            bool reached = false;
            const ChildRun run = runSide(side, reached);
            if (!reached) {
                std::fprintf(stderr, "%s did not reach its first window (output: %s)\n", side,
                             run.output.c_str());
                return 1;
            }
            std::printf("%s", run.output.c_str());
            if (std::strcmp(side, "quillon") == 0)
                quillonWindowSize() = windowSizeIn(run.output);
            // The plain side draws the same first screen in a window of the same size.
            if (std::strcmp(side, "plain") == 0 &&
                windowSizeIn(run.output) != quillonWindowSize()) {
                std::fprintf(stderr,
                             "the plain program's first window is not quillon's size "
                             "(output: %s)\n",
                             run.output.c_str());
                return 1;
            }
        }
        if (quillonWindowSize().empty()) {
            std::fprintf(stderr, "quillon did not report its window's size\n");
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    if (!InitializePairs(&argc, &argv))
        return 1;
    StartupReporter reporter;
    RunPairs(reporter);
    return 0;
}
