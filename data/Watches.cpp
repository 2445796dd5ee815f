/*
 * Moves the watches of an item between the database tables and the work record CurrentWatch,
 * together with the rows for their six component groups. One column table drives both reading and
 * writing of a watch row, and one group table drives both directions of the component rows.
 * Loading fills CurrentWatch from a row and then uses its id to fetch the components; saving hands
 * the component routine a CurrentWatch that must already carry its new id. Component rows that fit
 * no group entry travel along in UnknownListRows.
 */
#include "data/Watches.h"

#include "core/records.h"
#include "data/ComponentColumns.h"

using data::Field;
using platform::dao::Recordset;

namespace {

const data::TableFamily& watches() {
    static const data::TableFamily family{data::schema::names::Watches};
    return family;
}
const data::TableFamily& components() {
    static const data::TableFamily family{data::schema::names::WatchComponents};
    return family;
}

constexpr char kId[] = "numWatch_Id";
const QString kSort = QStringLiteral("numWatch_Id");

using F = Field<Watch_Rec>;
using W = Watch_Rec;

// The six groups of a watch: the type stored in numComponent_Type, the used entries (the
// last entry of each group is reserved) and where the group lies in the record.
struct Group {
    int16_t type;
    int used;
    // The span refers to the record's own array, so marking or clearing through it changes that
    // Watch_Rec directly.
    std::span<Flag_Rec> (*of)(Watch_Rec&);
};
// Loading looks the group up by type, while saving walks this table from top to bottom, so its
// order is also the order in which the groups are written.
const Group kGroups[] = {
    {1, kWatchDisplayCount, [](W& w) -> std::span<Flag_Rec> { return w.Displays; }},
    {2, kWatchNumericSystemCount, [](W& w) -> std::span<Flag_Rec> { return w.NumericSystems; }},
    {3, kWatchBandCount, [](W& w) -> std::span<Flag_Rec> { return w.Bands; }},
    {4, kWatchFeatureCount, [](W& w) -> std::span<Flag_Rec> { return w.Features; }},
    {5, kWatchDiamondLocationCount, [](W& w) -> std::span<Flag_Rec> { return w.DiamondLocations; }},
    {6, kWatchGemstoneLocationCount,
     [](W& w) -> std::span<Flag_Rec> { return w.GemstoneLocations; }},
};

data::ListColumns componentColumns(const Recordset& rs) {
    return data::ListColumns::Find(rs, "numComponent", "txtComponent", "numComponent_Type");
}

// One component row: its type picks the group, its number the entry; a row that marks no
// entry (of any other type too) is kept as an unknown row.
void readComponentRow(const Recordset& rs, const data::ListColumns& at) {
    // A Null type becomes 0, which no group uses, so such a row falls through the loop to the
    // unknown rows. A row of type 3 whose number marks no band ends there too, since no other
    // group has type 3.
    const int32_t type = rs.isNull(at.group) ? 0 : rs.getInt32(at.group);
    for (const Group& g : kGroups)
        if (g.type == type && data::MarkSlot(g.of(CurrentWatch), g.used, rs, at))
            return;
    data::KeepUnknownRow(CurrentWatch.UnknownListRows, components(), rs, at);
}

// The columns before the price block.
constexpr auto kOwnColumns = std::to_array<F>({
    F("numQuantity", &W::numQuantity),
    F("txtQuantity", &W::txtQuantity),
    F("numType", &W::numType),
    F("txtType", &W::txtType),
    F("numWithCover", &W::numWithCover),
    F("txtWithCover", &W::txtWithCover),
    F("txtBrand", &W::txtBrand),
    F("txtModel", &W::txtModel),
    F("txtSerial", &W::txtSerial),
    F("numSizeGender", &W::numSizeGender),
    F("txtSizeGender", &W::txtSizeGender),
    F("numDiameter", &W::numDiameter),
    F("txtDiameter", &W::txtDiameter),
    F("numShape", &W::numShape),
    F("txtShape", &W::txtShape),
    F("numCrystal", &W::numCrystal),
    F("txtCrystal", &W::txtCrystal),
    F("numDialColor", &W::numDialColor),
    F("txtDialColor", &W::txtDialColor),
    F("numStrapColor", &W::numStrapColor),
    F("txtStrapColor", &W::txtStrapColor),
    F("numBuckle", &W::numBuckle),
    F("numMechanism", &W::numMechanism),
    F("txtMechanism", &W::txtMechanism),
    F("numJewels", &W::numJewels),
});

} // namespace

namespace data {
// The size is part of the type: 25 own columns, 9 price columns and txtDesc make 35, so adding a
// column means raising this number. numWatch_Id is left out, which keeps WriteWatchRecord from
// writing it.
constinit const std::array<F, 35> kWatchColumns =
    JoinFields(kOwnColumns, PriceFields<W>(), std::to_array<F>({F("txtDesc", &W::txtDesc)}));
} // namespace data

namespace {
// The reader of the rows of one recordset: the id, then the stored columns.
auto rowReader() { return data::RowReader(F(kId, &W::numWatch_Id), data::kWatchColumns); }
} // namespace

void ReadWatchRecord(const Recordset& rs) { rowReader().read(rs, CurrentWatch); }

void WriteWatchRecord(Recordset& rs) {
    data::WriteItemKeys(rs);
    data::WriteFields(rs, CurrentWatch, data::kWatchColumns);
}

void LoadWatchList() {
    data::LoadRecordList(watches(), data::ItemCriteria(), kSort, Watches, WatchCount, CurrentWatch,
                         [reader = rowReader()](const Recordset& rs) mutable {
                             // The row must be read first, because the component query selects by
                             // the numWatch_Id that this puts into CurrentWatch.
                             reader.read(rs, CurrentWatch);
                             LoadWatchComponentList();
                         });
}

void SaveWatchList() {
    data::SaveRecordList(watches(), Watches, WatchCount, CurrentWatch, &Watch_Rec::numWatch_Id,
                         WriteWatchRecord, SaveWatchComponentList);
}

void LoadWatchComponentList() {
    Recordset rs =
        components().select(data::ComponentCriteria(kId, CurrentWatch.numWatch_Id), kSort);
    // Runs after the select, so a query that throws leaves the groups as they were.
    for (const Group& g : kGroups)
        data::ClearSlots(g.of(CurrentWatch), g.used);
    // Without this, loading into the same work record again would add to the unknown rows of the
    // previous load.
    data::ForgetUnknownRows(CurrentWatch.UnknownListRows, components());
    data::ForEachRow(rs, componentColumns, readComponentRow);
}

void SaveWatchComponentList() {
    Recordset table = components().open();
    // Passed for each group because unknown rows belong to none of them; they are written once,
    // after the loop.
    const std::vector<UnknownListRow> none;
    for (const Group& g : kGroups)
        data::SaveSlotList(
            components(), table, g.of(CurrentWatch), g.used,
            [&](Recordset& rs) {
                data::WriteComponentKeys(rs, kId, CurrentWatch.numWatch_Id);
                // The type is constant within a group, so it is written here beside the keys;
                // unknown rows differ in type, which is why SaveUnknownRows is given the column
                // name instead.
                data::WriteNumber(rs, "numComponent_Type", int(g.type));
            },
            "numComponent", "txtComponent", none);
    data::SaveUnknownRows(
        components(), table, CurrentWatch.UnknownListRows,
        [](Recordset& rs) { data::WriteComponentKeys(rs, kId, CurrentWatch.numWatch_Id); },
        "numComponent", "txtComponent", "numComponent_Type");
}
