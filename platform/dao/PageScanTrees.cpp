// The trees of a scanned file: every page given to the one tree it belongs to, decided from
// the pointers of every tree, and every overflow page to the one row whose chain it is.
#include "platform/dao/PageScanInternal.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <tuple>

namespace platform::dao::detail {

std::vector<std::pair<quint32, IdBounds>>
PageScan::childrenOf(const uchar* p, int pageHeader, const IdBounds& ids,
                     std::vector<uint8_t>* afterLost) const {
    std::vector<std::pair<quint32, IdBounds>> out;
    std::vector<quint32> children;
    std::vector<qint64> keys;
    std::vector<uint8_t> lostBefore; // by key: a cell before it (since the last) not read
    bool skipped = false;
    for (int i = 0, n = cellCount(p, pageHeader); i < n; ++i) {
        Cell c;
        if (!parseCell(p, pageHeader, i, true, c) || !ids.holds(c.id) || !childInFile(c)) {
            skipped = true;
            continue;
        }
        children.push_back(c.child);
        keys.push_back(c.id);
        lostBefore.push_back(skipped);
        skipped = false;
    }
    const bool lostLast = skipped; // a cell after the last read: in the right child's stretch
    // The keys rise from cell to cell: a key out of the order of the others is damaged (one
    // key of the page never bounds the children after it). The keys taken are those from the
    // first cell on that each rise above the last taken, unless more of them rise apart from
    // some. A child whose key is not taken, when it is none of the others', holds ids between
    // the taken keys around it.
    std::vector<uint8_t> rising(keys.size(), 0);
    size_t inOrder = 0;
    for (size_t k = 0, last = 0; k < keys.size(); ++k)
        if (inOrder == 0 || keys[k] > keys[last]) {
            rising[k] = 1;
            last = k;
            ++inOrder;
        }
    const std::vector<size_t> longest = longestRising(keys);
    if (longest.size() > inOrder) {
        std::fill(rising.begin(), rising.end(), 0);
        for (size_t k : longest)
            rising[k] = 1;
    }
    IdBounds left = ids;
    skipped = false;
    for (size_t k = 0; k < keys.size(); ++k) {
        IdBounds child = left;
        skipped = skipped || lostBefore[k];
        if (rising[k]) {
            child.hasHigh = true;
            child.high = keys[k];
            left.hasLow = true;
            left.low = keys[k];
        } else {
            bool other = false;
            for (size_t j = 0; j < keys.size(); ++j)
                other = other || (rising[j] && children[j] == children[k]);
            if (other || children[k] < 2 || children[k] > pageCount_) {
                skipped = true;
                continue;
            }
            for (size_t j = k + 1; j < keys.size(); ++j)
                if (rising[j]) {
                    child.hasHigh = true;
                    child.high = keys[j];
                    break;
                }
        }
        out.emplace_back(children[k], child);
        if (afterLost)
            afterLost->push_back(skipped);
        skipped = false;
    }
    skipped = skipped || lostLast;
    out.emplace_back(get4(p + pageHeader + 8), left);
    if (afterLost)
        afterLost->push_back(skipped);
    return out;
}

// The children of one interior page are all leaves, or all interior pages. A child whose
// type byte says otherwise than most of its siblings' (one bit of it damaged) is read as
// theirs when its cells read so: each whole in its place, their ids rising within the ids
// its parent gives it.
void PageScan::kindFromParent(const std::vector<std::pair<quint32, IdBounds>>& children) {
    int leaves = 0, interiors = 0;
    for (const auto& [number, ids] : children) {
        if (number < 2 || number > pageCount_)
            continue;
        const uchar t = firstByte(number);
        leaves += t == kLeafTable ? 1 : 0;
        interiors += t == kInteriorTable ? 1 : 0;
    }
    const uchar kind = leaves > interiors ? kLeafTable : kInteriorTable;
    if (std::max(leaves, interiors) < 2 || std::max(leaves, interiors) * 2 <= int(children.size()))
        return;
    for (const auto& [number, ids] : children) {
        if (number < 2 || number > pageCount_ || kind_[number] || firstByte(number) == kind)
            continue;
        if (!readsAs(number, kind, ids))
            kind_[number] = 0;
    }
}

bool PageScan::readsAs(quint32 number, uchar type, const IdBounds& b) {
    kind_[number] = type;
    const uchar* p = page(number);
    const int cells = int(get2(p + 3));
    if (cells == 0 || cellCount(p, 0) != cells)
        return false;
    bool first = true;
    qint64 last = 0;
    for (int i = 0; i < cells; ++i) {
        Cell c;
        if (!parseCell(p, 0, i, true, c) || !b.holds(c.id) || (!first && c.id <= last))
            return false;
        if (type == kLeafTable ? !c.ok : (c.child < 2 || c.child > pageCount_))
            return false;
        first = false;
        last = c.id;
    }
    return true;
}

// Pages of a table's tree that two trees reach through keys that agree alike (a child
// pointer sent to a page of another table that spans the same ids): each goes to the tree
// whose table's indexes hold the rows of its first leaf, when they hold more of them for one
// tree than for any other. Decided after every other page, so that the indexes' own pages
// are theirs.
void PageScan::settleTies(
    const std::vector<std::pair<quint32, std::vector<std::pair<quint32, IdBounds>>>>& ties) {
    std::vector<StoredValue> values;
    for (const auto& [number, level] : ties) {
        // The first leaf below the page, through first children.
        quint32 leaf = number;
        for (int depth = 0; depth < kMaxDepth; ++depth) {
            const uchar* p = page(leaf);
            if (!p || typeOf(p, 0) != kInteriorTable)
                break;
            Cell c;
            if (!parseCell(p, 0, 0, true, c) || c.child < 2 || c.child > pageCount_)
                break;
            leaf = c.child;
        }
        const uchar* p = page(leaf);
        if (!p || typeOf(p, 0) != kLeafTable)
            continue;
        std::vector<int> held(level.size(), 0);
        QByteArray prefix;
        for (int i = 0, n = cellCount(p, 0); i < n; ++i) {
            Cell c;
            qint64 needed = 0;
            if (!parseCell(p, 0, i, true, c) || !c.ok)
                continue;
            // A row whose values run onto overflow pages (whose owner is not decided yet):
            // the values on its page, those after them read as zeros (which no entry of an
            // index holds with its id).
            if (c.local < c.size) {
                readHeader(c);
                if (c.needed > c.size)
                    continue;
                prefix.fill('\0', qsizetype(c.needed));
                std::memcpy(prefix.data(), c.payload, size_t(std::min(c.local, c.needed)));
            }
            const uchar* record =
                c.local < c.size ? reinterpret_cast<const uchar*>(prefix.constData()) : c.payload;
            if (!decodeRecord(record, c.local < c.size ? c.needed : c.local, &values, &needed))
                continue;
            for (size_t k = 0; k < level.size(); ++k)
                held[k] += confirmRow(level[k].first, c.id, values) ? 1 : 0;
        }
        const auto most = std::max_element(held.begin(), held.end());
        if (*most > 0 && std::count(held.begin(), held.end(), *most) == 1) {
            const size_t k = size_t(most - held.begin());
            owner_[number] = level[k].first;
            bounds_[number] = level[k].second;
        }
    }
}

int PageScan::chainFit(const SpillCell& c, const uchar* last) const {
    if (!last || c.needed != c.size || c.local >= c.size)
        return 0;
    const qint64 per = usable_ - 4;
    const qint64 rest = c.size - c.local;
    const qint64 used = rest - (rest - 1) / per * per; // on the last page, 1 to per
    // The page's bytes are not read again: where its last byte that is not 0 lies tells.
    const int lastByte = heads_[size_t((last - data_) / pageSize_ + 1)].lastByte;
    if (lastByte >= 4 + used)
        return 0;
    return lastByte == 4 + used - 1 ? 2 : 1;
}

void PageScan::mapTrees(const std::vector<quint32>& roots, const std::vector<quint32>& found) {
    std::fill(owner_.begin(), owner_.end(), kNone);
    std::fill(chain_.begin(), chain_.end(), 0);
    std::fill(kind_.begin(), kind_.end(), 0);
    std::fill(bounds_.begin(), bounds_.end(), IdBounds{});
    std::vector<quint32> distinct = roots;
    distinct.insert(distinct.end(), found.begin(), found.end());
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    std::vector<Claim> claims = walkTrees(distinct);
    // The trees that no table-list row reaches (of `found`, not of `roots`).
    std::vector<quint32> weak, strong = roots;
    std::sort(strong.begin(), strong.end());
    for (quint32 r : found)
        if (!std::binary_search(strong.begin(), strong.end(), r))
            weak.push_back(r);
    std::sort(weak.begin(), weak.end());
    ownPages(claims, weak);
    ChainClaims chains = claimChains(weak);
    ownChains(chains);
}

// Every page that a tree of `roots` reaches, walked from its root, with the ids its parents'
// keys leave it.
std::vector<PageScan::Claim> PageScan::walkTrees(const std::vector<quint32>& roots) {
    std::vector<Claim> claims;
    std::vector<quint32> stamp(size_t(pageCount_) + 1, 0);
    quint32 round = 0;
    // Each tree is walked on its own, and damaged pointers may send every tree through every
    // page: the walks together parse a bounded number of pages, a file's worth many times over.
    qint64 budget = qint64(pageCount_) * 64 + 4096;
    for (quint32 root : roots) {
        const uchar* r = page(root);
        if (!r)
            continue;
        const uchar rootType = r[headerOffset(root)];
        const bool table = isTablePage(rootType);
        if (!table && !isIndexPage(rootType))
            continue;
        ++round;
        struct Step {
            quint32 page;
            IdBounds ids;
            int depth;
        };
        std::vector<Step> stack{{root, IdBounds{}, 0}};
        while (!stack.empty()) {
            const Step s = stack.back();
            stack.pop_back();
            const uchar* p = page(s.page);
            if (!p || stamp[s.page] == round || --budget < 0)
                continue;
            const int hdr = headerOffset(s.page);
            const uchar t = typeOf(p, hdr);
            if (table ? !isTablePage(t) : !isIndexPage(t))
                continue;
            stamp[s.page] = round;
            claims.push_back({s.page, root, s.ids});
            if (!isInterior(t) || s.depth >= kMaxDepth)
                continue;
            if (table) {
                const std::vector<std::pair<quint32, IdBounds>> children =
                    childrenOf(p, hdr, s.ids);
                kindFromParent(children);
                for (const auto& [child, ids] : children)
                    stack.push_back({child, ids, s.depth + 1});
                continue;
            }
            const int cells = cellCount(p, hdr);
            for (int i = 0; i < cells; ++i) {
                Cell c;
                if (parseCell(p, hdr, i, table, c))
                    stack.push_back({c.child, IdBounds{}, s.depth + 1});
            }
            stack.push_back({get4(p + hdr + 8), IdBounds{}, s.depth + 1});
        }
    }
    return claims;
}

// A page that two trees reach belongs to the one whose parent's keys it fits best: its
// ids within the bounds, its last id the parent's key. No tree when two fit alike.
// A page that a tree of the table list reaches is none of the trees of `weak`.
void PageScan::ownPages(std::vector<Claim>& claims, const std::vector<quint32>& weak) {
    std::vector<uint8_t> firm(size_t(pageCount_) + 1, 0);
    const auto isFound = [&weak](quint32 root) {
        return std::binary_search(weak.begin(), weak.end(), root);
    };
    for (const Claim& c : claims)
        if (!isFound(c.root))
            firm[c.page] = 1;
    claims.erase(std::remove_if(claims.begin(), claims.end(),
                                [&](const Claim& c) { return firm[c.page] && isFound(c.root); }),
                 claims.end());
    std::stable_sort(claims.begin(), claims.end(),
                     [](const Claim& a, const Claim& b) { return a.page < b.page; });
    std::vector<std::pair<quint32, std::vector<std::pair<quint32, IdBounds>>>> ties;
    for (size_t i = 0; i < claims.size();) {
        size_t j = i;
        while (j < claims.size() && claims[j].page == claims[i].page)
            ++j;
        if (j - i == 1) {
            owner_[claims[i].page] = claims[i].root;
            bounds_[claims[i].page] = claims[i].ids;
        } else {
            const quint32 number = claims[i].page;
            const uchar* p = page(number);
            const int hdr = headerOffset(number);
            const bool table = isTablePage(typeOf(p, hdr));
            std::vector<qint64> keys;
            for (int c = 0, n = cellCount(p, hdr); table && c < n; ++c) {
                Cell cell;
                if (parseCell(p, hdr, c, true, cell) && cell.hasId)
                    keys.push_back(cell.id);
            }
            qint64 best = -1;
            quint32 winner = kNone;
            IdBounds winnerIds;
            std::vector<std::pair<quint32, IdBounds>> level; // the claims of the best score
            // A page without cells is no lower page of a tree (SQLite takes such a page out
            // of its tree): the tree whose root it is holds it.
            const auto first = claims.begin() + std::ptrdiff_t(i);
            const auto end = claims.begin() + std::ptrdiff_t(j);
            const auto own =
                std::find_if(first, end, [number](const Claim& c) { return c.root == number; });
            if (cellCount(p, hdr) == 0 && own != end) {
                owner_[number] = number;
                bounds_[number] = own->ids;
                i = j;
                continue;
            }
            for (size_t k = i; k < j; ++k) {
                const IdBounds& b = claims[k].ids;
                qint64 score = 0;
                for (qint64 key : keys)
                    score += b.holds(key) ? 2 : 0;
                if (!keys.empty() && b.hasHigh && keys.back() == b.high)
                    score += 1;
                if (score > best) {
                    best = score;
                    winner = claims[k].root;
                    winnerIds = b;
                    level.assign(1, {claims[k].root, b});
                } else if (score == best) {
                    winner = kNone;
                    level.emplace_back(claims[k].root, b);
                }
            }
            owner_[number] = winner;
            bounds_[number] = winnerIds;
            if (winner == kNone && table && confirmRow)
                ties.emplace_back(number, std::move(level));
        }
        i = j;
    }
    settleTies(ties);
}

// The overflow pages: each page of a chain that a cell reaches, claimed by that cell, scored by
// how well the chain is the cell's.
PageScan::ChainClaims PageScan::claimChains(const std::vector<quint32>& weak) {
    const auto isFound = [&weak](quint32 root) {
        return std::binary_search(weak.begin(), weak.end(), root);
    };
    ChainClaims out;
    std::vector<std::tuple<quint32, int, quint64>>& chainClaims = out.pages;
    std::vector<ChainStart>& starts = out.starts;
    std::vector<std::pair<size_t, size_t>>& heads = out.heads;
    redirect_.clear();
    doubt_.clear();
    // The score of a claim through the free list: above an incomplete chain's, below a whole
    // chain's of pages in use.
    constexpr int kFreedChain = 1;
    std::vector<quint32> seen(size_t(pageCount_) + 1, 0);
    quint32 chainRound = 0;
    for (quint32 number = 1; number <= pageCount_; ++number) {
        const int hdr = headerOffset(number);
        const uchar* p = data_ + qint64(number - 1) * pageSize_;
        const uchar t = typeOf(p, hdr);
        const bool unreachedLeaf = owner_[number] == kNone && t == kLeafTable && !free_[number];
        if (owner_[number] == kNone && !unreachedLeaf)
            continue;
        if (!isTablePage(t) && !isIndexPage(t))
            continue;
        if (t == kInteriorTable)
            continue;
        const bool table = isTablePage(t);
        for (const SpillCell& c : spillingCells(number, t)) {
            const int i = c.index;
            const qint64 per = usable_ - 4;
            const qint64 count = (c.needed - c.local + per - 1) / per;
            ++chainRound;
            std::vector<quint32> pages;
            quint32 next = c.overflow;
            bool complete = true;
            const uchar* last = nullptr;
            for (qint64 k = 0; k < count; ++k) {
                if (next < 2 || next > pageCount_ || owner_[next] != kNone || free_[next] ||
                    seen[next] == chainRound) {
                    complete = false;
                    break;
                }
                seen[next] = chainRound;
                pages.push_back(next);
                next = nextOf(next);
            }
            if (complete)
                last = data_ + qint64(pages.back() - 1) * pageSize_;
            // Of two cells that reach one chain: the one that enters it at its first page
            // (below), then the one whose tree reaches it through keys
            // that agree with its id, then the one whose chain ends where its row's values
            // end, with nothing after it, then the one whose size fits the chain's last page.
            // A tree of `found` is reached by nothing: as it takes no page of a tree of
            // `roots`, its cells take no chain that a cell of those reaches (a freed leaf whose
            // deleted row's chain was given to a live row since, the free list unreadable).
            // A leaf on the free list that a tree still reaches (through a pointer from an
            // older state of a torn parent) holds old copies: its cells take a chain over a
            // tree that nothing reaches, not over a live leaf's row (the chains of rows
            // deleted from it are reused).
            const bool placed = owner_[number] != kNone && !isFound(owner_[number]) &&
                                (!table || bounds_[number].holds(c.id));
            const int score = complete ? 1000 + (placed ? (free_[number] ? 50 : 100) : 0) +
                                             (next == 0 || c.needed < c.size ? 10 : 0) +
                                             chainFit(c, last)
                                       : 0;
            if (complete)
                heads.emplace_back(chainClaims.size(), pages.size());
            for (quint32 pg : pages)
                chainClaims.emplace_back(pg, score, cellRef(number, i));
            if (complete && table)
                starts.push_back({owner_[number], c.id, c.overflow, cellRef(number, i), count});
            // SQLite puts a deleted row's overflow pages on the free list, where they keep its
            // bytes until they are used again. A leaf of a tree torn back to a state before
            // the delete holds the row's cell again, its whole chain on the free list: stock
            // SQLite and SQLite's own recovery read the row through it, and so does the scan,
            // with a claim below any other (no page of it a trunk, nor a tree's), the row in
            // doubt (nothing tells the cell of an older state from a free list that lists a
            // live row's pages). A cell whose id lies outside its leaf's keys is read so too,
            // and set aside as any such whole cell.
            if (pages.empty() && table && owner_[number] != kNone && !isFound(owner_[number]) &&
                !free_[number]) {
                ++chainRound;
                for (next = c.overflow; qint64(pages.size()) < count; next = nextOf(next)) {
                    if (next < 2 || next > pageCount_ || free_[next] != kFreeLeaf ||
                        owner_[next] != kNone || seen[next] == chainRound)
                        break;
                    seen[next] = chainRound;
                    pages.push_back(next);
                }
                if (qint64(pages.size()) == count) {
                    for (quint32 pg : pages)
                        chainClaims.emplace_back(pg, kFreedChain, cellRef(number, i));
                    out.freed.emplace_back(cellRef(number, i), c.overflow);
                }
            }
        }
    }
    return out;
}

// Each overflow page to the cell whose claim on it scores best; chains that two cells reach
// alike are tied, and the rows that share one are in doubt.
void PageScan::ownChains(ChainClaims& chains) {
    std::vector<std::tuple<quint32, int, quint64>>& chainClaims = chains.pages;
    const std::vector<std::pair<size_t, size_t>>& heads = chains.heads;
    // A chain entered at its first page, not at a page that another chain's page leads to
    // (a damaged pointer sent into the middle of another row's chain): before all else.
    std::vector<quint64> led; // the cells of whole chains entered where another's leads
    {
        std::vector<uint8_t> ledTo(size_t(pageCount_) + 1, 0);
        for (const auto& [page, score, ref] : chainClaims) {
            const quint32 next = nextOf(page);
            if (next >= 1 && next <= pageCount_)
                ledTo[next] = 1;
        }
        for (const auto& [first, count] : heads) {
            if (ledTo[std::get<0>(chainClaims[first])]) {
                led.push_back(std::get<2>(chainClaims[first]));
                continue;
            }
            for (size_t k = first; k < first + count; ++k)
                std::get<1>(chainClaims[k]) += 1000;
        }
    }
    std::sort(led.begin(), led.end());
    std::sort(chainClaims.begin(), chainClaims.end(),
              [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
    tied_.clear();
    shared_.clear();
    std::vector<quint64> sharedDoubt;
    for (size_t i = 0; i < chainClaims.size();) {
        size_t j = i;
        int best = -1;
        quint64 winner = 0;
        for (; j < chainClaims.size() && std::get<0>(chainClaims[j]) == std::get<0>(chainClaims[i]);
             ++j) {
            const int score = std::get<1>(chainClaims[j]);
            if (score > best) {
                best = score;
                winner = std::get<2>(chainClaims[j]);
            } else if (score == best) {
                winner = 0;
            }
        }
        chain_[std::get<0>(chainClaims[i])] = winner;
        // A row's pointer that enters a whole chain at its first page and another row's chain
        // that leads into it, nothing else telling them apart: the first row's pointer may be
        // the damaged one (sent into the middle of the other's chain), or the page that leads
        // in (its "next" from an older state of a torn page). Stock SQLite reads both rows
        // through it; so does the scan, and names both in doubt.
        for (size_t k = i; k < j && winner != 0; ++k) {
            const quint64 ref = std::get<2>(chainClaims[k]);
            const int score = std::get<1>(chainClaims[k]);
            if (ref != winner && score >= 1000 && score + 1000 >= best &&
                std::binary_search(led.begin(), led.end(), ref)) {
                shared_.emplace_back(std::get<0>(chainClaims[k]), ref);
                sharedDoubt.push_back(ref);
                sharedDoubt.push_back(winner);
            }
        }
        // A whole chain that two cells reach alike is neither's: each may still read it.
        // Where only how their sizes fit its last page tells them apart, that stays the
        // chain's owner unless more tells (below): a last page that the payload fills tells
        // nothing, and a page used before keeps what it held past a shorter payload's end.
        int alike = 0;
        for (size_t k = i; k < j; ++k)
            alike += std::get<1>(chainClaims[k]) / 10 == best / 10 ? 1 : 0;
        if (best >= 1000 && alike > 1) // a whole chain
            for (size_t k = i; k < j; ++k)
                if (std::get<1>(chainClaims[k]) / 10 == best / 10)
                    tied_.emplace_back(std::get<0>(chainClaims[k]), std::get<2>(chainClaims[k]));
        i = j;
    }
    std::sort(tied_.begin(), tied_.end());
    std::sort(shared_.begin(), shared_.end());
    freedRead_.clear();
    for (const auto& [ref, head] : chains.freed)
        if (chain_[head] == ref) {
            sharedDoubt.push_back(ref);
            freedRead_.push_back(ref);
        }
    std::sort(freedRead_.begin(), freedRead_.end());
    settleChainTies(chains.starts);
    doubt_.insert(doubt_.end(), sharedDoubt.begin(), sharedDoubt.end());
    std::sort(doubt_.begin(), doubt_.end());
    doubt_.erase(std::unique(doubt_.begin(), doubt_.end()), doubt_.end());
}

// The cells of a page (read as of `kind`) whose values, as their records' headers say, run
// onto overflow pages of no more pages than the file has, each with its place in the page.
std::span<const PageScan::SpillCell> PageScan::spillingCells(quint32 number, uchar kind) {
    Spilling& known = spilling_[number];
    if (known.kind == kind)
        return {spills_.data() + known.first, known.count};
    known.kind = kind;
    known.first = quint32(spills_.size());
    known.count = 0;
    const uchar* p = page(number);
    const int hdr = headerOffset(number);
    const bool table = isTablePage(kind);
    for (int i = 0, n = cellCount(p, hdr); i < n; ++i) {
        Cell c;
        if (!parseCell(p, hdr, i, table, c) || !c.ok || c.local >= c.size)
            continue;
        readHeader(c);
        if (c.local >= c.needed || c.needed > c.size)
            continue;
        const qint64 per = usable_ - 4;
        if ((c.needed - c.local + per - 1) / per > qint64(pageCount_))
            continue;
        spills_.push_back({c.id, c.size, c.local, c.needed, c.overflow, i});
        ++known.count;
    }
    return {spills_.data() + known.first, known.count};
}

// True when the cell of `row` reads whole through `pages` and its texts are as the program
// writes them (UTF-8 without a zero byte).
bool PageScan::readsThrough(const ChainStart& row, const std::vector<quint32>& pages) {
    const quint32 number = quint32(row.ref >> 17);
    const uchar* p = page(number);
    Cell c;
    if (pages.empty() || !p ||
        !parseCell(p, headerOffset(number), int(row.ref & 0x1ffff) - 1, true, c))
        return false;
    readHeader(c);
    const qint64 per = usable_ - 4;
    if (!c.ok || c.needed > c.local + qint64(pages.size()) * per)
        return false;
    QByteArray bytes(reinterpret_cast<const char*>(c.payload), qsizetype(c.local));
    for (quint32 n : pages)
        bytes.append(reinterpret_cast<const char*>(page(n) + 4), qsizetype(per));
    std::vector<StoredValue> values;
    qint64 needed = 0;
    if (!decodeRecord(reinterpret_cast<const uchar*>(bytes.constData()), c.needed, &values,
                      &needed))
        return false;
    return encoding_ != 1 || std::all_of(values.begin(), values.end(), [](const StoredValue& v) {
               return v.kind != StoredValue::Kind::Text ||
                      (!v.bytes.contains('\0') && QByteArrayView(v.bytes).isValidUtf8());
           });
}

bool PageScan::tiedChain(quint32 page, quint64 ref) const {
    return std::binary_search(tied_.begin(), tied_.end(), std::pair{page, ref});
}

// The pages of the chain of `count` pages from `head`, ending there; empty when there is none
// such of pages of `allowed`.
std::vector<quint32> PageScan::chainFrom(quint32 head, qint64 count,
                                         const std::vector<uint8_t>& allowed) const {
    std::vector<quint32> pages;
    for (quint32 next = head; qint64(pages.size()) < count; next = nextOf(pages.back())) {
        if (next < 2 || next > pageCount_ || !allowed[next] ||
            std::find(pages.begin(), pages.end(), next) != pages.end())
            return std::vector<quint32>{};
        pages.push_back(next);
    }
    if (pages.empty() || nextOf(pages.back()) != 0)
        return std::vector<quint32>{};
    return pages;
}

// The chains of the orphan pages (`orphan`) that end where they should (a last "next" of 0),
// each page in one: their first pages and lengths. A chain's head is an orphan page that no
// other orphan page points to.
std::vector<std::pair<quint32, qint64>>
PageScan::orphanChains(const std::vector<uint8_t>& orphan) const {
    std::vector<uint8_t> pointed(orphan.size(), 0);
    for (quint32 n = 2; n <= pageCount_; ++n) {
        const quint32 next = orphan[n] ? nextOf(n) : 0;
        if (next >= 2 && next <= pageCount_)
            pointed[next] = 1;
    }
    std::vector<std::pair<quint32, qint64>> orphans;
    std::vector<uint8_t> walked(size_t(pageCount_) + 1, 0);
    for (quint32 head = 2; head <= pageCount_; ++head) {
        if (!orphan[head] || pointed[head])
            continue;
        qint64 length = 0;
        quint32 next = head;
        while (next >= 2 && next <= pageCount_ && orphan[next] && !walked[next]) {
            walked[next] = 1;
            ++length;
            next = nextOf(next);
        }
        if (next == 0)
            orphans.emplace_back(head, length);
    }
    return orphans;
}

// Each table's rows whose chains are theirs alone, by id, as the file's order shows them.
PageScan::ChainOrder PageScan::chainOrder(const std::vector<ChainStart>& starts) const {
    ChainOrder order;
    for (const ChainStart& s : starts)
        if (s.root != kNone && chain_[s.head] == s.ref && !tiedChain(s.head, s.ref))
            order.push_back({s.root, {s.id, s.head}});
    std::sort(order.begin(), order.end());
    // A row rewritten after the rows around it has its chain out of their order: of each
    // table's rows, those of the longest run whose chains rise with their ids show it.
    {
        ChainOrder rising;
        for (size_t i = 0; i < order.size();) {
            size_t j = i;
            std::vector<qint64> heads;
            for (; j < order.size() && order[j].first == order[i].first; ++j)
                heads.push_back(order[j].second.second);
            for (size_t k : longestRising(heads))
                rising.push_back(order[i + k]);
            i = j;
        }
        order.swap(rising);
    }
    return order;
}

// True when the chain from `head` lies in the table's order for a row of `id`: after the
// chain of the row before it and before that of the row after it; where it has no row on
// one side, the two on the other rise with it. (A row rewritten later has its chain out
// of that order: next to such a row nothing is decided.)
bool PageScan::inChainOrder(const ChainOrder& order, const ChainStart& row, quint32 head) {
    const auto from =
        std::lower_bound(order.begin(), order.end(), std::pair{row.root, std::pair{qint64(0), 0u}});
    const auto to =
        std::upper_bound(order.begin(), order.end(),
                         std::pair{row.root, std::pair{std::numeric_limits<qint64>::max(), ~0u}});
    const auto at = std::lower_bound(from, to, std::pair{row.root, std::pair{row.id, 0u}});
    std::vector<std::pair<qint64, quint32>> near;
    const std::ptrdiff_t below = at - from, above = to - at;
    if (below == 0 && above < 2)
        return false;
    if (above == 0 && below < 2)
        return false;
    for (auto it = at - std::min<std::ptrdiff_t>(below, above ? 1 : 2); it != at; ++it)
        near.push_back(it->second);
    near.emplace_back(row.id, head);
    for (auto it = at; it != at + std::min<std::ptrdiff_t>(above, below ? 1 : 2); ++it)
        near.push_back(it->second);
    for (size_t i = 1; i < near.size(); ++i)
        if (near[i].first <= near[i - 1].first || near[i].second <= near[i - 1].second)
            return false;
    return true;
}

// A whole chain that two cells reach alike, of the length both need: one cell's pointer was
// sent to the other's chain, and its own chain lies where no cell reaches it any more (an
// orphan of the same length). The row whose texts do not read as the program writes them
// through the chain is not its. Else the file's order tells where the tables' other rows
// show it: a table written row after row gives each
// row's chain pages after those of the rows before it. Where exactly one way of giving the
// two chains to the two rows puts each among the chains of its neighbours by id (which rise
// with their ids), each row takes its chain that way; both are named in doubt (the order of
// the pages is what decided). Else the chain stays neither's, or the one's whose size alone
// fits its last page.
void PageScan::settleChainTies(const std::vector<ChainStart>& starts) {
    if (tied_.empty())
        return;
    // The pages no tree, no free list and no cell's chain holds.
    std::vector<uint8_t> reached(size_t(pageCount_) + 1, 0), orphan(reached);
    for (const auto& [page, ref] : tied_)
        reached[page] = 1;
    for (quint32 n = 2; n <= pageCount_; ++n)
        orphan[n] = owner_[n] == kNone && !free_[n] && chain_[n] == 0 && !reached[n];
    const std::vector<std::pair<quint32, qint64>> orphans = orphanChains(orphan);
    const ChainOrder order = chainOrder(starts);
    const auto inOrder = [&order](const ChainStart& row, quint32 head) {
        return inChainOrder(order, row, head);
    };
    std::vector<uint8_t> settled(size_t(pageCount_) + 1, 0);
    for (const ChainStart& x : starts) {
        if (x.root == kNone || settled[x.head] || !tiedChain(x.head, x.ref))
            continue;
        settled[x.head] = 1;
        std::vector<const ChainStart*> claims;
        for (const ChainStart& s : starts)
            if (s.head == x.head && tiedChain(s.head, s.ref))
                claims.push_back(&s);
        if (claims.size() != 2 || claims[1]->root == kNone || claims[0]->count != x.count ||
            claims[1]->count != x.count)
            continue;
        const std::vector<quint32> shared = chainFrom(x.head, x.count, reached);
        if (shared.empty())
            continue;
        // The row whose values do not read as the program writes them through the chain is
        // not its; else the row among whose neighbours' chains it lies, where only one does.
        // Where the last page's fit gave the chain to one already, the order decides only
        // with the other row's own chain found in it too (a row rewritten since has its chain
        // out of its neighbours' order).
        const bool fitted = chain_[x.head] != 0;
        int keeper = -1;
        bool byOrder = false;
        const bool reads[2] = {readsThrough(*claims[0], shared), readsThrough(*claims[1], shared)};
        if (reads[0] != reads[1]) {
            keeper = reads[0] ? 0 : 1;
        } else if (reads[0]) {
            const bool fits[2] = {inOrder(*claims[0], x.head), inOrder(*claims[1], x.head)};
            if (fits[0] != fits[1] && !fitted)
                keeper = fits[0] ? 0 : 1;
            byOrder = true;
        }
        // The other row's own chain: the one orphan chain of its length among its neighbours'
        // chains (and in the order of the two rows' ids when they are of one table). Where
        // the shared chain is not decided yet, the one way of giving the two that keeps the
        // order decides both: the shared chain among the keeping row's neighbours' chains, or
        // at least not among the other's (a row rewritten since has its chain out of its
        // neighbours' order, the other row's own chain still decides).
        const bool open = keeper < 0;
        if (open && !reads[0])
            continue;
        int ways = 0;
        quint32 own = 0;
        int found = keeper;
        for (const auto& [head, length] : orphans) {
            if (length != x.count || !orphan[head])
                continue;
            for (int k = 0; k < 2; ++k) {
                const ChainStart& a = *claims[size_t(k)];
                const ChainStart& b = *claims[size_t(1 - k)];
                if ((!open && k != keeper) ||
                    (a.root == b.root && (a.id < b.id) != (x.head < head)))
                    continue;
                if ((!open || inOrder(a, x.head) || !inOrder(b, x.head)) && inOrder(b, head) &&
                    readsThrough(b, chainFrom(head, x.count, orphan))) {
                    ++ways;
                    own = head;
                    found = k;
                }
            }
        }
        if (open && ways != 1)
            continue;
        keeper = found;
        const ChainStart& keeps = *claims[size_t(keeper)];
        const ChainStart& other = *claims[size_t(1 - keeper)];
        for (quint32 page : shared)
            chain_[page] = keeps.ref;
        if (byOrder || open)
            doubt_.push_back(keeps.ref);
        if (ways == 1) {
            for (quint32 page : chainFrom(own, x.count, orphan)) {
                chain_[page] = other.ref;
                orphan[page] = 0;
            }
            redirect_.emplace_back(other.ref, own);
            doubt_.push_back(other.ref);
        }
        tied_.erase(std::remove_if(tied_.begin(), tied_.end(),
                                   [&](const auto& t) {
                                       return std::find(shared.begin(), shared.end(), t.first) !=
                                              shared.end();
                                   }),
                    tied_.end());
    }
    std::sort(redirect_.begin(), redirect_.end());
    std::sort(doubt_.begin(), doubt_.end());
}

} // namespace platform::dao::detail
