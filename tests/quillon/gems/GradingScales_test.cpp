// The grading scales without a screen: the cells of the eight scales of the four systems and
// of the colored stone's inclusion scale, their grade texts, the highlight of a choice, the
// restore of a stored grade and the item's stamp.
#include "quillon/gems/GradingScales.h"

#include "core/records.h"

#include <gtest/gtest.h>

using namespace quillon::grading;

namespace {

// Expected layout of one scale. Even cells hold the grades and odd cells the steps between two
// grades, so the last index is even in every case.
struct ScaleCase {
    const char* name;
    int16_t system;
    bool color;
    int16_t last;
    // Width of an in-between cell. Grade cells are two units wide, as in GiaClarity with 240 and
    // 480, except in HrdColor, where 840 is four units of 210.
    int unit;
    int cellHeight;
    // The cells touch, so left1 is 60 + width0. The last cell is stretched to the end of the row:
    // in GiaClarity cell 22 starts at 60 + 11 * 720 = 7980 and takes 735 instead of 480, ending at
    // 8715 as in the other cases.
    int left1, width0, width1, leftLast, widthLast;
    const char* first;    // caption of cell 0
    // Written with a point; the test swaps in the current separator before it compares.
    const char* gradeAt2; // caption of cell 2
    const char* lastCaption;
    int16_t between;          // an in-between cell
    const char* betweenDot;   // its text under "." ...
    const char* betweenComma; // ... and under ","
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class Scales : public ::testing::TestWithParam<ScaleCase> {
protected:
    // The separator is global and the test leaves it at a comma, so it is put back for the tests
    // that follow.
    ~Scales() override { DecimalSeparator = QStringLiteral("."); }
};

TEST_P(Scales, CellsCaptionsAndTexts) {
    const ScaleCase& c = GetParam();
    for (const char* separator : {".", ","}) {
        DecimalSeparator = QString::fromLatin1(separator);
        // Built anew in each pass, after the separator is set, because the AGS colour captions
        // must show it.
        const ScaleLayout s =
            c.color ? BuildColorScale(c.system) : BuildClarityScale(c.system, false);
        // Stops the test here on a wrong count, since the checks below index the cells up to
        // c.last.
        ASSERT_EQ(s.last(), c.last);
        EXPECT_EQ(s.unit, c.unit);
        EXPECT_EQ(s.cellHeight, c.cellHeight);
        EXPECT_EQ(s.left[0], 60);
        EXPECT_EQ(s.width[0], c.width0);
        EXPECT_EQ(s.left[1], c.left1);
        EXPECT_EQ(s.width[1], c.width1);
        EXPECT_EQ(s.left[size_t(c.last)], c.leftLast);
        EXPECT_EQ(s.width[size_t(c.last)], c.widthLast);
        // No gaps; the row ends 60 twips before the frame's right edge.
        for (int16_t i = 1; i <= s.last(); ++i)
            EXPECT_EQ(s.left[size_t(i)], s.left[size_t(i - 1)] + s.width[size_t(i - 1)]) << i;
        EXPECT_EQ(s.lineEnd, kScaleFrameWidth - 60);
        EXPECT_EQ(s.lineBottom, kCellTop + c.cellHeight);
        // An in-between cell shows only a dash; its full name, such as "FL-IF" for cell 1, comes
        // from text().
        for (int16_t i = 1; i <= s.last(); i += 2)
            EXPECT_EQ(s.captions[i], "-") << i;
        EXPECT_EQ(s.captions[0], c.first);
        EXPECT_EQ(s.text(0), c.first);
        // Only the AGS colour grades hold a decimal separator.
        const auto localised = [&](const char* text) {
            return QString::fromLatin1(text).replace(QLatin1Char('.'), DecimalSeparator);
        };
        EXPECT_EQ(s.captions[2], localised(c.gradeAt2));
        EXPECT_EQ(s.text(c.last), localised(c.lastCaption));
        EXPECT_EQ(s.text(c.between),
                  separator == QLatin1String(".") ? c.betweenDot : c.betweenComma);
        // Indexes just outside the scale give an empty text, among them -1, which stands for no
        // choice.
        EXPECT_EQ(s.text(-1), "");
        EXPECT_EQ(s.text(c.last + 1), "");
        EXPECT_EQ(s.dividers.empty(), c.system != kGia);
        // At the far end of the colour scale the treatments screen offers its colour.
        if (c.color) {
            // Only the very last cell counts as the far end; the in-between cell before it does
            // not.
            EXPECT_EQ(ColorEnhancibleFor(c.last, s.last()), kTrue);
            EXPECT_EQ(ColorEnhancibleFor(c.last - 1, s.last()), kFalse);
        }
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(FourSystems, Scales, ::testing::Values(
    ScaleCase{"GiaClarity", 0, false, 22, 240, 255, 540, 480, 240, 7980, 735,
              "FL", "IF", "I3", 1, "FL-IF", "FL-IF"},
    ScaleCase{"GiaColor", 0, true, 44, 120, 255, 300, 240, 120, 7980, 735,
              "D", "E", "Z", 11, "I-J", "I-J"},
    ScaleCase{"AgsClarity", 1, false, 20, 270, 255, 600, 540, 270, 8160, 555,
              " 0", " 1", " 10", 7, " 3- 4", " 3- 4"},
    ScaleCase{"AgsColor", 1, true, 40, 135, 255, 330, 270, 135, 8160, 555,
              "0", "0.5", "10.0", 1, "0-0.5", "0-0,5"},
    ScaleCase{"CibjoClarity", 2, false, 18, 285, 510, 630, 570, 285, 7755, 960,
              "Loupe clean", "VVS1", "Pique III", 13, "SI2-Pique I", "SI2-Pique I"},
    ScaleCase{"CibjoColor", 2, true, 10, 495, 510, 1050, 990, 495, 7485, 1230,
              "Exceptional white", "Rare white", "Tinted color", 1,
              "Exceptional white-Rare white", "Exceptional white-Rare white"},
    ScaleCase{"HrdClarity", 3, false, 16, 330, 510, 720, 660, 330, 7980, 735,
              "Loupe clean", "VVS1", "P3", 11, "SI-P1", "SI-P1"},
    ScaleCase{"HrdColor", 3, true, 14, 210, 510, 900, 840, 210, 7410, 1305,
              "Exceptional white(+)", "Exceptional white", "Tinted color", 13,
              "Tinted white-Tinted color", "Tinted white-Tinted color"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(GiaScales, NoSI3MakesTwoCellsReadSI2) {
    // With true, cell 16 stays in the row but reads SI2 like cell 14. The neighbouring in-between
    // texts follow it, so 15 becomes "SI2-SI2" and 17 "SI2-I1", and the indexes of all these cells
    // keep their places.
    const ScaleLayout with = BuildGiaClarityScale(false);
    EXPECT_EQ(with.text(16), "SI3");
    EXPECT_EQ(with.text(15), "SI2-SI3");
    EXPECT_EQ(with.text(17), "SI3-I1");
    const ScaleLayout without = BuildGiaClarityScale(true);
    EXPECT_EQ(without.text(14), "SI2");
    EXPECT_EQ(without.text(16), "SI2");
    EXPECT_EQ(without.text(15), "SI2-SI2");
    EXPECT_EQ(without.text(17), "SI2-I1");
}

// An in-between cell of the clarity scale is 240 wide. Cell 3 starts at 60 + 720 + 480 = 1260, so
// its middle, and the first divider, is 1380; the other dividers lie in cells 7, 11 and 17.
TEST(GiaScales, BandsEndAtTheMiddleOfTheirInBetweenCells) {
    const ScaleLayout clarity = BuildGiaClarityScale(false);
    EXPECT_EQ(clarity.dividers, (std::vector<int>{1380, 2820, 4260, 6420}));
    EXPECT_EQ(clarity.bandLeft, (std::vector<int>{60, 1380, 2820, 4260, 6420}));
    // Each width is the distance to the next divider, as 2820 - 1380 = 1440; the last band runs on
    // to the end of the row at 8715.
    EXPECT_EQ(clarity.bandWidth, (std::vector<int>{1320, 1440, 1440, 2160, 8715 - 6420}));
    EXPECT_EQ(clarity.bandCaptions.first(), "Clean");
    EXPECT_EQ(clarity.bandCaptions.last(), "Imperfect");

    const ScaleLayout color = BuildGiaColorScale();
    EXPECT_EQ(color.dividers, (std::vector<int>{1080, 2520, 3600, 5400, 7920}));
    EXPECT_EQ(color.bandCaptions,
              QStringList({"Colorless", "Near Colorless", "Faint Yellow", "Very Light Yellow",
                           "Light Yellow", "Fancy Yellow"}));
    EXPECT_EQ(color.bandWidth.back(), 8715 - 7920);
    // The last divider, 7920, is the middle of this cell, so the last band starts halfway between
    // Y and Z.
    EXPECT_EQ(color.text(43), "Y-Z");
}

// Here grade and in-between cells are equally wide: 630 twips, which is 42 pixels at 15 twips
// each. The last cell starts at 5160 and is widened to 1155 to reach 6315.
TEST(ColoredScale, NineCellsOfWholePixelsAndTheLastWidened) {
    const ScaleLayout s = BuildColoredClarityScale();
    ASSERT_EQ(s.last(), 8);
    EXPECT_EQ(s.left[0], 120);
    EXPECT_EQ(s.width[0], 630);
    EXPECT_EQ(s.left[8], 120 + 8 * 630);
    EXPECT_EQ(s.width[8], 6435 - (120 + 8 * 630) - 120);
    EXPECT_EQ(s.lineEnd, 6315);
    const char* texts[] = {"FI", "FI-LI", "LI", "LI-MI", "MI", "MI-HI", "HI", "HI-EI", "EI"};
    for (int16_t i = 0; i <= 8; ++i)
        EXPECT_EQ(s.text(i), texts[i]) << i;
    // Boundary k in the middle of cell 2k+1.
    EXPECT_EQ(s.dividers, (std::vector<int>{1065, 2325, 3585, 4845}));
    // For k = 0 that is 120 + 630 + 315 = 1065, and each further boundary lies two cells, or 1260,
    // to the right.
    EXPECT_EQ(s.bandLeft.front(), 120);
    EXPECT_EQ(s.bandLeft.back() + s.bandWidth.back(), 6315);
    EXPECT_EQ(s.bandCaptions.size(), 5);
}

// Choosing an odd cell highlights it with the grade on either side; choosing an even cell
// highlights that cell alone. A new choice replaces the whole highlight, so going from 3 to 4
// drops 2 and 3.
TEST(ScaleChoice, InBetweenCellTakesItsNeighboursAndMoves) {
    ScaleChoice choice(22);
    EXPECT_EQ(choice.chosen(), -1);
    EXPECT_TRUE(choice.exchangedCells().empty());
    choice.click(3);
    EXPECT_EQ(choice.chosen(), 3);
    EXPECT_EQ(choice.exchangedCells(), (std::vector<int16_t>{2, 3, 4}));
    choice.click(4);
    EXPECT_EQ(choice.exchangedCells(), (std::vector<int16_t>{4}));
    choice.click(4); // the chosen cell stays chosen
    EXPECT_EQ(choice.chosen(), 4);
    EXPECT_EQ(choice.exchangedCells(), (std::vector<int16_t>{4}));
    choice.click(22);
    EXPECT_EQ(choice.exchangedCells(), (std::vector<int16_t>{22}));
    // 22 is the last index, so this click is ignored and the earlier choice stands.
    choice.click(23); // not a cell
    EXPECT_EQ(choice.chosen(), 22);
}

struct RestoreCase {
    const char* name;
    // In stored and chosen, -1 means no grade; in itemSystem it is an item without a system yet.
    int16_t last, stored, itemSystem, currentSystem, chosen;
};

void PrintTo(const RestoreCase& c, std::ostream* os) { *os << c.name; }

class Restore : public ::testing::TestWithParam<RestoreCase> {};

// A stored grade comes back only if the item's system is the current one and the index lies on
// this scale. Grade 4 of system 0 is dropped under system 1, and 22 is dropped on a scale that
// ends at 20.
TEST_P(Restore, OffersOnlyAGradeOfThisScale) {
    const RestoreCase& c = GetParam();
    ScaleChoice choice(c.last);
    choice.restore(c.stored, c.itemSystem, c.currentSystem);
    EXPECT_EQ(choice.chosen(), c.chosen);
    // Nothing chosen highlights no cell, an odd choice three cells and an even one a single cell:
    // 5 gives 3, 20 gives 1.
    EXPECT_EQ(choice.exchangedCells().size(), c.chosen < 0 ? 0u : c.chosen % 2 ? 3u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Grades, Restore,
                         ::testing::Values(RestoreCase{"SameSystem", 22, 5, 0, 0, 5},
                                           RestoreCase{"NotGraded", 22, -1, 0, 0, -1},
                                           RestoreCase{"OtherSystem", 22, 4, 0, 1, -1},
                                           RestoreCase{"GiaI3OnTheAgsScale", 20, 22, 1, 1, -1},
                                           RestoreCase{"LastCell", 20, 20, 1, 1, 20},
                                           RestoreCase{"ColoredClarityAboveEight", 8, 9, 0, 0, -1},
                                           RestoreCase{"NewItem", 8, 4, -1, 0, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GradingSystem, UnknownIndexBuildsGiaAndStampsIt) {
    // 4 is the first index past kHrd, which is 3.
    for (int16_t index : {int16_t(4), int16_t(-1), int16_t(99)}) {
        EXPECT_EQ(EffectiveGradingIndex(index), kGia) << index;
        EXPECT_EQ(BuildClarityScale(index, false).last(), 22);
        EXPECT_EQ(BuildColorScale(index).last(), 44);
        Factors_Rec f;
        f.Grading_Index = index;
        // The text must not reach the item when the index is unknown; number and text both have to
        // say GIA.
        f.Grading_System = QStringLiteral("damaged");
        Jewelry_Rec item;
        // Starts at a value other than 0, so the 0 checked below can only come from the stamp.
        item.numGrading_System = -1;
        StampGradingSystem(item, f);
        EXPECT_EQ(item.numGrading_System, 0);
        EXPECT_EQ(item.txtGrading_System, "QUILLON-GIA");
    }
    Factors_Rec f;
    f.Grading_Index = kHrd;
    f.Grading_System = QStringLiteral("QUILLON-HRD");
    Jewelry_Rec item;
    StampGradingSystem(item, f);
    EXPECT_EQ(item.numGrading_System, 3);
    EXPECT_EQ(item.txtGrading_System, "QUILLON-HRD");
}

} // namespace
