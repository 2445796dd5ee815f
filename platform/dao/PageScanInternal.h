#pragma once
// Pieces shared by the files of the page scan: the kinds of a tree's pages, the limits of the
// file format, and where the parts of one cell lie. Not part of the layer's interface.
#include "platform/dao/FileBytes.h"
#include "platform/dao/PageScan.h"

#include <utility>
#include <vector>

namespace platform::dao::detail {

inline bool isTablePage(uchar t) { return t == kInteriorTable || t == kLeafTable; }
inline bool isIndexPage(uchar t) { return t == kInteriorIndex || t == kLeafIndex; }

// No payload of this format is larger (SQLite's own limit on a value is below it).
constexpr qint64 kMaxPayload = 0x7fffffff;
// No tree of this format is deeper.
constexpr int kMaxDepth = 40;

// Which cell of which page: the owner of an overflow page.
inline quint64 cellRef(quint32 page, int index) { return quint64(page) << 17 | quint64(index + 1); }

// The positions of the longest run of strictly rising ids among `ids`, in order.
std::vector<size_t> longestRising(const std::vector<qint64>& ids);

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

// Of a cell whose values run onto overflow pages, what the walk for the overflow pages' owners
// needs: its place in its page and the parts of a Cell of the same names.
struct PageScan::SpillCell {
    qint64 id = 0;
    qint64 size = 0;
    qint64 local = 0;
    qint64 needed = 0;
    quint32 overflow = 0;
    int index = 0;
};

} // namespace platform::dao::detail
