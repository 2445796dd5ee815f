#include "platform/dao/PageScan.h"

#include "platform/dao/Internal.h"

#include <cstring>

namespace platform::dao::detail {

namespace {

quint32 get2(const uchar* p) { return quint32(p[0]) << 8 | p[1]; }
quint32 get4(const uchar* p) {
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}

// A variable-length integer of the file format at `p`, not reading at or past `end`; the
// number of bytes it took, 0 when it runs past `end`.
int getVarint(const uchar* p, const uchar* end, quint64& v) {
    v = 0;
    for (int i = 0; i < 9; ++i) {
        if (p + i >= end)
            return 0;
        if (i == 8) {
            v = (v << 8) | p[i];
            return 9;
        }
        v = (v << 7) | (p[i] & 0x7f);
        if (!(p[i] & 0x80))
            return i + 1;
    }
    return 0;
}

// The size of a value of serial type `t`; -1 for the two types that are never stored.
qint64 serialSize(quint64 t) {
    static const int fixed[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0, -1, -1};
    if (t < 12)
        return fixed[t];
    return qint64((t - 12) / 2);
}

constexpr uchar kInteriorTable = 0x05;
constexpr uchar kLeafTable = 0x0d;

} // namespace

PageScan::PageScan(const QString& path) : file_(path) {
    if (!file_.open(QIODevice::ReadOnly))
        fail(errors::CannotOpenFile,
             QStringLiteral("'%1' cannot be read: %2").arg(path, file_.errorString()));
    size_ = file_.size();
    data_ = size_ > 0 ? file_.map(0, size_) : nullptr;
    if (!data_ && size_ > 0) {
        copy_ = file_.readAll();
        size_ = copy_.size();
        data_ = reinterpret_cast<const uchar*>(copy_.constData());
    }
    static const char magic[] = "SQLite format 3";
    const auto notADatabase = [&path] {
        fail(errors::UnrecognizedFormat,
             QStringLiteral("'%1': the first page does not describe a database.").arg(path));
    };
    if (size_ < 512 || std::memcmp(data_, magic, sizeof magic) != 0)
        notADatabase();
    pageSize_ = int(get2(data_ + 16));
    if (pageSize_ == 1)
        pageSize_ = 65536;
    if (pageSize_ < 512 || pageSize_ > 65536 || (pageSize_ & (pageSize_ - 1)) != 0)
        notADatabase();
    usable_ = pageSize_ - data_[20];
    if (usable_ < 480)
        notADatabase();
    encoding_ = int(get4(data_ + 56));
    if (encoding_ < 1 || encoding_ > 3)
        encoding_ = 1;
    pageCount_ = quint32(std::min<qint64>(size_ / pageSize_, 0x7fffffff));
    read_.assign(size_t(pageCount_) + 1, 0);
}

const uchar* PageScan::claim(quint32 page) {
    if (page < 1 || page > pageCount_ || read_[page])
        return nullptr;
    read_[page] = 1;
    if (onPage)
        onPage();
    return data_ + qint64(page - 1) * pageSize_;
}

void PageScan::walkTable(quint32 root, const Visitor& visit) {
    std::vector<std::pair<quint32, Bounds>> stack{{root, Bounds{}}};
    while (!stack.empty()) {
        const auto [page, bounds] = stack.back();
        stack.pop_back();
        const uchar* p = claim(page);
        const int header = page == 1 ? 100 : 0;
        bool ok = p != nullptr;
        if (ok && p[header] == kLeafTable) {
            ok = readLeaf(p, header, bounds, visit);
        } else if (ok && p[header] == kInteriorTable) {
            std::vector<std::pair<quint32, Bounds>> children;
            ok = readInterior(p, header, bounds, children);
            // Left to right: pushed in reverse so that the leftmost is read first.
            if (ok)
                stack.insert(stack.end(), children.rbegin(), children.rend());
        } else {
            ok = false;
        }
        if (!ok && visit.damagedPage)
            visit.damagedPage(page);
    }
}

void PageScan::walkUnreachedLeaves(const Visitor& visit) {
    // The free pages: trunk pages from the header on, each listing free leaf pages.
    for (quint32 trunk = get4(data_ + 32); const uchar* p = claim(trunk);) {
        const quint32 count = std::min<quint32>(get4(p + 4), quint32(usable_ / 4 - 2));
        for (quint32 i = 0; i < count; ++i) {
            const quint32 free = get4(p + 8 + 4 * i);
            if (free >= 1 && free <= pageCount_)
                read_[free] = 1;
        }
        trunk = get4(p);
    }
    for (quint32 page = 2; page <= pageCount_; ++page) {
        if (read_[page] || data_[qint64(page - 1) * pageSize_] != kLeafTable)
            continue;
        const uchar* p = claim(page);
        readLeaf(p, 0, Bounds{}, visit);
    }
}

// The cells of a page: their offsets, each inside the usable part after the pointer array;
// false when the page cannot be such a page.
static bool cellOffsets(const uchar* p, int header, int headerSize, int usable,
                        std::vector<int>& out) {
    const int cells = int(get2(p + header + 3));
    const int first = header + headerSize + 2 * cells;
    if (first > usable)
        return false;
    out.clear();
    for (int i = 0; i < cells; ++i) {
        const int off = int(get2(p + header + headerSize + 2 * i));
        if (off < first || off + 4 > usable)
            return false;
        out.push_back(off);
    }
    return true;
}

bool PageScan::readInterior(const uchar* p, int header, const Bounds& b,
                            std::vector<std::pair<quint32, Bounds>>& children) {
    std::vector<int> offsets;
    if (!cellOffsets(p, header, 12, usable_, offsets))
        return false;
    const uchar* end = p + usable_;
    Bounds left = b;
    for (int off : offsets) {
        quint64 key = 0;
        if (getVarint(p + off + 4, end, key) == 0)
            return false;
        const qint64 id = qint64(key);
        // The keys rise through the page and stay within what the parent allows.
        if (!left.holds(id))
            return false;
        Bounds child = left;
        child.hasHigh = true;
        child.high = id;
        children.emplace_back(get4(p + off), child);
        left.hasLow = true;
        left.low = id;
    }
    children.emplace_back(get4(p + header + 8), left);
    return true;
}

bool PageScan::readLeaf(const uchar* p, int header, const Bounds& b, const Visitor& visit) {
    std::vector<int> offsets;
    if (!cellOffsets(p, header, 8, usable_, offsets))
        return false;
    const uchar* end = p + usable_;
    struct Cell {
        qint64 id;
        qint64 size;
        const uchar* payload;
    };
    std::vector<Cell> cells;
    Bounds rest = b;
    // The page as a whole first: a page whose cells are not in order of rising ids within
    // what the parent allows is not read at all.
    for (int off : offsets) {
        quint64 size = 0, key = 0;
        const int n1 = getVarint(p + off, end, size);
        const int n2 = n1 ? getVarint(p + off + n1, end, key) : 0;
        if (n2 == 0 || size > quint64(0x7fffffff) || !rest.holds(qint64(key)))
            return false;
        cells.push_back({qint64(key), qint64(size), p + off + n1 + n2});
        rest.hasLow = true;
        rest.low = qint64(key);
    }
    for (const Cell& c : cells) {
        QByteArray payload;
        std::vector<StoredValue> values;
        if (readPayload(c.payload, end, c.size, payload) && decodeRecord(payload, values)) {
            if (visit.row)
                visit.row(c.id, values);
        } else if (visit.damagedRow) {
            visit.damagedRow(c.id);
        }
    }
    return true;
}

bool PageScan::readPayload(const uchar* cell, const uchar* end, qint64 size, QByteArray& out) {
    const qint64 maxLocal = usable_ - 35;
    qint64 local = size;
    if (size > maxLocal) {
        const qint64 minLocal = (qint64(usable_ - 12) * 32 / 255) - 23;
        const qint64 k = minLocal + (size - minLocal) % (usable_ - 4);
        local = k <= maxLocal ? k : minLocal;
    }
    if (cell + local + (local < size ? 4 : 0) > end)
        return false;
    // A chain can be no longer than the file.
    if (size - local > qint64(pageCount_) * (usable_ - 4))
        return false;
    out.resize(size);
    char* to = out.data();
    std::memcpy(to, cell, size_t(local));
    if (local == size)
        return true;
    // The overflow chain: exactly as many pages as the value needs, the last one ending it.
    qint64 done = local;
    quint32 next = get4(cell + local);
    while (done < size) {
        const uchar* page = claim(next);
        if (!page)
            return false;
        const qint64 n = std::min<qint64>(usable_ - 4, size - done);
        std::memcpy(to + done, page + 4, size_t(n));
        done += n;
        next = get4(page);
    }
    return next == 0;
}

bool PageScan::decodeRecord(const QByteArray& payload, std::vector<StoredValue>& out) {
    const auto* p = reinterpret_cast<const uchar*>(payload.constData());
    const uchar* end = p + payload.size();
    quint64 headerSize = 0;
    int n = getVarint(p, end, headerSize);
    if (n == 0 || headerSize < quint64(n) || headerSize > quint64(payload.size()))
        return false;
    std::vector<quint64> types;
    qint64 body = 0;
    for (const uchar* h = p + n; h < p + headerSize;) {
        quint64 t = 0;
        const int m = getVarint(h, p + headerSize, t);
        const qint64 s = m ? serialSize(t) : -1;
        if (s < 0)
            return false;
        types.push_back(t);
        body += s;
        h += m;
    }
    // The values fill the rest of the payload exactly.
    if (qint64(headerSize) + body != payload.size())
        return false;
    out.clear();
    const uchar* v = p + headerSize;
    for (quint64 t : types) {
        StoredValue value;
        const qint64 s = serialSize(t);
        if (t >= 1 && t <= 6) {
            qint64 x = (v[0] & 0x80) ? -1 : 0;
            for (qint64 i = 0; i < s; ++i)
                x = qint64(quint64(x) << 8 | v[i]);
            value.kind = StoredValue::Kind::Integer;
            value.integer = x;
        } else if (t == 7) {
            quint64 bits = 0;
            for (int i = 0; i < 8; ++i)
                bits = bits << 8 | v[i];
            value.kind = StoredValue::Kind::Real;
            std::memcpy(&value.real, &bits, sizeof bits);
        } else if (t == 8 || t == 9) {
            value.kind = StoredValue::Kind::Integer;
            value.integer = qint64(t - 8);
        } else if (t >= 12) {
            value.kind = (t % 2) ? StoredValue::Kind::Text : StoredValue::Kind::Blob;
            value.bytes = QByteArray(reinterpret_cast<const char*>(v), qsizetype(s));
        }
        v += s;
        out.push_back(std::move(value));
    }
    return true;
}

} // namespace platform::dao::detail
