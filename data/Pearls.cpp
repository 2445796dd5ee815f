/*
 * Moves the pearl components of the current item between their table and the work record
 * CurrentPearl, with one column table, kPearlColumns, serving both directions. The list helpers go
 * through the rows or entries and call back here for one record at a time. The enhancement
 * routines take the pearl's id from CurrentPearl, so the work record must hold the right pearl, id
 * included, before they run.
 */
#include "data/Pearls.h"

#include "core/records.h"
#include "data/ComponentColumns.h"

using data::Field;
using platform::dao::Recordset;

Recordset PearlsTable;

namespace {

// Built at the first call rather than at program start, and shared by later calls.
const data::TableFamily& pearls() {
    static const data::TableFamily family{data::schema::names::Pearls};
    return family;
}
const data::TableFamily& enhancements() {
    static const data::TableFamily family{data::schema::names::PearlEnhancements};
    return family;
}

constexpr char kId[] = "numPearl_Id";
const QString kSort = QStringLiteral("numPearl_Id");

using F = Field<Pearl_Rec>;
using P = Pearl_Rec;

// The columns before the price block.
constexpr auto kOwnColumns = std::to_array<F>({
    F("txtQuantity", &P::txtQuantity),
    F("numQuantity", &P::numQuantity),
    F("numSize", &P::numSize),
    F("txtSize", &P::txtSize),
    F("numStrand", &P::numStrand),
    F("numMax_Size", &P::numMax_Size),
    F("txtMax_Size", &P::txtMax_Size),
    F("numLength_Units", &P::numLength_Units),
    F("txtLength_Units", &P::txtLength_Units),
    F("numLength", &P::numLength),
    F("txtLength", &P::txtLength),
    F("numLength1", &P::numLength1),
    F("txtLength1", &P::txtLength1),
    F("numLength2", &P::numLength2),
    F("txtLength2", &P::txtLength2),
    F("numComposition", &P::numComposition),
    F("txtComposition", &P::txtComposition),
    F("numStyle", &P::numStyle),
    F("txtStyle", &P::txtStyle),
    F("numNature", &P::numNature),
    F("txtNature", &P::txtNature),
    F("numSurface", &P::numSurface),
    F("txtSurface", &P::txtSurface),
    F("numColor", &P::numColor),
    F("txtColor", &P::txtColor),
    F("numShape", &P::numShape),
    F("txtShape", &P::txtShape),
    F("numCircled", &P::numCircled),
    F("numNacre", &P::numNacre),
    F("txtNacre", &P::txtNacre),
    F("numLuster", &P::numLuster),
    F("txtLuster", &P::txtLuster),
    F("numOrient", &P::numOrient),
    F("txtOrient", &P::txtOrient),
    F("numMatching", &P::numMatching),
    F("txtMatching", &P::txtMatching),
});

} // namespace

namespace data {
// 36 own columns, 9 of the price block and txtDesc make 46, so a new column changes the declared
// size too. The id is not among them: rowReader adds it for reading, and WritePearlRecord
// therefore leaves it out.
constinit const std::array<F, 46> kPearlColumns =
    JoinFields(kOwnColumns, PriceFields<P>(), std::to_array<F>({F("txtDesc", &P::txtDesc)}));
} // namespace data

void OpenPearlsTable() { PearlsTable = pearls().open(); }

namespace {
// The reader of the rows of one recordset: the id, then the stored columns.
auto rowReader() { return data::RowReader(F(kId, &P::numPearl_Id), data::kPearlColumns); }
} // namespace

void ReadPearlRecord(const Recordset& rs) { rowReader().read(rs, CurrentPearl); }

void WritePearlRecord(Recordset& rs) {
    data::WriteItemKeys(rs);
    data::WriteFields(rs, CurrentPearl, data::kPearlColumns);
}

void LoadPearlList() {
    data::LoadRecordList(pearls(), data::ItemCriteria(), kSort, Pearls, PearlCount, CurrentPearl,
                         [reader = rowReader()](const Recordset& rs) mutable {
                             // The id has to be in CurrentPearl before the enhancements are
                             // loaded, since their criteria are made from it.
                             reader.read(rs, CurrentPearl);
                             LoadPearlEnhancementList();
                         });
}

void SavePearlList() {
    // The member pointer tells the helper which field takes a new row's id;
    // SavePearlEnhancementList then puts that id into the enhancement rows.
    data::SaveRecordList(pearls(), Pearls, PearlCount, CurrentPearl, &Pearl_Rec::numPearl_Id,
                         WritePearlRecord, SavePearlEnhancementList);
}

void LoadPearlEnhancementList() {
    data::LoadSlotList(enhancements(), data::ComponentCriteria(kId, CurrentPearl.numPearl_Id),
                       kSort, CurrentPearl.Enhancements, kPearlEnhancementCount, "numEnhancement",
                       "txtEnhancement", CurrentPearl.UnknownListRows);
}

void SavePearlEnhancementList() {
    // The lambda reads the pearl's id when it is called, not when it is made. UnknownListRows is
    // the same member that the load passes.
    data::SaveSlotList(
        enhancements(), CurrentPearl.Enhancements, kPearlEnhancementCount,
        [](Recordset& rs) { data::WriteComponentKeys(rs, kId, CurrentPearl.numPearl_Id); },
        "numEnhancement", "txtEnhancement", CurrentPearl.UnknownListRows);
}
