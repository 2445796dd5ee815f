// Where the leaves of a damaged index show that no entry is: read from its pages even where
// the index does not read whole.
#include "platform/dao/Repair.h"

#include <algorithm>
#include <optional>

namespace platform::dao::detail {

LeafGaps leafGaps(PageScan& scan, quint32 root, size_t width) {
    LeafGaps found;
    const auto idOf = [width](const std::vector<StoredValue>* v) -> std::optional<qint64> {
        if (!v || v->size() != width || v->back().kind != StoredValue::Kind::Integer)
            return std::nullopt;
        return v->back().integer;
    };
    quint32 lastLeaf = 0;
    std::optional<qint64> last;
    // Of the leaf that does not add up being read: its cells' ids, and whether freed.
    quint32 tornLeaf = 0;
    std::vector<std::pair<std::optional<qint64>, bool>> cells;
    const auto tornGaps = [&] {
        for (size_t i = 1; i + 1 < cells.size(); ++i)
            if (cells[i].second && cells[i - 1].first && cells[i + 1].first)
                found.gaps.emplace_back(*cells[i - 1].first, *cells[i + 1].first, true);
        // The runs of cells one after the other in its pointers that read as entries.
        std::vector<qint64> run;
        for (size_t i = 0; i <= cells.size(); ++i) {
            if (i < cells.size() && cells[i].first) {
                run.push_back(*cells[i].first);
                continue;
            }
            if (run.size() > 1)
                found.runs.push_back(run);
            run.clear();
        }
        cells.clear();
    };
    scan.walkIndexPages(
        root,
        [&](quint32 page, bool leaf, const std::vector<StoredValue>& v) {
            const std::optional<qint64> id = idOf(&v);
            if (id)
                found.named.push_back(*id);
            if (leaf && page == lastLeaf && last && id)
                found.gaps.emplace_back(*last, *id, false);
            lastLeaf = leaf ? page : 0;
            last = id;
        },
        [&](quint32 page, const std::vector<StoredValue>* v, bool freed) {
            if (page != tornLeaf)
                tornGaps();
            tornLeaf = page;
            const std::optional<qint64> id = idOf(v);
            if (id)
                found.named.push_back(*id);
            cells.emplace_back(id, freed && !id);
        });
    tornGaps();
    std::sort(found.named.begin(), found.named.end());
    found.named.erase(std::unique(found.named.begin(), found.named.end()), found.named.end());
    return found;
}

} // namespace platform::dao::detail
