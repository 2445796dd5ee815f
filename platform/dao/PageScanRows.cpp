// The rows and index entries of a scanned file: payloads read through their chains, the cells
// of a table leaf, the walks of a table's and an index's tree, and the values of a record.
#include "platform/dao/HeaderCheck.h"
#include "platform/dao/IndexCover.h"
#include "platform/dao/PageScanInternal.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <set>

namespace platform::dao::detail {

namespace {

// The size of a value of serial type `t`. The two types that are never stored (10 and 11)
// take no bytes and read as Null, as SQLite reads them: one bit of a Null's type that makes
// it one of them leaves the row whole.
qint64 serialSize(quint64 t) {
    static const int fixed[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0, 0, 0};
    if (t < 12)
        return fixed[t];
    return qint64((t - 12) / 2);
}

} // namespace

// A cell whose payload cannot begin a record (no bytes at all, or a header that its own size
// says is larger than the payload) is no row: its id, read from bytes that are no cell's (a
// page torn between two writes), takes no place in the order of the page's ids.
bool PageScan::mayBeRecord(const Cell& c) {
    quint64 headerSize = 0;
    if (!c.ok || c.size == 0)
        return false;
    const int n = getVarint(c.payload, c.payload + c.local, headerSize);
    return n > 0 && headerSize >= quint64(n) && headerSize <= quint64(c.size);
}

// Of a record of `size` bytes whose values' types say more than that: the number of its
// values that end within it when they end exactly at its end and the next one is of a size
// (it and those after lie wholly past the end); 0 otherwise.
qsizetype PageScan::valuesFilling(const uchar* p, qint64 size) {
    const uchar* end = p + size;
    quint64 headerSize = 0;
    const int n = getVarint(p, end, headerSize);
    if (n == 0 || headerSize < quint64(n) || headerSize > quint64(size))
        return 0;
    const uchar* headerEnd = p + headerSize;
    qint64 at = qint64(headerSize);
    qsizetype count = 0;
    for (const uchar* h = p + n; h < headerEnd; ++count) {
        quint64 t = 0;
        const int m = getVarint(h, headerEnd, t);
        if (m == 0)
            return 0;
        const qint64 s = serialSize(t);
        if (s > size - at)
            return at == size && count > 0 ? count : 0;
        at += s;
        h += m;
    }
    return 0;
}

// The payload's first `count` bytes: those on the page, then those of its overflow pages,
// each of which must be of this cell's chain.
bool PageScan::payloadBytes(const Cell& c, quint64 ref, qint64 count, QByteArray& out, bool* tied) {
    if (count > c.size)
        return false;
    const qint64 local = std::min(c.local, count);
    const qint64 per = usable_ - 4;
    if (count - local > qint64(pageCount_) * per)
        return false;
    out.resize(qsizetype(count));
    char* to = out.data();
    std::memcpy(to, c.payload, size_t(local));
    qint64 done = local;
    quint32 next = c.overflow;
    // A cell whose pointer was found sent to another row's chain: its own chain.
    const auto own = std::lower_bound(redirect_.begin(), redirect_.end(), std::pair{ref, 0u});
    if (own != redirect_.end() && own->first == ref)
        next = own->second;
    const uchar* last = nullptr;
    qint64 lastUsed = 0;
    while (done < count) {
        if (next < 1 || next > pageCount_)
            return false;
        if (chain_[next] != ref &&
            !std::binary_search(shared_.begin(), shared_.end(), std::pair{next, ref})) {
            if (!tied || chain_[next] != 0 ||
                !std::binary_search(tied_.begin(), tied_.end(), std::pair{next, ref}))
                return false;
            *tied = true;
        }
        const uchar* p = page(next);
        const qint64 n = std::min<qint64>(per, count - done);
        std::memcpy(to + done, p + 4, size_t(n));
        done += n;
        next = get4(p);
        last = p;
        lastUsed = n;
    }
    // The page that ends the payload ends the chain. SQLite reads the row without looking;
    // here a "next" pointer that is not 0 is taken for a damaged pointer of a whole page only
    // when that is all it can be: one bit flipped, or the page's unused rest as SQLite leaves
    // it (zeros); else the page itself may be damaged, and the bytes read from it with it.
    if (last && count == c.size && next != 0) {
        const bool oneBit = (next & (next - 1)) == 0;
        const qint64 rest = per - lastUsed;
        const bool zeroRest = rest >= 8 && std::all_of(last + 4 + lastUsed, last + 4 + per,
                                                       [](uchar b) { return b == 0; });
        return oneBit || zeroRest;
    }
    return true;
}

// The cells of the leaf parsed into `parsed`, and which of them stand in the rising order of
// the page's ids (those within the leaf's parents' keys that may be records).
std::vector<uint8_t> PageScan::cellsInOrder(const uchar* p, int hdr, const IdBounds& b,
                                            std::vector<Cell>& parsed) const {
    const int cells = int(parsed.size());
    std::vector<qint64> ids;
    std::vector<int> at; // the cell of each of `ids`
    std::vector<uint8_t> inOrder(size_t(cells), 0);
    for (int i = 0; i < cells; ++i) {
        if (parseCell(p, hdr, i, true, parsed[size_t(i)]) && b.holds(parsed[size_t(i)].id) &&
            mayBeRecord(parsed[size_t(i)])) {
            ids.push_back(parsed[size_t(i)].id);
            at.push_back(i);
        }
    }
    // The ids rise through the page: a cell out of that order is damaged, not its neighbours.
    for (size_t k : longestRising(ids))
        inOrder[size_t(at[k])] = 1;
    return inOrder;
}

// Where each cell's bytes must end: at the next cell of the page. The offsets of the page's
// cells, in order.
std::vector<qint64> PageScan::cellStarts(const uchar* p, int hdr, int cells) const {
    std::vector<qint64> starts;
    for (int i = 0; i < cells; ++i)
        starts.push_back(cellOffset(p + hdr + 8 + 2 * i));
    std::sort(starts.begin(), starts.end());
    return starts;
}

qint64 PageScan::nextStart(const std::vector<qint64>& starts, qint64 offset) const {
    const auto it = std::upper_bound(starts.begin(), starts.end(), offset);
    return it == starts.end() ? qint64(usable_) : *it;
}

// A cell whose first bytes read as a free block of the page, reaching exactly to another
// cell or the page's end and leading to none or to a block after it: the write whose bytes
// these are freed the cell (its row deleted), and its pointer is of an older state of the
// page. It names no row.
bool PageScan::freedCell(const uchar* p, int hdr, int cells, int i,
                         const std::vector<qint64>& starts) const {
    const qint64 off = cellOffset(p + hdr + 8 + 2 * i);
    if (off < hdr + 8 + 2 * qint64(cells) || off + 4 > usable_)
        return false;
    const qint64 next = get2(p + off), bytes = get2(p + off + 2);
    const bool ends =
        off + bytes == usable_ || std::binary_search(starts.begin(), starts.end(), off + bytes);
    return bytes >= 4 && ends && (next == 0 || (next >= off + bytes && next + 4 <= usable_));
}

// The record of cell `i` of leaf `number` into `row`, as its stated size and its header say:
// whole where its values read so.
void PageScan::readRecord(quint32 number, int i, Cell& c, ScannedRow& row,
                          const std::vector<qint64>& starts) {
    // A record that lies whole on its page is read once: its header and values at once.
    bool read = false;
    if (c.ok && !c.clamped && c.local == c.size) {
        qint64 needed = 0;
        read = decodeRecord(c.payload, c.local, &row.values, &needed);
        if (needed == 0) // its header cannot be read
            needed = c.size;
        c.needed = needed;
    } else {
        readHeader(c);
    }
    // A record whose values take fewer bytes than its stated size is read as SQLite reads
    // it only when the size is what is wrong: a size that runs into the next cell, values
    // that end before it. Else a value's size in its header is wrong, and the row damaged.
    bool sizeFits = c.needed == c.size && !c.clamped;
    if (c.ok && c.needed < c.size) {
        const qint64 next = nextStart(starts, c.offset - 1);
        sizeFits = c.offset + c.needed <= next && c.offset + std::min(c.size, c.local + 4) > next;
    }
    if (sizeFits && c.ok && c.needed <= c.size) {
        if (c.needed <= c.local && c.local == c.size && !c.clamped) {
            row.whole = read;
        } else if (c.needed <= c.local) {
            qint64 needed = 0;
            row.whole = decodeRecord(c.payload, c.needed, &row.values, &needed);
        } else if (payloadBytes(c, cellRef(number, i), c.needed, row.payload, &row.tied)) {
            qint64 needed = 0;
            row.whole = decodeRecord(reinterpret_cast<const uchar*>(row.payload.constData()),
                                     row.payload.size(), &row.values, &needed);
        }
    }
}

// A record whose last value is the row id's column: stock SQLite never reads its type, and
// reads the row whole when the other values fill the payload exactly.
void PageScan::readWithIdLast(const Cell& c, ScannedRow& row, const Visitor& visit) {
    const size_t alias = size_t(visit.alias);
    if (visit.alias >= 0 && c.ok && !c.clamped && c.local == c.size &&
        (!row.whole ||
         (row.values.size() == alias + 1 && row.values.back().kind != StoredValue::Kind::Null))) {
        qint64 needed = 0;
        std::vector<StoredValue> values;
        if (decodeRecord(c.payload, c.local, &values, &needed, visit.alias) && needed == c.size &&
            values.size() == alias + 1) {
            row.values.swap(values);
            row.whole = true;
        }
    }
}

// A record on its page whose values fill its payload exactly up to one, that one and those
// after it lying wholly past the payload's end (a Null's type damaged into one of a size):
// read with those values as Null, as SQLite's recovery reads them, and in doubt.
void PageScan::readPastEnd(const Cell& c, ScannedRow& row, const Visitor& visit) {
    if (!row.whole && visit.inDoubt && c.ok && !c.clamped && c.local == c.size &&
        c.needed > c.size) {
        const qsizetype past = valuesFilling(c.payload, c.size);
        qint64 needed = 0;
        std::vector<StoredValue> values;
        if (past > 0 && decodeRecord(c.payload, c.size, &values, &needed, past) &&
            needed == c.size) {
            row.values.swap(values);
            row.whole = true;
            row.pastEnd = true;
        }
    }
}

// Cell `i` of leaf `number` read into its row: whole where its record reads so, or with the
// row id's column last, or with values past its end; else no values.
void PageScan::fillRow(quint32 number, int i, Cell& c, ScannedRow& row,
                       const std::vector<qint64>& starts, const Visitor* visit) {
    row.whole = false;
    row.tied = false;
    readRecord(number, i, c, row, starts);
    if (visit) {
        readWithIdLast(c, row, *visit);
        readPastEnd(c, row, *visit);
    }
    if (!row.whole) {
        row.tied = false;
        row.values.clear();
        row.payload.clear();
    }
}

// Row `row` of cell `c` begun anew: no values, its id where the cell's can be read, and
// whether it names no row.
void PageScan::startRow(const Cell& c, const IdBounds& b, bool freed, ScannedRow& row) {
    row.id.reset();
    row.whole = false;
    row.tied = false;
    row.pastEnd = false;
    row.outOfOrder = false;
    row.elsewhere = false;
    row.aside = false;
    row.values.clear();
    row.payload.clear();
    row.noRow = (c.hasId && c.size == 0 && !b.holds(c.id)) || freed;
    row.freed = freed;
    if (c.hasId)
        row.id = c.id;
}

// A row read of a cell whose id lies outside its leaf's keys: not a row of the leaf, only
// whether its values read whole, and those values where no other row's chain was read for them.
void PageScan::setAside(ScannedRow& row) {
    row.elsewhere = row.whole;
    row.aside = row.whole && !row.tied;
    row.whole = false;
    row.tied = false;
    if (!row.aside) {
        row.pastEnd = false;
        row.values.clear();
        row.payload.clear();
    }
}

void PageScan::readLeafCells(quint32 number, const IdBounds& b, std::vector<ScannedRow>& out,
                             const Visitor* visit) {
    const uchar* p = page(number);
    if (!p) {
        out.clear();
        return;
    }
    const int hdr = headerOffset(number);
    const int cells = cellCount(p, hdr);
    std::vector<Cell> parsed(static_cast<size_t>(cells));
    const std::vector<uint8_t> inOrder = cellsInOrder(p, hdr, b, parsed);
    const std::vector<qint64> starts = cellStarts(p, hdr, cells);
    // The rows of an earlier page are filled anew: their lists of values keep their room.
    out.resize(size_t(cells));
    const auto fill = [&](int i) {
        fillRow(number, i, parsed[size_t(i)], out[size_t(i)], starts, visit);
    };
    for (int i = 0; i < cells; ++i) {
        const Cell& c = parsed[size_t(i)];
        ScannedRow& row = out[size_t(i)];
        startRow(c, b, freedCell(p, hdr, cells, i, starts), row);
        if (inOrder[size_t(i)]) {
            fill(i);
        } else if (c.hasId && !b.holds(c.id) && !row.noRow && mayBeRecord(c)) {
            fill(i);
            setAside(row);
        }
    }
    if (visit && visit->confirm) {
        settleSameIds(parsed, inOrder, *visit, fill, out);
        keepConfirmedOutOfOrder(parsed, inOrder, b, *visit, fill, out);
    }
    for (ScannedRow& row : out)
        row.noRow = row.noRow && !row.whole; // a row read whole is one, whatever its first bytes
}

void PageScan::settleSameIds(const std::vector<Cell>& parsed, const std::vector<uint8_t>& inOrder,
                             const Visitor& visit, const std::function<void(int)>& fill,
                             std::vector<ScannedRow>& out) {
    // A cell left out of the order whose id is that of a row read: one of the two took the
    // other's id. The row is the one the indexes hold with its values; where they hold
    // neither or both, the cell in the order of the page's ids stays.
    for (size_t i = 0; i < parsed.size(); ++i) {
        if (inOrder[i] || !parsed[i].hasId)
            continue;
        for (size_t j = 0; j < parsed.size(); ++j) {
            if (!inOrder[j] || !parsed[j].hasId || parsed[j].id != parsed[i].id)
                continue;
            const bool kept = out[j].whole && visit.confirm(parsed[j].id, out[j].values);
            if (kept)
                break;
            fill(int(i));
            if (out[i].whole && visit.confirm(parsed[i].id, out[i].values)) {
                out[j].whole = false;
                out[j].values.clear();
                out[j].payload.clear();
            } else {
                out[i].whole = false;
                out[i].values.clear();
                out[i].payload.clear();
            }
            break;
        }
    }
}

void PageScan::keepConfirmedOutOfOrder(const std::vector<Cell>& parsed,
                                       const std::vector<uint8_t>& inOrder, const IdBounds& b,
                                       const Visitor& visit, const std::function<void(int)>& fill,
                                       std::vector<ScannedRow>& out) {
    // A page torn between two writes: a pointer of the older state may lead to the newer
    // state's cell of another row, whose id then stands out of the order. SQLite's own
    // recovery reads such a cell as a row; it is one where the indexes hold its id with its
    // values.
    std::map<qint64, int> cellsOf;
    for (const Cell& c : parsed)
        if (c.hasId)
            ++cellsOf[c.id];
    for (size_t i = 0; i < parsed.size(); ++i) {
        const Cell& c = parsed[i];
        if (inOrder[i] || !c.hasId || !b.holds(c.id) || cellsOf[c.id] != 1 || !mayBeRecord(c))
            continue;
        fill(int(i));
        if (out[i].whole && visit.confirm(c.id, out[i].values)) {
            out[i].outOfOrder = true;
        } else {
            out[i].whole = false;
            out[i].values.clear();
            out[i].payload.clear();
        }
    }
}

// Of a leaf's cells that name no row and are no free block (a pointer of another write of a
// torn page leading into the middle of a record), the rows they stand for: one each, as the
// leaf's pointers of either write lead to rows of it. The pointers lie in the order of the ids,
// so a run of such cells between two cells whose ids read (or the leaf's parents' keys) that
// leaves exactly as many ids between as it has cells holds those ids, which no cell of the leaf
// has; another's id is not known.
std::vector<std::optional<qint64>> PageScan::rowsOfNoRows(const std::vector<ScannedRow>& rows,
                                                          const IdBounds& b) {
    std::vector<std::optional<qint64>> out;
    const size_t n = rows.size();
    const auto noRow = [&](size_t i) { return rows[i].noRow && !rows[i].freed && !rows[i].whole; };
    // The id of cell `i` where it stands in the order of the leaf's ids.
    const auto placed = [&](size_t i) -> std::optional<qint64> {
        const ScannedRow& r = rows[i];
        if (r.noRow || !r.id || !b.holds(*r.id) || r.outOfOrder)
            return std::nullopt;
        return r.id;
    };
    const auto held = [&](qint64 id) {
        return std::any_of(rows.begin(), rows.end(),
                           [id](const ScannedRow& r) { return !r.noRow && r.id == id; });
    };
    for (size_t from = 0; from < n;) {
        if (!noRow(from)) {
            ++from;
            continue;
        }
        size_t to = from;
        while (to < n && noRow(to))
            ++to;
        std::optional<qint64> low, high;
        if (from == 0 && b.hasLow)
            low = b.low;
        else if (from > 0)
            low = placed(from - 1);
        if (to == n && b.hasHigh && b.high < std::numeric_limits<qint64>::max())
            high = b.high + 1;
        else if (to < n)
            high = placed(to);
        std::vector<qint64> ids;
        // (The ids are read from the file: their span is taken without a signed overflow.)
        if (low && high && *high > *low && quint64(*high) - quint64(*low) - 1 == to - from)
            for (qint64 id = *low + 1; id < *high; ++id)
                ids.push_back(id);
        if (!ids.empty() && std::none_of(ids.begin(), ids.end(), held))
            out.insert(out.end(), ids.begin(), ids.end());
        else
            out.insert(out.end(), to - from, std::nullopt);
        from = to;
    }
    return out;
}

// True when a whole row of leaf `number` was read through a chain on the free list.
bool PageScan::readsFreedChain(quint32 number, const std::vector<ScannedRow>& rows) const {
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].whole &&
            std::binary_search(freedRead_.begin(), freedRead_.end(), cellRef(number, int(i))))
            return true;
    return false;
}

