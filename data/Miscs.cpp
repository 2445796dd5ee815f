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

void ReadMiscRecord(const Recordset& rs) {
    CurrentMisc.numMisc_Id = rs.getInt32("numMisc_Id");
    data::ReadFields(rs, CurrentMisc, data::kMiscColumns);
}

void WriteMiscRecord(Recordset& rs) {
    data::WriteItemKeys(rs);
    data::WriteFields(rs, CurrentMisc, data::kMiscColumns);
}

void LoadMiscList() {
    data::LoadRecordList(miscs(), data::ItemCriteria(), kSort, Miscs, MiscCount, CurrentMisc,
                         ReadMiscRecord);
}

void SaveMiscList() {
    // An other item has no lists of its own: its new id is not read back.
    data::SaveRecordList(miscs(), Miscs, MiscCount, CurrentMisc,
                         static_cast<int32_t Misc_Rec::*>(nullptr), WriteMiscRecord, [] {});
}
