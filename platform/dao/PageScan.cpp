// The file of a scan and its pages, its bytes held within a window; the cells of a page, as its
// header and its space count them.
#include "platform/dao/PageScan.h"

#include "platform/dao/HeaderCheck.h"
#include "platform/dao/Internal.h"
#include "platform/dao/PageScanInternal.h"

#include <algorithm>
#include <cstring>

#ifdef Q_OS_UNIX
#include <sys/mman.h>
#endif

namespace platform::dao::detail {

namespace {

int pageHeaderSize(uchar t) { return isInterior(t) ? 12 : 8; }

} // namespace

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

PageScan::~PageScan() = default;

PageScan::PageScan(const QString& path) : file_(path) {
    if (!file_.open(QIODevice::ReadOnly))
        fail(errors::CannotOpenFile,
             QStringLiteral("'%1' cannot be read: %2").arg(path, file_.errorString()));
    size_ = file_.size();
    data_ = size_ > 0 ? file_.map(0, size_) : nullptr;
    mapped_ = data_ != nullptr;
#if defined(Q_OS_UNIX) && defined(MADV_POPULATE_READ)
    // A file that the window holds whole is read whole: its pages are mapped in one call
    // rather than one fault at a time (an older system refuses it, and the faults do it).
    if (mapped_ && size_ <= kWindow)
        madvise(const_cast<uchar*>(data_), size_t(size_), MADV_POPULATE_READ);
#endif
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
        free_[n] = kFreeLeaf;
    // The trunks: the list's first page, and each one's first 4 bytes leading to the next. A
    // trunk's bytes past its list are no longer those of what the page held before.
    for (quint32 n = pages.empty() ? 0 : pages.front();
         n >= 2 && n <= pageCount_ && free_[n] == kFreeLeaf;
         n = get4(data_ + qint64(n - 1) * pageSize_))
        free_[n] = kFreeTrunk;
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
    // A file that the window holds whole is read through the mapping: the layout's check has
    // just read its pages, and none is ever given back.
    if (size_ <= kWindow) {
        for (quint32 n = 1; n <= pageCount_; ++n) {
            charge(n);
            take(n, data_ + qint64(n - 1) * pageSize_);
        }
        return;
    }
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

} // namespace platform::dao::detail
