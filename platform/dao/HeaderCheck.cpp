#include "platform/dao/HeaderCheck.h"

#include "platform/dao/FileBytes.h"
#include "platform/dao/PageScan.h"

#include <algorithm>
#include <array>
#include <system_error>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace platform::dao::detail {

namespace {

// Of a page's pages read to find its layout: enough to tell, few enough to take no time.
constexpr qint64 kPagesLooked = 4096;
// The stretch of a file whose pages tell its page size.
constexpr qint64 kBytesLooked = qint64(64) << 20;
// The stretch counted in parts of at least this many bytes, in at most so many threads.
constexpr qint64 kBytesPerPart = qint64(256) << 10;
constexpr qint64 kMostParts = 4;

bool isTreePage(uchar t) {
    return t == kInteriorIndex || t == kInteriorTable || t == kLeafIndex || t == kLeafTable;
}

// The bytes a cell of a table leaf takes on its page, whose `usable` bytes are used; 0 when
// its sizes run past `end`.
qint64 leafCellBytes(const uchar* cell, const uchar* end, qint64 usable) {
    quint64 size = 0, id = 0;
    const int n1 = getVarint(cell, end, size);
    const int n2 = n1 ? getVarint(cell + n1, end, id) : 0;
    if (!n2 || size > 0x7fffffff)
        return 0;
    const qint64 local = localBytes(qint64(size), usable, true);
    return std::max<qint64>(n1 + n2 + local + (local < qint64(size) ? 4 : 0), 4);
}

// The counts of treeShapeCounts() for the chunks that start in [from, to), each against the
// stretch's end `looked`.
std::array<qint64, kLayoutSizes> countTreeShapes(const uchar* data, qint64 from, qint64 to,
                                                 qint64 looked) {
    std::array<qint64, kLayoutSizes> counts{};
    for (qint64 at = std::max<qint64>(from, 512); at < to && at + 512 <= looked; at += 512) {
        const uchar* p = data + at;
        const uchar t = p[0];
        if (!isTreePage(t))
            continue;
        const int h = isInterior(t) ? 12 : 8;
        const int cells = int(get2(p + 3));
        if (cells == 0 && isInterior(t))
            continue;
        const int header = h + 2 * cells;
        // The sizes whose pages start here (a multiple of the size past the first, its page
        // whole within the stretch), and whose pages hold the cells' pointers.
        int largest = -1;
        for (int k = 0; k < kLayoutSizes; ++k) {
            const qint64 size = qint64(512) << k;
            if (at % size != 0 || at + size > looked)
                break;
            if (header <= size)
                largest = k;
        }
        if (largest < 0)
            continue;
        int lowest = 65536, highest = -1;
        for (int i = 0; i < cells; ++i) {
            const int off = int(get2(p + h + 2 * i));
            lowest = std::min(lowest, off);
            highest = std::max(highest, off);
        }
        for (int k = 0; k <= largest; ++k) {
            const int size = 512 << k;
            if (header <= size && (cells == 0 || (lowest >= header && highest < size)))
                ++counts[size_t(k)];
        }
    }
    return counts;
}

} // namespace

// Every size is counted in one pass over the stretch, each chunk of 512 bytes read once for all
// the sizes whose multiples it starts at (a pass for each size would read the stretch eight
// times, the small sizes' chunks each a page of the memory of their own). A long stretch is
// counted in parts at once, each in a thread of its own: the pass waits on the memory more
// than it counts.
std::array<qint64, kLayoutSizes> treeShapeCounts(const uchar* data, qint64 bytes) {
    const qint64 looked = std::min(bytes, kBytesLooked);
    const qint64 parts = std::clamp<qint64>(looked / kBytesPerPart, 1, kMostParts);
    const qint64 step = (looked / parts + 511) / 512 * 512;
    std::vector<std::array<qint64, kLayoutSizes>> counts(static_cast<size_t>(parts));
    const auto count = [&](qint64 k) {
        counts[size_t(k)] = countTreeShapes(data, k * step, (k + 1) * step, looked);
    };
    {
        std::vector<std::jthread> threads;
        for (qint64 k = 1; k < parts; ++k) {
            try {
                threads.emplace_back(count, k);
            } catch (const std::system_error&) {
                count(k); // no thread to be had: counted here
            }
        }
        count(0);
    }
    for (qint64 k = 1; k < parts; ++k)
        for (size_t i = 0; i < counts[0].size(); ++i)
            counts[0][i] += counts[size_t(k)][i];
    return counts[0];
}

