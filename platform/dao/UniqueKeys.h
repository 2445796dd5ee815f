#pragma once
// The unique indexes of a repaired file whose key two kept rows share.
#include "platform/dao/Dao.h"

#include <QString>

struct sqlite3;

namespace platform::dao {
namespace detail {

class PageScan;

// Makes the index of the statement `sql` in the repaired file `dst` (inside the caller's
// transaction). When it is a unique index that kept rows break, each group of rows sharing a key
// keeps the one row that the damaged file's own index (its tree at `damagedRoot`, 0 for none)
// names with the values it holds; the others are left out of the repaired file, each named in
// `report`, and the index is made. False, nothing changed, when the index cannot be made so
// (it is not unique, or the damaged index names no single row of a group): the caller counts it.
bool makeIndexKeepingIndexedRows(PageScan& scan, sqlite3* dst, const QString& sql,
                                 quint32 damagedRoot, RepairReport& report);

} // namespace detail
} // namespace platform::dao
