// Stone lines: their marks, treatments and girdles below each line, and stored rows that this
// program never writes.
#include "tests/data/ItemFixture.h"

using namespace test;
using platform::dao::Recordset;
namespace names = data::schema::names;

namespace {

// Fixture for the component lists of a single item. The tests fill the global lists or add raw
// rows, run the list savers and loaders, and compare what arrives in the globals. Raw rows are
// needed for contents that the savers do not produce, such as numbers out of range or missing
// ones.
class StonesTest : public ItemFixture {
protected:
    // No item row is saved under this id. The lists depend on the key held in CurrentJewelry, not
    // on a stored item.
    StonesTest() { CurrentJewelry.numJewelry_Id = 40; }

    // Saves the diamonds, clears them and loads them back.
    void saveAndLoadDiamonds() {
        // The list is cut back to its unused element 0 and the count to 0 before loading, so each
        // line found afterwards has come from the database.
        SaveDiamondList();
        Diamonds.assign(1, Gem_Rec{});
        DiamondCount = 0;
        LoadDiamondList();
    }

    // Adds a row to `table` with the item's keys and `set` for the rest; gives the row's
    // `idColumn`.
    int32_t addRow(std::string_view table, const std::function<void(Recordset&)>& set,
                   const char* idColumn = nullptr) {
        Recordset rs = AppraisalDatabase.openRecordset(data::NameText(table));
        rs.addNew();
        // The new row already has its id between addNew and update, so it can be read here and
        // used as the key of the rows below it.
        const int32_t id = idColumn ? rs.getInt32(idColumn) : 0;
        // The item keys go in before `set` runs, so a caller could still override them.
        data::WriteItemKeys(rs);
        set(rs);
        rs.update();
        return id;
    }
};

} // namespace

// Both functions return a list of mismatches, so an empty list means that the bindings fit the
// tables.
TEST_F(StonesTest, EveryBoundColumnExistsWithTheFieldsWidth) {
    EXPECT_EQ(data::StoneBindingProblems(), QStringList());
    EXPECT_EQ(data::JewelryBindingProblems(), QStringList());
}

