#include "platform/dao/PageScan.h"

#include "platform/dao/FileBytes.h"
#include "platform/dao/HeaderCheck.h"
#include "platform/dao/IndexCover.h"
#include "platform/dao/Internal.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <tuple>

#ifdef Q_OS_UNIX
#include <sys/mman.h>
#endif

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

bool isTablePage(uchar t) { return t == kInteriorTable || t == kLeafTable; }
bool isIndexPage(uchar t) { return t == kInteriorIndex || t == kLeafIndex; }
int pageHeaderSize(uchar t) { return isInterior(t) ? 12 : 8; }

// No payload of this format is larger (SQLite's own limit on a value is below it).
constexpr qint64 kMaxPayload = 0x7fffffff;
// No tree of this format is deeper.
constexpr int kMaxDepth = 40;

// Which cell of which page: the owner of an overflow page.
quint64 cellRef(quint32 page, int index) { return quint64(page) << 17 | quint64(index + 1); }

// The positions of the longest run of strictly rising ids among `ids`, in order.
std::vector<size_t> longestRising(const std::vector<qint64>& ids) {
    std::vector<size_t> tails, before(ids.size(), size_t(-1));
    for (size_t i = 0; i < ids.size(); ++i) {
        const auto at = std::lower_bound(tails.begin(), tails.end(), ids[i],
                                         [&](size_t t, qint64 id) { return ids[t] < id; });
        if (at != tails.begin())
            before[i] = *(at - 1);
        if (at == tails.end())
            tails.push_back(i);
        else
            *at = i;
    }
    std::vector<size_t> out;
    for (size_t i = tails.empty() ? size_t(-1) : tails.back(); i != size_t(-1); i = before[i])
        out.push_back(i);
    std::reverse(out.begin(), out.end());
    return out;
}

} // namespace

QString textOf(const StoredValue& v, int encoding) {
    if (encoding == 1)
        return QString::fromUtf8(v.bytes);
    QByteArray units = v.bytes;
    if (encoding == 3)
        for (qsizetype i = 0; i + 1 < units.size(); i += 2)
            std::swap(units[i], units[i + 1]);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(units.constData()),
                              units.size() / 2);
}

// Where the parts of one cell lie, each checked against the page.
struct PageScan::Cell {
    bool hasId = false;
    qint64 id = 0;
    quint32 child = 0;              // interior cells: the page to the left
    bool ok = false;                // its payload's place and size are in the page
    qint64 size = 0;                // the payload's stated size
    const uchar* payload = nullptr; // its first byte
    qint64 local = 0;               // its bytes on the page, as the size says
    quint32 overflow = 0;           // the first overflow page, when local < size
    qint64 needed = 0;              // the bytes its values take, as its record says (or size)
    qint64 offset = 0;              // of the payload in the page
    bool clamped = false;           // the size says more than the page holds
};

struct PageScan::Spilling {
    uchar kind = 0;
    std::vector<std::pair<int, Cell>> cells;
};

PageScan::~PageScan() = default;

PageScan::PageScan(const QString& path) : file_(path) {
    if (!file_.open(QIODevice::ReadOnly))
        fail(errors::CannotOpenFile,
             QStringLiteral("'%1' cannot be read: %2").arg(path, file_.errorString()));
    size_ = file_.size();
    data_ = size_ > 0 ? file_.map(0, size_) : nullptr;
    mapped_ = data_ != nullptr;
    if (!data_ && size_ > 0) {
        copy_ = file_.readAll();
        size_ = copy_.size();
        data_ = reinterpret_cast<const uchar*>(copy_.constData());
    }
    init(path);
}

PageScan::PageScan(QByteArray bytes) : copy_(std::move(bytes)) {
    size_ = copy_.size();
    data_ = reinterpret_cast<const uchar*>(copy_.constData());
    init(QStringLiteral("(bytes)"));
}

