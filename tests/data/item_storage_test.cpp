// Whole items: saved as new and loaded back with every list and component, saved again and
// again, saves that fail half-way, deletes, and the items list.
#include "data/StoredPictures.h"
#include "data/TransactionGuard.h"
#include "tests/data/ItemFixture.h"

using namespace test;
using platform::dao::DaoError;
using platform::dao::DBEngine;

namespace {

// Fixture for whole items, with its photo, its lists and its components. The tests work on the
// global records: saveFullItem fills and saves them, reload brings an item back from the tables,
// and WholeItem takes a snapshot of them for comparison. Each save gives the item a new id, so a
// test that needs an earlier item has to note its id first.
class ItemStorageTest : public ItemFixture {
protected:
    // Fills and saves a whole item with a first photo; gives the saved item as it should load
    // back (component ids left out).
    WholeItem saveFullItem() {
        Filler f;
        FillWholeItem(f);
        CurrentJewelry.numPicture = kTrue;
        // The photo starts outside the picture folder. The item is expected to load back with the
        // path of the copy in BMPS, whose name is built anew while the extension keeps its
        // spelling "Jpg".
        CurrentJewelry.txtPicture = programDir.write(QStringLiteral("chosen/ring.Jpg"), photo);
        SaveNewJewelryItem();
        WholeItem expected = WholeItem::current(true);
        expected.item.txtPicture = programDir.file(QStringLiteral("BMPS/jewelry1.Jpg"));
        return expected;
    }

    // What the appraisal menu does with a changed item: delete it and save it anew, both in
    // one transaction of its own.
    void saveAgainAsTheMenuDoes() {
        data::TransactionGuard guard;
        // The records are handed to the guard before the delete and the save change them, so that
        // a rollback can give back the ids and dates held until then. If either step throws,
        // commit is not reached.
        data::KeepItemRecords(guard);
        ASSERT_TRUE(DeleteJewelryItem());
        SaveNewJewelryItem();
        guard.commit();
    }

    const QByteArray photo = somePictureBytes(9000);
};

} // namespace

TEST_F(ItemStorageTest, AWholeItemSurvivesSaveAndLoadUnchanged) {
    // The save sets the id and the update date, so these fields of the expected item are filled in
    // below.
    WholeItem expected = saveFullItem();
    const int32_t id = CurrentJewelry.numJewelry_Id;
    EXPECT_GT(id, 0);
    expected.item.numJewelry_Id = id;
    // The expected date comes from the test's clock and not from the saved record, so a wrong
    // stamp cannot confirm itself.
    expected.item.txtU_Date = ShortDateText(clock.date);
    expected.item.numU_Year = int16_t(clock.date.year());
    expected.item.numU_Month = int16_t(clock.date.month());
    expected.item.numU_Day = int16_t(clock.date.day());
    EXPECT_EQ(CurrentJewelry.txtU_Date, expected.item.txtU_Date) << "stamped in the record too";

    reload(id);
    ExpectSameItem(WholeItem::current(true), expected);
    EXPECT_EQ(fileBytes(CurrentJewelry.txtPicture), photo);
    EXPECT_EQ(CurrentJewelry.numPicture2, 0);
    EXPECT_EQ(CurrentJewelry.txtPicture2, QString());

    // Every component has a stored id of its own, with its lists under it.
    for (int i = 1; i <= DiamondCount; ++i)
        EXPECT_EQ(
            AppraisalDatabase.countRows(
                u"3GemStones", QStringLiteral("numGem_Id = %1").arg(Diamonds[size_t(i)].numGem_Id)),
            1);
    // The lines get rising ids in the order of the list.
    EXPECT_LT(Diamonds[1].numGem_Id, Diamonds[2].numGem_Id);
    EXPECT_GT(Metals[1].numMetal_Id, 0);
    EXPECT_GT(Pearls[1].numPearl_Id, 0);
    EXPECT_GT(Watches[1].numWatch_Id, 0);
    EXPECT_GT(Miscs[1].numMisc_Id, 0);
    // The sum is 25 + 9 + 44 = 78 mark rows. Its terms follow the amounts that FillWholeItem puts
    // in, so a change there has to be carried over here.
    EXPECT_EQ(itemRowCounts().at("4Incl_Blems"), (20 + 5 + 0) + 3 * 3 + 2 * (2 + 20));
}