namespace {

// True when the cells of the table leaves run into the last `reserved` bytes of their pages:
// cells of two pages or more, or of every page that holds cells.
bool cellsInReserved(const uchar* data, qint64 bytes, int size, int reserved) {
    const qint64 usable = size - reserved;
    qint64 holding = 0, into = 0;
    for (qint64 n = 1; n <= std::min(bytes / size, kPagesLooked); ++n) {
        const uchar* page = data + (n - 1) * size;
        const int hdr = n == 1 ? 100 : 0;
        if (page[hdr] != kLeafTable)
            continue;
        const int cells = int(get2(page + hdr + 3));
        if (cells == 0 || hdr + 8 + 2 * cells > size)
            continue;
        ++holding;
        bool runs = false;
        for (int i = 0; i < cells && !runs; ++i) {
            const qint64 off = get2(page + hdr + 8 + 2 * i);
            if (off < hdr + 8 + 2 * cells || off >= size)
                continue; // a damaged pointer tells nothing of the layout
            runs = off >= usable || off + leafCellBytes(page + off, page + size, usable) > usable;
        }
        into += runs ? 1 : 0;
    }
    return into >= 2 || (into >= 1 && into == holding);
}

// The pages of the free list from the trunk `trunk` on; `whole` false where a trunk is
// out of the file, met twice, lists more leaves than it can hold or lists a page out of it.
std::vector<quint32> freeChain(const uchar* data, quint32 pages, int pageSize, int usable,
                               quint32 trunk, bool& whole) {
    std::vector<quint32> out;
    std::vector<uint8_t> seen(size_t(pages) + 1, 0);
    whole = true;
    while (trunk != 0) {
        if (trunk < 2 || trunk > pages || seen[trunk]) {
            whole = false;
            break;
        }
        seen[trunk] = 1;
        const uchar* p = data + qint64(trunk - 1) * pageSize;
        const quint32 count = get4(p + 4);
        if (count > quint32(usable / 4 - 2)) {
            whole = false;
            break;
        }
        out.push_back(trunk);
        for (quint32 i = 0; i < count; ++i) {
            const quint32 leaf = get4(p + 8 + 4 * i);
            if (leaf >= 2 && leaf <= pages)
                out.push_back(leaf);
            else
                whole = false;
        }
        trunk = get4(p);
    }
    return out;
}

} // namespace

std::vector<quint32> freePages(const uchar* data, quint32 pages, int pageSize, int usable,
                               bool& confirmed) {
    const quint32 stated = get4(data + 32);
    const quint32 count = get4(data + 36);
    bool whole = false;
    std::vector<quint32> list = freeChain(data, pages, pageSize, usable, stated, whole);
    const bool statedWhole = whole;
    confirmed = whole && list.size() == count;
    if (confirmed)
        return list;
    std::vector<quint32> found;
    int matches = 0;
    for (int bit = 0; bit < 32; ++bit) {
        std::vector<quint32> other =
            freeChain(data, pages, pageSize, usable, stated ^ (quint32(1) << bit), whole);
        if (whole && other.size() == count) {
            found.swap(other);
            ++matches;
        }
    }
    confirmed = matches == 1;
    if (confirmed || statedWhole)
        return confirmed ? found : list;
    // The pointer leads to no list, and no list one bit from it holds as many pages as the
    // count says: both fields may be damaged. The one list one bit from the pointer that reads
    // whole is the file's, where the count is past the file's pages or one bit from that
    // list's size (the count held against the list, not trusted alone).
    const auto countFits = [count, pages](size_t size) {
        const quint32 diff = count ^ quint32(size);
        return count > pages || (diff & (diff - 1)) == 0;
    };
    matches = 0;
    found.clear();
    for (int bit = 0; bit < 32; ++bit) {
        std::vector<quint32> other =
            freeChain(data, pages, pageSize, usable, stated ^ (quint32(1) << bit), whole);
        if (whole && !other.empty()) {
            if (countFits(other.size()))
                found.swap(other);
            ++matches;
        }
    }
    return matches == 1 && !found.empty() ? found : list;
}

