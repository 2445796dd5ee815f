#include "platform/dao/IndexCover.h"

#include "platform/dao/Internal.h"

#include <algorithm>
#include <optional>

namespace platform::dao::detail {

std::vector<qint64> rowsNoEntryNames(sqlite3* dst, const QString& table,
                                     std::vector<qint64> named) {
    std::sort(named.begin(), named.end());
    std::vector<qint64> out;
    qint64 kept = 0;
    Statement rows(dst, QStringLiteral("SELECT rowid FROM %1").arg(quoteIdent(table)));
    while (rows.step()) {
        ++kept;
        const qint64 id = sqlite3_column_int64(rows.get(), 0);
        if (!std::binary_search(named.begin(), named.end(), id))
            out.push_back(id);
    }
    if (qint64(out.size()) * 2 > kept)
        out.clear();
    return out;
}

std::vector<IdBounds> stretchesHidingRows(const IdBounds& ids,
                                          const std::vector<ScannedRow>& rows) {
    std::optional<qint64> first, last;
    for (const ScannedRow& r : rows)
        if (r.id && !r.noRow) {
            first = std::min(first.value_or(*r.id), *r.id);
            last = std::max(last.value_or(*r.id), *r.id);
        }
    // Below its first cell from its left neighbour's key, above its last up to its own:
    // the keys are ids the leaves held (each the largest of its left side when it was split),
    // and a cell count and pointers from an older state may hide rows there whose bytes that
    // state overwrote, nothing on the page showing them. The file's indexes tell which ids of
    // the stretches were rows.
    std::vector<IdBounds> out;
    if (first && ids.hasLow && *first - 1 > ids.low)
        out.push_back({true, true, ids.low, *first - 1});
    if (last && ids.hasHigh && ids.high > *last)
        out.push_back({true, true, *last, ids.high});
    return out;
}

} // namespace platform::dao::detail
