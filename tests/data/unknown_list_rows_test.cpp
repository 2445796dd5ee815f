// Choice-list rows that the lists don't know (a number outside the list, no number, an entry
// chosen twice, a watch group that does not exist) are kept as stored through a load and a
// save of the whole item, and never become entries of a list.
#include "data/TransactionGuard.h"
#include "tests/data/ItemFixture.h"

#include <algorithm>
#include <span>

using namespace test;
using platform::dao::Recordset;

namespace {

// One list table: its number and text columns (the watch's group column too), and the key
// column of the component that owns its rows (none for the item's own lists).
struct ListTable {
    const char* table;
    const char* number;
    const char* text;  // nullptr: the table has no text column
    const char* group; // nullptr: no group column
    const char* owner; // the component id column, nullptr for the item's own lists
};

const ListTable kTables[] = {
    {"3Instruments", "numInstrument", "txtInstrument", nullptr, nullptr},
    {"3Printed_Components", "numPrinted_Component", nullptr, nullptr, nullptr},
    {"4Enhancements", "numEnhancement", "txtEnhancement", nullptr, "numGem_Id"},
    {"4Girdles", "numGirdle", "txtGirdle", nullptr, "numGem_Id"},
    {"4Precious_Metals", "numMetal", "txtMetal", nullptr, "numMetal_Id"},
    {"4Pearl_Enhancements", "numEnhancement", "txtEnhancement", nullptr, "numPearl_Id"},
    {"4Watch_Components", "numComponent", "txtComponent", "numComponent_Type", "numWatch_Id"},
};

class UnknownListRowsTest : public ItemFixture {
protected:
    int32_t ownerId(const ListTable& t) const {
        const QString owner = QString::fromLatin1(t.owner);
        if (owner == QLatin1String("numGem_Id"))
            return Diamonds[1].numGem_Id;
        if (owner == QLatin1String("numMetal_Id"))
            return Metals[1].numMetal_Id;
        if (owner == QLatin1String("numPearl_Id"))
            return Pearls[1].numPearl_Id;
        return Watches[1].numWatch_Id;
    }

    // Adds a row under the item (and its first component of the table's kind).
    void addRow(const ListTable& t, QVariant code, QVariant group = {}) {
        Recordset rs = AppraisalDatabase.openRecordset(QString::fromLatin1(t.table));
        rs.addNew();
        rs.setValue("numClient_Id", CurrentClient.numClient_Id);
        rs.setValue("numJewelry_Id", CurrentJewelry.numJewelry_Id);
        if (t.owner) {
            rs.setValue(t.owner, ownerId(t));
            if (QByteArray(t.owner) == "numGem_Id")
                rs.setValue("numDiamond_Rec", kTrue);
        }
        if (t.group)
            rs.setValue(t.group, group);
        rs.setValue(t.number, code);
        if (t.text)
            rs.setValue(t.text, QStringLiteral("kept %1").arg(code.isNull() ? -99 : code.toInt()));
        rs.update();
    }

