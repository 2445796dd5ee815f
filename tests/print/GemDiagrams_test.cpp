// The gem diagrams on the page: outlines drawn here into a temporary program folder, the marks
// found on the painted pictures. Fixed metrics: 240 twips per caption line, so a diagram of
// 4 lines is 960 twips high; the text area ends at 9360, PictureGap 60.
#include "core/ChartOutline.h"
#include "core/modService.h"
#include "print/ComponentSections.h"
#include "print/MarkFont.h"
#include "print/PrintLabelRoles.h"
#include "print/Surface.h"
#include "tests/print/PrintFixture.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

using print::RecordedOp;

namespace {

// The outlines are 240 pixels square, so that a chart of 1800 twips scales by 2: a mark
// placed at (300, 600) twips on the chart stands at (600, 1200) twips, (40, 80) pixels, on the
// picture, in a 16-point font.
constexpr int kOutlinePixels = 240;
const QColor kOutlineColor(0, 0, 255);

bool isGreen(QRgb p) { return qGreen(p) >= 100 && qRed(p) < 80 && qBlue(p) < 80; }
bool isRed(QRgb p) { return qRed(p) >= 200 && qGreen(p) < 80 && qBlue(p) < 80; }
bool isWhite(QRgb p) { return qRed(p) == 255 && qGreen(p) == 255 && qBlue(p) == 255; }

// How many pixels of the rectangle satisfy the test.
template <typename Test> int countIn(const QImage& image, QRect rect, Test test) {
    int n = 0;
    rect &= image.rect();
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            n += test(image.pixel(x, y)) ? 1 : 0;
    return n;
}

class GemDiagrams : public test::PrintFixture {
protected:
    GemDiagrams() {
        CompositionMode = ModeSingleCertificate;
        Margins.Min_Diagram_Plot = 4;
        setup();
        OutputDevice->CurrentY = 3000;
        QDir(programDir.path()).mkpath(QStringLiteral("BMPS"));
        Gem_Rec& g = CurrentGem;
        g = Gem_Rec{};
        g.numStone = kDiamondSpecies;
        g.numShape = 0;
        g.numQuantity = 1;
        g.numPrint = 0;
        g.numChart_Height = 1800;
        g.numIncl_Blem_Height = 8;
        for (auto* list : {&g.Inclusions, &g.Blemishes})
            for (Incl_Blem_Rec& m : *list)
                m = {-1, QString(), QString(), -1, -1, -1};
    }
    // An outline of shape 0 in one colour under the given file name (default: the exact one).
    QString outline(int side, const QString& name = QString()) {
        const QString path = name.isEmpty() ? GetChartOutlinePath(0, int16_t(side))
                                            : programDir.file(QStringLiteral("BMPS/") + name);
        EXPECT_TRUE(picture(kOutlinePixels, kOutlinePixels, kOutlineColor).save(path, "BMP"));
        return path;
    }
    std::vector<RecordedOp> pictures() const { return ofKind(RecordedOp::Picture); }
};

TEST_F(GemDiagrams, TopViewStandsLeftOfTheBottomViewAtTheRightMargin) {
    outline(0);
    outline(1);
    PrintGemDiagrams();
    const auto p = pictures();
    ASSERT_EQ(p.size(), 2u);
    // The bottom view first, at the right margin; then the top view left of it.
    EXPECT_EQ(p[0].rect, QRectF(9360 - 960, 3000, 960, 960));
    EXPECT_EQ(p[1].rect, QRectF(9360 - 960 - 60 - 960, 3000, 960, 960));
    EXPECT_EQ(LastPictureHeight, 960);
    // The cursor stays; the text runs beside the diagrams.
    EXPECT_EQ(OutputDevice->CurrentY, 3000);
}

TEST_F(GemDiagrams, MissingBottomViewPutsTheTopViewAtTheRightMargin) {
    outline(0);
    PrintGemDiagrams();
    const auto p = pictures();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].rect, QRectF(9360 - 960, 3000, 960, 960));
}

TEST_F(GemDiagrams, OutlineNamedInOtherLetterCaseIsFound) {
    outline(0, QStringLiteral("00.BMP"));
    PrintGemDiagrams();
    EXPECT_EQ(pictures().size(), 1u);
}

