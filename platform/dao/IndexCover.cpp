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

namespace {

// The varint at `at`, none when it runs past `end`.
std::optional<quint64> varintAt(const uchar* at, const uchar* end, int& length) {
    quint64 v = 0;
    for (int i = 0; i < 9; ++i) {
        if (at + i >= end)
            return std::nullopt;
        if (i == 8) {
            length = 9;
            return (v << 8) | at[i];
        }
        v = (v << 7) | (at[i] & 0x7f);
        if (!(at[i] & 0x80)) {
            length = i + 1;
            return v;
        }
    }
    return std::nullopt;
}

// True when a record whose payload holds `size` bytes begins at `at`: its header's types add
// up to the payload exactly.
bool recordFits(const uchar* at, const uchar* end, quint64 size) {
    int n = 0;
    const auto headerSize = varintAt(at, end, n);
    if (!headerSize || *headerSize < quint64(n) || *headerSize > size || at + *headerSize > end)
        return false;
    quint64 total = *headerSize;
    for (const uchar* t = at + n; t < at + *headerSize;) {
        int m = 0;
        const auto type = varintAt(t, at + *headerSize, m);
        if (!type || *type == 10 || *type == 11)
            return false;
        static const quint64 fixed[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
        total += *type < 10 ? fixed[*type] : (*type - 12) / 2;
        t += m;
    }
    return total == size;
}

} // namespace

std::vector<IdBounds> stretchesHidingRows(const uchar* p, int header, int usable,
                                          const IdBounds& ids,
                                          const std::vector<ScannedRow>& rows) {
    std::optional<qint64> first, last;
    for (const ScannedRow& r : rows)
        if (r.id && !r.noRow) {
            first = std::min(first.value_or(*r.id), *r.id);
            last = std::max(last.value_or(*r.id), *r.id);
        }
    std::vector<IdBounds> out;
    bool below = first && ids.hasLow && *first - 1 > ids.low;
    bool above = last && ids.hasHigh && ids.high > *last;
    // Above its last cell up to its parent's key: the key is an id the leaf held (its largest
    // when it was last split), and a cell count from an older state may hide rows there whose
    // bytes that state overwrote, nothing on the page showing them. The file's indexes tell
    // which ids of the stretch were rows.
    if (above) {
        out.push_back({true, true, *last, ids.high});
        above = false;
    }
    if (!below)
        return out;
    const uchar* end = p + usable;
    const int cells = (p[header + 3] << 8) | p[header + 4];
    for (const uchar* at = p + header + 8 + 2 * cells; at < end && (below || above); ++at) {
        int n = 0, m = 0;
        const auto size = varintAt(at, end, n);
        if (!size || *size == 0)
            continue;
        const auto id = varintAt(at + n, end, m);
        if (!id)
            continue;
        const qint64 v = qint64(*id);
        const bool isBelow = below && v > ids.low && v < *first;
        const bool isAbove = above && v > *last && v <= ids.high;
        if ((!isBelow && !isAbove) || !recordFits(at + n + m, end, *size))
            continue;
        if (isBelow)
            out.push_back({true, true, ids.low, *first - 1});
        else
            out.push_back({true, true, *last, ids.high});
        (isBelow ? below : above) = false;
    }
    return out;
}

} // namespace platform::dao::detail
