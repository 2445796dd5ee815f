// The memory of previewing one item after another, each with its own camera photo (4000 x 3000
// JPEG): the sample item's preview is composed 20 times as the preview window composes it (its
// pages written as the preview's page files), each time with the next photo. The program's
// peak and resident memory (VmHWM and VmRSS of /proc/self/status) are read after the first
// preview and after the twentieth. The goal: the resident memory after the twentieth stays
// within 50 MB of that after the first, as nothing decoded for one document outlives it.
//
// The photos are made before the first preview, in a temporary folder (in /dev/shm when it
// exists), and the peak is reset after them (where the system allows it), so that making them
// counts neither in the peak nor in what the previews keep.
#include "BenchFiles.h"
#include "CameraPhotos.h"
#include "SampleItem.h"
#include "core/records.h"
#include "platform/Services.h"
#include "print/CanvasSurface.h"
#include "print/Composition.h"
#include "print/modPrintPreview.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kItems = 20;
constexpr double kGoalMb = 50;

QTemporaryDir& folder() {
    static QTemporaryDir dir{BenchFolderPattern("photo-memory")};
    return dir;
}
QString programFolder() { return folder().path() + QStringLiteral("/program"); }

class BenchFolder : public platform::IProgramFolder {
public:
    QString path() override { return programFolder(); }
};

// A camera photo of its own for item n: a shaded background and a few stones, as a JPEG.
QString writePhoto(int n) {
    return WriteCameraPhoto(programFolder() + QStringLiteral("/BMPS/camera%1.jpg").arg(n), n);
}

std::vector<QString> photos;
ProcessMemory afterFirst, afterLast;
int firstPages = 0;

// One preview of the item with photo n, as the preview window composes it; its page count.
int preview(int n) {
    CurrentJewelry.txtPicture = photos[size_t(n)];
    CurrentJewelry.numPicture = kTrue;
    PrepareComposition();
    PreviewPageCount = 0;
    DeletePreviewPages();
    PreviewCanvas().SetPageHandler(SavePreviewPage);
    OutputDevice = &PreviewCanvas();
    print::CompositionHost host;
    ComposeDocument(host);
    PreviewCanvas().KillDoc();
    if (LastFormOk != kTrue)
        throw std::runtime_error("the composition did not finish");
    return PreviewPageCount;
}

void BM_PreviewTwentyPhotos(benchmark::State& state) {
    for (auto _ : state) {
        for (int n = 0; n < kItems; ++n) {
            const int pages = preview(n);
            if (n == 0) {
                firstPages = pages;
                afterFirst = ProcessMemoryNow();
            } else if (pages != firstPages) {
                state.SkipWithError("an item's preview has another page count than the first");
                return;
            }
        }
        afterLast = ProcessMemoryNow();
    }
    state.counters["first_rss_MB"] = afterFirst.resident;
    state.counters["last_rss_MB"] = afterLast.resident;
    state.counters["last_peak_MB"] = afterLast.peak;
}
BENCHMARK(BM_PreviewTwentyPhotos)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchFolder benchFolder;
    platform::ServiceOverride<platform::IProgramFolder> folderOverride(&benchFolder);
    try {
        CopyProgramFolder(programFolder());
        LoadSampleItem(programFolder());
        CurrentJewelry.txtPicture2.clear();
        CurrentJewelry.numPicture2 = 0;
        CurrentJewelry.numPrinted_Component.fill(kTrue);
        for (int n = 0; n < kItems; ++n)
            photos.push_back(writePhoto(n + 1));
        CheckCameraPhotos(photos);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "photo_memory_bench: %s\n", e.what());
        return 1;
    }
    RestartPeakMemory();
    const ProcessMemory before = ProcessMemoryNow();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (firstPages == 0)
        return 1;
    std::printf("\npreviews of %d items, each with its own %dx%d photo (%d pages each)\n", kItems,
                kCameraPhotoSize.width(), kCameraPhotoSize.height(), firstPages);
    std::printf("  before the first:   peak %7.1f MB, resident %7.1f MB\n", before.peak,
                before.resident);
    std::printf("  after the first:    peak %7.1f MB, resident %7.1f MB\n", afterFirst.peak,
                afterFirst.resident);
    std::printf("  after the %dth:     peak %7.1f MB, resident %7.1f MB\n", kItems, afterLast.peak,
                afterLast.resident);
    const double growth = afterLast.resident - afterFirst.resident;
    std::printf("  resident growth %.1f MB  goal <= %.0f MB: %s\n", growth, kGoalMb,
                growth <= kGoalMb ? "met" : "MISSED");
    return 0;
}
