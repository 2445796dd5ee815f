#include "data/Miscs.h"

#include "common/records.h"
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

} // namespace

namespace data {
const std::array<F, 12> kMiscColumns = {{
    F("txtQuantity", &M::txtQuantity),
    F("numQuantity", &M::numQuantity),
    F("numType_Of_Price", &M::numType_Of_Price),
    F("numCost_Price", &M::numCost_Price),
    F("txtCost_Price", &M::txtCost_Price),
    F("numDiscount", &M::numDiscount),
    F("txtDiscount", &M::txtDiscount),
    F("numMarkup", &M::numMarkup),
    F("txtMarkup", &M::txtMarkup),
    F("numRetail_Price", &M::numRetail_Price),
    F("txtRetail_Price", &M::txtRetail_Price),
    F("txtDesc", &M::txtDesc),
}};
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