void PageScan::init(const QString& name) {
    const auto notADatabase = [&name] {
        fail(errors::UnrecognizedFormat,
             QStringLiteral("'%1': no page of it describes a database.").arg(name));
    };
    if (size_ < 512)
        notADatabase();
    static const char magic[] = "SQLite format 3";
    // Nothing of the first page is taken where the other pages contradict it.
    const FileLayout layout = checkLayout(data_, size_);
    if (layout.pageSize == 0)
        notADatabase();
    pageSize_ = layout.pageSize;
    usable_ = pageSize_ - layout.reserved;
    const bool magicOk = std::memcmp(data_, magic, sizeof magic) == 0;
    headerDamaged_ = !magicOk || layout.sizeFromPages;
    reservedDamaged_ = layout.reservedFromPages;
    encoding_ = int(get4(data_ + 56));
    if (encoding_ < 1 || encoding_ > 3)
        encoding_ = 1;
    pageCount_ = quint32(std::min<qint64>(size_ / pageSize_, 0x7fffffff));
    touched_.assign(size_t(pageCount_) + 1, 0);
    free_.assign(size_t(pageCount_) + 1, 0);
    owner_.assign(size_t(pageCount_) + 1, kNone);
    chain_.assign(size_t(pageCount_) + 1, 0);
    kind_.assign(size_t(pageCount_) + 1, 0);
    counts_.assign(size_t(pageCount_) + 1, {0, -1});
    bounds_.assign(size_t(pageCount_) + 1, IdBounds{});
    spilling_.assign(size_t(pageCount_) + 1, Spilling{});
    readPageHeads();
    // A first page whose page size alone is contradicted still tells where its free pages
    // are (each trunk is checked as it is read, the list against the count of free pages):
    // rows deleted from them stay deleted.
    readFreeList(magicOk);
}

// The free pages: trunk pages from the header on, each listing free leaf pages. A trunk
// that lists more leaves than it can hold is no trunk of the list (the first page's pointer
// or the page is damaged): neither it nor what it lists is taken for free. A first page that
// is not a database's by its first bytes is trusted only for a list of as many pages as it
// counts.
void PageScan::readFreeList(bool headerOk) {
    bool confirmed = false;
    const std::vector<quint32> pages = freePages(data_, pageCount_, pageSize_, usable_, confirmed);
    if (!headerOk && !confirmed)
        return;
    for (quint32 n : pages)
        free_[n] = 1;
}

const uchar* PageScan::page(quint32 number) {
    if (number < 1 || number > pageCount_)
        return nullptr;
    if (!touched_[number]) {
        touched_[number] = 1;
        if (onPage)
            onPage();
    }
    charge(number);
    return data_ + qint64(number - 1) * pageSize_;
}

uchar PageScan::firstByte(quint32 number) {
    if (number >= 2 && number <= pageCount_)
        return heads_[number].kind;
    charge(number);
    return data_[qint64(number - 1) * pageSize_];
}

// The kind byte and the first 4 bytes of every page, read in order in large blocks (a mapped
// file is read with plain reads, not page by page through the mapping, and what the layout's
// check read of the mapping is given back).
void PageScan::readPageHeads() {
    heads_.assign(size_t(pageCount_) + 1, Head{});
    const auto take = [this](quint32 number, const uchar* p) {
        int last = usable_ - 1;
        while (last >= 4 && p[last] == 0)
            --last;
        heads_[number] = {p[headerOffset(number)], get4(p), last};
    };
    if (!mapped_) {
        for (quint32 n = 1; n <= pageCount_; ++n)
            take(n, data_ + qint64(n - 1) * pageSize_);
        return;
    }
    held_.assign(size_t((size_ + kStretch - 1) / kStretch), 0);
    charged_ = 0;
#ifdef Q_OS_UNIX
    madvise(const_cast<uchar*>(data_), size_t(size_), MADV_DONTNEED);
#endif
    const qint64 perBlock = std::max<qint64>(1, (qint64(1) << 20) / pageSize_);
    QByteArray block(qsizetype(perBlock * pageSize_), '\0');
    for (quint32 n = 1; n <= pageCount_;) {
        const qint64 count = std::min<qint64>(perBlock, qint64(pageCount_) - n + 1);
        if (!file_.seek(qint64(n - 1) * pageSize_) ||
            file_.read(block.data(), count * pageSize_) != count * pageSize_) {
            // The file cannot be read so: through the mapping.
            for (; n <= pageCount_; ++n) {
                charge(n);
                take(n, data_ + qint64(n - 1) * pageSize_);
            }
            return;
        }
        const auto* bytes = reinterpret_cast<const uchar*>(block.constData());
        for (qint64 k = 0; k < count; ++k, ++n)
            take(n, bytes + k * pageSize_);
    }
}