TEST_F(ItemStorageTest, SavingTenTimesLeavesExactlyOneCopyOfTheItemsRows) {
    WholeItem expected = saveFullItem();
    // Counted by client and not by item: the item's id changes with each save, and rows left
    // behind under an old id would escape a count by the current one.
    const auto oneCopy = rowCounts(ClientKeyCriteria());
    EXPECT_EQ(oneCopy.at("2Jewelry"), 1);
    int32_t previous = CurrentJewelry.numJewelry_Id;
    for (int i = 0; i < 10; ++i) {
        // Each round saves on a later day, so the final comparison can tell the stamp of the tenth
        // save from the earlier ones.
        clock.date = clock.date.addDays(1);
        reload(CurrentJewelry.numJewelry_Id);
        saveAgainAsTheMenuDoes();
        EXPECT_GT(CurrentJewelry.numJewelry_Id, previous) << "a new id at every save";
        previous = CurrentJewelry.numJewelry_Id;
    }
    EXPECT_EQ(rowCounts(ClientKeyCriteria()), oneCopy);

    reload(CurrentJewelry.numJewelry_Id);
    expected.item.numJewelry_Id = CurrentJewelry.numJewelry_Id;
    expected.item.txtU_Date = ShortDateText(clock.date);
    expected.item.numU_Year = int16_t(clock.date.year());
    expected.item.numU_Month = int16_t(clock.date.month());
    expected.item.numU_Day = int16_t(clock.date.day());
    ExpectSameItem(WholeItem::current(true), expected); // the creation date stays
}

TEST_F(ItemStorageTest, KeptUpdateDatesAreWrittenAsHeld) {
    saveFullItem();
    // With this set, the save writes the update date that the record holds in place of the clock's
    // date.
    KeepUpdateDates = kTrue;
    CurrentJewelry.txtU_Date = ShortDateText(QDate(2018, 2, 3));
    saveAgainAsTheMenuDoes();
    reload(CurrentJewelry.numJewelry_Id);
    EXPECT_EQ(CurrentJewelry.txtU_Date, ShortDateText(QDate(2018, 2, 3)));
}