namespace {

// A leaf whose cells are all whole but outside its parents' keys, in the rising order of their
// ids: a leaf of one write that a parent of another write (torn back to older keys) leads to,
// whose rows stock SQLite reads through that pointer. So may be a leaf of one such cell, whose
// id may as well be damaged (settled by the indexes and the walk's order, keepsStray()). (One
// cell outside among cells within is a damaged id, or a row of an older state of the leaf:
// settled by its neighbours.)
bool allStraysRising(const std::vector<ScannedRow>& rows) {
    bool rising = !rows.empty();
    for (size_t i = 0; i < rows.size() && rising; ++i)
        rising = rows[i].aside && rows[i].id && (i == 0 || *rows[i - 1].id < *rows[i].id);
    return rising;
}

// Of the cells of a leaf that read whole (as rows of the leaf or set aside), the highest id
// before each cell and the lowest after it: a stray's id stands in the order of the leaf's ids
// between them. Empty where no cell is set aside.
std::pair<std::vector<qint64>, std::vector<qint64>> idsAround(const std::vector<ScannedRow>& rows) {
    std::vector<qint64> highestBefore, lowestAfter;
    if (std::none_of(rows.begin(), rows.end(), [](const ScannedRow& r) { return r.aside; }))
        return {};
    const auto reads = [&rows](size_t i) { return rows[i].whole || rows[i].aside; };
    highestBefore.assign(rows.size(), std::numeric_limits<qint64>::min());
    lowestAfter.assign(rows.size(), std::numeric_limits<qint64>::max());
    for (size_t i = 1; i < rows.size(); ++i)
        highestBefore[i] =
            reads(i - 1) ? std::max(highestBefore[i - 1], *rows[i - 1].id) : highestBefore[i - 1];
    for (size_t i = rows.size() - 1; i-- > 0;)
        lowestAfter[i] =
            reads(i + 1) ? std::min(lowestAfter[i + 1], *rows[i + 1].id) : lowestAfter[i + 1];
    return {std::move(highestBefore), std::move(lowestAfter)};
}

} // namespace

