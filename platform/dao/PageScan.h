#pragma once
// Reading the rows of a database file page by page from its bytes, as SQLite's file format
// lays them out, without the engine: the repair of a damaged file. Every size, offset, count
// and pointer read from the file is checked against what is there before it is used.
//
// Before any row is read, every page is given to the one tree it belongs to, decided from
// the pointers of every tree (a damaged pointer of one table never takes a page of another),
// and every overflow page to the one row whose chain it belongs to. The rows are then read
// cell by cell: a cell that cannot be read is one damaged row, the other cells of its page
// are kept; a row is kept when the values its record names can be read whole, as SQLite
// itself reads it. Every page is parsed a bounded number of times, so a scan ends in time
// that grows with the file's pages, whatever it holds. Not part of the layer's interface.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <tuple>
#include <vector>

namespace platform::dao::detail {

// One stored value of a row.
struct StoredValue {
    enum class Kind { Null, Integer, Real, Text, Blob } kind = Kind::Null;
    qint64 integer = 0;
    double real = 0;
    // Text: in the file's encoding. Not a copy: the bytes of the scan's file, or of the row's
    // payload read from its overflow pages; a value kept after its visit must be copied.
    QByteArray bytes;
};

// Whether two rows' values are alike, kind, number and bytes.
inline bool sameValues(const std::vector<StoredValue>& a, const std::vector<StoredValue>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const StoredValue& x, const StoredValue& y) {
                          return x.kind == y.kind && x.integer == y.integer && x.real == y.real &&
                                 x.bytes == y.bytes;
                      });
}

// Makes each value's bytes a copy of its own, so that the values outlast the page or payload
// they were read from.
inline void ownBytes(std::vector<StoredValue>& values) {
    for (StoredValue& v : values)
        v.bytes = QByteArray(v.bytes.constData(), v.bytes.size());
}

// The text of a stored text value in the file's encoding (1 UTF-8, 2 UTF-16le, 3 UTF-16be).
QString textOf(const StoredValue& v, int encoding);

// The ids a page of a table's tree may hold, as its parents' keys allow: low < id <= high.
struct IdBounds {
    bool hasLow = false, hasHigh = false;
    qint64 low = 0, high = 0;
    bool holds(qint64 id) const { return (!hasLow || id > low) && (!hasHigh || id <= high); }
};

// One cell of a table leaf: a row, or a damaged row.
struct ScannedRow {
    std::optional<qint64> id; // none when the cell's id cannot be read
    bool whole = false;       // its values could be read whole
    // Read whole through overflow pages that another row's cell reaches as well, and that
    // nothing tells to be the one's or the other's.
    bool tied = false;
    std::vector<StoredValue> values;
    QByteArray payload; // the bytes its values lie in, when they are not all on its page
    // Its payload is no byte and its id outside what the leaf's parents' keys give it, or its
    // first bytes read as a free block that fits the page: no record is there (a free block's
    // first bytes, read through a cell pointer from an older state of the page). It names no
    // row.
    bool noRow = false;
    // Of those, one whose first bytes read as a free block: the row whose cell it was is gone.
    bool freed = false;
    // Its last values' types say more bytes than its payload holds, every value before them
    // ending exactly at its end: those values were read as Null, as SQLite's own recovery
    // reads a value past a record's end. Kept in doubt (only where the walk names doubts).
    bool pastEnd = false;
    // Its id out of the rising order of the page's ids, read only as the file's indexes hold
    // it with its values: its pointer and its bytes may be of two writes. Kept in doubt.
    bool outOfOrder = false;
    // Not read as a row, its id lying outside what the leaf's parents' keys give it, though
    // its values read whole: a cell of an older state of the page, whose row another leaf
    // holds now (or held when it was deleted).
    bool elsewhere = false;
    // Of those, one read whole through no overflow page that another row reaches as well: its
    // values are kept with it, for the walk to settle once every leaf is read.
    bool aside = false;
};

