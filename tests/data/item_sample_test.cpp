// The sample appraisal database that the build lays out in the program folder.
#include "tests/data/ItemFixture.h"

using namespace test;

namespace {

class SampleDatabaseTest : public ItemFixture {};

int chosen(std::span<const Flag_Rec> list) {
    return int(std::count_if(list.begin(), list.end(),
                             [](const Flag_Rec& f) { return f.numChecked != 0; }));
}

} // namespace

TEST_F(SampleDatabaseTest, HoldsOneClientWithAnItemOfEveryKindOfComponent) {
    const QString built = QStringLiteral(QUILLON_PROGRAM_DIR "/SAMPLE.MDB");
    ASSERT_TRUE(QFile::exists(built));
    // A copy, so that tests running at the same time never share the file.
    const QString copy = programDir.file(QStringLiteral("SAMPLE.MDB"));
    ASSERT_TRUE(QFile::copy(built, copy));
    OpenAppraisalDatabase(copy); // through the gate: no question, no message
    EXPECT_TRUE(box.codes().isEmpty());

    SelectClientList(QString());
    ASSERT_EQ(ClientList.recordCount(), 1);
    ReadClientListRecord();
    CloseRecordset(ClientList);
    EXPECT_FALSE(CurrentClient.txtLast.isEmpty());

    SelectJewelryList(ClientKeyCriteria());
    ASSERT_EQ(JewelryList.recordCount(), 1);
    ReadJewelryListRecord();
    CloseRecordset(JewelryList);
    ASSERT_TRUE(LoadJewelryItem());
    EXPECT_FALSE(CurrentJewelry.txtDesc.isEmpty());
    EXPECT_GT(CurrentJewelry.numGrand_Total_Value, 0.0f);
    EXPECT_GT(chosen(CurrentJewelry.Instruments), 0);
    EXPECT_EQ(CurrentJewelry.numPrinted_Component[3], kTrue) << "the certificate is printed";

    ASSERT_EQ(DiamondCount, 1);
    const Gem_Rec& diamond = Diamonds[1];
    EXPECT_EQ(diamond.numDiamond_Rec, kTrue);
    EXPECT_GT(chosen(diamond.Enhancements), 0);
    EXPECT_GT(chosen(diamond.Girdles), 0);
    EXPECT_NE(diamond.Inclusions[0].numIncl_Blem, -1);
    EXPECT_NE(diamond.Blemishes[0].numIncl_Blem, -1);
    ASSERT_EQ(ColoredStoneCount, 1);
    EXPECT_EQ(ColoredStones[1].numDiamond_Rec, kFalse);
    // The weight screen stores the length never below the width.
    for (const Gem_Rec* g : std::initializer_list<const Gem_Rec*>{&diamond, &ColoredStones[1]})
        EXPECT_GE(g->numLength, g->numWidth) << g->txtStone.toStdString();
    ASSERT_EQ(MetalCount, 1);
    EXPECT_GT(chosen(Metals[1].PreciousMetals), 0);
    ASSERT_EQ(PearlCount, 1);
    EXPECT_GT(chosen(Pearls[1].Enhancements), 0);
    ASSERT_EQ(WatchCount, 1);
    EXPECT_GT(chosen(Watches[1].Features), 0);
    EXPECT_EQ(MiscCount, 1);
}