    // Every row of the table under the item, as "group|number|text", sorted.
    QStringList rowsOf(const ListTable& t, int32_t itemId) const {
        QStringList out;
        Recordset rs = AppraisalDatabase.openRecordset(
            QString::fromLatin1(t.table), QStringLiteral("numJewelry_Id = ?"), {}, {itemId});
        for (; !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1|%2|%3")
                       .arg(t.group ? rs.value(t.group).toString() : QString(),
                            rs.isNull(t.number) ? QStringLiteral("null")
                                                : rs.value(t.number).toString(),
                            t.text ? rs.getText(t.text) : QString());
        out.sort();
        return out;
    }
};

} // namespace

TEST_F(UnknownListRowsTest, RowsTheListsDontKnowSurviveALoadAndASaveAsStored) {
    Filler f;
    FillWholeItem(f);
    SaveNewJewelryItem();
    reload(CurrentJewelry.numJewelry_Id); // the components' ids
    for (const ListTable& t : kTables) {
        addRow(t, 40);         // outside every list
        addRow(t, -3);         // below every list
        addRow(t, QVariant()); // no number
        addRow(t, 1, 1);       // entry 1 of the first group, perhaps chosen already
        addRow(t, 1, 1);       // chosen twice
    }
    addRow(kTables[6], 2, 9); // a watch group that does not exist
    addRow(kTables[6], 0, QVariant());

    const int32_t before = CurrentJewelry.numJewelry_Id;
    std::map<const char*, QStringList> stored;
    int total = 0;
    for (const ListTable& t : kTables) {
        stored[t.table] = rowsOf(t, before);
        total += int(stored[t.table].size());
    }

    reload(before);
    // No unknown row became an entry of its list.
    EXPECT_GE(CurrentJewelry.UnknownListRows.size(), 5u);
    EXPECT_GE(Diamonds[1].UnknownListRows.size(), 8u);
    EXPECT_GE(Watches[1].UnknownListRows.size(), 6u);
    for (const UnknownListRow& row : Watches[1].UnknownListRows)
        EXPECT_EQ(row.table, QStringLiteral("4Watch_Components"));

    {
        data::TransactionGuard guard;
        data::KeepItemRecords(guard);
        ASSERT_TRUE(DeleteJewelryItem());
        SaveNewJewelryItem();
        guard.commit();
    }
    const int32_t after = CurrentJewelry.numJewelry_Id;
    ASSERT_NE(after, before);
    int totalAfter = 0;
    for (const ListTable& t : kTables) {
        const QStringList rows = rowsOf(t, after);
        EXPECT_EQ(rows, stored[t.table]) << t.table;
        totalAfter += int(rows.size());
    }
    EXPECT_EQ(totalAfter, total);
}

// Chart marks the chart does not know (a code of neither kind or of the other kind, no code,
// the empty code -1, no side) are kept as stored through a load and a save, after the marks
// of their kind, and never become marks of the chart's lists.
TEST_F(UnknownListRowsTest, ChartMarksTheChartDoesNotKnowSurviveALoadAndASaveAsStored) {
    Filler f;
    FillWholeItem(f);
    SaveNewJewelryItem();
    reload(CurrentJewelry.numJewelry_Id);
    const int32_t gemId = Diamonds[1].numGem_Id;
    struct Planted {
        bool inclusion;
        QVariant code;
        int side;
    };
    const Planted planted[] = {{true, 57, 0},      {true, -1, 1},  {true, QVariant(), 0},
                               {true, 30, 1},      {false, 99, 0}, {false, 24, 1},
                               {false, -32768, 0}, {true, 4, 7},   {false, 17, -1}};
    for (const Planted& p : planted) {
        Recordset rs = AppraisalDatabase.openRecordset(QStringLiteral("4Incl_Blems"));
        rs.addNew();
        rs.setValue("numClient_Id", CurrentClient.numClient_Id);
        rs.setValue("numJewelry_Id", CurrentJewelry.numJewelry_Id);
        rs.setValue("numDiamond_Rec", kTrue);
        rs.setValue("numGem_Id", gemId);
        rs.setValue("numIncl_Rec", toFlag(p.inclusion));
        rs.setValue("numIncl_Blem", p.code);
        rs.setValue("txtIncl_Blem_Code", QStringLiteral("[?]"));
        rs.setValue("txtIncl_Blem", QStringLiteral("kept mark"));
        rs.setValue("numChart_Type", p.side);
        rs.setValue("numIncl_Blem_Top", 120);
        rs.setValue("numIncl_Blem_Left", 240);
        rs.update();
    }
    const auto marksOf = [](int32_t itemId) {
        QStringList out;
        Recordset rs = AppraisalDatabase.openRecordset(
            QStringLiteral("4Incl_Blems"), QStringLiteral("numJewelry_Id = ?"), {}, {itemId});
        for (; !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                       .arg(rs.value("numIncl_Rec").toString(),
                            rs.isNull("numIncl_Blem") ? QStringLiteral("null")
                                                      : rs.value("numIncl_Blem").toString(),
                            rs.getText("txtIncl_Blem_Code"), rs.getText("txtIncl_Blem"),
                            rs.value("numChart_Type").toString(),
                            rs.value("numIncl_Blem_Top").toString(),
                            rs.value("numIncl_Blem_Left").toString());
        out.sort();
        return out;
    };
    const int32_t before = CurrentJewelry.numJewelry_Id;
    const QStringList stored = marksOf(before);

    reload(before);
    EXPECT_EQ(Diamonds[1].UnknownMarks.size(), std::size(planted));
    for (const auto* list : {&Diamonds[1].Inclusions, &Diamonds[1].Blemishes})
        for (const Incl_Blem_Rec& m : std::span(*list).first(kInclBlemCount))
            if (m.numIncl_Blem != -1) {
                EXPECT_TRUE(IsKnownChartMark(m)) << m.numIncl_Blem << " side " << m.numChart_Type;
            }

    {
        data::TransactionGuard guard;
        data::KeepItemRecords(guard);
        ASSERT_TRUE(DeleteJewelryItem());
        SaveNewJewelryItem();
        guard.commit();
    }
    EXPECT_EQ(marksOf(CurrentJewelry.numJewelry_Id), stored);
}