class PageScan {
public:
    // The rows whose cells of a leaf name no row: the id of each, where its place tells it.
    static std::vector<std::optional<qint64>> rowsOfNoRows(const std::vector<ScannedRow>& rows,
                                                           const IdBounds& b);
    // Reads the file (error 3051 when it cannot be read at all) or the bytes of one. Error
    // 3343 when no page of it can be taken for a page of a database. A damaged first page
    // is no reason to refuse: the page size is then found from the other pages.
    explicit PageScan(const QString& path);
    explicit PageScan(QByteArray bytes);
    ~PageScan();
    PageScan(const PageScan&) = delete;
    PageScan& operator=(const PageScan&) = delete;

    // 1 UTF-8, 2 UTF-16le, 3 UTF-16be: the encoding of Text values.
    int textEncoding() const { return encoding_; }
    // The encoding the table list's entries read under, where the first page says another.
    void setTextEncoding(int encoding) { encoding_ = encoding; }
    quint32 pageCount() const { return pageCount_; }
    int pageSize() const { return pageSize_; }
    // True when the file's first 100 bytes do not describe it (the layout was found from the
    // other pages).
    bool headerDamaged() const { return headerDamaged_; }
    // True when the first page's reserved bytes were contradicted by the cells of the pages.
    bool reservedDamaged() const { return reservedDamaged_; }
    // The first page of the tree that mapTrees() gave `page` to; 0 for none.
    quint32 treeOf(quint32 page) const { return page <= pageCount_ ? owner_[page] : 0; }
    // True when `page` is the first page of a table's tree as its type says.
    bool isTableRoot(quint32 page);

    // Decides the tree of every page from the trees whose first pages are `roots` (tables,
    // indexes, the table list), and the row of every overflow page. Called again with more
    // roots, it decides anew. A walk reads only what this gave to its tree. The trees of
    // `found` (pages that no tree reaches) take only pages that none of `roots` reaches.
    void mapTrees(const std::vector<quint32>& roots, const std::vector<quint32>& found = {});

    struct Visitor {
        std::function<void(qint64 id, const std::vector<StoredValue>& values)> row;
        // A row found whose values are not whole; its id when that can be read.
        std::function<void(std::optional<qint64> id)> damagedRow;
        // A page of the tree that could not be read, or that a damaged pointer sent
        // elsewhere: the ids its rows had.
        std::function<void(quint32 page, const IdBounds& ids)> damagedPage;
        // A leaf of the tree some of whose cells are not whole rows of it, or that holds a row
        // read through a chain on the free list (a state from before the row was deleted): the
        // ids it may have held (its other rows are read).
        std::function<void(quint32 page, const IdBounds& ids)> damagedLeaf;
        // Ids beyond a leaf's cells' ids but inside its parents' keys (below its first id
        // where its bytes hold a row whole outside its cells): rows a cell count from an older
        // state may hide.
        std::function<void(const IdBounds& ids)> hiddenRows;
        // Every leaf read: the ids its parents' keys give it.
        std::function<void(const IdBounds& ids)> leafRead;
        // True when the file's own indexes hold this id with these values (an index's entry
        // holds the indexed values and the id): decides between two cells of one id.
        std::function<bool(qint64 id, const std::vector<StoredValue>& values)> confirm;
        // A row read whole through overflow pages that another row reaches as well (see
        // ScannedRow::tied); without it, such a row is a damaged row.
        std::function<void(qint64 id, const std::vector<StoredValue>& values)> tiedRow;
        // Each of two copies or more of one row, read whole on leaves whose keys leave them
        // outside (a leaf of an older state beside the row's own), each where the leaves show a
        // row, that the file's indexes do not tell apart; without it, they are settled as any
        // other cell outside its leaf's keys.
        std::function<void(qint64 id, const std::vector<StoredValue>& values)> tiedCopy;
        // Called just before `row` for a row whose page's bytes are not of one write (its
        // cells and free space do not add up): its values may be of two.
        std::function<void(qint64 id)> inDoubt;
        // Called just before `row` for a row read whole through an overflow chain on the free
        // list: a cell of a state from before the row was deleted (a page torn back to it).
        std::function<void(qint64 id)> fromFreeList;
        // The table's column that names the row id, -1 for none: its stored value is never
        // read (it is Null), so that a damaged type of it, when it is the record's last, is
        // no damage to the row, as stock SQLite reads it.
        int alias = -1;
        // Asked after each leaf: true ends the walk there.
        std::function<bool()> enough;
    };
    // Reads the rows of the table whose tree begins at page `root`, in the order of their ids.
    void walkTable(quint32 root, const Visitor& visit);