// The stretch of the mapped file that holds the page counts against a fixed window when it
// is first read: when the window is full, what was read is given back to the system (it
// stays mapped, and is read again from the file where it is needed), so that a scan holds
// no more of a large file at once.
void PageScan::charge(quint32 number) {
    if (!mapped_)
        return;
    const size_t stretch = size_t(qint64(number - 1) * pageSize_ / kStretch);
    if (stretch >= held_.size() || held_[stretch])
        return;
    charged_ += kStretch;
    if (charged_ > kWindow) {
#ifdef Q_OS_UNIX
        madvise(const_cast<uchar*>(data_), size_t(size_), MADV_DONTNEED);
#endif
        std::fill(held_.begin(), held_.end(), 0);
        charged_ = kStretch;
    }
    held_[stretch] = 1;
}

// The number of cells of the page: those its header counts, as many as its pointers can be;
// another number where only that one adds up with the page's space (a damaged count).
int PageScan::cellCount(const uchar* p, int pageHeader) const {
    const uchar type = typeOf(p, pageHeader);
    const int h = pageHeaderSize(type);
    const int cells = int(get2(p + pageHeader + 3));
    const int fits = std::clamp((usable_ - pageHeader - h) / 2, 0, cells);
    const qint64 number = (p - data_) / pageSize_ + 1;
    if (number < 1 || number > qint64(pageCount_) || size_t(number) >= counts_.size())
        return fits;
    auto& known = counts_[size_t(number)];
    if (known.first != type || known.second < 0)
        known = {type, countFromSpace(p, pageHeader, type, fits)};
    return known.second;
}

// The bytes the cell at `cell` takes on a page of kind `type`; 0 when they cannot be read.
qint64 PageScan::cellBytes(uchar type, const uchar* cell, const uchar* end) const {
    const int child = isInterior(type) ? 4 : 0;
    quint64 size = 0, key = 0;
    const int n1 =
        end - cell > child ? getVarint(cell + child, end, type == kInteriorTable ? key : size) : 0;
    if (!n1 || type == kInteriorTable)
        return n1 ? child + n1 : 0;
    const int n2 = type == kLeafTable ? getVarint(cell + n1, end, key) : 0;
    if ((type == kLeafTable && !n2) || size > quint64(kMaxPayload))
        return 0;
    const qint64 local = localBytes(qint64(size), usable_, type == kLeafTable);
    const qint64 extra = local < qint64(size) ? 4 : 0;
    return std::max<qint64>(child + n1 + n2 + local + extra, 4);
}

// A page's cells, free blocks and fragments fill its cell area exactly, none over another, as
// every write of the engine leaves a page. Where they do not with the count its header gives
// (`stated`, as many as its pointers can be) and do with another, that one is the page's: a
// count whose bit dropped leaves its last pointers where they were, past the ones it counts;
// one whose bit rose counts bytes of the cell area as pointers. The cells add bytes, so no two
// counts add up; where none does, the stated one stays (the damage is elsewhere).
int PageScan::countFromSpace(const uchar* p, int pageHeader, uchar type, int stated) const {
    if (!isTablePage(type) && !isIndexPage(type))
        return stated;
    const int first = pageHeader + pageHeaderSize(type);
    qint64 content = get2(p + pageHeader + 5);
    if (content == 0)
        content = 65536;
    if (content > usable_ || content < first)
        return stated;
    std::vector<std::pair<qint64, qint64>> spans; // from, to
    qint64 target = usable_ - content - p[pageHeader + 7];
    for (qint64 free = get2(p + pageHeader + 1), blocks = 0; free != 0; ++blocks) {
        if (free < content || free + 4 > usable_ || blocks > usable_ / 4)
            return stated;
        const qint64 next = get2(p + free), bytes = get2(p + free + 2);
        if (bytes < 4 || free + bytes > usable_ || (next != 0 && next <= free + bytes))
            return stated;
        spans.emplace_back(free, free + bytes);
        target -= bytes;
        free = next;
    }
    const uchar* end = p + usable_;
    const size_t freeBlocks = spans.size();
    const int room = int((content - first) / 2);
    qint64 sum = 0;
    int found = target == 0 ? 0 : -1;
    for (int i = 0; i < room && sum < target; ++i) {
        const qint64 off = cellOffset(p + first + 2 * i);
        const qint64 bytes = off >= content && off < usable_ ? cellBytes(type, p + off, end) : 0;
        if (bytes == 0 || off + bytes > usable_)
            break;
        spans.emplace_back(off, off + bytes);
        sum += bytes;
        if (sum == target)
            found = i + 1;
    }
    if (found < 0 || found == stated)
        return stated;
    spans.resize(freeBlocks + size_t(found));
    std::sort(spans.begin(), spans.end());
    for (size_t k = 1; k < spans.size(); ++k)
        if (spans[k].first < spans[k - 1].second)
            return stated;
    return found;
}