FileLayout checkLayout(const uchar* data, qint64 size) {
    FileLayout out;
    if (size < 512)
        return out;
    // Over one stretch of the file, the true size reads the most pages: half of them lie at
    // the odd multiples of the size that twice it skips, and a smaller size meets its pages
    // with their cells past its end (cells lie at a page's end).
    int bestSize = 0;
    qint64 best = 0, statedCount = 0;
    int stated = int(get2(data + 16));
    if (stated == 1)
        stated = 65536;
    const std::array<qint64, kLayoutSizes> counts = treeShapeCounts(data, size);
    for (int s = 512, k = 0; s <= 65536 && size / s >= 2; s *= 2, ++k) {
        const qint64 count = counts[size_t(k)];
        if (count > best) {
            best = count;
            bestSize = s;
        }
        if (s == stated)
            statedCount = count;
    }
    const bool statedOk = stated >= 512 && stated <= 65536 && (stated & (stated - 1)) == 0 &&
                          stated - data[20] >= 480 && stated <= size;
    // The first page's size stands unless another reads clearly more pages.
    if (statedOk && statedCount * 8 >= best * 7) {
        out.pageSize = stated;
        out.reserved = data[20];
        if (out.reserved > 0 && cellsInReserved(data, size, stated, out.reserved)) {
            out.reserved = 0;
            out.reservedFromPages = true;
        }
        return out;
    }
    out.pageSize = bestSize;
    out.sizeFromPages = true;
    return out;
}

int encodingOfEntries(const std::vector<QByteArray>& kinds, int stated) {
    static const std::array<QByteArray, 4> names{"table", "index", "view", "trigger"};
    std::array<qint64, 4> votes{}; // by encoding
    for (const QByteArray& kind : kinds)
        for (const QByteArray& name : names) {
            QByteArray le, be;
            for (char c : name) {
                le.append(c).append('\0');
                be.append('\0').append(c);
            }
            votes[1] += kind == name;
            votes[2] += kind == le;
            votes[3] += kind == be;
        }
    const int read = int(std::max_element(votes.begin() + 1, votes.end()) - votes.begin());
    if (votes[size_t(read)] == 0)
        return stated;
    return votes[size_t(stated)] == votes[size_t(read)] ? stated : read;
}

void settleHeader(PageScan& scan, QStringList& problems) {
    std::vector<QByteArray> kinds;
    PageScan::Visitor visit;
    visit.row = [&kinds](qint64, const std::vector<StoredValue>& v) {
        if (!v.empty() && v[0].kind == StoredValue::Kind::Text)
            kinds.emplace_back(v[0].bytes.constData(), v[0].bytes.size());
    };
    scan.walkTable(1, visit);
    const int read = encodingOfEntries(kinds, scan.textEncoding());
    if (read != scan.textEncoding()) {
        scan.setTextEncoding(read);
        problems << QStringLiteral("The first page names a text encoding that the list of "
                                   "tables contradicts; the texts were read as the list reads.");
    }
    if (scan.headerDamaged())
        problems << QStringLiteral("The first page does not describe the file; its page size "
                                   "was taken from the other pages.");
    if (scan.reservedDamaged())
        problems << QStringLiteral("The first page reserves bytes of each page that the pages' "
                                   "rows lie in; none were taken as reserved.");
}