    // The table leaves that no tree reaches and that are not free: those below a damaged page
    // of a table's tree, or of a table whose first page is unknown. Each page's cells at once.
    void walkUnreachedLeaves(
        const std::function<void(quint32 page, std::vector<ScannedRow>& rows)>& leaf);

    // The pages that look like the first page of a table's tree and that no tree reaches:
    // the trees of tables whose entry in the table list is lost.
    std::vector<quint32> unreachedTableRoots();

    // The entries of the index whose tree begins at `root`: for each, its values (the indexed
    // columns, then the row id). Entries that cannot be read whole are skipped, and those of
    // a page whose cells and free space do not add up; false when there were such, or pages
    // of the tree that could not be read.
    bool walkIndex(quint32 root, const std::function<void(const std::vector<StoredValue>&)>& entry);
    // The same, with the page each entry lies on and whether that page is a leaf. With
    // `untrusted`, every cell of each leaf whose cells and free space do not add up, in the
    // order of its pointers: its values where they read whole, else nullptr; `freed` where its
    // first bytes read as a free block of the page (an entry freed by the write whose bytes
    // these are, unless its values read as an entry of the index).
    bool walkIndexPages(
        quint32 root,
        const std::function<void(quint32 page, bool leaf, const std::vector<StoredValue>&)>& entry,
        const std::function<void(quint32 page, const std::vector<StoredValue>* entry, bool freed)>&
            untrusted = {});

    // True when the indexes of the table whose tree begins at `root` hold a row of this id
    // with these values, and the values are as many as a row of the table holds: decides a
    // page that two tables' trees reach alike.
    std::function<bool(quint32 root, qint64 id, const std::vector<StoredValue>& values)> confirmRow;

