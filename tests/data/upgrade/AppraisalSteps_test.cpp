// The steps to versions 2, 3 and 4: each rule on the fewest rows that show it, with the
// exact count notices.
#include "data/upgrade/AppraisalSteps.h"
#include "tests/data/upgrade/UpgradeFixture.h"

using namespace test;

namespace {

// Builds the condition that picks one row, for example "numGem_Id = 12". The column name goes in
// unquoted, so it must be a plain name.
QString idIs(const char* column, int32_t id) {
    return QStringLiteral("%1 = %2").arg(QLatin1String(column)).arg(id);
}

class AppraisalStepsTest : public UpgradeFixture {};

} // namespace

TEST_F(AppraisalStepsTest, StepToTwoAddsTheSaleColumnsAndCapsColourCodes) {
    openOlder(1);
    const int32_t item = row("2Jewelry", {{"numClient_Id", 1}});
    struct Stone {
        QVariant before;
        QVariant after;
    };
    // Values above 11 come down to 11, so 12 and 40 both change, while 11 itself and null stay as
    // they are. The rows carry the diamond flag and are capped all the same.
    const Stone stones[] = {{12, 11}, {11, 11}, {QVariant(), QVariant()}, {40, 11}};
    std::vector<int32_t> stoneIds;
    for (const Stone& s : stones)
        stoneIds.push_back(row("3GemStones", {{"numColor2", s.before}, {"numDiamond_Rec", -1}}));
    // Pearls have their own limit of 10, so 11 changes and 10 does not.
    const Stone pearls[] = {{11, 10}, {10, 10}};
    std::vector<int32_t> pearlIds;
    for (const Stone& p : pearls)
        pearlIds.push_back(row("3Pearls", {{"numColor", p.before}}));

    runStep(UpgradeAppraisalDatabaseToV2);

    // The new columns are filled in on rows that existed already: -1 for the type, zero for the
    // price and an empty text.
    EXPECT_EQ(value("2Jewelry", idIs("numJewelry_ID", item), "numType_Of_Sale"), QVariant(-1));
    EXPECT_EQ(value("2Jewelry", idIs("numJewelry_ID", item), "numSale_Price").toDouble(), 0.0);
    EXPECT_EQ(value("2Jewelry", idIs("numJewelry_ID", item), "txtSale_Price"), QVariant(QString()));
    for (size_t i = 0; i < std::size(stones); ++i)
        EXPECT_EQ(value("3GemStones", idIs("numGem_Id", stoneIds[i]), "numColor2"), stones[i].after)
            << i;
    for (size_t i = 0; i < std::size(pearls); ++i)
        EXPECT_EQ(value("3Pearls", idIs("numPearl_Id", pearlIds[i]), "numColor"), pearls[i].after);
    // The first number counts the rows of the table and the second those changed. Of the four
    // stones 12 and 40 were changed, which gives " 4: 2"; of the two pearls one was, which gives "
    // 2: 1".
    EXPECT_EQ(details(), (QStringList{" 1: 1 Jewelry records. " + goesOn(),
                                      " 4: 2 Colored Gemstones records. " + goesOn(),
                                      " 2: 1 Pearl records. " + goesOn()}));
}

// A step gives its notices in full, and in the same order, when it finds no rows at all.
TEST_F(AppraisalStepsTest, EmptyTablesGiveNoticesOfZero) {
    const struct {
        int16_t version;
        void (*step)();
        QStringList notices;
    } cases[] = {
        {1,
         UpgradeAppraisalDatabaseToV2,
         {" 0: 0 Jewelry records. " + goesOn(), " 0: 0 Colored Gemstones records. " + goesOn(),
          " 0: 0 Pearl records. " + goesOn()}},
        {2,
         UpgradeAppraisalDatabaseToV3,
         {" 0: 0 Jewelry records. " + goesOn(), " 0: 0 Diamond/Gemstone records. " + goesOn(),
          " 0: 0 Girdle records. Girdle thicknesses now have a table of their own."}},
        {3,
         UpgradeAppraisalDatabaseToV4,
         {" 0: 0 Jewelry records. " + goesOn(), " 0: 0 Diamond/Gemstone records. " + goesOn(),
          " 0: 0 Metal records. " + goesOn(), " 0: 0 Pearl records. " + goesOn()}},
    };
    for (const auto& c : cases) {
        openOlder(c.version);
        // Drops the notices of the case before, since the comparison below expects those of one
        // step.
        box.clear();
        runStep(c.step);
        EXPECT_EQ(details(), c.notices) << c.version;
        // The next case creates a file of another version at the same path, so this one must be
        // closed and removed.
        platform::dao::DBEngine().closeDatabase(AppraisalDatabase);
        QFile::remove(dbPath);
    }
}

