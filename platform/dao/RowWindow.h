#pragma once
// The row window of a recordset: the row ids of its set in order, the values kept of them, and
// the rules that say when kept values still hold.
//
// A recordset is a window of row ids (with the values of their rows) over one table:
// - with a criteria or sort text, the query runs once when it opens and the window holds
//   every matching row id in order; the values of the first rows come with it (up to the
//   cell budget), the others are read in blocks of the rows that follow (or, walking back,
//   precede) the row that becomes current, one statement a block;
// - over a whole table without a sort, the window is a page of row ids in row-id order,
//   fetched when needed, so that opening a large table costs nothing (the table family
//   opens whole tables only to add or find one row). The first page brings every column;
//   later pages bring only the columns read so far (a walk over a wide table reads a few of
//   its columns), and a column asked for that a page lacks is read with the rest of its row.
// Kept values are read again when anything may have changed them since they were fetched:
// a change of their table by any way, a rollback, a schema change; the recordset's own
// changes of single rows leave its other rows as they are.
#include "platform/dao/Internal.h"

#include <string>
#include <utility>
#include <vector>

namespace platform::dao::detail {

// Values that come with a query (rows x columns): a list of every item of a busy store (some
// 50,000 rows of a narrow table) comes whole, so that reading it row after row outside a
// transaction never goes back to the file for each row.
constexpr size_t kCachedCells = 1000000;
// The row memory kept for the next recordsets (see SpareArenas): at most two arenas that
// held a whole large list (a selection and the list built from it), the others smaller.
constexpr size_t kSpareCells = 2 * kCachedCells;
constexpr size_t kSmallSpareCells = 400000;
constexpr std::ptrdiff_t kLargeSpares = 2;
// The rows read together past the kept ones: as many as this many cells hold, between the
// bounds below (a block is one statement whatever its size).
constexpr size_t kBlockCells = 8192;
constexpr size_t kFewestBlockRows = 16;
constexpr size_t kMostBlockRows = 256;
constexpr int kFirstPage = 64;
constexpr int kLargestPage = 4096;

// One stored value of a row, kept as SQLite gave it; texts stay UTF-8 in the row's bytes
// until a reader asks for them. Absent: the page that brought the row left the column out.
struct Cell {
    enum Kind : uint8_t { Null, Int, Real, Text, Bytes, Absent } kind = Null;
    uint32_t len = 0;
    union {
        qint64 i = 0;
        double d;
        uint32_t off;
    };
};

// A row id of the window: whether its values are kept, and since when.
struct Row {
    quint64 gen = 0;
    int32_t cells = -1; // its first cell in the arena, or -1 when its values are not kept
    bool deleted = false;
};

// Values of rows: one cell per column for each row kept (the first `used` cells; the others
// are memory made once and filled again), and the texts of those cells; with the memory of a
// closed window's row ids, which the next window takes for its own.
struct Arena {
    std::vector<Cell> cells;
    size_t used = 0;
    std::string bytes;
    std::vector<qint64> keys;
    std::vector<Row> rows;
    void clear() { // keeps the memory
        used = 0;
        bytes.clear();
        keys.clear();
        rows.clear();
    }
};

// The memory of a closed window's rows, for the next window on the same thread (see
// RowWindow.cpp): an empty arena when none is kept.
Arena takeSpareArena();
void giveSpareArena(Arena&& arena);

// The values of one row as the readers see them; valid until the next row is read.
struct RowView {
    const Cell* cells;
    const char* bytes;
};

struct RowWindow {
    std::shared_ptr<DatabaseState> db;
    std::shared_ptr<const TableInfo> t;
    bool tableMode = false;
    SqlFilter filter;
    SqlSort order;
    std::shared_ptr<const DynasetPlan> plan; // the filter's and order's, and their queries
    std::vector<qint64> keys;
    std::vector<Row> rows;
    Arena arena = takeSpareArena(); // the rows that came with the query
    Arena spare;                    // the row read last on its own
    qint64 spareKey = 0;
    quint64 spareGen = 0; // 0: the spare holds nothing
    // The block of rows read last past the kept ones: the first cell in `block` of the row
    // at position blockFirst + i, or -1 when it has none (not found, or changed since by this
    // recordset).
    Arena block;
    std::vector<int32_t> blockCells;
    qsizetype blockFirst = 0;
    quint64 blockGen = 0;                            // 0: no block
    std::vector<std::pair<qint64, int32_t>> blockAt; // its row ids, sorted, with positions
    QString blockSql;                                // its statement, made once
    quint64 windowGen = 0;                           // when the kept rows were read
    quint64 windowValidAt = 0; // the latest change that left them as they were
    bool loaded = false;       // the window was filled at least once
    bool atStart = true;       // the window begins with the first row of the set
    bool atEnd = true;         // the window ends with the last row of the set
    qsizetype live = 0;        // rows of the window not deleted
    enum Where { Bof, AtRow, Eof } where = Bof;
    qsizetype pos = -1;
    int pageSize = kFirstPage;
    std::vector<char> wanted;     // by column: read by a reader since the recordset opened
    bool keysOnly = false;        // the rows' values are read when asked, never kept
    QString keysList;             // then the select list: row id and the texts sorted by
    std::vector<int> pageColumns; // the columns of the pages fetched from now on
    // The values kept of a query's rows, in cells (rows x columns); rows past it are read
    // one at a time.
    size_t cellBudget = kCachedCells;

    RowWindow() = default;
    RowWindow(const RowWindow&) = delete;
    RowWindow& operator=(const RowWindow&) = delete;
    virtual ~RowWindow() {
        arena.keys = std::move(keys);
        arena.rows = std::move(rows);
        giveSpareArena(std::move(arena));
    }

