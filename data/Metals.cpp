/*
 * Moves the metals of the current item between the database and memory, using one column list for
 * reading and writing. CurrentMetal is the state the routines share: loading fills it row by row,
 * and the precious-metal routines find their parent through its numMetal_Id. A metal must
 * therefore stand in CurrentMetal, id included, before its chosen entries are read or written.
 */
#include "data/Metals.h"

#include "core/records.h"
#include "data/ComponentColumns.h"

using data::Field;
using platform::dao::Recordset;

Recordset MetalsTable;

namespace {

const data::TableFamily& metals() {
    static const data::TableFamily family{data::schema::names::Metals};
    return family;
}
const data::TableFamily& preciousMetals() {
    static const data::TableFamily family{data::schema::names::PreciousMetals};
    return family;
}

// Also the parent key of the precious-metal rows: their criteria and their key writer both receive
// this name with the metal's id.
constexpr char kId[] = "numMetal_Id";
const QString kSort = QStringLiteral("numMetal_Id");

using F = Field<Metal_Rec>;
using M = Metal_Rec;

// The columns before the price block.
constexpr auto kOwnColumns = std::to_array<F>({
    F("numQuantity", &M::numQuantity),
    F("txtQuantity", &M::txtQuantity),
    F("numColor", &M::numColor),
    F("txtColor", &M::txtColor),
    F("numPurity", &M::numPurity),
    F("txtPurity", &M::txtPurity),
    F("numTested_Stamped", &M::numTested_Stamped),
    F("txtTested_Stamped", &M::txtTested_Stamped),
    F("numGiven_Weight", &M::numGiven_Weight),
    F("txtGiven_Weight", &M::txtGiven_Weight),
    F("numWeight_Units", &M::numWeight_Units),
    F("txtWeight_Units", &M::txtWeight_Units),
    F("numWeight_Incl_Gems", &M::numWeight_Incl_Gems),
    F("txtWeight_Incl_Gems", &M::txtWeight_Incl_Gems),
    F("numTotal_Weight", &M::numTotal_Weight),
    F("numLength_Units", &M::numLength_Units),
    F("txtLength_Units", &M::txtLength_Units),
    F("numLength", &M::numLength),
    F("txtLength", &M::txtLength),
    F("numWidth_Units", &M::numWidth_Units),
    F("txtWidth_Units", &M::txtWidth_Units),
    F("numWidth", &M::numWidth),
    F("txtWidth", &M::txtWidth),
    F("numDiameter", &M::numDiameter),
    F("txtDiameter", &M::txtDiameter),
    F("txtStyle", &M::txtStyle),
    F("numCondition", &M::numCondition),
    F("txtCondition", &M::txtCondition),
    F("numFinish", &M::numFinish),
    F("txtFinish", &M::txtFinish),
    F("numMethod", &M::numMethod),
    F("txtMethod", &M::txtMethod),
    F("txtTrade_Marks", &M::txtTrade_Marks),
});

} // namespace

namespace data {
// 33 own columns, 9 price columns and txtDesc make 43; a column added to kOwnColumns needs this
// size raised too, or the build stops. The id is left out so that WriteMetalRecord does not write
// it; rowReader puts it in front for reading.
constinit const std::array<F, 43> kMetalColumns =
    JoinFields(kOwnColumns, PriceFields<M>(), std::to_array<F>({F("txtDesc", &M::txtDesc)}));
} // namespace data

void OpenMetalsTable() { MetalsTable = metals().open(); }

namespace {
// The reader of the rows of one recordset: the id, then the stored columns.
auto rowReader() { return data::RowReader(F(kId, &M::numMetal_Id), data::kMetalColumns); }
} // namespace

void ReadMetalRecord(const Recordset& rs) { rowReader().read(rs, CurrentMetal); }

void WriteMetalRecord(Recordset& rs) {
    data::WriteItemKeys(rs);
    data::WriteFields(rs, CurrentMetal, data::kMetalColumns);
}

void LoadMetalList() {
    data::LoadRecordList(metals(), data::ItemCriteria(), kSort, Metals, MetalCount, CurrentMetal,
                         [reader = rowReader()](const Recordset& rs) mutable {
                             // The order matters: read sets numMetal_Id, by which
                             // LoadPreciousMetalList selects its rows. Swapped, the entries would
                             // be looked up under the id of the row before.
                             reader.read(rs, CurrentMetal);
                             LoadPreciousMetalList();
                         });
}

void SaveMetalList() {
    // The member pointer says where CurrentMetal receives the new row's id, which
    // SavePreciousMetalList then writes as the parent key.
    data::SaveRecordList(metals(), Metals, MetalCount, CurrentMetal, &Metal_Rec::numMetal_Id,
                         WriteMetalRecord, SavePreciousMetalList);
}

void LoadPreciousMetalList() {
    data::LoadSlotList(preciousMetals(), data::ComponentCriteria(kId, CurrentMetal.numMetal_Id),
                       kSort, CurrentMetal.PreciousMetals, kPreciousMetalCount, "numMetal",
                       "txtMetal", CurrentMetal.UnknownListRows);
}

void SavePreciousMetalList() {
    // The lambda takes the id from CurrentMetal when it runs, so CurrentMetal must stay the parent
    // until the last entry is written.
    data::SaveSlotList(
        preciousMetals(), CurrentMetal.PreciousMetals, kPreciousMetalCount,
        [](Recordset& rs) { data::WriteComponentKeys(rs, kId, CurrentMetal.numMetal_Id); },
        "numMetal", "txtMetal", CurrentMetal.UnknownListRows);
}