// Hands the rows read of leaf `number` (keys `ids`) to the visitor: each whole row, named in
// doubt where it may be wrong; each damaged one counted, or set aside in `read`'s strays where
// its id lies outside the leaf's keys. The ids of the leaf's cells go to `read` as well. True
// when the leaf holds cells that are not whole rows.
bool PageScan::visitLeafRows(quint32 number, const uchar* p, int hdr, const IdBounds& ids,
                             const std::vector<ScannedRow>& rows, const Visitor& visit,
                             TreeIds& read) {
    std::vector<uint8_t> doubts;
    if (visit.inDoubt || visit.confirm) {
        std::vector<uint8_t> readable, foreign;
        for (const ScannedRow& row : rows) {
            readable.push_back(row.whole);
            foreign.push_back(!row.whole && !row.noRow && row.id && !ids.holds(*row.id));
        }
        doubts = leafDoubts(p, hdr, usable_, readable, foreign);
    }
    const auto doubted = [&](size_t i) {
        return (i < doubts.size() && doubts[i]) ||
               std::binary_search(doubt_.begin(), doubt_.end(), cellRef(number, int(i)));
    };
    const auto [highestBefore, lowestAfter] = idsAround(rows);
    // A leaf on the free list that a tree still leads to (a pointer of an older state of a
    // parent, torn back to it) holds its cells as they stood before it was freed: rows deleted
    // or moved since. Stock SQLite reads them through the pointer; so does the walk, each row
    // in doubt and taken for one read through a chain on the free list (the file's indexes,
    // of the newer state, lack it).
    const bool freedLeaf = free_[number] != 0;
    const bool wholeLeaf = allStraysRising(rows);
    read.leaves.push_back(number);
    bool damaged = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const ScannedRow& row = rows[i];
        if (row.whole && row.tied && visit.tiedRow) {
            read.rows.emplace_back(*row.id, number);
            visit.tiedRow(*row.id, row.values);
        } else if (row.whole && !row.tied) {
            // Held back until every leaf is read: the stray that outranks it may lie on a leaf
            // read after this one (settleWalk()).
            if (freedLeaf && visit.row) {
                read.freed.push_back({*row.id, number, ids, row.values});
                ownBytes(read.freed.back().values); // they outlast the leaf's bytes
                continue;
            }
            read.rows.emplace_back(*row.id, number);
            if (visit.inDoubt && (row.pastEnd || row.outOfOrder || freedLeaf || doubted(i)))
                visit.inDoubt(*row.id);
            if (visit.fromFreeList &&
                (freedLeaf ||
                 std::binary_search(freedRead_.begin(), freedRead_.end(), cellRef(number, int(i)))))
                visit.fromFreeList(*row.id);
            if (visit.row)
                visit.row(*row.id, row.values);
        } else {
            // A cell that names no row counts one where it is no free block (below,
            // where its place in the order of the ids may tell its row) and none where
            // it is one (its row deleted); the leaf's ids stay in question.
            damaged = true;
            if (!row.noRow && row.elsewhere) {
                Stray& stray = read.strays.emplace_back();
                stray.id = *row.id;
                stray.page = number;
                stray.doubt = row.pastEnd || doubted(i) || (freedLeaf && wholeLeaf);
                stray.wholeLeaf = wholeLeaf;
                stray.lone = wholeLeaf && rows.size() == 1;
                stray.aside = row.aside;
                stray.inOrder =
                    row.aside && highestBefore[i] < stray.id && stray.id < lowestAfter[i];
                // Its values outlast the leaf's bytes: copied.
                if (row.aside) {
                    stray.values = row.values;
                    ownBytes(stray.values);
                }
            } else if (!row.noRow) {
                if (row.id)
                    read.cells.push_back(*row.id);
                if (visit.damagedRow)
                    visit.damagedRow(row.id);
            }
        }
    }
    for (const std::optional<qint64>& id : rowsOfNoRows(rows, ids)) {
        if (id)
            read.cells.push_back(*id);
        if (visit.damagedRow)
            visit.damagedRow(id);
    }
    return damaged;
}

