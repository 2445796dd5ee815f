#pragma once
// The columns of the component tables bound to their records: every stored column after
// the table's own id, in the order of the record. The parent keys and the id are not in
// these lists (the readers read the id, the writers write the keys first).
#include "core/records.h"
#include "data/TableFamily.h"

namespace data {

extern const std::array<Field<Watch_Rec>, 35> kWatchColumns;
extern const std::array<Field<Metal_Rec>, 43> kMetalColumns;
extern const std::array<Field<Pearl_Rec>, 46> kPearlColumns;
extern const std::array<Field<Misc_Rec>, 12> kMiscColumns;

} // namespace data