bool PageScan::addsUp(const uchar* p, int pageHeader, uchar type) const {
    const int first = pageHeader + pageHeaderSize(type);
    const int cells = int(get2(p + pageHeader + 3));
    qint64 content = get2(p + pageHeader + 5);
    if (content == 0)
        content = 65536;
    if (content > usable_ || content < first + 2 * qint64(cells))
        return false;
    std::vector<std::pair<qint64, qint64>> spans; // from, to
    qint64 total = p[pageHeader + 7];
    for (qint64 free = get2(p + pageHeader + 1), blocks = 0; free != 0; ++blocks) {
        if (free < content || free + 4 > usable_ || blocks > usable_ / 4)
            return false;
        const qint64 next = get2(p + free), bytes = get2(p + free + 2);
        if (bytes < 4 || free + bytes > usable_)
            return false;
        spans.emplace_back(free, free + bytes);
        free = next;
    }
    const uchar* end = p + usable_;
    for (int i = 0; i < cells; ++i) {
        const qint64 off = get2(p + first + 2 * i);
        const qint64 bytes = off >= content && off < usable_ ? cellBytes(type, p + off, end) : 0;
        if (bytes == 0 || off + bytes > usable_)
            return false;
        spans.emplace_back(off, off + bytes);
    }
    std::sort(spans.begin(), spans.end());
    for (size_t k = 0; k < spans.size(); ++k) {
        if (k > 0 && spans[k].first < spans[k - 1].second)
            return false;
        total += spans[k].second - spans[k].first;
    }
    return total == usable_ - content;
}

// The offset a cell pointer gives. A pointer past the page is read within it, as SQLite reads
// it (the bits of the page size and above left out): one bit of it flipped above the page's
// size leaves the cell where it was.
int PageScan::cellOffset(const uchar* pointer) const {
    return int(get2(pointer)) & (pageSize_ - 1);
}

// An interior cell whose child lies past the file is no cell of the page (its pointer leads
// into other bytes): its key is none to trust either, and the stretch of ids it bounds runs
// on to the next cell's.
bool PageScan::childInFile(const Cell& c) const { return c.child >= 2 && c.child <= pageCount_; }