TEST_F(GemDiagrams, OutlineIsReadAgainOnlyWhenItsFileChanges) {
    // The converted outline is kept between stones; a file replaced or removed is seen.
    const QString path = outline(1);
    PrintGemDiagrams();
    PrintGemDiagrams();
    auto p = pictures();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[1].image, p[0].image);
    EXPECT_EQ(p[1].image.pixelColor(5, 5), kOutlineColor);
    ASSERT_TRUE(picture(kOutlinePixels / 2, kOutlinePixels, Qt::darkGreen).save(path, "BMP"));
    PrintGemDiagrams();
    p = pictures();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[2].image.size(), QSize(kOutlinePixels / 2, kOutlinePixels));
    EXPECT_EQ(p[2].image.pixelColor(5, 5), QColor(Qt::darkGreen));
    ASSERT_TRUE(QFile::remove(path));
    PrintGemDiagrams();
    EXPECT_EQ(pictures().size(), 3u);
}

struct NoDiagramCase {
    const char* name;
    int16_t print;
    int16_t quantity;
};

class NoDiagrams : public GemDiagrams, public ::testing::WithParamInterface<NoDiagramCase> {};

TEST_P(NoDiagrams, ForgetThePreviousPicture) {
    outline(0);
    outline(1);
    LastPictureHeight = 500;
    CurrentGem.numPrint = GetParam().print;
    CurrentGem.numQuantity = GetParam().quantity;
    PrintGemDiagrams();
    EXPECT_TRUE(pictures().empty()) << GetParam().name;
    EXPECT_EQ(LastPictureHeight, 0) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(GemDiagrams, NoDiagrams,
                         ::testing::Values(NoDiagramCase{"chart not printed", 1, 1},
                                           NoDiagramCase{"print option unset", -1, 1},
                                           NoDiagramCase{"several stones", 0, 2}));

TEST_F(GemDiagrams, MarksAreGreenAndRedAtTheirScaledPlaces) {
    const QString top = outline(0);
    const QString bottom = outline(1);
    QFile topFile(top);
    ASSERT_TRUE(topFile.open(QIODevice::ReadOnly));
    const QByteArray before = topFile.readAll();
    topFile.close();

    Gem_Rec& g = CurrentGem;
    g.Blemishes[0] = {16, QStringLiteral("[A]"), QStringLiteral("[A] Pit"), 0, 600, 300};
    g.Inclusions[0] = {0, QStringLiteral("[1]"), QStringLiteral("[1] Feather"), 1, 900, 1200};
    // A mark after an empty entry is drawn all the same.
    g.Inclusions[2] = {5, QStringLiteral("[6]"), QStringLiteral("[6] Cloud"), 0, 150, 1500};
    PrintGemDiagrams();
    const auto p = pictures();
    ASSERT_EQ(p.size(), 2u);
    const QImage& bottomView = p[0].image;
    const QImage& topView = p[1].image;
    ASSERT_EQ(topView.size(), QSize(kOutlinePixels, kOutlinePixels));

    // [A] on the top view: a white box from (40, 80) with green text on it; outside the box
    // the outline is untouched.
    EXPECT_TRUE(isWhite(topView.pixel(40, 80)));
    EXPECT_EQ(topView.pixel(38, 78), kOutlineColor.rgb());
    EXPECT_GT(countIn(topView, QRect(40, 80, 40, 25), isGreen), 10);
    EXPECT_EQ(countIn(topView, QRect(40, 80, 40, 25), isRed), 0);
    // [6] on the top view at (200, 20) pixels, red.
    EXPECT_TRUE(isWhite(topView.pixel(200, 20)));
    EXPECT_GT(countIn(topView, QRect(200, 20, 40, 25), isRed), 10);
    // [1] on the bottom view at (160, 120) pixels, red; no green there.
    EXPECT_TRUE(isWhite(bottomView.pixel(160, 120)));
    EXPECT_GT(countIn(bottomView, QRect(160, 120, 40, 25), isRed), 10);
    EXPECT_EQ(countIn(bottomView, bottomView.rect(), isGreen), 0);
    // Nothing else on the bottom view.
    EXPECT_EQ(bottomView.pixel(100, 100), kOutlineColor.rgb());

    // The outline files are never written.
    ASSERT_TRUE(topFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(topFile.readAll(), before);
}

TEST_F(GemDiagrams, MarksDrawnTogetherAreTheMarksEachDrawnAlone) {
    // Overlapping marks of both kinds on both views, one with an empty code: each view drawn
    // at once is, pixel for pixel, the view with every mark drawn alone by a painter of its own
    // (a white box as wide as its code and a line high, the code on it in its colour).
    Gem_Rec& g = CurrentGem;
    g.Blemishes[0] = {16, QStringLiteral("[A]"), QStringLiteral("[A] Pit"), 0, 600, 300};
    g.Blemishes[1] = {17, QStringLiteral("[B]"), QStringLiteral("[B] Nick"), 0, 690, 345};
    g.Blemishes[3] = {18, QString(), QString(), 0, 90, 90};
    g.Inclusions[0] = {0, QStringLiteral("[1]"), QStringLiteral("[1] Feather"), 0, 645, 330};
    g.Inclusions[1] = {1, QStringLiteral("[2]"), QStringLiteral("[2] Cloud"), 1, 900, 1200};
    g.Inclusions[4] = {11, QStringLiteral("[12]"), QStringLiteral("[12] Crystal"), 0, 1500, 1400};
    g.Inclusions[5] = {2, QStringLiteral("[3]"), QStringLiteral("[3] Pinpoint"), 1, 1520, 1480};
    const QImage outline = picture(kOutlinePixels, kOutlinePixels, kOutlineColor);
    for (int side : {0, 1}) {
        QImage together = outline;
        DrawChartMarks(together, side);

        QImage alone = outline;
        const double s = alone.height() * 15.0 / g.numChart_Height;
        const print::FontSpec font{QString::fromLatin1(print::kChartMarkFont.family),
                                   g.numIncl_Blem_Height * s, print::kChartMarkFont.bold, false,
                                   false};
        const QFontMetricsF metrics(print::TwipFont(font));
        const auto drawAlone = [&](const Incl_Blem_Rec& m, int32_t color) {
            if (m.numIncl_Blem == -1 || m.numChart_Type != side)
                return;
            QPainter painter(&alone);
            painter.scale(1 / 15.0, 1 / 15.0);
            const double x = s * m.numIncl_Blem_Left;
            const double y = s * m.numIncl_Blem_Top;
            painter.fillRect(QRectF(x, y,
                                    std::round(metrics.horizontalAdvance(m.txtIncl_Blem_Code)),
                                    std::round(metrics.lineSpacing())),
                             Qt::white);
            print::PaintTextAt(painter, font, color, x, y, m.txtIncl_Blem_Code);
        };
        for (const Incl_Blem_Rec& m : g.Blemishes)
            drawAlone(m, kBlemishMarkColor);
        for (const Incl_Blem_Rec& m : g.Inclusions)
            drawAlone(m, kInclusionMarkColor);

        EXPECT_NE(alone, outline) << "side " << side;
        EXPECT_TRUE(together == alone) << "side " << side;
    }
}

TEST_F(GemDiagrams, AStoneAfterAMarkedOneShowsOnlyItsOwnMarks) {
    // The marks of one stone, up to the pictures' edges, leave nothing on the views of the
    // stones after it.
    outline(0);
    outline(1);
    const QImage plain = picture(kOutlinePixels, kOutlinePixels, kOutlineColor);
    Gem_Rec& g = CurrentGem;
    const auto clearMarks = [] {
        for (auto* list : {&CurrentGem.Inclusions, &CurrentGem.Blemishes})
            for (Incl_Blem_Rec& m : *list)
                m = {-1, QString(), QString(), -1, -1, -1};
    };
    g.Blemishes[0] = {16, QStringLiteral("[A]"), QString(), 0, 600, 300};
    g.Blemishes[1] = {17, QStringLiteral("[WWW]"), QString(), 0, 1650, 1720}; // past the edges
    g.Inclusions[0] = {0, QStringLiteral("[1]"), QString(), 1, 0, 0}; // at the top left corner
    g.Inclusions[1] = {1, QStringLiteral("[12]"), QString(), 1, 900, 1200};
    PrintGemDiagrams();
    clearMarks();
    PrintGemDiagrams();
    g.Inclusions[2] = {2, QStringLiteral("[3]"), QString(), 0, 300, 900};
    g.Blemishes[2] = {3, QStringLiteral("[B]"), QString(), 1, 1500, 300};
    PrintGemDiagrams();

    const auto p = pictures(); // the bottom view, then the top view, of each stone
    ASSERT_EQ(p.size(), 6u);
    EXPECT_FALSE(p[0].image == plain);
    EXPECT_FALSE(p[1].image == plain);
    EXPECT_TRUE(p[2].image == plain);
    EXPECT_TRUE(p[3].image == plain);
    for (int side : {1, 0}) {
        QImage alone = plain;
        DrawChartMarks(alone, side);
        EXPECT_FALSE(alone == plain) << "side " << side;
        EXPECT_TRUE(p[side == 1 ? 4 : 5].image == alone) << "side " << side;
    }
}

TEST_F(GemDiagrams, InclusionCoversABlemishAtTheSamePlace) {
    outline(0);
    CurrentGem.Blemishes[0] = {16, QStringLiteral("[A]"), QStringLiteral("[A] Pit"), 0, 600, 300};
    CurrentGem.Inclusions[0] = {0,  QStringLiteral("[1]"), QStringLiteral("[1] Feather"), 0, 600,
                                300};
    PrintGemDiagrams();
    const auto p = pictures();
    ASSERT_EQ(p.size(), 1u);
    // "[1]" is narrower than "[A]": the part of the [A] box that [1] leaves may still show
    // green; where [1] stands the inclusion is on top.
    EXPECT_GT(countIn(p[0].image, QRect(40, 80, 40, 25), isRed), 10);
}

TEST_F(GemDiagrams, ChartHeightOfZeroPrintsTheDiagramsWithoutMarks) {
    outline(0);
    outline(1);
    CurrentGem.numChart_Height = 0;
    CurrentGem.Blemishes[0] = {16, QStringLiteral("[A]"), QStringLiteral("[A] Pit"), 0, 600, 300};
    CurrentGem.Inclusions[0] = {0, QStringLiteral("[1]"), QStringLiteral("[1] Feather"), 1, 0, 0};
    PrintGemDiagrams();
    const auto p = pictures();
    ASSERT_EQ(p.size(), 2u);
    for (const RecordedOp& o : p)
        EXPECT_EQ(
            countIn(o.image, o.image.rect(), [](QRgb px) { return px != kOutlineColor.rgb(); }), 0);
}

TEST_F(GemDiagrams, TextBesideARowOfShrunkViewsGoesBelowTheTallerOne) {
    // A text area of 1500 twips: the bottom view (960) stands at the right margin, the top view
    // is shrunk to the 480 twips left of it. The text, which has no room beside the row, goes
    // below the bottom view, the taller of the two.
    Margins.SubTitle_Indent = 0;
    Margins.Right_Margin = float((12240 - 1440 - 1440 - 1500) / 1440.0);
    setup();
    ASSERT_EQ(RightX - LeftX, 1500);
    OutputDevice->CurrentY = 3000;
    outline(0);
    outline(1);
    PrintGemDiagrams();
    const auto p = pictures();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].rect, QRectF(RightX - 960, 3000, 960, 960));
    EXPECT_EQ(p[1].rect, QRectF(LeftX, 3000, 480, 480));
    EXPECT_EQ(LastPictureHeight, 960);
    PrintLabelValue(QStringLiteral("Shape: "), QStringLiteral("Round"));
    EXPECT_GE(text(QStringLiteral("Shape: ")).y, 3000 + 960);
    EXPECT_GE(text(QStringLiteral("Round")).y, 3000 + 960);
}

