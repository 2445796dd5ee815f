// The cell texts of the component grids of the item details screen.
#include "quillon/modDetailsGrid.h"

#include "core/modService.h"
#include "core/records.h"

#include <gtest/gtest.h>

namespace {

// The row functions format with global factors, labels and the currency symbol, so the fixture
// gives these known values before each test. The tests then change single fields of a filled
// record and check cells by column index.
class DetailsGridTest : public ::testing::Test {
protected:
    DetailsGridTest() {
        Factors = Factors_Rec{};
        // The display codes count decimals as negative numbers: -2 shows 0.5 as 0.50, -1 shows
        // grams with one decimal.
        Factors.Carat_Display_Factor = -2;
        Factors.Gram_Display_Factor = -1;
        Factors.Value_Display_Factor = -2;
        CurrencySymbol = QStringLiteral("$");
        // The list needs 14 entries so that index 13, the carat unit, exists; the others stay
        // empty.
        ScreenLabels = QStringList(14);
        ScreenLabels[13] = QStringLiteral("ct");
    }
    ~DetailsGridTest() override {
        Factors = Factors_Rec{};
        ScreenLabels.clear();
    }

    // Texts that exclude each other are all filled in, such as both girdle texts, the second width
    // and the bulge. A wrong choice therefore shows up in a cell instead of passing as empty.
    static Gem_Rec stone() {
        Gem_Rec g;
        g.numStone = kDiamondSpecies;
        g.txtShape = QStringLiteral("Round");
        g.txtActual_Estimated = QStringLiteral("est.");
        g.numStone_Weight = 0.5f;
        g.numTotal_Weight = 1.5f;
        g.numQuantity = 3;
        g.txtMounted_Unmounted = QStringLiteral("mounted");
        g.numRetail_Price = 1234.5f;
        g.txtLength = QStringLiteral("6.1");
        g.txtWidth = QStringLiteral("6.0");
        g.txtWidth2 = QStringLiteral("5.9");
        g.txtDepth = QStringLiteral("3.7");
        g.txtTable_Percent = QStringLiteral("57");
        g.numGirdleVisible = 1;
        g.txtGirdle2 = QStringLiteral("thin");
        g.txtGirdleVisible = QStringLiteral("visible");
        g.txtBulgePresent = QStringLiteral("some");
        return g;
    }
};

TEST_F(DetailsGridTest, DiamondRowShowsEveryColumn) {
    Gem_Rec g = stone();
    g.txtClarity = QStringLiteral("VS1");
    g.txtFluorescence = QStringLiteral("none");
    const QStringList cells = DiamondRowCells(g);
    // Stops the test on a short list, since the indexes below would otherwise read past its end.
    ASSERT_EQ(cells.size(), 15);
    EXPECT_EQ(cells[0], "Round");
    EXPECT_EQ(cells[1], "est. 0.50 ct");
    EXPECT_EQ(cells[2], "3 (mounted)");
    EXPECT_EQ(cells[3], "est. 1.50 ct");
    EXPECT_EQ(cells[4], "$1,234.50");
    EXPECT_EQ(cells[5], "6.1 x 6.0");
    EXPECT_EQ(cells[6], "3.7");
    EXPECT_EQ(cells[7], "57%");
    EXPECT_EQ(cells[8], "thin");
    EXPECT_EQ(cells[9], "VS1");
    EXPECT_EQ(cells[14], "none");
    // Cells and column headings must match in number, or values would appear under the wrong
    // heading.
    EXPECT_EQ(int(ComponentGridColumns(kTabDiamonds).size()), 15);
}

TEST_F(DetailsGridTest, StoneWeightEmptyWithoutAWeightOfItsOwn) {
    // Both 0 and -1 count as no weight. The stone weight cell then drops its "est." and unit too,
    // while the total weight is unaffected.
    for (float weight : {0.0f, -1.0f}) {
        Gem_Rec g = stone();
        g.numStone_Weight = weight;
        EXPECT_EQ(DiamondRowCells(g)[1], "");
        EXPECT_EQ(DiamondRowCells(g)[3], "est. 1.50 ct");
        EXPECT_EQ(ColoredStoneRowCells(g)[3], "");
        EXPECT_EQ(ColoredStoneRowCells(g)[5], "est. 1.50 ct");
    }
}

TEST_F(DetailsGridTest, CombinedWeightLeavesMeasurementsEmpty) {
    Gem_Rec g = stone();
    // Type 1 is a combined weight, for which measurements, depth, table and girdle or bulge stay
    // empty although the record still holds their texts.
    g.numType_Of_Weight = 1;
    const QStringList diamond = DiamondRowCells(g);
    for (int c : {5, 6, 7, 8})
        EXPECT_EQ(diamond[c], "") << c;
    // With a species other than diamond the bulge cell would normally show "some", so its being
    // empty is due to the weight type.
    g.numStone = 3;
    const QStringList gem = ColoredStoneRowCells(g);
    for (int c : {7, 8, 9})
        EXPECT_EQ(gem[c], "") << c;
}

TEST_F(DetailsGridTest, MeasuresGirdleTableAndBulge) {
    Gem_Rec g = stone();
    g.numShape = 7; // measured with two widths
    // This flag chooses the girdle text: 1 shows txtGirdle2, 0 shows txtGirdleVisible.
    g.numGirdleVisible = 0;
    // An empty table percentage must give an empty cell, not a lone "%".
    g.txtTable_Percent.clear();
    QStringList cells = DiamondRowCells(g);
    EXPECT_EQ(cells[5], "6.1 x 6.0 x 5.9");
    EXPECT_EQ(cells[7], "");
    EXPECT_EQ(cells[8], "visible");
    g.numStone = 3; // not a diamond: no girdle, a bulge
    EXPECT_EQ(DiamondRowCells(g)[8], "");
    EXPECT_EQ(ColoredStoneRowCells(g)[9], "some");
    // The species decides between the two: a diamond shows its girdle and no bulge, another stone
    // the reverse.
    g.numStone = kDiamondSpecies;
    EXPECT_EQ(ColoredStoneRowCells(g)[9], "");
}

TEST_F(DetailsGridTest, PearlLengthsJoined) {
    Pearl_Rec p;
    p.numQuantity = 1200;
    p.numRetail_Price = 80;
    p.txtLength = QStringLiteral("16");
    p.txtLength1 = QStringLiteral("17");
    p.txtLength2 = QStringLiteral("18");
    p.txtLength_Units = QStringLiteral("in");
    // The numbers decide whether the additional lengths appear; their texts supply what is shown.
    p.numLength1 = 17;
    p.numLength2 = 18;
    QStringList cells = PearlRowCells(p);
    ASSERT_EQ(cells.size(), 14);
    EXPECT_EQ(cells[0], "1,200");
    EXPECT_EQ(cells[1], "$80.00");
    EXPECT_EQ(cells[4], "16; 17; 18 in");
    // The text "17" is still there, but a number of 0 drops that length along with its separator.
    // The unit follows once, after the last length.
    p.numLength1 = 0;
    EXPECT_EQ(PearlRowCells(p)[4], "16; 18 in");
}

TEST_F(DetailsGridTest, MetalNamesAndWeights) {
    Metal_Rec m;
    m.PreciousMetals[0] = {kTrue, QStringLiteral("Gold")};
    m.PreciousMetals[2] = {kTrue, QStringLiteral("Platinum")};
    // Index 9 lies past the metals the cell lists, so this name must not appear even though its
    // box is ticked.
    m.PreciousMetals[9] = {kTrue, QStringLiteral("beyond the list")};
    m.numGiven_Weight = 2.25f;
    m.numTotal_Weight = 4.5f;
    m.txtWeight_Units = QStringLiteral("g");
    m.numQuantity = 2;
    QStringList cells = MetalRowCells(m);
    ASSERT_EQ(cells.size(), 10);
    EXPECT_EQ(cells[0], "Gold; Platinum");
    // 2.25 is exact in binary, so this shows that a half rounds up to 2.3 and not to the even
    // digit, 2.2.
    EXPECT_EQ(cells[1], "2.3 g");
    EXPECT_EQ(cells[3], "4.5 g");
    // A fresh record must give empty cells, not "0.0" with a dangling unit.
    m = Metal_Rec{};
    cells = MetalRowCells(m);
    EXPECT_EQ(cells[0], "");
    EXPECT_EQ(cells[1], "");
    EXPECT_EQ(cells[3], "");
}

TEST_F(DetailsGridTest, WatchAndOtherItemTextsAreCut) {
    Watch_Rec w;
    // Brand and type are cut to 15 characters, model and serial number to 50. The type and the
    // serial number are one character too long, which checks the exact limit.
    w.txtBrand = QString(20, QLatin1Char('B'));
    w.txtType = QString(16, QLatin1Char('T'));
    w.txtModel = QString(60, QLatin1Char('M'));
    w.txtSerial = QString(51, QLatin1Char('S'));
    const QStringList watch = WatchRowCells(w);
    ASSERT_EQ(watch.size(), 6);
    EXPECT_EQ(watch[1].size(), 15);
    EXPECT_EQ(watch[2].size(), 15);
    EXPECT_EQ(watch[3].size(), 50);
    EXPECT_EQ(watch[4].size(), 50);
    Misc_Rec m;
    // A long description is also cut to 50 characters, so it cannot stretch its grid row.
    m.txtDesc = QString(2000, QLatin1Char('d'));
    m.numQuantity = 1;
    const QStringList misc = MiscRowCells(m);
    ASSERT_EQ(misc.size(), 3);
    EXPECT_EQ(misc[1].size(), 50);
    EXPECT_EQ(misc[0], "1");
}

TEST_F(DetailsGridTest, KeyColumnsAndRowNumbers) {
    // One entry per component tab, in the order of the tab numbers. A new tab needs its own entry,
    // because the loop indexes this list up to kComponentTabCount.
    const int16_t expected[] = {1, 1, 1, 1, 3, 2};
    for (int16_t tab = 0; tab < kComponentTabCount; ++tab)
        EXPECT_EQ(ComponentKeyColumn(tab), expected[tab]) << tab;
    EXPECT_EQ(QString::fromLatin1(ComponentGridColumns(kTabWatches)[2].caption), "Brand");
    EXPECT_EQ(QString::fromLatin1(ComponentGridColumns(kTabOther)[1].caption), "Description");
    // The row number carries a leading space, which is part of the expected text.
    EXPECT_EQ(GridRowNumber(12), " 12");
}

} // namespace