bool PageScan::parseCell(const uchar* p, int pageHeader, int index, bool table, Cell& c) const {
    c = Cell{};
    const uchar type = typeOf(p, pageHeader);
    const int h = pageHeaderSize(type);
    const int cells = cellCount(p, pageHeader);
    if (index < 0 || index >= cells)
        return false;
    const int first = pageHeader + h + 2 * cells;
    const int off = cellOffset(p + pageHeader + h + 2 * index);
    if (off < first || off >= usable_)
        return false;
    const uchar* end = p + usable_;
    const uchar* at = p + off;
    if (isInterior(type)) {
        if (off + 4 > usable_)
            return false;
        c.child = get4(at);
        at += 4;
        if (table) {
            quint64 key = 0;
            const int n = getVarint(at, end, key);
            if (n == 0)
                return false;
            c.hasId = true;
            c.id = qint64(key);
            return true; // no payload
        }
    }
    quint64 size = 0;
    const int n1 = getVarint(at, end, size);
    if (n1 == 0)
        return false;
    at += n1;
    if (table) {
        quint64 key = 0;
        const int n2 = getVarint(at, end, key);
        if (n2 == 0)
            return false;
        c.hasId = true;
        c.id = qint64(key);
        at += n2;
    }
    if (size > quint64(kMaxPayload))
        return false;
    c.size = qint64(size);
    c.payload = at;
    const qint64 usable = usable_;
    const qint64 maxLocal = table ? usable - 35 : (usable - 12) * 64 / 255 - 23;
    const qint64 minLocal = (usable - 12) * 32 / 255 - 23;
    c.local = c.size;
    if (c.size > maxLocal) {
        const qint64 k = minLocal + (c.size - minLocal) % (usable - 4);
        c.local = k <= maxLocal ? k : minLocal;
    }
    const qint64 room = end - at;
    if (c.local > room) {
        // The payload runs past the page: only a wrong size can say so. Its values may still
        // lie whole on the page.
        c.local = room;
        c.clamped = true;
    } else if (c.local < c.size) {
        if (c.local + 4 > room)
            return true;
        c.overflow = get4(at + c.local);
    }
    c.ok = true;
    c.offset = qint64(at - p);
    c.needed = c.size; // until its record's header is read (readHeader)
    return true;
}

// The bytes a cell's values take, as far as its record's header can be read on its page.
void PageScan::readHeader(Cell& c) {
    qint64 needed = 0;
    if (c.ok && decodeRecord(c.payload, c.local, nullptr, &needed))
        c.needed = needed;
}

uchar PageScan::typeOf(const uchar* p, int pageHeader) const {
    const qint64 number = (p - data_) / pageSize_ + 1;
    const bool within = number >= 1 && number <= qint64(pageCount_);
    const uchar given = within ? kind_[size_t(number)] : 0;
    if (given)
        return given;
    return within && pageHeader == headerOffset(quint32(number)) ? heads_[size_t(number)].kind
                                                                 : p[pageHeader];
}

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

int PageScan::chainFit(const Cell& c, const uchar* last) const {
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
    struct Claim {
        quint32 page, root;
        IdBounds ids;
    };
    std::vector<Claim> claims;
    std::vector<quint32> stamp(size_t(pageCount_) + 1, 0);
    quint32 round = 0;
    // Each tree is walked on its own, and damaged pointers may send every tree through every
    // page: the walks together parse a bounded number of pages, a file's worth many times over.
    qint64 budget = qint64(pageCount_) * 64 + 4096;
    std::vector<quint32> distinct = roots;
    distinct.insert(distinct.end(), found.begin(), found.end());
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    for (quint32 root : distinct) {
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
    // A page that two trees reach belongs to the one whose parent's keys it fits best: its
    // ids within the bounds, its last id the parent's key. No tree when two fit alike.
    // A page that a tree of `roots` reaches is not one of `found`'s.
    std::vector<uint8_t> firm(size_t(pageCount_) + 1, 0);
    std::vector<quint32> weak, strong = roots;
    std::sort(strong.begin(), strong.end());
    for (quint32 r : found)
        if (!std::binary_search(strong.begin(), strong.end(), r))
            weak.push_back(r);
    std::sort(weak.begin(), weak.end());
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
    // The overflow pages: of the row whose chain they are.
    std::vector<std::tuple<quint32, int, quint64>> chainClaims; // page, score, cell
    std::vector<ChainStart> starts;                             // the whole chains' cells
    std::vector<std::pair<size_t, size_t>> heads; // the whole chains in chainClaims: from, count
    redirect_.clear();
    doubt_.clear();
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
        for (const auto& [i, c] : spillingCells(number, t)) {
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
        }
    }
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
    settleChainTies(starts);
    doubt_.insert(doubt_.end(), sharedDoubt.begin(), sharedDoubt.end());
    std::sort(doubt_.begin(), doubt_.end());
    doubt_.erase(std::unique(doubt_.begin(), doubt_.end()), doubt_.end());
}

