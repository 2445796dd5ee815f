// The common table family's list helpers and the transaction guard, on real tables.
#include "data/ComponentColumns.h"
#include "data/TableFamily.h"
#include "data/TransactionGuard.h"
#include "tests/data/DataFixture.h"

#include <limits>

using namespace test;
using platform::dao::DBEngine;
using platform::dao::Recordset;
namespace names = data::schema::names;

namespace {

using M = data::Field<Misc_Rec>;
// The same bindings write and read the records below, so a column missing here would come back
// with its default value.
const auto& kMiscFields = data::kMiscColumns;

// The ids 7 and 9 are set in the global records because ItemCriteria and WriteItemKeys take the
// current item from there, not from arguments.
class TableFamilyTest : public DataFixture {
protected:
    TableFamilyTest() {
        openFresh();
        CurrentClient.numClient_Id = 7;
        CurrentJewelry.numJewelry_Id = 9;
    }
    const data::TableFamily instruments{names::Instruments};
    const data::TableFamily miscs{names::Miscs};
};

// The id of -1 is one the database never hands out here, so a test can tell whether a save wrote a
// new id into the entry. The other values follow from the cost: 10 gives the text "10" and a
// retail price of 20.
Misc_Rec misc(const char* desc, float cost) {
    Misc_Rec m;
    m.numMisc_Id = -1;
    m.txtQuantity = QStringLiteral("1");
    m.numQuantity = 1;
    m.numType_Of_Price = 2;
    m.numCost_Price = cost;
    m.txtCost_Price = QString::number(cost);
    m.numRetail_Price = cost * 2;
    m.txtDesc = QLatin1String(desc);
    return m;
}

} // namespace

// The smallest 64-bit value takes 20 characters with its sign, and a second key follows it, so a
// number cut short or running into the next text would show.
TEST_F(TableFamilyTest, KeyCriteriaJoinsColumnsAndDecimalValues) {
    EXPECT_EQ(data::KeyCriteria({{"numClient_ID", 12}, {"numJewelry_ID", 40}}),
              QStringLiteral("numClient_ID = 12 AND numJewelry_ID = 40"));
    EXPECT_EQ(data::KeyCriteria({{"numClient_ID", -1}}), QStringLiteral("numClient_ID = -1"));
    EXPECT_EQ(data::ItemCriteria(), QStringLiteral("numClient_ID = 7 AND numJewelry_ID = 9"));
    // Every width of value, and the texts made from the keys, as the plain joining makes them.
    for (const qint64 v : {qint64(0), qint64(-7), qint64(INT32_MAX), qint64(INT32_MIN),
                           std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()})
        EXPECT_EQ(data::KeyCriteria({{"numGem_Id", v}, {"numClient_ID", 3}}),
                  QStringLiteral("numGem_Id = ") + QString::number(v) +
                      QStringLiteral(" AND numClient_ID = 3"));
    // An extra condition is joined after the keys with AND; without keys, as below, it stands
    // alone with no AND before it.
    EXPECT_EQ(data::ItemCriteria("numDiamond_Rec = True"),
              QStringLiteral("numClient_ID = 7 AND numJewelry_ID = 9 AND numDiamond_Rec = True"));
    EXPECT_EQ(data::KeyCriteria({}, "numIncl_Rec = False"), QStringLiteral("numIncl_Rec = False"));
    EXPECT_EQ(data::ComponentCriteria("numMetal_Id", 41),
              QStringLiteral("numClient_ID = 7 AND numJewelry_ID = 9 AND numMetal_Id = 41"));
}

