// The strays of a table's walk: cells whole but for their ids, which lie outside what their
// leaves' parents' keys give them, settled once every leaf is read (kept, listed or counted),
// with the rows of freed leaves that they outrank.
#include "platform/dao/PageScanInternal.h"

#include <algorithm>
#include <map>
#include <set>

namespace platform::dao::detail {

// A row of a freed leaf that is the same row as a stray of a leaf that is not free, its cell
// standing in the order of that leaf's ids: that leaf holds the row as its own write left it,
// where the freed one holds it as it stood before the leaf was freed. True, the stray then
// named in doubt, where there is such a stray.
bool PageScan::strayOutranks(qint64 id, TreeIds& read) const {
    const auto stray = std::find_if(read.strays.begin(), read.strays.end(), [&](const Stray& s) {
        return s.id == id && s.aside && s.inOrder && !free_[s.page];
    });
    if (stray == read.strays.end())
        return false;
    stray->doubt = true;
    return true;
}

// A stray is a cell of an older state of its leaf (a page torn between two writes, whose row
// has moved to another leaf since, or was deleted there), or a cell of its leaf's own write
// under parents' keys of another (an interior page torn so, its keys cutting the leaves where
// an older write cut them). The row of the latter stands where the leaves show a row: no cell
// of the walk but a stray names its id, its id rises with those of its leaf's cells, and of the
// rows on either side of it one lies on its own leaf and the other on another leaf or none (between
// the rows of two leaves, where a key of another write cuts them). A row deleted from another
// leaf since lies between two rows of that leaf; a damaged id, out of its leaf's order or
// among another leaf's rows. SQLite's own recovery reads such a row, cell by cell; so does the
// walk, naming it in doubt unless the file's indexes hold it with its values and its page's
// bytes are of one write. So it does each stray of a leaf whose cells are all strays read
// whole, their ids rising (a leaf of one write that a pointer leads to, all of whose rows a
// parent torn back to older keys leaves outside them): stock SQLite reads them through that
// pointer, and no other cell of the walk names their ids. A leaf's only cell, which nothing of
// its leaf tells from a damaged id, is kept so where the file's indexes hold it with its values
// or its id stands in the order of the walk (risesWithWalk()). Any other stray is a row left out
// only where the stretch of its id shows a loss: the table holds its row on the leaf its keys
// lead to. Strays of one id that would each be kept so are copies of one row, settled together
// (settleStrays()).
bool PageScan::keepsStray(const TreeIds& read, const Stray& s, const Visitor& visit) const {
    if (!s.aside || !s.inOrder || !visit.row ||
        std::binary_search(read.cells.begin(), read.cells.end(), s.id))
        return false;
    const auto above =
        std::lower_bound(read.rows.begin(), read.rows.end(), std::pair{s.id, quint32(0)});
    if (above != read.rows.end() && above->first == s.id)
        return false;
    if (s.lone)
        return risesWithWalk(read, s, above) || (visit.confirm && visit.confirm(s.id, s.values));
    if (s.wholeLeaf)
        return true;
    // The rows on either side of it: one of its own leaf, the other of another or none.
    const quint32 before = above == read.rows.begin() ? 0 : std::prev(above)->second;
    const quint32 after = above == read.rows.end() ? 0 : above->second;
    return (before == s.page) != (after == s.page);
}

// A lone stray whose neighbours by id (`above`: the first row read of a higher id) were read on
// leaves before and after its own, in the walk's order: where stock SQLite's scan returns it, in
// the order of the ids. A damaged id lands among the rows of other leaves.
bool PageScan::risesWithWalk(const TreeIds& read, const Stray& s,
                             std::vector<std::pair<qint64, quint32>>::const_iterator above) {
    const auto at = [&read](quint32 page) {
        return std::find(read.leaves.begin(), read.leaves.end(), page) - read.leaves.begin();
    };
    const auto own = at(s.page);
    return (above == read.rows.begin() || at(std::prev(above)->second) < own) &&
           (above == read.rows.end() || at(above->second) > own);
}

void PageScan::settleStrays(TreeIds& read, const std::vector<IdBounds>& showingLoss,
                            const Visitor& visit, bool complete) {
    std::sort(read.rows.begin(), read.rows.end());
    std::sort(read.cells.begin(), read.cells.end());
    std::map<qint64, std::vector<const Stray*>> copies; // the strays of each id
    for (const Stray& s : read.strays)
        copies[s.id].push_back(&s);
    const auto confirmed = [&](const Stray& s) {
        return visit.confirm && visit.confirm(s.id, s.values);
    };
    const auto keep = [&](const Stray& s) {
        const bool doubt = s.doubt || !confirmed(s);
        if (doubt && !visit.inDoubt)
            return false;
        if (doubt)
            visit.inDoubt(s.id);
        visit.row(s.id, s.values);
        return true;
    };
    const auto lossAt = [&](const Stray& s) {
        if (visit.damagedRow && std::any_of(showingLoss.begin(), showingLoss.end(),
                                            [&s](const IdBounds& b) { return b.holds(s.id); }))
            visit.damagedRow(s.id);
    };
    for (const Stray& s : read.strays) {
        const std::vector<const Stray*>& same = copies[s.id];
        if (same.front() != &s)
            continue; // settled with the first
        // A stray alone is kept where it stands where the leaves show a row. Of copies of one
        // row, each where the leaves show a row (a leaf of an older state beside the row's own),
        // the one the file's indexes hold with its values is the row; where they hold none or
        // more, nothing tells which, and each is listed with its values.
        std::vector<const Stray*> rows, held;
        for (const Stray* copy : same)
            if (complete && keepsStray(read, *copy, visit)) {
                rows.push_back(copy);
                if (confirmed(*copy))
                    held.push_back(copy);
            }
        // Copies alike in every value are the row read twice: kept once.
        const bool alike = std::all_of(same.begin(), same.end(), [&same](const Stray* copy) {
            return sameValues(copy->values, same.front()->values);
        });
        if (alike && !rows.empty() && keep(held.empty() ? *rows.front() : *held.front()))
            continue;
        if (held.size() == 1 && keep(*held.front()))
            continue;
        if (rows.size() > 1 && visit.tiedCopy) {
            for (const Stray* copy : rows)
                visit.tiedCopy(copy->id, copy->values);
            continue;
        }
        for (const Stray* copy : same)
            lossAt(*copy);
    }
}

// The rows of freed leaves held back (visitLeafRows()), then the strays of a walk settled. A
// row that a stray outranks (strayOutranks()), read before it or after, waits: the stray is
// kept in doubt in its stead, and the row is handed on only where the stray is neither kept
// nor listed as one of tied copies after all. Every other held row is handed on first, each leaf's
// followed by its leafRead, as visitLeafRows() would have at the leaf: in doubt and read from the
// free list.
void PageScan::settleWalk(TreeIds& read, const std::vector<IdBounds>& showingLoss,
                          const Visitor& visit, bool complete) {
    const auto handOn = [&](const FreedRow& held) {
        if (visit.inDoubt)
            visit.inDoubt(held.id);
        if (visit.fromFreeList)
            visit.fromFreeList(held.id);
        visit.row(held.id, held.values);
    };
    std::vector<const FreedRow*> waiting;
    for (size_t i = 0; i < read.freed.size(); ++i) {
        const FreedRow& held = read.freed[i];
        if (strayOutranks(held.id, read)) {
            waiting.push_back(&held);
        } else {
            read.rows.emplace_back(held.id, held.page);
            handOn(held);
        }
        if (visit.leafRead && (i + 1 == read.freed.size() || read.freed[i + 1].page != held.page))
            visit.leafRead(held.ids);
    }
    if (waiting.empty()) {
        settleStrays(read, showingLoss, visit, complete);
        return;
    }
    // A row whose copies the strays tie is settled by them as well: its freed copy is older.
    std::set<qint64> settled;
    Visitor strays = visit;
    strays.row = [&](qint64 id, const std::vector<StoredValue>& values) {
        settled.insert(id);
        visit.row(id, values);
    };
    if (visit.tiedCopy)
        strays.tiedCopy = [&](qint64 id, const std::vector<StoredValue>& values) {
            settled.insert(id);
            visit.tiedCopy(id, values);
        };
    settleStrays(read, showingLoss, strays, complete);
    for (const FreedRow* held : waiting)
        if (!settled.count(held->id))
            handOn(*held);
}

} // namespace platform::dao::detail
