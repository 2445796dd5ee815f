#pragma once
// Kept rows of a repaired file that an index of the damaged file, read whole, does not name:
// every row the engine writes has its entry in each index of its table, so such a row comes
// from a state of its page that the index no longer shows (a row deleted, then brought back by
// a page torn between two writes). Not part of the layer's interface.
#include "platform/dao/PageScan.h"

#include <QString>

#include <vector>

struct sqlite3;

namespace platform::dao::detail {

// The ids of the kept rows of `table` in the repaired file `dst` that none of `named` (the ids
// the entries of one index name) is. None when the index names fewer than half of the kept
// rows: then it is not, as it stands, an index of the table's rows.
std::vector<qint64> rowsNoEntryNames(sqlite3* dst, const QString& table, std::vector<qint64> named);

// The stretches of ids beyond the first and the last id of the cells (`rows`) of a table leaf
// and inside what its parents' keys give it (`ids`): below its first, from its left
// neighbour's key; above its last, up to its own key. A page torn between two writes, its
// cell count from the older one, hides rows of the newer one there, and may hide more whose
// bytes the older one overwrote.
std::vector<IdBounds> stretchesHidingRows(const IdBounds& ids, const std::vector<ScannedRow>& rows);

} // namespace platform::dao::detail