TEST_F(TableFamilyTest, SlotListStoresOnlyChosenEntriesAndLoadsThemBack) {
    auto& list = CurrentJewelry.Instruments;
    // Entries 3 and 19 are the two rows counted below. Entry 20 is chosen too, but lies just past
    // the used entries 0 to 19.
    list[3] = {kTrue, QStringLiteral("Diamond Lite")};
    list[19] = {kTrue, QStringLiteral("my own loupe")};
    list[20] = {kTrue, QStringLiteral("reserved: never stored")};
    data::SaveSlotList(instruments, list, kInstrumentCount, data::WriteItemKeys, "numInstrument",
                       "txtInstrument", CurrentJewelry.UnknownListRows);
    EXPECT_EQ(AppraisalDatabase.countRows(QStringLiteral("3Instruments")), 2);

    // A row of another item, and one whose number lies outside the list.
    instruments.add([](Recordset& rs) {
        rs.setValue("numClient_Id", 7);
        rs.setValue("numJewelry_Id", 9);
        // SaveSlotList would not write this number from the list, so the row is added directly. On
        // loading it must end up in UnknownListRows, not past the used entries.
        rs.setValue("numInstrument", 25);
        rs.setValue("txtInstrument", QStringLiteral("outside"));
    });
    // Entry 5 is saved under item 10 only; if the load below did not keep to its criteria, it
    // would turn up in item 9.
    CurrentJewelry.numJewelry_Id = 10;
    list[5] = {kTrue, QStringLiteral("MM Gauge")};
    data::SaveSlotList(instruments, list, kInstrumentCount, data::WriteItemKeys, "numInstrument",
                       "txtInstrument", CurrentJewelry.UnknownListRows);

    CurrentJewelry.numJewelry_Id = 9;
    // Every entry starts out wrong, so the load has to clear those without a row as well as fill
    // entries 3 and 19.
    list.fill({kTrue, QStringLiteral("junk")});
    data::LoadSlotList(instruments, data::ItemCriteria(), u"numInstrument_Id", list,
                       kInstrumentCount, "numInstrument", "txtInstrument",
                       CurrentJewelry.UnknownListRows);
    for (int i = 0; i < kInstrumentCount; ++i) {
        const Flag_Rec expected = i == 3    ? Flag_Rec{kTrue, QStringLiteral("Diamond Lite")}
                                  : i == 19 ? Flag_Rec{kTrue, QStringLiteral("my own loupe")}
                                            : Flag_Rec{};
        EXPECT_EQ(list[size_t(i)], expected) << i;
    }
    EXPECT_EQ(list[20].txtOption, QStringLiteral("junk")) << "the reserved entry is left alone";
    // The row outside the list is kept as it was stored, not as an entry.
    EXPECT_EQ(CurrentJewelry.UnknownListRows,
              std::vector<UnknownListRow>(
                  {{QStringLiteral("3Instruments"), std::nullopt, 25, QStringLiteral("outside")}}));
}

TEST_F(TableFamilyTest, RecordListSavesInOrderWithNewIdsAndLoadsBackTheSame) {
    // Entry 0 is a placeholder: records are counted from 1, so a count of 3 goes with a vector of
    // four.
    std::vector<Misc_Rec> list = {Misc_Rec{}, misc("clasp", 10), misc("box", 20), misc("cord", 30)};
    int32_t lastNewId = 0;
    // The writer reads CurrentMisc and not the list, so each entry must be placed there before its
    // row is written. The new id goes into CurrentMisc as well, and the last callback picks it up
    // from there.
    data::SaveRecordList(
        miscs, list, 3, CurrentMisc, &Misc_Rec::numMisc_Id,
        [](Recordset& rs) {
            data::WriteItemKeys(rs);
            data::WriteFields(rs, CurrentMisc, kMiscFields);
        },
        [&] { lastNewId = CurrentMisc.numMisc_Id; });
    EXPECT_GT(lastNewId, 0);
    EXPECT_EQ(CurrentMisc.numMisc_Id, lastNewId);
    EXPECT_EQ(list[3].numMisc_Id, -1) << "the entries keep their ids";

    std::vector<Misc_Rec> loaded(1);
    // A count that no load can give shows that the load sets it itself.
    int16_t count = -5;
    data::LoadRecordList(miscs, data::ItemCriteria(), u"numMisc_Id", loaded, count, CurrentMisc,
                         [](Recordset& rs) {
                             // The id is read on its own because the bindings leave it out.
                             CurrentMisc.numMisc_Id = rs.getInt32("numMisc_Id");
                             data::ReadFields(rs, CurrentMisc, kMiscFields);
                         });
    ASSERT_EQ(count, 3);
    ASSERT_EQ(loaded.size(), 4u);
    for (size_t i = 1; i <= 3; ++i) {
        // The saved entry still has the id -1, so the loaded id is put in before the records are
        // compared whole.
        Misc_Rec expected = list[i];
        expected.numMisc_Id = loaded[i].numMisc_Id;
        EXPECT_EQ(loaded[i], expected) << i;
    }
    EXPECT_EQ(loaded[3].numMisc_Id, lastNewId);

    // An item without rows: the count is 0 and the array is left as it was.
    CurrentJewelry.numJewelry_Id = 99;
    // The old entries stay in the array, so callers must go by the count and not by the size. The
    // reader does nothing, as there is no row to read.
    data::LoadRecordList(miscs, data::ItemCriteria(), u"numMisc_Id", loaded, count, CurrentMisc,
                         [](Recordset&) {});
    EXPECT_EQ(count, 0);
    EXPECT_EQ(loaded.size(), 4u);
}