std::vector<uint8_t> leafDoubts(const uchar* p, int header, int usable,
                                const std::vector<uint8_t>& readable,
                                const std::vector<uint8_t>& foreign) {
    constexpr qint64 kSector = 512;
    const uchar* end = p + usable;
    const int cells = int(readable.size());
    std::vector<uint8_t> all(size_t(cells), 1);
    qint64 content = get2(p + header + 5);
    if (content == 0)
        content = 65536;
    const qint64 pointers = header + 8 + 2 * qint64(cells);
    if (pointers > content || content > usable)
        return all;
    struct Span {
        qint64 from, to;
        int cell; // -1 for a free block
    };
    std::vector<Span> used;
    used.reserve(size_t(cells) + 8);
    std::vector<uint8_t> badSector(size_t(usable / kSector) + 1, 0);
    bool broken = false;
    // The sectors in which the header places a cell inside its own cell area whose bytes
    // there read as no row of this leaf (an id its keys do not hold): where they lie in two
    // sectors or more, the pointers are of another write than the bytes they lead to (a page
    // torn between two states), and the rows that do read may be of either. (One damaged
    // sector, zeroed or random, makes only the cells that begin in it read so.)
    std::vector<uint8_t> straySector(size_t(usable / kSector) + 1, 0);
    for (int i = 0; i < cells; ++i) {
        const qint64 off = get2(p + header + 8 + 2 * i);
        const qint64 bytes = off < usable ? leafCellBytes(p + off, end, usable) : 0;
        const bool unread = size_t(i) < readable.size() && !readable[size_t(i)];
        if (off >= content && off < usable && size_t(i) < foreign.size() && foreign[size_t(i)])
            straySector[size_t(off / kSector)] = 1;
        if (off < content || bytes == 0 || off + bytes > usable) {
            broken = true;
            if (off < usable)
                badSector[size_t(off / kSector)] = 1;
            continue;
        }
        if (unread)
            badSector[size_t(off / kSector)] = 1;
        used.push_back({off, off + bytes, i});
    }
    qint64 free = get2(p + header + 1);
    for (int blocks = 0; free != 0; ++blocks) {
        if (free < content || free + 4 > usable || blocks > usable / 4) {
            broken = true;
            if (free < usable)
                badSector[size_t(free / kSector)] = 1;
            break;
        }
        const qint64 next = get2(p + free), bytes = get2(p + free + 2);
        if (bytes < 4 || free + bytes > usable || (next != 0 && next <= free + bytes)) {
            broken = true;
            badSector[size_t(free / kSector)] = 1;
            break;
        }
        used.push_back({free, free + bytes, -1});
        free = next;
    }
    std::sort(used.begin(), used.end(),
              [](const Span& a, const Span& b) { return a.from < b.from; });
    std::vector<uint8_t> over(size_t(cells), 0);
    qint64 total = p[header + 7], reach = 0;
    int last = -2; // the span that reaches furthest so far
    for (const Span& s : used) {
        if (s.from < reach) {
            broken = true;
            if (s.cell >= 0)
                over[size_t(s.cell)] = 1;
            if (last >= 0)
                over[size_t(last)] = 1;
        }
        if (s.to > reach) {
            reach = s.to;
            last = s.cell;
        }
        total += s.to - s.from;
    }
    if (!broken && total == usable - content)
        return {};
    // Nothing but the count of the free space is wrong: the header itself does not add up.
    if (!broken || std::count(straySector.begin(), straySector.end(), 1) >= 2)
        return all;
    std::vector<uint8_t> out(size_t(cells), 0);
    for (const Span& s : used) {
        if (s.cell < 0)
            continue;
        bool doubt = over[size_t(s.cell)];
        for (qint64 k = s.from / kSector; k <= (s.to - 1) / kSector && !doubt; ++k)
            doubt = badSector[size_t(k)];
        out[size_t(s.cell)] = doubt;
    }
    return out;
}

} // namespace platform::dao::detail
