// The preview composition of a four-page document through the canvas (cover letter, limiting
// conditions, a one-page certificate, appendix) against the same drawing calls, recorded once
// from that composition and issued directly on a QPainter into a QImage of the page's size, in
// the same run. Nothing decoded outlives the document it was composed for, so the plain side
// too reads each picture its pages draw (the photo, the logo) from its file once per document,
// at the size the pages draw it, as the plainest program would. The certificate is the sample
// appraisal's item with one diamond (both diagrams, with marks), one colored stone, one metal,
// one pearl, one watch and one photo, on the print setup of the program folder. The pair whose
// ratio has the goal composes without writing the pages (Compose); a second pair writes each
// page as BMP into a temporary folder on both sides (ComposeAndWrite). A third pair composes a
// long document, the same item with 230 diamonds (some 50 pages), without writing its pages
// (ComposeLong). The ratios are printed at the end.
//
// The files live in /dev/shm when it exists, so that the disk's flush time (the same for
// both sides) does not hide what the composition itself costs.
#include "PairRatios.h"
#include "SampleItem.h"
#include "core/AppPaths.h"
#include "common/modInit.h"
#include "common/modInput.h"
#include "core/records.h"
#include "data/Clients.h"
#include "data/Jewelry.h"
#include "data/modDB.h"
#include "data/modPM.h"
#include "platform/Services.h"
#include "print/CanvasSurface.h"
#include "print/Composition.h"
#include "print/RecordingSurface.h"
#include "print/modPrint.h"
#include "print/modPrintPreview.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kPages = 4;
// The long document: the same item with this many diamonds, each with both diagrams and its
// marks, some 50 pages; its page count is found by composing it once.
constexpr int kLongStones = 230;
int longPages = 0;
Gem_Rec theDiamond; // the item's one diamond, as shortened

// Makes the item's diamonds `stones` copies of its one diamond.
void useStones(int stones) {
    if (DiamondCount == stones)
        return;
    Diamonds.assign(size_t(stones) + 1, Gem_Rec{});
    for (int i = 1; i <= stones; ++i)
        Diamonds[size_t(i)] = theDiamond;
    DiamondCount = int16_t(stones);
}

QTemporaryDir& folder() {
    static QTemporaryDir dir{QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/quillon-compose-bench-XXXXXX")
                                 : QDir::tempPath() +
                                       QStringLiteral("/quillon-compose-bench-XXXXXX")};
    return dir;
}
QString programFolder() { return folder().path() + QStringLiteral("/program"); }
QString pageFolder() { return folder().path() + QStringLiteral("/pages"); }

class BenchFolder : public platform::IProgramFolder {
public:
    QString path() override { return programFolder(); }
};