    // Called once for each page when it is first parsed.
    std::function<void()> onPage;

private:
    enum Owner : quint32 { kNone = 0 };
    struct Cell; // where a cell's parts lie
    void init(const QString& name);
    void readFreeList(bool headerOk);
    const uchar* page(quint32 number);
    uchar firstByte(quint32 number); // of a page within the file
    // Counts the page against the window of the file's bytes held at once.
    void charge(quint32 number);
    // Each page's first bytes into heads_, read once in order.
    void readPageHeads();
    quint32 nextOf(quint32 number) const { return heads_[number].next; } // its first 4 bytes
    int headerOffset(quint32 number) const { return number == 1 ? 100 : 0; }
    bool parseCell(const uchar* p, int pageHeader, int index, bool table, Cell& out) const;
    int cellCount(const uchar* p, int pageHeader) const;
    int cellOffset(const uchar* pointer) const;
    int countFromSpace(const uchar* p, int pageHeader, uchar type, int stated) const;
    // True when the page's cells (as its header counts them), free blocks and fragments fill
    // its cell area exactly, none over another, as every write of the engine leaves a page.
    bool addsUp(const uchar* p, int pageHeader, uchar type) const;
    qint64 cellBytes(uchar type, const uchar* cell, const uchar* end) const;
    bool childInFile(const Cell& c) const;
    void readHeader(Cell& c);
    static bool mayBeRecord(const Cell& c);
    static qsizetype valuesFilling(const uchar* p, qint64 size);
    bool payloadBytes(const Cell& c, quint64 ref, qint64 count, QByteArray& out,
                      bool* tied = nullptr);
    // The cells of a table leaf into `out` (its earlier rows reused).
    void readLeafCells(quint32 number, const IdBounds& b, std::vector<ScannedRow>& out,
                       const Visitor* visit = nullptr);
    // The steps of reading a leaf's cells.
    std::vector<uint8_t> cellsInOrder(const uchar* p, int hdr, const IdBounds& b,
                                      std::vector<Cell>& parsed) const;
    std::vector<qint64> cellStarts(const uchar* p, int hdr, int cells) const;
    qint64 nextStart(const std::vector<qint64>& starts, qint64 offset) const;
    bool freedCell(const uchar* p, int hdr, int cells, int i,
                   const std::vector<qint64>& starts) const;
    void fillRow(quint32 number, int i, Cell& c, ScannedRow& row, const std::vector<qint64>& starts,
                 const Visitor* visit);
    void readRecord(quint32 number, int i, Cell& c, ScannedRow& row,
                    const std::vector<qint64>& starts);
    static void readWithIdLast(const Cell& c, ScannedRow& row, const Visitor& visit);
    static void readPastEnd(const Cell& c, ScannedRow& row, const Visitor& visit);
    static void startRow(const Cell& c, const IdBounds& b, bool freed, ScannedRow& row);
    static void setAside(ScannedRow& row);
    // A cell read whole whose id lies outside its leaf's keys (ScannedRow::elsewhere): its id,
    // its leaf, whether its row is in doubt however it is settled (its page's bytes not of one
    // write, its values read past its end, its chain decided by their order), and its values
    // (copies) where they were kept.
    struct Stray {
        qint64 id = 0;
        quint32 page = 0;
        bool doubt = false;
        bool aside = false;
        bool inOrder = false; // its id rises with those of the leaf's cells that read whole
        // Every cell of its leaf is a stray read whole, their ids rising: a leaf stock SQLite
        // reads row by row, whatever its parents' keys say. `lone`: the leaf's only cell.
        bool wholeLeaf = false;
        bool lone = false;
        std::vector<StoredValue> values;
    };
    // A row of a leaf on the free list, held back until every leaf of the walk is read: a stray
    // of the same id in the order of a leaf that is not free, read before it or after, may
    // outrank it (see settleWalk()).
    struct FreedRow {
        qint64 id = 0;
        quint32 page = 0;
        IdBounds ids; // its leaf's keys
        std::vector<StoredValue> values;
    };
    // What a walk of a table's tree read: each row read whole with its leaf, the ids of the
    // other cells that name a row of the tree, the strays, and the rows of freed leaves held
    // back.
    struct TreeIds {
        std::vector<std::pair<qint64, quint32>> rows;
        std::vector<qint64> cells;
        std::vector<Stray> strays;
        std::vector<FreedRow> freed;
        std::vector<quint32> leaves; // in the order of the walk
    };
    bool readsFreedChain(quint32 number, const std::vector<ScannedRow>& rows) const;
    bool visitLeafRows(quint32 number, const uchar* p, int hdr, const IdBounds& ids,
                       const std::vector<ScannedRow>& rows, const Visitor& visit, TreeIds& read);
    // The strays of a walk, once its leaves are read (`complete` when all of them were): each
    // kept as a row, or counted lost where the ids of its stretch show a loss (`showingLoss`);
    // copies of one row kept where the file's indexes tell which is the row, else each handed to
    // `tiedCopy`. The steps: whether a stray would be kept were it its id's only one; whether a
    // leaf's lone stray stands in the walk's order.
    bool keepsStray(const TreeIds& read, const Stray& s, const Visitor& visit) const;
    static bool risesWithWalk(const TreeIds& read, const Stray& s,
                              std::vector<std::pair<qint64, quint32>>::const_iterator above);
    void settleStrays(TreeIds& read, const std::vector<IdBounds>& showingLoss, const Visitor& visit,
                      bool complete);
    // The rows of freed leaves held back, each handed on or outranked by a stray, and
    // settleStrays().
    void settleWalk(TreeIds& read, const std::vector<IdBounds>& showingLoss, const Visitor& visit,
                    bool complete);
    // Whether a stray of a leaf that is not free outranks a freed leaf's row of id `id`.
    bool strayOutranks(qint64 id, TreeIds& read) const;
    // Of cells of one leaf that share an id, the one the file's indexes confirm.
    void settleSameIds(const std::vector<Cell>& parsed, const std::vector<uint8_t>& inOrder,
                       const Visitor& visit, const std::function<void(int)>& fill,
                       std::vector<ScannedRow>& out);
    // Of cells left out of the order of a leaf's ids, within its parents' keys and of an id
    // no other cell has, those read whole that the file's indexes confirm.
    void keepConfirmedOutOfOrder(const std::vector<Cell>& parsed,
                                 const std::vector<uint8_t>& inOrder, const IdBounds& b,
                                 const Visitor& visit, const std::function<void(int)>& fill,
                                 std::vector<ScannedRow>& out);
    // The cell of a whole overflow chain: its table's tree, its id, its first page, the cell.
    struct ChainStart {
        quint32 root;
        qint64 id;
        quint32 head;
        quint64 ref;
        qint64 count; // the pages its values take
    };
    void settleChainTies(const std::vector<ChainStart>& starts);
    // The steps of settleChainTies().
    bool tiedChain(quint32 page, quint64 ref) const;
    std::vector<quint32> chainFrom(quint32 head, qint64 count,
                                   const std::vector<uint8_t>& allowed) const;
    std::vector<std::pair<quint32, qint64>> orphanChains(const std::vector<uint8_t>& orphan) const;
    using ChainOrder =
        std::vector<std::pair<quint32, std::pair<qint64, quint32>>>; // root, (id, head)
    ChainOrder chainOrder(const std::vector<ChainStart>& starts) const;
    static bool inChainOrder(const ChainOrder& order, const ChainStart& row, quint32 head);
    // The steps of mapTrees(). A tree's claim on a page it reaches: the page, the tree's root,
    // the ids its parent's keys leave it.
    struct Claim {
        quint32 page, root;
        IdBounds ids;
    };
    std::vector<Claim> walkTrees(const std::vector<quint32>& roots);
    // `weak`: the roots (sorted) of the trees that no table-list row reaches.
    void ownPages(std::vector<Claim>& claims, const std::vector<quint32>& weak);
    // The overflow pages that cells reach: each claim a page, its score, the cell; the whole
    // chains' cells; the whole chains in `pages` (from, count).
    struct ChainClaims {
        std::vector<std::tuple<quint32, int, quint64>> pages;
        std::vector<ChainStart> starts;
        std::vector<std::pair<size_t, size_t>> heads;
        // The cells whose whole chain lies on the free list, with its first page.
        std::vector<std::pair<quint64, quint32>> freed;
    };
    ChainClaims claimChains(const std::vector<quint32>& weak);
    void ownChains(ChainClaims& chains);
    bool readsThrough(const ChainStart& row, const std::vector<quint32>& pages);
    void settleTies(
        const std::vector<std::pair<quint32, std::vector<std::pair<quint32, IdBounds>>>>& ties);
    // The page's kind: its own type byte, or the kind its parent gave it.
    uchar typeOf(const uchar* p, int pageHeader) const;
    // The children of an interior table page whose own type byte disagrees with their
    // siblings' and whose cells read as their siblings' kind are taken for that kind.
    void kindFromParent(const std::vector<std::pair<quint32, IdBounds>>& children);
    // The children of an interior table page and the ids each may hold; with `afterLost`,
    // for each of them whether a cell before it (since the one before) could not be read.
    std::vector<std::pair<quint32, IdBounds>>
    childrenOf(const uchar* p, int pageHeader, const IdBounds& ids,
               std::vector<uint8_t>* afterLost = nullptr) const;
    bool readsAs(quint32 number, uchar type, const IdBounds& b);
    // How well the last page of a chain fits the cell's stated size: 2 its bytes end where
    // the payload ends (zeros after a last byte that is not), 1 zeros follow, 0 neither.
    struct SpillCell;
    int chainFit(const SpillCell& c, const uchar* last) const;
    // `ignoreFrom`: the values from this one on are taken for Null, whatever their types say
    // (no reader reads them).
    static bool decodeRecord(const uchar* p, qint64 size, std::vector<StoredValue>* out,
                             qint64* needed, qsizetype ignoreFrom = -1);

