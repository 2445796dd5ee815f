#pragma once
// The fields of a database file's first page, each held against the other pages before the
// scan of a damaged file uses it, and the space of a table leaf held against its cells. Not
// part of the layer's interface.
#include <QByteArray>
#include <QStringList>

#include <array>
#include <vector>

namespace platform::dao::detail {

class PageScan;

// The page size and the bytes reserved at the end of each page.
struct FileLayout {
    int pageSize = 0; // 0: no size under which pages of a tree can be read
    int reserved = 0;
    bool sizeFromPages = false;     // the first page's size is missing or the pages contradict it
    bool reservedFromPages = false; // the pages' cells run into the bytes it says are reserved
};

// The layout of the `size` bytes at `data`: the page size under which most pages read as
// pages of a tree (the first page's own where no other size reads more), and its reserved
// bytes unless cells of the pages lie in them (the program's files reserve none).
FileLayout checkLayout(const uchar* data, qint64 size);

// The page sizes a file's layout is looked for under: 512 << k for k below this.
constexpr int kLayoutSizes = 8;

// For each page size 512 << k: how many of the chunks of that size at its multiples (the first
// chunk left out) read as pages of a tree, over the first 64 MiB of the `bytes` at `data`: the
// same stretch of the file for every size, so that the counts of two sizes can be held against
// each other. A chunk reads so when its first byte is a tree page's kind and its cell pointers
// fit its header and lie past them, within the chunk (an interior page has cells).
std::array<qint64, kLayoutSizes> treeShapeCounts(const uchar* data, qint64 bytes);

// The encoding of the file's texts (1 UTF-8, 2 UTF-16le, 3 UTF-16be) as the kinds of the
// table list's entries ("table", "index", ...) read: `stated` unless its entries read under
// another. `kinds` holds the first value of each entry, as stored.
int encodingOfEntries(const std::vector<QByteArray>& kinds, int stated);

// The pages of the file's free list (trunks and leaves) as its first page names them, held
// against the count of free pages it gives: the list from the first trunk it names where that
// list holds as many pages; else from the one trunk that a damaged bit of that pointer leaves
// it one bit away from, whose list holds as many. `confirmed` tells whether the count agreed;
// where it did not, the list as far as its trunks read as trunks of a list; where the pointer
// leads to no list at all, the one list one bit from it that reads whole, when the count is
// past the file's pages or one bit from that list's size.
std::vector<quint32> freePages(const uchar* data, quint32 pages, int pageSize, int usable,
                               bool& confirmed);

// Reads the table list (its tree mapped) for the encoding its entries read under and sets it
// on `scan`; with a line in `problems` for each field of the first page that the other pages
// contradicted.
void settleHeader(PageScan& scan, QStringList& problems);

// For each cell of the table leaf at `p` (its page header at `header`, `usable` bytes of it
// used), whether a row read from it may hold bytes of two writes (a torn page) or of damage.
// None where its cells, free blocks and fragments fill its cell area exactly, none over
// another, as every write of the engine leaves a page. Else the cells that lie over another,
// and those that share a sector (512 bytes, what a disk writes at once) with a cell that could
// not be read (`readable` by cell, one for each cell the page is read with: its count may be
// another than its header's); every cell where the page's own header is what does not add up,
// or where cells that it places in its cell area, in two sectors or more, read as rows that the
// leaf cannot hold (`foreign` by cell: an id outside its parents' keys).
std::vector<uint8_t> leafDoubts(const uchar* p, int header, int usable,
                                const std::vector<uint8_t>& readable,
                                const std::vector<uint8_t>& foreign);

} // namespace platform::dao::detail
