// The rows that a watch's six groups leave in 4Watch_Components.
#include "data/TableFamily.h"
#include "data/Watches.h"
#include "tests/data/DataFixture.h"

#include <gtest/gtest.h>

using namespace test;

namespace {

// Holds just the compared columns of a stored row. The defaulted == lets two whole vectors be
// compared at once, so a missing row, an extra row, a wrong order and a wrong field all fail the
// same check.
struct Row {
    int type;
    int number;
    QString text;
    int32_t watch;
    bool operator==(const Row&) const = default;
};
// GoogleTest finds this by the type of its argument, so it has to stay in the namespace of Row.
// Without it a failed comparison would print raw bytes.
void PrintTo(const Row& r, std::ostream* os) {
    *os << "{" << r.type << ", " << r.number << ", \"" << r.text.toStdString() << "\", " << r.watch
        << "}";
}

class WatchRowsTest : public DataFixture {
protected:
    // The test stores neither a client nor an item under these two ids. The watch rows are written
    // and read back under the keys alone.
    WatchRowsTest() {
        openFresh();
        CurrentClient.numClient_Id = 3;
        CurrentJewelry.numJewelry_Id = 5;
    }

    // Every component row of the item, in the order the rows were added.
    static std::vector<Row> storedRows() {
        std::vector<Row> out;
        auto rs = data::TableFamily(data::schema::names::WatchComponents)
                      .select(data::ItemCriteria(), u"numWatch_Component_Id");
        data::ForEachRow(rs, [&](const platform::dao::Recordset& r) {
            out.push_back({r.getInt16("numComponent_Type"), r.getInt16("numComponent"),
                           r.getText("txtComponent"), r.getInt32("numWatch_Id")});
        });
        return out;
    }
};

} // namespace

TEST_F(WatchRowsTest, ChosenEntriesAreStoredGroupByGroupInIndexOrderUnderTheirWatch) {
    Watch_Rec first;
    // The features are set as 17, 0, 12 and expected back as 0, 12, 17, so the order has to come
    // from the index.
    first.Features[17] = {kTrue, QStringLiteral("Chronometer")};
    first.Features[0] = {kTrue, QStringLiteral("Day-of-the-week")};
    first.Features[12] = {kTrue, QStringLiteral("tourbillon")};
    first.Displays[2] = {kTrue, QStringLiteral("hybrid")};
    first.GemstoneLocations[4] = {kTrue, QStringLiteral("crown")};
    first.Features[18] = {kTrue, QStringLiteral("reserved")};
    Watch_Rec second;
    second.Bands[1] = {kTrue, QStringLiteral("Bracelet")};
    second.DiamondLocations[0] = {kTrue, QStringLiteral("Dial")};
    second.NumericSystems[5] = {kTrue, QStringLiteral("reserved")};
    // Lists count from 1, so element 0 is a blank placeholder and the vector is one longer than
    // WatchCount.
    Watches = {{}, first, second};
    WatchCount = 2;
    SaveWatchList();
    // Blanked so that nothing left over from the save can pass for loaded data.
    CurrentWatch = Watch_Rec{};
    LoadWatchList();
    ASSERT_EQ(WatchCount, 2);
    const int32_t firstId = Watches[1].numWatch_Id;
    const int32_t secondId = Watches[2].numWatch_Id;

    // Within a watch the rows rise by type, then by index: 1, 4, 4, 4, 6 for the first and 3, 5
    // for the second. Features[18] and NumericSystems[5] are checked and have a text, yet give no
    // row because their entries are reserved.
    const std::vector<Row> expected = {
        {1, 2, QStringLiteral("hybrid"), firstId},
        {4, 0, QStringLiteral("Day-of-the-week"), firstId},
        {4, 12, QStringLiteral("tourbillon"), firstId},
        {4, 17, QStringLiteral("Chronometer"), firstId},
        {6, 4, QStringLiteral("crown"), firstId},
        {3, 1, QStringLiteral("Bracelet"), secondId},
        {5, 0, QStringLiteral("Dial"), secondId},
    };
    EXPECT_EQ(storedRows(), expected);

    EXPECT_EQ(Watches[1].Features[12], (Flag_Rec{kTrue, QStringLiteral("tourbillon")}));
    EXPECT_EQ(Watches[1].Features[18], Flag_Rec{})
        << "the reserved entry is neither stored nor loaded";
    EXPECT_EQ(Watches[2].Bands[1], (Flag_Rec{kTrue, QStringLiteral("Bracelet")}));
    EXPECT_EQ(Watches[2].Features, Watch_Rec{}.Features) << "the groups of two watches do not mix";
}
