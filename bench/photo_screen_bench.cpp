// The memory of the photo screen (quillon's frmJPhotos), opened and closed 20 times, each time
// on an item with a camera photo of its own (4000 x 3000 JPEG), as the appraiser opens it
// item after item: the screen is made, loaded (it shows the photo fitted into its frame),
// shown offscreen, then closed and deleted. The program's peak and resident memory (VmHWM and
// VmRSS of /proc/self/status) are read while the screen is open, at the first opening and at
// the twentieth, and before and after each opening; the CPU time of each opening is taken. The
// goals: while the screen is open it holds at most 24 MB more than just before it opened (from
// the second opening on; half of what one photo decoded whole takes: a screen that keeps the
// whole photo fails), and
// the resident memory while open at the twentieth stays within 50 MB of that at the first, as
// nothing decoded for one opening outlives it.
//
// The photos are made before the first opening, in a temporary folder (in /dev/shm when it
// exists), and the peak is reset after them (where the system allows it), so that making them
// counts neither in the peak nor in what the screen keeps.
#include "BenchFiles.h"
#include "CameraPhotos.h"
#include "core/modService.h"
#include "core/records.h"
#include "platform/Services.h"
#include "quillon/frmJPhotos.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kOpenings = 20;
constexpr double kGoalMb = 50;
constexpr double kOpenGoalMb = 24;

QTemporaryDir& folder() {
    static QTemporaryDir dir{BenchFolderPattern("photo-screen")};
    return dir;
}

// A camera photo of its own for opening n: a shaded background and a few stones, as a JPEG.
QString writePhoto(int n) {
    return WriteCameraPhoto(folder().path() + QStringLiteral("/camera%1.jpg").arg(n), n);
}

double cpuMs() { return 1000.0 * double(std::clock()) / CLOCKS_PER_SEC; }

std::vector<QString> photos;
ProcessMemory afterFirst, afterLast, openFirst, openLast;
// The most that an open screen held over the memory before it opened (the screen before it
// closed), from the second opening on (the first pays the setting up of the widgets).
double heldWhileOpenMb = 0;
double firstCpuMs = 0, totalCpuMs = 0;

// One opening of the photo screen on the item with photo n, closed again; whether it showed
// the photo. `whileOpen` is the memory read while it shows the photo.
bool openPhotoScreen(int n, ProcessMemory& whileOpen) {
    CurrentJewelry.txtPicture = photos[size_t(n)];
    CurrentJewelry.numPicture = kTrue;
    auto* screen = new quillon::frmJPhotos;
    screen->load();
    screen->show();
    QCoreApplication::processEvents();
    const bool shown = !screen->imgStretched[0]->pixmap().isNull();
    whileOpen = ProcessMemoryNow();
    screen->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return shown;
}

void BM_PhotoScreenTwentyTimes(benchmark::State& state) {
    for (auto _ : state) {
        totalCpuMs = 0;
        heldWhileOpenMb = 0;
        ProcessMemory closed;
        for (int n = 0; n < kOpenings; ++n) {
            const double start = cpuMs();
            ProcessMemory whileOpen;
            if (!openPhotoScreen(n, whileOpen)) {
                state.SkipWithError("the photo screen showed no photo");
                return;
            }
            const double spent = cpuMs() - start;
            totalCpuMs += spent;
            if (n == 0) {
                firstCpuMs = spent;
                openFirst = whileOpen;
                afterFirst = ProcessMemoryNow();
            }
            if (n > 0)
                heldWhileOpenMb = std::max(heldWhileOpenMb, whileOpen.resident - closed.resident);
            closed = ProcessMemoryNow();
            openLast = whileOpen;
        }
        afterLast = ProcessMemoryNow();
    }
    state.counters["open_first_rss_MB"] = openFirst.resident;
    state.counters["open_last_rss_MB"] = openLast.resident;
    state.counters["first_rss_MB"] = afterFirst.resident;
    state.counters["last_rss_MB"] = afterLast.resident;
    state.counters["last_peak_MB"] = afterLast.peak;
    state.counters["cpu_ms_per_opening"] = totalCpuMs / kOpenings;
}
BENCHMARK(BM_PhotoScreenTwentyTimes)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        CurrentClient = Client_Rec{};
        CurrentClient.txtFirst = QStringLiteral("Clara");
        CurrentClient.txtLast = QStringLiteral("Evans");
        CurrentJewelry = Jewelry_Rec{};
        CurrentJewelry.numJewelry_Id = 1;
        for (int n = 0; n < kOpenings; ++n)
            photos.push_back(writePhoto(n + 1));
        CheckCameraPhotos(photos);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "photo_screen_bench: %s\n", e.what());
        return 1;
    }
    RestartPeakMemory();
    const ProcessMemory before = ProcessMemoryNow();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (afterLast.resident == 0)
        return 1;
    std::printf("\nthe photo screen opened %d times, each with its own %dx%d photo\n", kOpenings,
                kCameraPhotoSize.width(), kCameraPhotoSize.height());
    std::printf("  before the first:   peak %7.1f MB, resident %7.1f MB\n", before.peak,
                before.resident);
    std::printf("  open, the first:    peak %7.1f MB, resident %7.1f MB\n", openFirst.peak,
                openFirst.resident);
    std::printf("  after the first:    peak %7.1f MB, resident %7.1f MB\n", afterFirst.peak,
                afterFirst.resident);
    std::printf("  open, the %dth:     peak %7.1f MB, resident %7.1f MB\n", kOpenings,
                openLast.peak, openLast.resident);
    std::printf("  after the %dth:     peak %7.1f MB, resident %7.1f MB\n", kOpenings,
                afterLast.peak, afterLast.resident);
    std::printf("  CPU per opening: first %.1f ms, mean %.1f ms\n", firstCpuMs,
                totalCpuMs / kOpenings);
    const double held = heldWhileOpenMb;
    std::printf("  most held while open, over the memory before it opened: %.1f MB  goal <= "
                "%.0f MB: %s\n",
                held, kOpenGoalMb, held <= kOpenGoalMb ? "met" : "MISSED");
    const double growth = openLast.resident - openFirst.resident;
    std::printf("  growth while open, first to %dth, %.1f MB  goal <= %.0f MB: %s\n", kOpenings,
                growth, kGoalMb, growth <= kGoalMb ? "met" : "MISSED");
    return 0;
}