// Covers the three changes of the step with one table of stones, in which diamonds and colored
// stones share values so that the difference in their treatment shows.
TEST_F(AppraisalStepsTest, StepToThreeMovesGirdlesRenumbersClarityAndSetsBulges) {
    openOlder(2);
    const int32_t item = row("2Jewelry", {{"numClient_Id", 7}});
    struct Stone {
        bool diamond;
        QVariant clarity, girdle, girdleText, bulge;
        // after
        int clarityAfter;
        QVariant girdleAfter;
        int visible;
        QString visibleText;
        int bulgePresent;
        QString bulgeText;
        QVariant girdleRow; // numGirdle of its 4Girdles row; null: no row
    };
    // Diamonds of clarity 14 keep it, 15 becomes 16, and 16 and 20 go up by two to 18 and 22.
    // Colored stones keep theirs, as 20 and 15 show. Girdle codes 5 and 12 of diamonds move to
    // 4Girdles as 5 and 8, leaving -1 behind and the girdle marked "Visible"; codes of -1 or null
    // make no row. For colored stones a bulge of -1 stays -1, 0 becomes "Not Present" and 3
    // becomes "Present"; diamonds get -1 whatever their bulge.
    const Stone stones[] = {
        {true, 14, -1, "Medium", -1, 14, -1, -1, "", -1, "", QVariant()},
        {true, 15, 5, "Thick", -1, 16, -1, 1, "Visible", -1, "", 5},
        {true, 16, 12, "Very, very thick", 0, 18, -1, 1, "Visible", -1, "", 8},
        {true, 20, QVariant(), QVariant(), 3, 22, QVariant(), -1, "", -1, "", QVariant()},
        {false, 20, 4, "Thin", -1, 20, 4, -1, "", -1, "", QVariant()},
        {false, 15, -1, QVariant(), 0, 15, -1, -1, "", 0, "Not Present", QVariant()},
        {false, 3, -1, QVariant(), 3, 3, -1, -1, "", 1, "Present", QVariant()},
    };
    std::vector<int32_t> ids;
    for (const Stone& s : stones)
        ids.push_back(row("3GemStones", {{"numClient_Id", 7},
                                         {"numJewelry_Id", item},
                                         {"numDiamond_Rec", s.diamond ? -1 : 0},
                                         {"numClarity", s.clarity},
                                         {"numGirdle", s.girdle},
                                         {"txtGirdle", s.girdleText},
                                         {"numBulge", s.bulge}}));

    runStep(UpgradeAppraisalDatabaseToV3);

    for (size_t i = 0; i < std::size(stones); ++i) {
        const Stone& s = stones[i];
        const QString me = idIs("numGem_Id", ids[i]);
        EXPECT_EQ(value("3GemStones", me, "numClarity"), QVariant(s.clarityAfter)) << i;
        EXPECT_EQ(value("3GemStones", me, "numGirdle"), s.girdleAfter) << i;
        // The old girdle text and bulge value stay in the stone's row, next to the new columns
        // derived from them.
        EXPECT_EQ(value("3GemStones", me, "txtGirdle"), s.girdleText) << i;
        EXPECT_EQ(value("3GemStones", me, "numBulge"), s.bulge) << i;
        EXPECT_EQ(value("3GemStones", me, "numGirdleVisible"), QVariant(s.visible)) << i;
        EXPECT_EQ(value("3GemStones", me, "txtGirdleVisible"), QVariant(s.visibleText)) << i;
        EXPECT_EQ(value("3GemStones", me, "numBulgePresent"), QVariant(s.bulgePresent)) << i;
        EXPECT_EQ(value("3GemStones", me, "txtBulgePresent"), QVariant(s.bulgeText)) << i;
        const int rows = AppraisalDatabase.countRows(u"4Girdles", me);
        // Stops the test on a wrong count, because the checks below read the one row they expect.
        ASSERT_EQ(rows, s.girdleRow.isNull() ? 0 : 1) << i;
        if (rows == 0)
            continue;
        auto girdle = AppraisalDatabase.openRecordset(u"4Girdles", me);
        EXPECT_EQ(girdle.value("numGirdle"), s.girdleRow) << i;
        EXPECT_EQ(girdle.value("txtGirdle"), s.girdleText) << i;
        // The new row repeats the keys of the client and the item and the diamond flag of the
        // stone it came from; its own number must have been assigned.
        EXPECT_EQ(girdle.getInt32("numClient_Id"), 7);
        EXPECT_EQ(girdle.getInt32("numJewelry_Id"), item);
        EXPECT_EQ(girdle.getInt16("numDiamond_Rec"), kTrue);
        EXPECT_GT(girdle.getInt32("numGirdle_Id"), 0);
    }
    const QString item_ = idIs("numJewelry_ID", item);
    // Amounts start at zero, while the tax type below starts at -1 and the texts start empty.
    for (const char* column : {"numMiscs_Total_Value", "numTax_Percent2", "numTax2"})
        EXPECT_EQ(value("2Jewelry", item_, column).toDouble(), 0.0) << column;
    EXPECT_EQ(value("2Jewelry", item_, "numType_Of_Tax2"), QVariant(-1));
    for (const char* column : {"txtToday_Platinum", "txtToday_Silver", "txtTax_Percent2"})
        EXPECT_EQ(value("2Jewelry", item_, column), QVariant(QString())) << column;
    EXPECT_TRUE(AppraisalDatabase.hasTable(u"3Miscs"));
    EXPECT_EQ(AppraisalDatabase.countRows(u"3Miscs"), 0);
    // All seven stones count as changed, even those whose clarity and girdle stay, since each of
    // them gets the new columns. The girdle notice begins with 0 although two rows were made: they
    // are the codes 5 and 12 of the second and third stone.
    EXPECT_EQ(details(), (QStringList{" 1: 1 Jewelry records. " + goesOn(),
                                      " 7: 7 Diamond/Gemstone records. " + goesOn(),
                                      " 0: 2 Girdle records. Girdle thicknesses now have a table "
                                      "of their own."}));
}