void PageScan::walkTable(quint32 root, const Visitor& visit) {
    // The stretches of ids whose pages could not be read, or whose leaves hold cells that are
    // not whole rows: where the table shows that rows may be lost.
    std::vector<IdBounds> showingLoss;
    const auto lost = [&](quint32 number, const IdBounds& ids) {
        showingLoss.push_back(ids);
        if (visit.damagedPage)
            visit.damagedPage(number, ids);
    };
    // Cells whole but for their ids, which lie outside what their leaf's parents' keys give it,
    // settled once every leaf is read (settleStrays()). (A cell that is not whole besides, its
    // id read from the bytes of another write, stands where a row of this leaf stood.)
    TreeIds read;
    struct Step {
        quint32 page;
        IdBounds ids;
        int depth;
    };
    std::vector<Step> stack{{root, IdBounds{}, 0}};
    std::vector<uint8_t> visited(size_t(pageCount_) + 1, 0); // a page twice: a loop of pointers
    std::vector<ScannedRow> rows;
    while (!stack.empty()) {
        const Step s = stack.back();
        stack.pop_back();
        const uchar* p = page(s.page);
        if (!p || owner_[s.page] != root || s.depth > kMaxDepth || visited[s.page]) {
            lost(s.page, s.ids);
            continue;
        }
        visited[s.page] = 1;
        const int hdr = headerOffset(s.page);
        const uchar t = typeOf(p, hdr);
        if (t == kLeafTable) {
            readLeafCells(s.page, s.ids, rows, &visit);
            const bool damaged = visitLeafRows(s.page, p, hdr, s.ids, rows, visit, read);
            if (damaged)
                showingLoss.push_back(s.ids);
            // A leaf that holds a row read through a chain on the free list holds a state from
            // before the row was deleted (a page torn back to it): a row that came onto the
            // leaf since may be missing from it, though every cell it holds reads whole.
            if ((damaged || readsFreedChain(s.page, rows)) && visit.damagedLeaf)
                visit.damagedLeaf(s.page, s.ids);
            if (visit.hiddenRows)
                for (const IdBounds& ids : stretchesHidingRows(s.ids, rows))
                    visit.hiddenRows(ids);
            if (visit.leafRead)
                visit.leafRead(s.ids);
            if (visit.enough && visit.enough()) {
                settleWalk(read, showingLoss, visit, stack.empty());
                return;
            }
            continue;
        }
        if (t != kInteriorTable) {
            lost(s.page, s.ids);
            continue;
        }
        std::vector<Step> children;
        std::vector<uint8_t> afterLost;
        const std::vector<std::pair<quint32, IdBounds>> read =
            childrenOf(p, hdr, s.ids, &afterLost);
        for (size_t k = 0; k < read.size(); ++k) {
            if (afterLost[k])
                lost(s.page, read[k].second); // a child whose pointer cannot be read lies in here
            children.push_back({read[k].first, read[k].second, s.depth + 1});
        }
        // Left to right: pushed in reverse so that the leftmost is read first.
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    settleWalk(read, showingLoss, visit, true);
}

void PageScan::walkUnreachedLeaves(
    const std::function<void(quint32 page, std::vector<ScannedRow>& rows)>& leaf) {
    for (quint32 number = 2; number <= pageCount_; ++number) {
        if (owner_[number] != kNone || free_[number] || chain_[number] != 0 ||
            firstByte(number) != kLeafTable)
            continue;
        std::vector<ScannedRow> rows;
        readLeafCells(number, IdBounds{}, rows);
        if (leaf)
            leaf(number, rows);
    }
}

bool PageScan::isTableRoot(quint32 number) {
    const uchar* p = page(number);
    return p && isTablePage(p[headerOffset(number)]);
}

std::vector<quint32> PageScan::unreachedTableRoots() {
    std::vector<uint8_t> child(size_t(pageCount_) + 1, 0);
    const auto unreached = [&](quint32 n) {
        return owner_[n] == kNone && !free_[n] && chain_[n] == 0 && isTablePage(firstByte(n));
    };
    for (quint32 n = 2; n <= pageCount_; ++n) {
        if (!unreached(n) || firstByte(n) != kInteriorTable)
            continue;
        const uchar* p = page(n);
        for (int i = 0, cells = cellCount(p, 0); i < cells; ++i) {
            Cell c;
            if (parseCell(p, 0, i, true, c) && c.child >= 1 && c.child <= pageCount_)
                child[c.child] = 1;
        }
        const quint32 right = get4(p + 8);
        if (right >= 1 && right <= pageCount_)
            child[right] = 1;
    }
    std::vector<quint32> out;
    for (quint32 n = 2; n <= pageCount_; ++n)
        if (unreached(n) && !child[n])
            out.push_back(n);
    return out;
}

bool PageScan::walkIndex(quint32 root,
                         const std::function<void(const std::vector<StoredValue>&)>& entry) {
    return walkIndexPages(root, [&entry](quint32, bool, const std::vector<StoredValue>& v) {
        if (entry)
            entry(v);
    });
}

bool PageScan::walkIndexPages(
    quint32 root,
    const std::function<void(quint32 page, bool leaf, const std::vector<StoredValue>&)>& entry,
    const std::function<void(quint32 page, const std::vector<StoredValue>* entry, bool freed)>&
        untrusted) {
    bool complete = true;
    QByteArray bytes;
    std::vector<StoredValue> values;
    std::vector<std::pair<quint32, int>> stack{{root, 0}};
    std::vector<uint8_t> visited(size_t(pageCount_) + 1, 0);
    while (!stack.empty()) {
        const auto [number, depth] = stack.back();
        stack.pop_back();
        const uchar* p = page(number);
        if (!p || owner_[number] != root || depth > kMaxDepth || visited[number]) {
            complete = false;
            continue;
        }
        visited[number] = 1;
        const int hdr = headerOffset(number);
        const uchar t = p[hdr];
        if (!isIndexPage(t)) {
            complete = false;
            continue;
        }
        // A page whose cells and free space do not add up holds bytes of two writes (a page
        // torn back to an older state names rows deleted since) or of damage: its entries
        // tell nothing (stock SQLite refuses the page), its children are still read.
        const bool trusted = addsUp(p, hdr, t);
        complete = complete && trusted;
        const int cells = cellCount(p, hdr);
        const bool listed = untrusted && !trusted && t == kLeafIndex;
        std::vector<qint64> starts; // of the cells, in the page
        if (listed) {
            for (int i = 0; i < cells; ++i)
                starts.push_back(cellOffset(p + hdr + 8 + 2 * i));
            std::sort(starts.begin(), starts.end());
        }
        // A cell whose first bytes read as a free block reaching exactly to another cell or the
        // page's end, leading to none or to a block past it (as a table leaf's freed cells).
        const auto freed = [&](int i) {
            const qint64 off = cellOffset(p + hdr + 8 + 2 * i);
            if (off < hdr + 8 + 2 * qint64(cells) || off + 4 > usable_)
                return false;
            const qint64 next = get2(p + off), bytes = get2(p + off + 2);
            const bool ends = off + bytes == usable_ ||
                              std::binary_search(starts.begin(), starts.end(), off + bytes);
            return bytes >= 4 && ends &&
                   (next == 0 || (next >= off + bytes && next + 4 <= usable_));
        };
        for (int i = 0; i < cells; ++i) {
            Cell c;
            if (!parseCell(p, hdr, i, false, c)) {
                complete = false;
                if (listed)
                    untrusted(number, nullptr, freed(i));
                continue;
            }
            readHeader(c);
            if (t == kInteriorIndex)
                stack.emplace_back(c.child, depth + 1);
            qint64 needed = 0;
            const bool onPage = c.ok && c.needed <= c.local;
            if (c.ok && c.needed <= c.size &&
                (onPage || payloadBytes(c, cellRef(number, i), c.needed, bytes)) &&
                decodeRecord(onPage ? c.payload : reinterpret_cast<const uchar*>(bytes.constData()),
                             onPage ? c.needed : bytes.size(), &values, &needed)) {
                if (entry && trusted)
                    entry(number, t == kLeafIndex, values);
                else if (listed)
                    untrusted(number, &values, freed(i));
            } else {
                complete = false;
                if (listed)
                    untrusted(number, nullptr, freed(i));
            }
        }
        if (t == kInteriorIndex)
            stack.emplace_back(get4(p + hdr + 8), depth + 1);
    }
    return complete;
}

// Reads the record of `size` bytes at `p`. `needed` becomes the bytes its header and values
// take (they may take fewer than `size`, never more), as soon as its header can be read;
// with `out`, the values are read too. False when the header cannot be read in `size` bytes,
// or, with `out`, when the values do not fit in them. A value's bytes are not copied: they
// stay where `p` holds them.
bool PageScan::decodeRecord(const uchar* p, qint64 size, std::vector<StoredValue>* out,
                            qint64* needed, qsizetype ignoreFrom) {
    const uchar* end = p + size;
    quint64 headerSize = 0;
    const int n = getVarint(p, end, headerSize);
    if (n == 0 || headerSize < quint64(n) || headerSize > quint64(size))
        return false;
    // The sum of the sizes stays below this, far from overflowing: a record larger than a
    // payload can be is damaged.
    constexpr quint64 kLimit = quint64(kMaxPayload) * 2;
    const uchar* headerEnd = p + headerSize;
    quint64 total = headerSize;
    qsizetype count = 0;
    for (const uchar* h = p + n; h < headerEnd; ++count) {
        quint64 t = 0;
        const int m = getVarint(h, headerEnd, t);
        // A type never read may run past the header, as its reader never reads it.
        if (ignoreFrom >= 0 && count >= ignoreFrom) {
            h = m ? h + m : headerEnd;
            continue;
        }
        const qint64 s = m == 0 ? -1 : serialSize(t);
        if (s < 0 || quint64(s) > kLimit - total)
            return false;
        total += quint64(s);
        h += m;
    }
    *needed = qint64(total);
    if (!out)
        return true;
    if (total > quint64(size))
        return false;
    // Every type and size was read and checked above; the values lie within `size`.
    out->clear();
    out->resize(size_t(count));
    const uchar* v = headerEnd;
    StoredValue* value = out->data();
    for (const uchar* h = p + n; h < headerEnd; ++value) {
        quint64 t = 0;
        const int m = getVarint(h, headerEnd, t);
        h = m ? h + m : headerEnd;
        if (ignoreFrom >= 0 && value - out->data() >= ignoreFrom)
            t = 0;
        const qint64 s = serialSize(t);
        if (t >= 1 && t <= 6) {
            qint64 x = (v[0] & 0x80) ? -1 : 0;
            for (qint64 i = 0; i < s; ++i)
                x = qint64(quint64(x) << 8 | v[i]);
            value->kind = StoredValue::Kind::Integer;
            value->integer = x;
        } else if (t == 7) {
            quint64 bits = 0;
            for (int i = 0; i < 8; ++i)
                bits = bits << 8 | v[i];
            value->kind = StoredValue::Kind::Real;
            std::memcpy(&value->real, &bits, sizeof bits);
        } else if (t == 8 || t == 9) {
            value->kind = StoredValue::Kind::Integer;
            value->integer = qint64(t - 8);
        } else if (t >= 12) {
            value->kind = (t % 2) ? StoredValue::Kind::Text : StoredValue::Kind::Blob;
            value->bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(v), qsizetype(s));
        }
        v += s;
    }
    return true;
}

} // namespace platform::dao::detail