TEST_F(TableFamilyTest, BindingListsAreCheckedAgainstTheSchema) {
    EXPECT_TRUE(data::BindingProblems(miscs.table(), kMiscFields).isEmpty());
    // Each binding is wrong in its own way and gives one problem: the id column tied to the
    // quantity, a column that the table does not have, and a number column tied to a text member.
    const std::array<M, 3> wrong = {M("numMisc_Id", &Misc_Rec::numQuantity),
                                    M("txtNothing", &Misc_Rec::txtDesc),
                                    M("numCost_Price", &Misc_Rec::txtCost_Price)};
    EXPECT_EQ(data::BindingProblems(miscs.table(), wrong).size(), 3);
}

TEST_F(TableFamilyTest, GuardKeepsCommittedWorkAndPutsRecordsBackOnRollback) {
    CurrentMisc = misc("before", 1);
    {
        // The guard ends with this block, so the checks after it also show that its destructor
        // leaves committed work alone.
        data::TransactionGuard guard;
        // The record must be handed over before it is changed, since its state at this point is
        // what a rollback puts back.
        guard.keep(CurrentMisc);
        miscs.add([](Recordset& rs) { data::WriteItemKeys(rs); }, &CurrentMisc.numMisc_Id);
        CurrentMisc.txtDesc = QStringLiteral("after");
        guard.commit();
    }
    EXPECT_EQ(CurrentMisc.txtDesc, QStringLiteral("after"));
    EXPECT_EQ(AppraisalDatabase.countRows(QStringLiteral("3Miscs")), 1);

    const Misc_Rec committed = CurrentMisc;
    try {
        data::TransactionGuard guard;
        guard.keep(CurrentMisc);
        miscs.add([](Recordset& rs) { data::WriteItemKeys(rs); }, &CurrentMisc.numMisc_Id);
        // The exception leaves the block without a commit, and the guard's destructor undoes the
        // work before the handler is reached. The second add had already put its new id into
        // CurrentMisc; if that stayed, the record would name a row that is gone.
        throw std::runtime_error("a later write fails");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(CurrentMisc, committed);
    EXPECT_EQ(AppraisalDatabase.countRows(QStringLiteral("3Miscs")), 1);
    EXPECT_EQ(DBEngine().transactionLevel(), 0);
}

TEST_F(TableFamilyTest, GuardPutsRecordsBackWhenTheCommitFails) {
    const Client_Rec before = CurrentClient;
    // The outer guard makes the inner one nested, so two rollbacks are needed to bring the level
    // from 2 to 0.
    data::TransactionGuard outer;
    {
        data::TransactionGuard guard;
        guard.keep(CurrentClient);
        CurrentClient.numClient_Id = 1234;
        CurrentClient.txtU_Date = QStringLiteral("stamped");
        // The engine loses the transaction under the guard: its commit fails.
        DBEngine().rollback();
        DBEngine().rollback();
        EXPECT_THROW(guard.commit(), platform::dao::DaoError);
        // This is checked while the guard still exists: the failed commit itself must put the
        // record back, not the destructor later.
        EXPECT_EQ(CurrentClient, before);
    }
    EXPECT_EQ(DBEngine().transactionLevel(), 0);
}