TEST_F(StonesTest, MarksAreSavedUpToTheFirstEmptyOneAndLoadInTheirOrder) {
    // In "gap at 3" the marks 0 to 5 are filled and mark 3 is then emptied. Marks 0 to 2 are
    // stored, while 4 and 5 are lost although they are filled, which gives 3.
    struct Case {
        const char* name;
        int filled;   // marks 0 .. filled-1
        int gapAt;    // an empty mark here (-1: none), a mark after it
        int expected; // marks stored and loaded back
    } cases[] = {{"twenty", 20, -1, 20}, {"gap at 3", 6, 3, 3}, {"none", 0, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The loader goes by the item's key, so without a new id the lines of the earlier cases
        // would load as well and DiamondCount would not be 1.
        ++CurrentJewelry.numJewelry_Id; // an item of its own
        Filler f;
        Gem_Rec g = fullGem(f, true, c.filled, c.filled);
        if (c.gapAt >= 0) {
            g.Inclusions[size_t(c.gapAt)].numIncl_Blem = -1;
            g.Blemishes[size_t(c.gapAt)].numIncl_Blem = -1;
        }
        // In the case "twenty" no gap comes before this entry, so it stays out because of its
        // index and not because of an empty mark.
        g.Inclusions[20] = mark(f, 4); // reserved: never stored
        fillList(Diamonds, DiamondCount, 1, [&] { return g; });
        // The rows of the earlier cases stay in the tables, so the check uses the difference
        // between two counts.
        const auto before = rowCounts();
        saveAndLoadDiamonds();
        const auto after = rowCounts();
        // Inclusions and blemishes share one table, so 20 marks of each give 40 rows and 3 of each
        // give 6.
        EXPECT_EQ(after.at("4Incl_Blems") - before.at("4Incl_Blems"), 2 * c.expected);
        ASSERT_EQ(DiamondCount, 1);
        const Gem_Rec& loaded = Diamonds[1];
        // This is how a mark without a row has to load: its numbers are -1 and its texts empty.
        const Incl_Blem_Rec empty{-1, {}, {}, -1, -1, -1};
        for (int i = 0; i < kInclBlemCount; ++i) {
            const bool stored = i < c.expected;
            EXPECT_EQ(loaded.Inclusions[size_t(i)], stored ? g.Inclusions[size_t(i)] : empty) << i;
            EXPECT_EQ(loaded.Blemishes[size_t(i)], stored ? g.Blemishes[size_t(i)] : empty) << i;
        }
        // numIncl_Rec tells the two kinds apart. With True the count covers the inclusions, half
        // of the rows added above.
        EXPECT_EQ(
            AppraisalDatabase.countRows(
                u"4Incl_Blems",
                QStringLiteral("numGem_Id = %1 AND numIncl_Rec = True").arg(loaded.numGem_Id)),
            c.expected);
    }
}

TEST_F(StonesTest, ChosenTreatmentsAndGirdlesAreStoredOnePerRowUnderTheirLine) {
    Filler f;
    Gem_Rec first = fullGem(f, false, 0, 0);
    // The entries from fullGem are cleared first, so the row counts below depend on the entries
    // set here: treatments 8 and 9 make two rows, girdles 0, 4 and 8 make three.
    first.Enhancements = {};
    first.Enhancements[8] = {kTrue, QStringLiteral("Glass filled")}; // the option "other"
    first.Enhancements[9] = {kTrue, QStringLiteral("None")};
    first.Enhancements[11] = {kTrue, QStringLiteral("reserved: never stored")};
    first.Girdles = {};
    for (int i : {0, 4, 8})
        first.Girdles[size_t(i)] = {kTrue, QStringLiteral("thickness %1").arg(i)};
    Gem_Rec second = fullGem(f, false, 0, 0);
    second.numCutMethod = 1; // a cabochon keeps its cut method and curvature
    second.numCurvature = 27;
    int k = 0;
    // The first call sees k as 0 and gives `first`, the next one gives `second`.
    fillList(ColoredStones, ColoredStoneCount, 2, [&] { return k++ ? second : first; });

    SaveColoredStoneList();
    EXPECT_EQ(CurrentGem.numDiamond_Rec, kFalse);
    // After the save CurrentGem still holds the line saved last, which is the second one.
    const int32_t secondId = CurrentGem.numGem_Id;
    // The two lines are added one after the other in the same save, so their ids are neighbours.
    const int32_t firstId = secondId - 1;
    const QString firstLine =
        QStringLiteral("numGem_Id = %1 AND numDiamond_Rec = False").arg(firstId);
    EXPECT_EQ(AppraisalDatabase.countRows(u"4Enhancements", firstLine), 2);
    EXPECT_EQ(AppraisalDatabase.countRows(u"4Girdles", firstLine), 3);
    EXPECT_EQ(AppraisalDatabase.countRows(
                  u"4Enhancements",
                  QStringLiteral("numEnhancement = 8 AND txtEnhancement = 'Glass filled'")),
              1);

    ColoredStones.assign(1, Gem_Rec{});
    LoadColoredStoneList();
    ASSERT_EQ(ColoredStoneCount, 2);
    // The expected lines are brought to what a load gives: the reserved treatment is gone and the
    // ids are those handed out by the save.
    first.Enhancements[11] = {};
    first.numGem_Id = firstId;
    second.numGem_Id = secondId;
    EXPECT_EQ(ColoredStones[1], first);
    EXPECT_EQ(ColoredStones[2], second);
    EXPECT_EQ(ColoredStones[2].numCutMethod, 1);
    EXPECT_EQ(ColoredStones[2].numCurvature, 27);

    // The diamonds of the same item are another list.
    DiamondCount = 5;
    // The count of 5 set before is deliberately wrong. The load has to bring it to 0 although it
    // finds no line, and has to leave the array at this single element.
    Diamonds.assign(1, Gem_Rec{});
    LoadDiamondList();
    EXPECT_EQ(DiamondCount, 0);
    EXPECT_EQ(Diamonds.size(), 1u) << "without lines the array is not rebuilt";
}

// The row leaves its cut method and texts without a value. They have to load as -1 and as empty
// strings, while stone number 76 still arrives without its text.
TEST_F(StonesTest, ARowWithoutCutMethodReadsAsNoneChosen) {
    const int32_t id = addRow(
        names::GemStones,
        [](Recordset& rs) {
            rs.setValue("numDiamond_Rec", kTrue);
            rs.setValue("numStone", 76);
        },
        "numGem_Id");
    LoadDiamondList();
    ASSERT_EQ(DiamondCount, 1);
    EXPECT_EQ(Diamonds[1].numGem_Id, id);
    EXPECT_EQ(Diamonds[1].numStone, 76);
    EXPECT_EQ(Diamonds[1].numCutMethod, -1);
    EXPECT_EQ(Diamonds[1].txtCutMethod, QString());
    EXPECT_EQ(Diamonds[1].txtStone, QString());
}

TEST_F(StonesTest, StoredNumbersOutsideTheirListsAndMarksBeyondTwentyAreSkipped) {
    const int32_t id = addRow(
        names::GemStones, [](Recordset& rs) { rs.setValue("numDiamond_Rec", kTrue); }, "numGem_Id");
    // Each row is built in three steps: addRow writes the item keys, this lambda adds the keys of
    // the line, and `set` fills in the rest.
    auto lineRow = [&](std::string_view table, const std::function<void(Recordset&)>& set) {
        addRow(table, [&](Recordset& rs) {
            rs.setValue("numDiamond_Rec", kTrue);
            rs.setValue("numGem_Id", id);
            set(rs);
        });
    };
    // As a treatment, 2 is the one usable number here: -1 lies below the list, 11 is the reserved
    // entry, and 12 and 400 lie beyond it.
    for (int n : {-1, 2, 11, 12, 400}) {
        lineRow(names::Enhancements, [n](Recordset& rs) {
            rs.setValue("numEnhancement", n);
            rs.setValue("txtEnhancement", QStringLiteral("e%1").arg(n));
        });
        lineRow(names::Girdles, [n](Recordset& rs) {
            // The numbers become -3, 8, 9, 10 and 398. Girdle 8 is the one that may load, and
            // entry 9 has to stay blank.
            rs.setValue("numGirdle", n == 2 ? 8 : n - 2);
            rs.setValue("txtGirdle", QStringLiteral("g%1").arg(n));
        });
        // The instruments become 8, 11, 20, 21 and 409, of which 8 and 11 may load.
        addRow(names::Instruments, [n](Recordset& rs) { rs.setValue("numInstrument", n + 9); });
        // The printed components become 0, 3, 12, 13 and 401, of which 0 and 3 may load.
        addRow(names::PrintedComponents,
               [n](Recordset& rs) { rs.setValue("numPrinted_Component", n + 1); });
    }
    // Rows without a number at all.
    lineRow(names::Enhancements,
            [](Recordset& rs) { rs.setValue("txtEnhancement", QStringLiteral("none")); });
    addRow(names::PrintedComponents, [](Recordset&) {});
    // The 25 marks exceed the twenty that load. Their numbers repeat from the 17th on, 0 to 15 and
    // then 0 again, and repeated numbers are kept. The 21st mark would bring number 4 into
    // Inclusions[20], which has to stay blank.
    for (int i = 0; i < 25; ++i)
        lineRow(names::InclBlems, [i](Recordset& rs) {
            rs.setValue("numIncl_Rec", kTrue);
            rs.setValue("numIncl_Blem", i % 16);
        });

    // Set in the working record before the load, so a loader that reused it without clearing would
    // carry this text into the new line.
    CurrentGem.Enhancements[11] = {kTrue, QStringLiteral("untouched")};
    LoadDiamondList();
    ASSERT_EQ(DiamondCount, 1);
    const Gem_Rec& g = Diamonds[1];
    // Entry 0 has to stay unchecked too, which shows that the treatment row without a number is
    // not read as number 0.
    for (int i = 0; i < kGemEnhancementCount; ++i)
        EXPECT_EQ(g.Enhancements[size_t(i)].numChecked, i == 2 ? kTrue : kFalse) << i;
    EXPECT_EQ(g.Enhancements[2].txtOption, QStringLiteral("e2"));
    EXPECT_EQ(g.Enhancements[11], Flag_Rec{}) << "a loaded line holds nothing of earlier lines";
    for (int i = 0; i < kGirdleCount; ++i)
        EXPECT_EQ(g.Girdles[size_t(i)].numChecked, i == 8 ? kTrue : kFalse) << i;
    EXPECT_EQ(g.Girdles[9], Flag_Rec{});
    for (int i = 0; i < kInclBlemCount; ++i)
        EXPECT_EQ(g.Inclusions[size_t(i)].numIncl_Blem, i % 16) << i;
    EXPECT_EQ(g.Inclusions[20], Incl_Blem_Rec{});

    // Unlike a stone line, the item record is not blanked by these two loaders. Entries outside
    // their range keep what they held, so the stored instrument 20 must not replace this text and
    // the 7 below has to survive.
    CurrentJewelry.Instruments[20] = {kTrue, QStringLiteral("untouched")};
    CurrentJewelry.numPrinted_Component[4] = 7;
    LoadInstrumentList();
    LoadPrintedComponentList();
    for (int i = 0; i < kInstrumentCount; ++i)
        EXPECT_EQ(CurrentJewelry.Instruments[size_t(i)].numChecked,
                  i == 8 || i == 11 ? kTrue : kFalse)
            << i;
    EXPECT_EQ(CurrentJewelry.Instruments[20].txtOption, QStringLiteral("untouched"));
    EXPECT_EQ(CurrentJewelry.numPrinted_Component, (std::array<int16_t, 5>{kTrue, 0, 0, kTrue, 7}));
}

TEST_F(StonesTest, TheConversionOpenersGiveEveryRowOfTheirTables) {
    // Opened on a table without rows first: the recordset has to be usable and already at its end.
    OpenGemStonesTableForColoredStones();
    EXPECT_TRUE(ColoredStonesTable.eof());
    CloseRecordset(ColoredStonesTable);
    Filler f;
    fillList(Diamonds, DiamondCount, 2, [&] { return fullGem(f, true, 0, 0); });
    SaveDiamondList();
    fillList(ColoredStones, ColoredStoneCount, 1, [&] { return fullGem(f, false, 0, 0); });
    SaveColoredStoneList();
    OpenGemStonesTableForColoredStones();
    // Two diamonds and one colored stone make three rows. Despite its name the opener does not
    // filter by the kind of stone.
    EXPECT_EQ(ColoredStonesTable.recordCount(), 3);
    EXPECT_FALSE(ColoredStonesTable.eof());
    // The edit shows that the recordset is open for writing. edit has to come before setValue, and
    // update stores the row.
    ColoredStonesTable.edit();
    ColoredStonesTable.setValue("numPrint", 1);
    ColoredStonesTable.update();
    CloseRecordset(ColoredStonesTable);
    OpenGirdlesTable();
    EXPECT_EQ(GirdlesTable.recordCount(), AppraisalDatabase.countRows(u"4Girdles"));
    EXPECT_GT(GirdlesTable.recordCount(), 0);
    CloseRecordset(GirdlesTable);
}