TEST_F(AppraisalStepsTest, StepToFourSetsCutMethodsStrandFlagsAndTheNewItemColumns) {
    openOlder(3);
    // numPicture is given as 0, so the item starts without a photo.
    const int32_t item = row("2Jewelry", {{"numClient_Id", 2}, {"numPicture", 0}});
    struct Stone {
        bool diamond;
        int shape;
        int shapeAfter;
        QString shapeTextAfter;
        int cut;
        QString cutText;
    };
    // Shape 8 of a colored stone becomes 1, "Round", with the cut method "Cabochon". Another
    // shape, here 3, stays and gets "Fancy". A diamond keeps even shape 8 and gets -1 with an
    // empty text.
    const Stone stones[] = {{false, 8, 1, "Round", 1, "Cabochon"},
                            {false, 3, 3, "Oval", 0, "Fancy"},
                            {true, 8, 8, "Oval", -1, ""}};
    std::vector<int32_t> stoneIds;
    // All stones start with the same shape text, so "Round" on the first one shows that the text
    // was rewritten along with the code.
    for (const Stone& s : stones)
        stoneIds.push_back(row("3GemStones", {{"numDiamond_Rec", s.diamond ? -1 : 0},
                                              {"numShape", s.shape},
                                              {"txtShape", QStringLiteral("Oval")}}));
    const struct {
        QVariant maxSize;
        // The strand flag follows from the largest size: an empty text and null both give 0, and a
        // size such as "9.5" gives -1, which stands for true.
        int strand;
    } pearls[] = {{QString(), 0}, {QVariant(), 0}, {QStringLiteral("9.5"), -1}};
    std::vector<int32_t> pearlIds;
    for (const auto& p : pearls)
        pearlIds.push_back(row("3Pearls", {{"txtMax_Size", p.maxSize}}));
    const int32_t metal = row("3Metals", {{"numQuantity", 1}});

    runStep(UpgradeAppraisalDatabaseToV4);

    for (size_t i = 0; i < std::size(stones); ++i) {
        const QString me = idIs("numGem_Id", stoneIds[i]);
        EXPECT_EQ(value("3GemStones", me, "numShape"), QVariant(stones[i].shapeAfter)) << i;
        EXPECT_EQ(value("3GemStones", me, "txtShape"), QVariant(stones[i].shapeTextAfter)) << i;
        EXPECT_EQ(value("3GemStones", me, "numCutMethod"), QVariant(stones[i].cut)) << i;
        EXPECT_EQ(value("3GemStones", me, "txtCutMethod"), QVariant(stones[i].cutText)) << i;
        // These columns get the same starting values on diamonds and colored stones alike.
        EXPECT_EQ(value("3GemStones", me, "numPhenomena"), QVariant(-1));
        EXPECT_EQ(value("3GemStones", me, "txtPhenomena"), QVariant(QString()));
        EXPECT_EQ(value("3GemStones", me, "numCurvature"), QVariant(-1));
    }
    for (size_t i = 0; i < std::size(pearls); ++i) {
        const QString me = idIs("numPearl_Id", pearlIds[i]);
        EXPECT_EQ(value("3Pearls", me, "numStrand"), QVariant(pearls[i].strand)) << i;
        EXPECT_EQ(value("3Pearls", me, "numCircled"), QVariant(0));
        EXPECT_EQ(value("3Pearls", me, "numMatching"), QVariant(-1));
        // Lengths start at -1 and not at zero, and the diameter of a metal does the same.
        EXPECT_EQ(value("3Pearls", me, "numLength1").toDouble(), -1.0);
        EXPECT_EQ(value("3Pearls", me, "numLength2").toDouble(), -1.0);
        for (const char* column : {"txtMatching", "txtLength1", "txtLength2"})
            EXPECT_EQ(value("3Pearls", me, column), QVariant(QString())) << column;
    }
    EXPECT_EQ(value("3Metals", idIs("numMetal_Id", metal), "numDiameter").toDouble(), -1.0);
    EXPECT_EQ(value("3Metals", idIs("numMetal_Id", metal), "txtDiameter"), QVariant(QString()));
    const QString me = idIs("numJewelry_ID", item);
    for (const char* column : {"txtExecutor", "txtDeceased", "txtDOD", "txtPicture2"})
        EXPECT_EQ(value("2Jewelry", me, column), QVariant(QString())) << column;
    // The second photo starts as absent: its flag is 0 and its picture column stays null, whereas
    // its text is empty.
    EXPECT_EQ(value("2Jewelry", me, "numPicture2"), QVariant(0));
    EXPECT_TRUE(value("2Jewelry", me, "picPicture2").isNull());
    EXPECT_EQ(value("2Jewelry", me, "numWatches_Total_Value").toDouble(), 0.0);
    // The new tables are created without rows; the step derives nothing for them from the existing
    // data.
    for (auto table : {u"4Pearl_Enhancements", u"3Watches", u"4Watch_Components", u"5Reports"}) {
        ASSERT_TRUE(AppraisalDatabase.hasTable(table));
        EXPECT_EQ(AppraisalDatabase.countRows(table), 0);
    }
    // Metals are reported before pearls, and the order is part of what is compared. The diamond
    // and the pearls with flag 0 are counted as well, because each row gets new columns.
    EXPECT_EQ(details(), (QStringList{" 1: 1 Jewelry records. " + goesOn(),
                                      " 3: 3 Diamond/Gemstone records. " + goesOn(),
                                      " 1: 1 Metal records. " + goesOn(),
                                      " 3: 3 Pearl records. " + goesOn()}));
}
