#include "data/Miscs.h"

#include "core/records.h"
#include "data/ComponentColumns.h"

using data::Field;
using platform::dao::Recordset;

namespace {

const data::TableFamily& miscs() {
    static const data::TableFamily family{data::schema::names::Miscs};
    return family;
}

const QString kSort = QStringLiteral("numMisc_Id");

using F = Field<Misc_Rec>;
using M = Misc_Rec;

// The columns before the price block.
constexpr auto kOwnColumns = std::to_array<F>({
    F("txtQuantity", &M::txtQuantity),
    F("numQuantity", &M::numQuantity),
});

} // namespace

namespace data {
constinit const std::array<F, 12> kMiscColumns =
    JoinFields(kOwnColumns, PriceFields<M>(), std::to_array<F>({F("txtDesc", &M::txtDesc)}));
} // namespace data

namespace {
// The reader of the rows of one recordset: the id, then the stored columns.
auto rowReader() { return data::RowReader(F("numMisc_Id", &M::numMisc_Id), data::kMiscColumns); }
} // namespace

void ReadMiscRecord(const Recordset& rs) { rowReader().read(rs, CurrentMisc); }

void WriteMiscRecord(Recordset& rs) {
    data::WriteItemKeys(rs);
    data::WriteFields(rs, CurrentMisc, data::kMiscColumns);
}

void LoadMiscList() {
    data::LoadRecordList(
        miscs(), data::ItemCriteria(), kSort, Miscs, MiscCount, CurrentMisc,
        [reader = rowReader()](const Recordset& rs) mutable { reader.read(rs, CurrentMisc); });
}

void SaveMiscList() {
    // An other item has no lists of its own: its new id is not read back.
    data::SaveRecordList(miscs(), Miscs, MiscCount, CurrentMisc,
                         static_cast<int32_t Misc_Rec::*>(nullptr), WriteMiscRecord, [] {});
}