    EngineCore& core() const { return db->engine(); }
    // Called before the current row changes (the recordset's edit ends there).
    virtual void leaveRow() {}

    const ColumnInfo& col(int i) const {
        if (i < 0 || size_t(i) >= t->columns.size()) [[unlikely]]
            noColumn(i);
        return t->columns[size_t(i)];
    }
    [[noreturn]] void noColumn(int i) const;

    // Appends the values of the query's current row to an arena: its results from `first`
    // on are the values of `columns` (all cached columns, or some of them, the others then
    // absent). Gives the index of the row's first cell.
    int32_t readInto(Arena& a, const Query& q, int first, const std::vector<int>& columns) const;

    // Reads the rows of a query: the row id is its result `keyAt`, the values of `columns` its
    // results from `first` on. With `plainColumns` (places in a select list that begins with
    // the row id), stops and gives false at the first row whose text in one of those columns
    // is not plain ASCII (letters, digits, blanks).
    bool setWindow(Query& q, bool reverse, size_t cacheLimit, const std::vector<int>& columns,
                   const std::vector<int>* plainColumns = nullptr, int first = 1, int keyAt = 0);

    // The rows of a query whose values are kept: the cell budget over the cached columns.
    size_t cachedRows() const;

    // The query of the set's rows in index order or the language's (every column, or the
    // keys' list).
    QString querySql(bool indexOrder) const;
    // That query prepared: the plan's own statement when the recordset has a plan.
    sqlite3_stmt* queryStatement(bool indexOrder);
    void runQuery();

    // Table mode: a page of rows in row-id order.
    enum class Page { First, After, Before, Last, FromKey, AtOffset };

    // The select list of the next page: every cached column for the first page, then the
    // columns read so far.
    QString pageSelectList();

    void fetchPage(Page kind, qint64 key = 0);

    qsizetype nextLive(qsizetype from) const;

    qsizetype prevLive(qsizetype from) const;

    bool knownEmpty();

    // A lazily opened table positions itself on its first row when first asked.
    void start();

    void goTo(qsizetype i);

    void moveFirst();

    void moveLast();

    void moveNext();

    void movePrevious();

    // Makes the row with that id current when the set holds it.
    bool seekKey(qint64 key);

    // The current row's kept values (from the query or the block) while nothing was stored
    // since they were read; cells null otherwise.
    RowView keptRow() const {
        if (where != AtRow || !db->core)
            return {nullptr, nullptr};
        const quint64 now = db->core->dataGen;
        // The readers read a row column after column: the answer for the row stays while the
        // row is current and nothing was stored.
        if (keptPos == pos && keptGen == now)
            return keptAt;
        if (!loaded)
            return {nullptr, nullptr};
        const Row& r = rows[size_t(pos)];
        if (r.deleted)
            return {nullptr, nullptr};
        RowView found{nullptr, nullptr};
        if (r.cells >= 0 && r.gen == windowGen && windowValidAt == now) {
            found = {arena.cells.data() + r.cells, arena.bytes.data()};
        } else if (blockGen == now) {
            const size_t i = size_t(pos - blockFirst);
            if (pos >= blockFirst && i < blockCells.size() && blockCells[i] >= 0)
                found = {block.cells.data() + blockCells[i], block.bytes.data()};
        }
        if (found.cells) {
            keptAt = found;
            keptPos = pos;
            keptGen = now;
        }
        return found;
    }
    // keptRow's last answer: forgotten whenever kept values are read anew (their memory may
    // move) or the window changes.
    mutable RowView keptAt{nullptr, nullptr};
    mutable qsizetype keptPos = -1;
    mutable quint64 keptGen = 0;
    void forgetKept() { keptPos = -1; }

    // The current row: kept values while they hold, else as currentRowRead finds it.
    RowView currentRow() {
        const RowView r = keptRow();
        return r.cells ? r : currentRowRead();
    }
    RowView currentRowRead();

    // Reads the block of rows around the current one (see kBlockCells): those after it, or
    // those before it when the walk goes back from the block read last.
    void readBlock();
    // The block's row at the current position while the block holds; cells null otherwise.
    RowView blockRow() const;

    // Every cached column of the current row: the spare when it holds that row, else the row
    // read again into it.
    RowView wholeRow();

    // The current row with column i in it; notes that the column is read.
    RowView rowWith(int i) {
        if (wanted.empty()) [[unlikely]]
            wanted.assign(t->columns.size(), 0);
        wanted[size_t(i)] = 1;
        const RowView r = currentRow();
        return r.cells[i].kind == Cell::Absent ? wholeRow() : r;
    }

    qint64 currentKey();

    static QVariant cellValue(const RowView& r, const Cell& c);

    // Whether rows read at `at` are still as stored: nothing changed since, or only rows of
    // other tables did. Moves `at` on to now when they are.
    bool stillCurrent(quint64& at) const;

    // Records that this recordset is changing the stored rows itself (the row `key`, or 0
    // for a new one): `change` runs the statement. Without triggers nothing but that row
    // changes, so the other rows it holds stay current and need not be read again.
    template <class Change> void ownChange(qint64 key, Change change) {
        const bool windowOk = stillCurrent(windowValidAt);
        const bool spareOk = spareGen != 0 && spareKey != key && stillCurrent(spareGen);
        const bool blockOk = blockGen != 0 && stillCurrent(blockGen);
        change();
        EngineCore& c = core();
        c.changedTable(*t);
        if (t->hasTriggers)
            return;
        if (windowOk)
            windowValidAt = c.dataGen;
        if (spareOk)
            spareGen = c.dataGen;
        if (blockOk) {
            blockGen = c.dataGen;
            forgetInBlock(key);
        }
    }
    // The block no longer holds the row `key` (0: no row).
    void forgetInBlock(qint64 key);
};

} // namespace platform::dao::detail
