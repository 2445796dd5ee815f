// The gem pictures: the build has drawn every chart outline and icon into the program
// folder, they load, and the catalogue finds them there.
#include "quillon/gemoutline/GemOutline.h"
#include "quillon/gemoutline/GemPictures.h"
#include "quillon/modGemCatalogue.h"
#include "tests/support/FakeServices.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// Checks the gem artwork at three levels: the bitmap files as they lie in the program folder, the
// pictures the catalogue hands out after loading from that same folder, and the facet geometry
// that ShapeDiagram() returns. The file tests walk whole code ranges, compare each Has... answer
// with a literal rule, and load a file just where the answer is yes. The catalogue test then asks
// for some of the codes without a picture and expects null images.
const QString kProgramDir = QStringLiteral(QUILLON_PROGRAM_DIR);

// A missing or unreadable file gives a null QImage, whose size is 0 by 0, so the icon tests need
// no null check: comparing the size catches it.
QImage load(const QString& relative) { return QImage(kProgramDir + QLatin1Char('/') + relative); }

TEST(GemPictures, EveryChartOutlineIsABlackDrawingOnWhite) {
    int files = 0;
    for (int shape = 0; shape < gemoutline::kShapeCodes; ++shape) {
        ASSERT_EQ(gemoutline::HasChartOutline(shape), shape < 18);
        if (!gemoutline::HasChartOutline(shape))
            continue;
        for (int side : {0, 1}) {
            // The last digit is the side and those before it the shape: shape 1, side 0 is 10.bmp
            // and shape 12, side 1 is 121.bmp. As the side is a single digit, no two pairs share a
            // name.
            const QString file = QStringLiteral("BMPS/%1%2.bmp").arg(shape).arg(side);
            ASSERT_EQ(gemoutline::ChartOutlineFile(shape, side), file);
            const QImage image = load(file);
            ASSERT_FALSE(image.isNull()) << file.toStdString();
            ++files;
            EXPECT_EQ(image.size(), QSize(gemoutline::kChartPixels, gemoutline::kChartPixels));
            // White corners, black lines through the middle row.
            EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
            EXPECT_EQ(image.pixel(image.width() - 1, image.height() - 1), qRgb(255, 255, 255));
            // Counts the pixels of the middle row with a grey level below 64. A closed outline
            // crosses that row at least twice, on its left and on its right, while a blank white
            // bitmap would give 0.
            int dark = 0;
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, image.height() / 2)) < 64;
            EXPECT_GE(dark, 2) << file.toStdString();
        }
    }
    // 18 shapes with two sides each. The total also catches a code range that ends before shape
    // 18, which the loop itself would not notice.
    EXPECT_EQ(files, 36);
}

TEST(GemPictures, EveryIconOfTheCatalogueIsThere) {
    const QSize icon(gemoutline::kIconPixels, gemoutline::kIconPixels);
    for (int species = 0; species < gemoutline::kSpeciesCodes; ++species) {
        EXPECT_EQ(gemoutline::HasSpeciesIcon(species), species != 75);
        if (gemoutline::HasSpeciesIcon(species)) {
            EXPECT_EQ(load(gemoutline::SpeciesIconFile(species)).size(), icon) << species;
        }
    }
    for (int shape = 0; shape < gemoutline::kShapeCodes; ++shape) {
        EXPECT_EQ(gemoutline::HasShapeIcon(shape), shape < 18);
        if (gemoutline::HasShapeIcon(shape)) {
            EXPECT_EQ(load(gemoutline::ShapeIconFile(shape)).size(), icon) << shape;
        }
    }
    for (int cut = 0; cut < gemoutline::kCutMethodCodes; ++cut) {
        EXPECT_EQ(gemoutline::HasCutIcon(cut), cut != 6);
        if (gemoutline::HasCutIcon(cut)) {
            EXPECT_EQ(load(gemoutline::CutIconFile(cut)).size(), icon) << cut;
        }
    }
}

TEST(GemPictures, TheCatalogueShowsThePicturesOfTheProgramFolder) {
    test::FakeProgramFolder folder;
    folder.folder = kProgramDir;
    // Must be in place before LoadGemCatalogue(), so that the catalogue looks in the built folder.
    // Declared after the folder it points to, it is destroyed first.
    platform::ServiceOverride<platform::IProgramFolder> useFolder(&folder);
    LoadGemCatalogue();
    EXPECT_EQ(GetGemPicture(21).size(), QSize(32, 32));
    EXPECT_EQ(GetShapePicture(9).size(), QSize(32, 32));
    EXPECT_EQ(GetCutPicture(1).size(), QSize(32, 32));
    EXPECT_TRUE(GetGemPicture(kCustomSpecies).isNull());
    EXPECT_TRUE(GetShapePicture(18).isNull());
    EXPECT_TRUE(GetShapePicture(19).isNull());
    EXPECT_TRUE(GetCutPicture(6).isNull());
    EXPECT_EQ(GetChartOutlinePath(12, 1), kProgramDir + QStringLiteral("/BMPS/121.bmp"));
    EXPECT_FALSE(QImage(GetChartOutlinePath(12, 1)).isNull());
    // The checks above are all EXPECT, so a failed one still lets the test get here and unload the
    // catalogue.
    UnloadGemCatalogue();
}

TEST(GemPictures, TheBottomViewIsTheTopOutlineSeenMirrored) {
    for (int shape = 0; shape < gemoutline::kDrawnShapeCount; ++shape) {
        const auto top = gemoutline::ShapeDiagram(shape, gemoutline::View::Top);
        const auto bottom = gemoutline::ShapeDiagram(shape, gemoutline::View::Bottom);
        ASSERT_FALSE(top.facets.empty()) << shape;
        ASSERT_FALSE(bottom.facets.empty()) << shape;
        const QRectF box = top.girdle.boundingRect();
        EXPECT_TRUE(QRectF(-1.001, -1.001, 2.002, 2.002).contains(box)) << shape;
        const QRectF mirrored = bottom.girdle.boundingRect();
        // Mirroring turns x into -x: a top outline from -0.6 to 0.8 becomes one from -0.8 to 0.6,
        // so the new left edge is the old right edge negated. The vertical position and height
        // stay as they were.
        EXPECT_NEAR(mirrored.left(), -box.right(), 1e-9) << shape;
        EXPECT_NEAR(mirrored.top(), box.top(), 1e-9) << shape;
        EXPECT_NEAR(mirrored.height(), box.height(), 1e-9) << shape;
        for (const auto* d : {&top, &bottom})
            for (const QPolygonF& facet : d->facets) {
                // Facets of either view may lie anywhere in the rectangle around both girdles; the
                // margin of 1e-6 allows for rounding.
                EXPECT_TRUE(box.adjusted(-1e-6, -1e-6, 1e-6, 1e-6)
                                .united(mirrored)
                                .contains(facet.boundingRect()))
                    << shape;
            }
    }
    // A code without a drawing gives an empty diagram, which a caller can test for.
    EXPECT_TRUE(gemoutline::ShapeDiagram(18, gemoutline::View::Top).facets.empty());
}

} // namespace
