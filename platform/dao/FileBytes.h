#pragma once
// The numbers of SQLite's file format as its pages hold them: big-endian integers, the
// variable-length integers of cells and records, and the kinds of the pages of a tree. Read
// by the repair's scan and by its check of the file's header. Not part of the layer's
// interface.
#include <QtGlobal>

namespace platform::dao::detail {

inline quint32 get2(const uchar* p) { return quint32(p[0]) << 8 | p[1]; }
inline quint32 get4(const uchar* p) {
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}

// A variable-length integer of the file format at `p`, not reading at or past `end`; the
// number of bytes it took, 0 when it runs past `end`.
inline int getVarint(const uchar* p, const uchar* end, quint64& v) {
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

constexpr uchar kInteriorIndex = 0x02;
constexpr uchar kInteriorTable = 0x05;
constexpr uchar kLeafIndex = 0x0a;
constexpr uchar kLeafTable = 0x0d;

inline bool isInterior(uchar t) { return t == kInteriorTable || t == kInteriorIndex; }

// The bytes of a payload of `payload` bytes that lie on its page, of `usable` bytes, in a cell
// of a table's leaf (`tableLeaf`) or of an index; the rest lies on overflow pages.
inline qint64 localBytes(qint64 payload, qint64 usable, bool tableLeaf) {
    const qint64 maxLocal = tableLeaf ? usable - 35 : (usable - 12) * 64 / 255 - 23;
    const qint64 minLocal = (usable - 12) * 32 / 255 - 23;
    if (payload <= maxLocal)
        return payload;
    const qint64 k = minLocal + (payload - minLocal) % (usable - 4);
    return k <= maxLocal ? k : minLocal;
}

} // namespace platform::dao::detail