TEST_F(GemDiagrams, AHeadingStaysWithDiagramsThatNoPageHoldsAtTheirExpectedHeight) {
    // The outlines are expected twice their 960 twips (one printer dot a pixel, at most twice
    // the target); a page below its furniture holds 1800 twips: the heading, the diagrams at
    // their painted height and a line, but never the expected height. The heading breaks the
    // page with the diagrams, which follow it there without a second break.
    CompositionMode = ModeSingleCertificate;
    Margins.Bottom_Margin = float((15840 - (1440 + 1800)) / 2.0 / 1440.0);
    setup();
    ASSERT_EQ(BottomLimit - TopY, 1800);
    outline(0);
    outline(1);
    ASSERT_GT(GemDiagramsHeight(), 1800);
    PrintLabels[PrintLabelRole::DiamondsHeader] = QStringLiteral("Diamond(s): ");
    Diamonds.assign(2, Gem_Rec{});
    Diamonds[1] = CurrentGem;
    Diamonds[1].txtShape = QStringLiteral("Round");
    DiamondCount = 1;
    OutputDevice->CurrentY = 2260; // a line above: the page is not a fresh one
    OutputDevice->CurrentX = LeftX;
    OutputDevice->Print(QStringLiteral("Above"));
    OutputDevice->CurrentY = 2500;
    PrintDiamondSection();
    const auto p = pictures();
    ASSERT_EQ(p.size(), 2u);
    const RecordedOp& heading = text(QStringLiteral("Diamond(s): "));
    EXPECT_EQ(heading.page, 2);
    EXPECT_EQ(heading.y, TopY);
    for (const RecordedOp& o : p)
        EXPECT_EQ(o.page, heading.page);
    EXPECT_EQ(text(QStringLiteral("Round")).page, heading.page);
}

} // namespace