    QFile file_;
    const uchar* data_ = nullptr;
    QByteArray copy_; // the file's bytes when it cannot be mapped
    bool mapped_ = false;
    static constexpr qint64 kWindow = qint64(64) << 20; // bytes read before they are given back
    qint64 charged_ = 0;
    // The file is held in stretches of this many bytes: the system reads a mapped file's
    // pages a stretch at a time. Those held since the window was last given back, by number.
    static constexpr qint64 kStretch = qint64(64) << 10;
    std::vector<uint8_t> held_;
    // Of each page: its kind byte (at its header) and its first 4 bytes (an overflow or
    // free-list page's next), read once, so that the walks that only look at them do not
    // read the page again.
    struct Head {
        uchar kind = 0;
        quint32 next = 0;
        int lastByte = 0; // the offset of its last byte that is not 0 below its usable end
    };
    std::vector<Head> heads_;
    // The cells of a page whose values run onto overflow pages, as its kind reads them: the
    // walk for the overflow pages' owners reads each page once, however often the trees are
    // decided. By page number, the kind they were read as (0 when not read yet) and where
    // they lie in spills_ (a page read again as another kind has its cells added anew).
    struct Spilling {
        uchar kind = 0;
        quint32 first = 0, count = 0;
    };
    std::span<const SpillCell> spillingCells(quint32 number, uchar kind);
    std::vector<Spilling> spilling_;
    std::vector<SpillCell> spills_;
    qint64 size_ = 0;
    int pageSize_ = 0;
    int usable_ = 0;
    int encoding_ = 1;
    bool headerDamaged_ = false;
    bool reservedDamaged_ = false;
    quint32 pageCount_ = 0;
    std::vector<uint8_t> touched_; // by page number: parsed already (for onPage)
    // By page number: on the free list, as one of its leaves (kFreeLeaf) or trunks (kFreeTrunk).
    enum FreeKind : uint8_t { kFreeLeaf = 1, kFreeTrunk = 2 };
    std::vector<uint8_t> free_;
    std::vector<quint32> owner_; // by page number: the root of its tree, kNone
    std::vector<quint64> chain_; // by page number: the cell whose overflow it is, 0 none
    // The overflow pages that two cells reach alike, each with either cell: (page, cell).
    std::vector<std::pair<quint32, quint64>> tied_;
    // The pages of a whole chain that a row enters at its first page while another row's
    // chain, leading into it, took it: the first row reads them as well (both in doubt).
    std::vector<std::pair<quint32, quint64>> shared_;
    // The cells whose pointer was found sent to another row's chain, with their own chain's
    // first page; and the cells whose chain was decided so (their rows are in doubt).
    std::vector<std::pair<quint64, quint32>> redirect_;
    std::vector<quint64> doubt_;
    // The cells whose row was read through a chain on the free list, in order: their leaf holds
    // a state from before the row was deleted.
    std::vector<quint64> freedRead_;
    // By page number: the kind its cells were counted as, and their number (-1 not yet).
    mutable std::vector<std::pair<uchar, int>> counts_;
    std::vector<uchar> kind_;      // by page number: the kind its parent gave it, 0 its own
    std::vector<IdBounds> bounds_; // by page number: the ids its tree's parents allow it
};

} // namespace platform::dao::detail