// A small photo, stored where the item's first photo is read from.
QString writePhoto() {
    QImage image(240, 180, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(image.rect(), QColor(40, 90, 160));
    p.setBrush(QColor(235, 235, 245));
    p.drawEllipse(QPoint(120, 90), 60, 60);
    p.end();
    const QString path = programFolder() + QStringLiteral("/BMPS/jewelry1.png");
    image.save(path, "PNG");
    return path;
}

// Each component cut to a few lines, so that the certificate stays on one page: the diamond
// keeps its shape, weights, grades and plotted marks (both diagrams), the others their kind,
// a caption or two and their value.
void shortenComponents() {
    const Gem_Rec d = Diamonds[1];
    ResetGemRecord();
    Gem_Rec& g = CurrentGem;
    g.numDiamond_Rec = d.numDiamond_Rec;
    g.numStone = d.numStone;
    g.txtStone = d.txtStone;
    g.numShape = d.numShape;
    g.txtShape = d.txtShape;
    g.numQuantity = d.numQuantity;
    g.txtQuantity = d.txtQuantity;
    g.numType_Of_Weight = d.numType_Of_Weight;
    g.txtType_Of_Weight = d.txtType_Of_Weight;
    g.numWeight_Units = d.numWeight_Units;
    g.txtWeight_Units = d.txtWeight_Units;
    g.numStone_Weight = d.numStone_Weight;
    g.txtStone_Weight = d.txtStone_Weight;
    g.numTotal_Weight = d.numTotal_Weight;
    g.txtTotal_Weight = d.txtTotal_Weight;
    g.numClarity = d.numClarity;
    g.txtClarity = d.txtClarity;
    g.numColor = d.numColor;
    g.txtColor = d.txtColor;
    g.numRetail_Price = d.numRetail_Price;
    g.txtRetail_Price = d.txtRetail_Price;
    g.numPrint = d.numPrint; // 0: the diagrams print
    g.numChart_Height = d.numChart_Height;
    g.numIncl_Blem_Height = d.numIncl_Blem_Height;
    g.Inclusions = d.Inclusions;
    g.Blemishes = d.Blemishes;
    Diamonds[1] = g;

    const Gem_Rec c = ColoredStones[1];
    ResetGemRecord();
    CurrentGem.numStone = c.numStone;
    CurrentGem.txtStone = c.txtStone;
    CurrentGem.numShape = c.numShape;
    CurrentGem.txtShape = c.txtShape;
    CurrentGem.numQuantity = c.numQuantity;
    CurrentGem.txtQuantity = c.txtQuantity;
    CurrentGem.numPrint = kTrue; // no chart for the colored stone
    CurrentGem.numRetail_Price = c.numRetail_Price;
    CurrentGem.txtRetail_Price = c.txtRetail_Price;
    ColoredStones[1] = CurrentGem;

    const Watch_Rec w = Watches[1];
    ResetWatchRecord();
    CurrentWatch.numType = w.numType;
    CurrentWatch.txtType = w.txtType;
    CurrentWatch.txtBrand = w.txtBrand;
    CurrentWatch.numRetail_Price = w.numRetail_Price;
    Watches[1] = CurrentWatch;

    const Pearl_Rec p = Pearls[1];
    ResetPearlRecord();
    CurrentPearl.numQuantity = p.numQuantity;
    CurrentPearl.txtQuantity = p.txtQuantity;
    CurrentPearl.numRetail_Price = p.numRetail_Price;
    Pearls[1] = CurrentPearl;

    Metal_Rec& m = Metals[1];
    for (QString* t : {&m.txtGiven_Weight, &m.txtColor, &m.txtCondition, &m.txtFinish, &m.txtMethod,
                       &m.txtTrade_Marks, &m.txtStyle})
        t->clear();

    CurrentJewelry.txtDesc =
        QStringLiteral("A platinum ring with a round brilliant diamond, a sapphire, "
                       "a pearl strand and a gold wrist watch.");
    CurrentJewelry.Instruments = {};
    CurrentJewelry.numGrand_Total_Value -= CurrentJewelry.numAdditional_Costs;
    CurrentJewelry.numAdditional_Costs = 0;
    CurrentJewelry.txtAdditional_Costs.clear();
    Margins.Min_Jewelry_Plot = 5; // the photo as high as the description
    CurrentJewelry.txtToday_Gold.clear();
    CurrentJewelry.txtToday_Platinum.clear();
    CurrentJewelry.txtToday_Silver.clear();
}

// The print setup, the sample's client and item, cut to one component of each kind the
// document is measured with, every part printed.
void loadDocument() {
    LoadSampleItem(programFolder());
    if (DiamondCount < 1 || ColoredStoneCount < 1 || MetalCount < 1 || PearlCount < 1 ||
        WatchCount < 1)
        throw std::runtime_error("the sample item lacks a component kind");
    DiamondCount = ColoredStoneCount = MetalCount = PearlCount = WatchCount = 1;
    MiscCount = 0;
    shortenComponents();
    theDiamond = Diamonds[1];
    CurrentJewelry.txtPicture = writePhoto();
    CurrentJewelry.numPicture = kTrue;
    CurrentJewelry.txtPicture2.clear();
    CurrentJewelry.numPicture2 = 0;
    CurrentJewelry.numPrinted_Component.fill(kTrue);
    CurrentJewelry.numPage_Numbers = kTrue;
    CurrentJewelry.numCopies = 1;
    SelectedItems.clear();
    SelectedItemCount = 0;
    CompositionMode = ModeCoverLetter;
    PrepareComposition();
}

// ---- The layer: the preview composition through the canvas --------------------------------

int composeOnCanvas(bool write) {
    int pages = 0;
    print::CanvasSurface& canvas = PreviewCanvas();
    canvas.SetPageHandler([&](const QImage& page) {
        ++pages;
        if (write && !page.save(pageFolder() + QStringLiteral("/%1.bmp").arg(pages), "BMP"))
            throw std::runtime_error("cannot write a page");
    });
    OutputDevice = &canvas;
    print::CompositionHost host;
    ComposeDocument(host);
    canvas.EndDoc();
    if (LastFormOk != kTrue)
        throw std::runtime_error("the composition did not finish");
    return pages;
}

// The pages of one composition on the canvas.
std::vector<QImage> composedPages() {
    std::vector<QImage> pages;
    PreviewCanvas().SetPageHandler([&](const QImage& page) { pages.push_back(page.copy()); });
    OutputDevice = &PreviewCanvas();
    print::CompositionHost host;
    ComposeDocument(host);
    PreviewCanvas().EndDoc();
    return pages;
}

// ---- The baseline: the recorded calls on a QPainter ------------------------------------------

// The recorded calls of the document with that many diamonds, recorded once.
print::RecordingSurface& recording(int stones = 1) {
    static std::map<int, print::RecordingSurface*> surfaces;
    print::RecordingSurface*& s = surfaces[stones];
    if (!s) {
        useStones(stones);
        s = new print::RecordingSurface(PreviewCanvas().Width(), PreviewCanvas().Height(),
                                        print::CanvasSurface::kTwipsPerPixel);
        OutputDevice = s;
        print::CompositionHost host;
        ComposeDocument(host);
        s->EndDoc();
    }
    return *s;
}

// A picture the pages draw: its file and the pixels it is drawn at.
struct PictureFile {
    QString file;
    QSize pixels;
};

QImage decodePicture(const PictureFile& picture) {
    QImageReader reader(picture.file);
    if (reader.size() != picture.pixels)
        reader.setScaledSize(picture.pixels);
    return reader.read();
}

// The files of the photos and logos the recorded document draws, each once, found by decoding
// each candidate file at a picture's size and comparing the pixels. The gem diagrams' outlines
// are kept from document to document on both sides.
std::vector<PictureFile> pictureFiles(const print::RecordingSurface& rec) {
    const QStringList candidates = {CurrentJewelry.txtPicture, ArtworkLogoPath()};
    std::vector<PictureFile> files;
    for (const print::RecordedOp& op : rec.Ops()) {
        if (op.kind != print::RecordedOp::Picture)
            continue;
        for (const QString& file : candidates) {
            const PictureFile candidate{file, op.image.size()};
            const QImage decoded = decodePicture(candidate);
            if (decoded.isNull() || decoded.convertToFormat(op.image.format()) != op.image)
                continue;
            if (std::none_of(files.begin(), files.end(), [&](const PictureFile& f) {
                    return f.file == file && f.pixels == candidate.pixels;
                }))
                files.push_back(candidate);
            break;
        }
    }
    return files;
}

const std::vector<PictureFile>& picturesOfRecording(int stones) {
    static std::map<int, std::vector<PictureFile>> pictures;
    auto it = pictures.find(stones);
    if (it == pictures.end())
        it = pictures.emplace(stones, pictureFiles(recording(stones))).first;
    return it->second;
}

int paintRecorded(bool write, int stones = 1) {
    const print::RecordingSurface& rec = recording(stones);
    // The document's pictures, decoded for it and let go when it is done.
    std::vector<QImage> decoded;
    for (const PictureFile& picture : picturesOfRecording(stones))
        decoded.push_back(decodePicture(picture));
    benchmark::DoNotOptimize(decoded.data());
    const int w = int(std::lround(rec.Width() / print::CanvasSurface::kTwipsPerPixel));
    const int h = int(std::lround(rec.Height() / print::CanvasSurface::kTwipsPerPixel));
    const int pages = rec.PagesOfLastJob();
    for (int n = 1; n <= pages; ++n) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.scale(1.0 / print::CanvasSurface::kTwipsPerPixel,
                      1.0 / print::CanvasSurface::kTwipsPerPixel);
        rec.ReplayPage(painter, n);
        painter.end();
        if (write && !image.save(pageFolder() + QStringLiteral("/raw%1.bmp").arg(n), "BMP"))
            throw std::runtime_error("cannot write a page");
    }
    return pages;
}