namespace {

struct FailureCase {
    const char* name;
    const char* droppedTable; // the save fails when it reaches this table
    bool ownTransactionOnly;  // SaveNewJewelryItem alone, without the menu's transaction
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

// The second base supplies GetParam, and the first one the database and the helpers for whole
// items.
class ItemSaveFailureTest : public ItemStorageTest,
                            public ::testing::WithParamInterface<FailureCase> {};

} // namespace

TEST_P(ItemSaveFailureTest, LeavesTheDatabaseAndTheRecordsAsTheyWere) {
    const FailureCase& c = GetParam();
    saveFullItem();
    reload(CurrentJewelry.numJewelry_Id);
    // Dropped after the item is stored and loaded, but before the counts below, so that both
    // counts see the same tables.
    if (c.droppedTable)
        AppraisalDatabase.dropTable(QString::fromLatin1(c.droppedTable));
    clock.date = clock.date.addDays(3); // a save would stamp another date
    const auto tablesBefore = rowCounts();
    // Taken with the component ids, since a failed save must not leave new ids in the records
    // either.
    const WholeItem recordsBefore = WholeItem::current(false);
    // The two working records are compared on their own, because a save that fails half-way could
    // leave them on one of its lines.
    const Gem_Rec gemBefore = CurrentGem;
    const Metal_Rec metalBefore = CurrentMetal;

    if (c.ownTransactionOnly)
        EXPECT_THROW(SaveNewJewelryItem(), DaoError);
    else
        EXPECT_THROW(saveAgainAsTheMenuDoes(), DaoError);
    // Level 0 means that neither the save's own transaction nor one around it was left open by the
    // exception.
    EXPECT_EQ(DBEngine().transactionLevel(), 0);
    EXPECT_EQ(rowCounts(), tablesBefore);
    ExpectSameItem(WholeItem::current(false), recordsBefore); // ids and dates given back
    EXPECT_TRUE(CurrentGem == gemBefore);
    EXPECT_TRUE(CurrentMetal == metalBefore);
}

// GoogleTest builds the test names from these texts, so they have to be unique and made of
// letters, digits and underscores. The dropped tables make the failure come at different points.
// The last case has no outer guard, so SaveNewJewelryItem has to undo its rows and records by
// itself.
INSTANTIATE_TEST_SUITE_P(
    AtEveryStage, ItemSaveFailureTest,
    ::testing::Values(FailureCase{"FirstGirdles", "4Girdles", false},
                      FailureCase{"WatchComponents", "4Watch_Components", false},
                      FailureCase{"LastList", "3Miscs", false},
                      FailureCase{"LastListWithoutOuterTransaction", "3Miscs", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemStorageTest, ARollbackOfTheCallersTransactionGivesBackTheEarlierItem) {
    saveFullItem();
    reload(CurrentJewelry.numJewelry_Id);
    const int32_t oldId = CurrentJewelry.numJewelry_Id;
    const auto before = rowCounts();
    const WholeItem recordsBefore = WholeItem::current(false);
    clock.date = clock.date.addDays(1);
    {
        // The block ends the guard before the checks. Here the delete and the save both succeed,
        // so the rollback has to undo finished work and not a half-done save.
        data::TransactionGuard guard;
        data::KeepItemRecords(guard);
        ASSERT_TRUE(DeleteJewelryItem());
        SaveNewJewelryItem();
        EXPECT_NE(CurrentJewelry.numJewelry_Id, oldId);
        guard.rollback(); // as when the outer commit fails
    }
    EXPECT_EQ(rowCounts(), before);
    ExpectSameItem(WholeItem::current(false), recordsBefore);
    EXPECT_EQ(CurrentJewelry.numJewelry_Id, oldId);
    // The old id has to load again, which shows that the deleted rows are back along with the
    // records in memory.
    reload(oldId);
    EXPECT_EQ(WholeItem::current(false).diamonds.size(), recordsBefore.diamonds.size());
}

TEST_F(ItemStorageTest, DeletingAnItemRemovesEveryRowOfItAndNothingElse) {
    saveFullItem();
    const int32_t gone = CurrentJewelry.numJewelry_Id;
    const auto oneItem = itemRowCounts();
    saveFullItem();
    const int32_t kept = CurrentJewelry.numJewelry_Id;

    // Just the id is set back, while the lists in memory are still those of the second item. The
    // delete and itemRowCounts both go by this key.
    CurrentJewelry.numJewelry_Id = gone;
    ASSERT_TRUE(DeleteJewelryItem());
    EXPECT_EQ(DBEngine().transactionLevel(), 0);
    for (const auto& [table, rows] : itemRowCounts())
        EXPECT_EQ(rows, 0) << table;
    CurrentJewelry.numJewelry_Id = kept;
    EXPECT_EQ(itemRowCounts(), oneItem);
    // The client's rows now equal those of one item, so nothing is left under the deleted id.
    EXPECT_EQ(rowCounts(ClientKeyCriteria()), oneItem);

    CurrentJewelry.numJewelry_Id = gone;
    // A second delete finds no item and returns false. Loading the same id returns false as well
    // and leaves the record as it was.
    EXPECT_FALSE(DeleteJewelryItem());
    const Jewelry_Rec before = CurrentJewelry;
    EXPECT_FALSE(LoadJewelryItem());
    EXPECT_EQ(CurrentJewelry, before);
}

TEST_F(ItemStorageTest, TheIdOfADeletedItemIsNeverHandedOutAgain) {
    saveFullItem();
    const int32_t newest = CurrentJewelry.numJewelry_Id;
    ASSERT_TRUE(DeleteJewelryItem());
    // The full lists were in memory until here. After the reset the save writes a single row, the
    // one in 2Jewelry.
    ResetJewelryRecord();
    SaveNewJewelryItem();
    // The deleted id was the highest one, so a new id taken as the highest stored id plus one
    // would hand it out again.
    EXPECT_GT(CurrentJewelry.numJewelry_Id, newest);
    reload(CurrentJewelry.numJewelry_Id);
    EXPECT_EQ(DiamondCount, 0);
    for (const auto& [table, rows] : itemRowCounts())
        EXPECT_EQ(rows, table == "2Jewelry" ? 1 : 0) << table;
}

TEST_F(ItemStorageTest, TheItemsListFollowsTheSortIndex) {
    struct Item {
        const char* code;
        QDate created;
        float total;
    } items[] = {{"A", {2020, 1, 5}, 100}, {"B", {2021, 6, 1}, 300}, {"C", {2019, 3, 2}, 300}};
    for (const Item& it : items) {
        ResetJewelryRecord();
        CurrentJewelry.txtJewelry_Code = QLatin1String(it.code);
        CurrentJewelry.txtDate = ShortDateText(it.created);
        CurrentJewelry.numGrand_Total_Value = it.total;
        CurrentJewelry.txtDesc = QStringLiteral("item %1").arg(QLatin1String(it.code));
        SaveNewJewelryItem();
    }
    // Reading a row does not move on, so the loop has to call moveNext itself. The executor is set
    // before each read to show that columns outside the list are left alone in the record.
    auto listed = [](auto select) {
        select();
        QStringList codes;
        while (!JewelryList.eof()) {
            CurrentJewelry.txtExecutor = QStringLiteral("kept");
            ReadJewelryListRecord();
            EXPECT_EQ(CurrentJewelry.txtExecutor, QStringLiteral("kept")) << "not a list column";
            EXPECT_EQ(CurrentJewelry.txtDesc,
                      QStringLiteral("item ") + CurrentJewelry.txtJewelry_Code);
            codes << CurrentJewelry.txtJewelry_Code;
            JewelryList.moveNext();
        }
        CloseRecordset(JewelryList);
        return codes.join(QString());
    };
    const QString mine = ClientKeyCriteria();
    struct Order {
        int16_t sortIndex;
        QString criteria;
        const char* expected;
    } orders[] = {{0, mine, "CAB"},
                  {1, mine, "BAC"},
                  {2, mine, "CBA"},
                  {7, mine, "CAB"},
                  {1, QString(), "ABC"}};
    for (const Order& o : orders) {
        Margins.Sort_Index = o.sortIndex;
        EXPECT_EQ(listed([&] { SelectJewelryList(o.criteria); }), QLatin1String(o.expected))
            << o.sortIndex;
    }
    // The index asks for the newest first, but the list by date ignores it and begins with the
    // oldest.
    Margins.Sort_Index = 1;
    EXPECT_EQ(listed([] { SelectJewelryListByDate(); }), QStringLiteral("CAB"));
}