// The cells of a page (read as of `kind`) whose values, as their records' headers say, run
// onto overflow pages of no more pages than the file has, each with its place in the page.
const std::vector<std::pair<int, PageScan::Cell>>& PageScan::spillingCells(quint32 number,
                                                                           uchar kind) {
    Spilling& known = spilling_[number];
    if (known.kind == kind)
        return known.cells;
    known.kind = kind;
    known.cells.clear();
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
        known.cells.emplace_back(i, c);
    }
    return known.cells;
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
    const auto isTied = [this](quint32 page, quint64 ref) {
        return std::binary_search(tied_.begin(), tied_.end(), std::pair{page, ref});
    };
    // The pages no tree, no free list and no cell's chain holds, and the heads of the chains
    // they make: those no other of them points to.
    std::vector<uint8_t> reached(size_t(pageCount_) + 1, 0), orphan(reached), pointed(reached);
    for (const auto& [page, ref] : tied_)
        reached[page] = 1;
    for (quint32 n = 2; n <= pageCount_; ++n)
        orphan[n] = owner_[n] == kNone && !free_[n] && chain_[n] == 0 && !reached[n];
    for (quint32 n = 2; n <= pageCount_; ++n) {
        const quint32 next = orphan[n] ? nextOf(n) : 0;
        if (next >= 2 && next <= pageCount_)
            pointed[next] = 1;
    }
    // The pages of the chain of `count` pages from `head`, ending there; empty when there is
    // none such of pages of `allowed`.
    const auto chainFrom = [&](quint32 head, qint64 count, const std::vector<uint8_t>& allowed) {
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
    };
    // The orphan chains that end where they should (a last "next" of 0), each page in one:
    // their first pages and lengths.
    std::vector<std::pair<quint32, qint64>> orphans;
    {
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
    }
    // Each table's rows whose chains are theirs alone, by id: the order they show.
    std::vector<std::pair<quint32, std::pair<qint64, quint32>>> order; // root, (id, head)
    for (const ChainStart& s : starts)
        if (s.root != kNone && chain_[s.head] == s.ref && !isTied(s.head, s.ref))
            order.push_back({s.root, {s.id, s.head}});
    std::sort(order.begin(), order.end());
    // A row rewritten after the rows around it has its chain out of their order: of each
    // table's rows, those of the longest run whose chains rise with their ids show it.
    {
        std::vector<std::pair<quint32, std::pair<qint64, quint32>>> rising;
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
    // True when the chain from `head` lies in the table's order for a row of `id`: after the
    // chain of the row before it and before that of the row after it; where it has no row on
    // one side, the two on the other rise with it. (A row rewritten later has its chain out
    // of that order: next to such a row nothing is decided.)
    const auto inOrder = [&](const ChainStart& row, quint32 head) {
        const auto from = std::lower_bound(order.begin(), order.end(),
                                           std::pair{row.root, std::pair{qint64(0), 0u}});
        const auto to = std::upper_bound(
            order.begin(), order.end(),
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
    };
    std::vector<uint8_t> settled(size_t(pageCount_) + 1, 0);
    for (const ChainStart& x : starts) {
        if (x.root == kNone || settled[x.head] || !isTied(x.head, x.ref))
            continue;
        settled[x.head] = 1;
        std::vector<const ChainStart*> claims;
        for (const ChainStart& s : starts)
            if (s.head == x.head && isTied(s.head, s.ref))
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
        // order decides both.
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
                if ((!open || inOrder(a, x.head)) && inOrder(b, head) &&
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
    std::vector<qint64> ids;
    std::vector<int> at; // the cell of each of `ids`
    std::vector<uint8_t> inOrder(size_t(cells), 0);
    for (int i = 0; i < cells; ++i) {
        if (parseCell(p, hdr, i, true, parsed[size_t(i)]) && b.holds(parsed[size_t(i)].id)) {
            ids.push_back(parsed[size_t(i)].id);
            at.push_back(i);
        }
    }
    // The ids rise through the page: a cell out of that order is damaged, not its neighbours.
    for (size_t k : longestRising(ids))
        inOrder[size_t(at[k])] = 1;
    // Where each cell's bytes must end: at the next cell of the page.
    std::vector<qint64> starts;
    for (int i = 0; i < cells; ++i)
        starts.push_back(cellOffset(p + hdr + 8 + 2 * i));
    std::sort(starts.begin(), starts.end());
    const auto nextStart = [&](qint64 offset) {
        const auto it = std::upper_bound(starts.begin(), starts.end(), offset);
        return it == starts.end() ? qint64(usable_) : *it;
    };
    // The rows of an earlier page are filled anew: their lists of values keep their room.
    out.resize(size_t(cells));
    const auto fill = [&](int i) {
        Cell& c = parsed[size_t(i)];
        ScannedRow& row = out[size_t(i)];
        row.whole = false;
        row.tied = false;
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
            const qint64 next = nextStart(c.offset - 1);
            sizeFits =
                c.offset + c.needed <= next && c.offset + std::min(c.size, c.local + 4) > next;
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
        // A record whose last value is the row id's column: stock SQLite never reads its
        // type, and reads the row whole when the other values fill the payload exactly.
        const size_t alias = visit ? size_t(visit->alias) : 0;
        if (visit && visit->alias >= 0 && c.ok && !c.clamped && c.local == c.size &&
            (!row.whole || (row.values.size() == alias + 1 &&
                            row.values.back().kind != StoredValue::Kind::Null))) {
            qint64 needed = 0;
            std::vector<StoredValue> values;
            if (decodeRecord(c.payload, c.local, &values, &needed, visit->alias) &&
                needed == c.size && values.size() == alias + 1) {
                row.values.swap(values);
                row.whole = true;
            }
        }
        if (!row.whole) {
            row.tied = false;
            row.values.clear();
            row.payload.clear();
        }
    };
    for (int i = 0; i < cells; ++i) {
        const Cell& c = parsed[size_t(i)];
        ScannedRow& row = out[size_t(i)];
        row.id.reset();
        row.whole = false;
        row.tied = false;
        row.values.clear();
        row.payload.clear();
        row.noRow = c.hasId && c.size == 0 && !b.holds(c.id);
        if (c.hasId)
            row.id = c.id;
        if (inOrder[size_t(i)])
            fill(i);
    }
    if (visit && visit->confirm)
        settleSameIds(parsed, inOrder, *visit, fill, out);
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

void PageScan::walkTable(quint32 root, const Visitor& visit) {
    const auto lost = [&](quint32 number, const IdBounds& ids) {
        if (visit.damagedPage)
            visit.damagedPage(number, ids);
    };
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
            std::vector<uint8_t> doubts;
            if (visit.inDoubt) {
                std::vector<uint8_t> readable;
                for (const ScannedRow& row : rows)
                    readable.push_back(row.whole);
                doubts = leafDoubts(p, hdr, usable_, readable);
            }
            bool damaged = false;
            for (size_t i = 0; i < rows.size(); ++i) {
                const ScannedRow& row = rows[i];
                if (row.whole && row.tied && visit.tiedRow) {
                    visit.tiedRow(*row.id, row.values);
                } else if (row.whole && !row.tied) {
                    if (visit.inDoubt &&
                        ((i < doubts.size() && doubts[i]) ||
                         std::binary_search(doubt_.begin(), doubt_.end(), cellRef(s.page, int(i)))))
                        visit.inDoubt(*row.id);
                    if (visit.row)
                        visit.row(*row.id, row.values);
                } else {
                    // A cell that names no row counts none; the leaf's ids stay in question
                    // (the row whose cell it was may have moved, or been deleted).
                    damaged = true;
                    if (visit.damagedRow && !row.noRow)
                        visit.damagedRow(row.id);
                }
            }
            if (damaged && visit.damagedLeaf)
                visit.damagedLeaf(s.page, s.ids);
            if (visit.hiddenRows)
                for (const IdBounds& ids : stretchesHidingRows(s.ids, rows))
                    visit.hiddenRows(ids);
            if (visit.leafRead)
                visit.leafRead(s.ids);
            if (visit.enough && visit.enough())
                return;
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
        for (int i = 0, n = cellCount(p, hdr); i < n; ++i) {
            Cell c;
            if (!parseCell(p, hdr, i, false, c)) {
                complete = false;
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
                    entry(values);
            } else {
                complete = false;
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