void checkPages(benchmark::State& state, int pages, int expected = kPages) {
    if (pages != expected)
        state.SkipWithError(("the document has " + std::to_string(pages) + " pages, not " +
                             std::to_string(expected))
                                .c_str());
}

void BM_ComposeAndWrite_Layer(benchmark::State& state) {
    useStones(1);
    for (auto _ : state)
        checkPages(state, composeOnCanvas(true));
}
BENCHMARK(BM_ComposeAndWrite_Layer)->Unit(benchmark::kMillisecond);

void BM_ComposeAndWrite_Raw(benchmark::State& state) {
    for (auto _ : state)
        checkPages(state, paintRecorded(true));
}
BENCHMARK(BM_ComposeAndWrite_Raw)->Unit(benchmark::kMillisecond);

void BM_Compose_Layer(benchmark::State& state) {
    useStones(1);
    for (auto _ : state)
        checkPages(state, composeOnCanvas(false));
}
BENCHMARK(BM_Compose_Layer)->Unit(benchmark::kMillisecond);

void BM_Compose_Raw(benchmark::State& state) {
    useStones(1);
    for (auto _ : state)
        checkPages(state, paintRecorded(false));
}
BENCHMARK(BM_Compose_Raw)->Unit(benchmark::kMillisecond);

// The long document, without writing its pages.
void BM_ComposeLong_Layer(benchmark::State& state) {
    useStones(kLongStones);
    for (auto _ : state)
        checkPages(state, composeOnCanvas(false), longPages);
    useStones(1);
}
BENCHMARK(BM_ComposeLong_Layer)->Unit(benchmark::kMillisecond);

void BM_ComposeLong_Raw(benchmark::State& state) {
    for (auto _ : state)
        checkPages(state, paintRecorded(false, kLongStones), longPages);
}
BENCHMARK(BM_ComposeLong_Raw)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!InitializePairs(&argc, &argv))
        return 1;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchFolder benchFolder;
    platform::ServiceOverride<platform::IProgramFolder> folderOverride(&benchFolder);
    try {
        CopyProgramFolder(programFolder());
        QDir().mkpath(pageFolder());
        loadDocument();
        // QUILLON_BENCH_PAGES=<folder> keeps the measured pages there as PNG, to look at.
        const QString keep = qEnvironmentVariable("QUILLON_BENCH_PAGES");
        if (!keep.isEmpty()) {
            int n = 0;
            QDir().mkpath(keep);
            PreviewCanvas().SetPageHandler([&](const QImage& page) {
                page.save(keep + QStringLiteral("/page-%1.png").arg(++n));
            });
            OutputDevice = &PreviewCanvas();
            print::CompositionHost host;
            ComposeDocument(host);
            PreviewCanvas().EndDoc();
        }
        // The canvas first: the recording takes its paper. The first composition measures
        // and decodes everything afresh; the ones after it draw the same pages, byte for byte.
        const std::vector<QImage> cold = composedPages();
        if (composedPages() != cold) {
            std::fprintf(stderr, "a second composition draws other pages than the first\n");
            return 1;
        }
        const int composed = composeOnCanvas(false);
        const int recorded = recording().PagesOfLastJob();
        if (picturesOfRecording(1).empty()) {
            std::fprintf(stderr, "the plain side finds no file of the document's photo\n");
            return 1;
        }
        if (recorded != kPages || composed != kPages) {
            std::fprintf(stderr, "the document has %d pages (recorded %d), not %d\n", composed,
                         recorded, kPages);
            return 1;
        }
        // The long document: the same pages on both sides, and at least 45 of them.
        useStones(kLongStones);
        const std::vector<QImage> longCold = composedPages();
        if (composedPages() != longCold) {
            std::fprintf(stderr, "a second composition of the long document draws other pages\n");
            return 1;
        }
        longPages = composeOnCanvas(false);
        const int longRecorded = recording(kLongStones).PagesOfLastJob();
        picturesOfRecording(kLongStones);
        useStones(1);
        if (longRecorded != longPages || longPages < 45) {
            std::fprintf(stderr, "the long document has %d pages (recorded %d)\n", longPages,
                         longRecorded);
            return 1;
        }
        std::printf("the long document: %d diamonds, %d pages\n", kLongStones, longPages);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "compose_bench: %s\n", e.what());
        return 1;
    }
    PairRatioReporter reporter("preview composition / its recorded drawing calls",
                               {{"Compose", 1.5}, {"ComposeLong", 1.5}});
    RunPairs(reporter);
    return 0;
}
