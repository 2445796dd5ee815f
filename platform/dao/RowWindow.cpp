// The row window of a recordset and the memory its rows are kept in.
#include "platform/dao/RowWindow.h"

#include <algorithm>

namespace platform::dao::detail {

namespace {

// The row memory of closed recordsets, for the next ones on the same thread. A list that is
// opened again and again (a search as the user types) then fills warm memory instead of
// growing its arena from nothing and faulting in fresh pages each time.
class SpareArenas {
public:
    ~SpareArenas() { gone() = true; }
    // Set once this thread's arenas are destroyed; recordsets closed later (held by objects
    // that outlive them at exit) simply free their memory.
    static bool& gone() {
        thread_local bool flag = false;
        return flag;
    }
    Arena take() {
        if (kept_.empty())
            return {};
        Arena a = std::move(kept_.back());
        kept_.pop_back();
        return a;
    }
    void give(Arena&& a) {
        constexpr size_t kMostBytes = size_t(32) << 20;
        if (kept_.size() >= 4 || a.cells.capacity() > kSpareCells ||
            a.bytes.capacity() > kMostBytes || a.rows.capacity() > kSpareCells)
            return;
        const auto large = [](const Arena& x) { return x.cells.capacity() > kSmallSpareCells; };
        if (large(a) && std::count_if(kept_.begin(), kept_.end(), large) >= kLargeSpares)
            return;
        a.clear();
        kept_.push_back(std::move(a));
    }

private:
    std::vector<Arena> kept_;
};

SpareArenas* spareArenas() {
    if (SpareArenas::gone())
        return nullptr;
    thread_local SpareArenas arenas;
    return &arenas;
}

} // namespace

Arena takeSpareArena() {
    SpareArenas* a = spareArenas();
    return a ? a->take() : Arena{};
}

void giveSpareArena(Arena&& arena) {
    if (SpareArenas* a = spareArenas())
        a->give(std::move(arena));
}

void RowWindow::noColumn(int i) const {
    fail(errors::ItemNotFound, QStringLiteral("Item %1 not found in '%2'.").arg(i).arg(t->name));
}

// Appends the values of the query's current row to an arena: its results from `first`
// on are the values of `columns` (all cached columns, or some of them, the others then
// absent). Gives the index of the row's first cell.
int32_t RowWindow::readInto(Arena& a, const Query& q, int first,
                            const std::vector<int>& columns) const {
    const size_t n = t->columns.size();
    const size_t start = a.used;
    if (a.cells.size() < start + n)
        a.cells.resize(std::max(start + n, 2 * a.cells.size()));
    a.used = start + n;
    Cell* const cells = a.cells.data() + start;
    if (columns.size() != n) {
        // The columns not read: long binaries read as Null here (they are read on their own),
        // the columns a page left out as absent.
        Cell missing;
        if (columns.size() != t->cachedColumns.size())
            missing.kind = Cell::Absent;
        std::fill(cells, cells + n, missing);
    }
    sqlite3_stmt* const st = q.get();
    const int* const at = columns.data();
    const int count = int(columns.size());
    for (int j = 0; j < count; ++j) {
        Cell& c = cells[at[j]];
        sqlite3_value* const v = sqlite3_column_value(st, first + j);
        switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            c.kind = Cell::Int;
            c.i = sqlite3_value_int64(v);
            break;
        case SQLITE_FLOAT:
            c.kind = Cell::Real;
            c.d = sqlite3_value_double(v);
            break;
        case SQLITE_TEXT: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
            c.kind = Cell::Text;
            c.len = uint32_t(sqlite3_value_bytes(v));
            c.off = uint32_t(a.bytes.size());
            a.bytes.append(p, c.len);
            break;
        }
        case SQLITE_BLOB: {
            const auto* p = static_cast<const char*>(sqlite3_value_blob(v));
            c.kind = Cell::Bytes;
            c.len = uint32_t(sqlite3_value_bytes(v));
            c.off = uint32_t(a.bytes.size());
            a.bytes.append(p, c.len);
            break;
        }
        default:
            c.kind = Cell::Null;
            break;
        }
    }
    return int32_t(start);
}

// Reads the rows of a query. With `plainColumns`, stops and gives false at the first row
// whose text in one of those columns is not plain ASCII (letters, digits, blanks).
bool RowWindow::setWindow(Query& q, bool reverse, size_t cacheLimit,
                          const std::vector<int>& columns, const std::vector<int>* plainColumns,
                          int first, int keyAt) {
    if (keys.capacity() == 0 && rows.capacity() == 0) {
        // The row ids' memory of the window that held this arena before.
        keys.swap(arena.keys);
        rows.swap(arena.rows);
    }
    forgetKept();
    keys.clear();
    rows.clear();
    arena.clear();
    spareGen = 0;
    blockGen = 0;
    const quint64 gen = core().dataGen;
    windowGen = windowValidAt = gen;
    while (q.step()) {
        if (plainColumns) {
            sqlite3_stmt* st = q.get();
            for (int place : *plainColumns) {
                const int c = place - 1 + first;
                if (sqlite3_column_type(st, c) != SQLITE_TEXT)
                    continue;
                const auto* p = sqlite3_column_text(st, c);
                if (!isPlainAscii(p, sqlite3_column_bytes(st, c)))
                    return false;
            }
        }
        keys.push_back(q.intValue(keyAt));
        Row r;
        if (rows.size() < cacheLimit) {
            r.cells = readInto(arena, q, first, columns);
            r.gen = gen;
        }
        rows.push_back(r);
    }
    if (reverse) {
        std::reverse(keys.begin(), keys.end());
        std::reverse(rows.begin(), rows.end());
    }
    live = qsizetype(keys.size());
    loaded = true;
    return true;
}

size_t RowWindow::cachedRows() const {
    return keysOnly ? 0 : cellBudget / std::max<size_t>(t->cachedColumns.size(), 1);
}

QString RowWindow::querySql(bool indexOrder) const {
    if (plan && keysList.isEmpty())
        return indexOrder ? plan->indexSql : plan->localeSql;
    return selectSql(*t, filter, indexOrder ? order.order : order.localeOrder, keysList);
}

sqlite3_stmt* RowWindow::queryStatement(bool indexOrder) {
    EngineCore& c = core();
    if (!plan || !keysList.isEmpty())
        return c.prepare(querySql(indexOrder));
    DynasetPlan::Prepared& p = indexOrder ? plan->indexSt : plan->localeSt;
    if (!p.st || p.stmtGen != c.stmtGen) {
        p.st = c.prepare(indexOrder ? plan->indexSql : plan->localeSql);
        p.stmtGen = c.stmtGen;
    }
    return p.st;
}

void RowWindow::runQuery() {
    // Text sorted in index order is the user's order when every sorted text is plain
    // ASCII and the language keeps those letters in their usual order; otherwise the
    // rows are sorted again by the language itself.
    const bool indexOrder = order.localeOrder.isEmpty() || sortOrderFollowsAscii();
    // The row id comes first, or as the auto-number column (see selectSql).
    const bool values = keysList.isEmpty() && t->keyAt >= 0;
    const int first = values ? 0 : 1;
    const int keyAt = values ? t->keyAt : 0;
    bool done = false;
    {
        Query q(core(), queryStatement(indexOrder), false);
        q.bindAll(filter.binds);
        done = setWindow(q, false, cachedRows(), t->cachedColumns,
                         indexOrder && !order.localeOrder.isEmpty() ? &order.textColumns : nullptr,
                         first, keyAt);
    }
    if (!done) {
        Query q(core(), queryStatement(false), false);
        q.bindAll(filter.binds);
        setWindow(q, false, cachedRows(), t->cachedColumns, nullptr, first, keyAt);
    }
    atStart = atEnd = true;
}

// The select list of the next page: every cached column for the first page, then the
// columns read so far.
QString RowWindow::pageSelectList() {
    if (!loaded || wanted.empty()) {
        pageColumns = t->cachedColumns;
        return t->selectList;
    }
    pageColumns.clear();
    QString list = QStringLiteral("rowid");
    for (int i : t->cachedColumns)
        if (wanted[size_t(i)]) {
            pageColumns.push_back(i);
            list += QLatin1String(", ") + t->columns[size_t(i)].ident;
        }
    return list;
}

void RowWindow::fetchPage(Page kind, qint64 key) {
    QString sql =
        QLatin1String("SELECT ") + pageSelectList() + QLatin1String(" FROM ") + t->qualified;
    bool reverse = false;
    switch (kind) {
    case Page::First:
    case Page::AtOffset:
        sql += QLatin1String(" ORDER BY rowid LIMIT ?");
        break;
    case Page::After:
        sql += QLatin1String(" WHERE rowid > ? ORDER BY rowid LIMIT ?");
        break;
    case Page::FromKey:
        sql += QLatin1String(" WHERE rowid >= ? ORDER BY rowid LIMIT ?");
        break;
    case Page::Before:
        sql += QLatin1String(" WHERE rowid < ? ORDER BY rowid DESC LIMIT ?");
        reverse = true;
        break;
    case Page::Last:
        sql += QLatin1String(" ORDER BY rowid DESC LIMIT ?");
        reverse = true;
        break;
    }
    if (kind == Page::AtOffset)
        sql += QLatin1String(" OFFSET ?");
    Query q(core(), sql);
    int i = 1;
    if (kind == Page::After || kind == Page::Before || kind == Page::FromKey)
        q.bindInt(i++, key);
    q.bindInt(i++, pageSize);
    if (kind == Page::AtOffset)
        q.bindInt(i++, key);
    setWindow(q, reverse, size_t(pageSize), pageColumns);
    const bool full = qsizetype(keys.size()) == pageSize;
    switch (kind) {
    case Page::First:
        atStart = true;
        atEnd = !full;
        break;
    case Page::AtOffset:
        atStart = key == 0;
        atEnd = !full;
        break;
    case Page::After:
    case Page::FromKey:
        atStart = false;
        atEnd = !full;
        break;
    case Page::Before:
        atStart = !full;
        atEnd = false;
        break;
    case Page::Last:
        atStart = !full;
        atEnd = true;
        break;
    }
    pageSize = std::min(pageSize * 4, kLargestPage);
}

qsizetype RowWindow::nextLive(qsizetype from) const {
    for (qsizetype i = std::max<qsizetype>(from, 0); i < qsizetype(keys.size()); ++i)
        if (!rows[size_t(i)].deleted)
            return i;
    return -1;
}

qsizetype RowWindow::prevLive(qsizetype from) const {
    for (qsizetype i = std::min(from, qsizetype(keys.size()) - 1); i >= 0; --i)
        if (!rows[size_t(i)].deleted)
            return i;
    return -1;
}

bool RowWindow::knownEmpty() {
    start();
    return atStart && atEnd && live == 0;
}

// A lazily opened table positions itself on its first row when first asked.
void RowWindow::start() {
    if (loaded)
        return;
    fetchPage(Page::First);
    const qsizetype i = nextLive(0);
    where = i >= 0 ? AtRow : Eof;
    pos = i >= 0 ? i : qsizetype(keys.size());
}

void RowWindow::goTo(qsizetype i) {
    leaveRow();
    where = AtRow;
    pos = i;
}

void RowWindow::moveFirst() {
    leaveRow();
    if (tableMode && (!loaded || !atStart))
        fetchPage(Page::First);
    start();
    const qsizetype i = nextLive(0);
    if (i < 0)
        fail(errors::NoCurrentRecord, QStringLiteral("No current record."));
    goTo(i);
}

void RowWindow::moveLast() {
    leaveRow();
    if (tableMode && (!loaded || !atEnd))
        fetchPage(Page::Last);
    start();
    const qsizetype i = prevLive(qsizetype(keys.size()) - 1);
    if (i < 0)
        fail(errors::NoCurrentRecord, QStringLiteral("No current record."));
    goTo(i);
}

void RowWindow::moveNext() {
    start();
    if (where == Eof || knownEmpty())
        fail(errors::NoCurrentRecord, QStringLiteral("No current record."));
    leaveRow();
    if (where == Bof && tableMode && !atStart)
        fetchPage(Page::First);
    qsizetype i = nextLive(where == Bof ? 0 : pos + 1);
    while (i < 0 && !atEnd) {
        fetchPage(Page::After, keys.empty() ? 0 : keys.back());
        i = nextLive(0);
    }
    if (i >= 0) {
        goTo(i);
    } else {
        where = Eof;
        pos = qsizetype(keys.size());
    }
}

void RowWindow::movePrevious() {
    start();
    if (where == Bof || knownEmpty())
        fail(errors::NoCurrentRecord, QStringLiteral("No current record."));
    leaveRow();
    if (where == Eof && tableMode && !atEnd)
        fetchPage(Page::Last);
    qsizetype i = prevLive(where == Eof ? qsizetype(keys.size()) - 1 : pos - 1);
    while (i < 0 && !atStart) {
        fetchPage(Page::Before, keys.empty() ? 0 : keys.front());
        i = prevLive(qsizetype(keys.size()) - 1);
    }
    if (i >= 0) {
        goTo(i);
    } else {
        where = Bof;
        pos = -1;
    }
}

// Makes the row with that id current when the set holds it.
bool RowWindow::seekKey(qint64 key) {
    start();
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key && !rows[i].deleted) {
            goTo(qsizetype(i));
            return true;
        }
    if (!tableMode)
        return false;
    leaveRow();
    fetchPage(Page::FromKey, key);
    if (!keys.empty() && keys.front() == key) {
        goTo(0);
        return true;
    }
    // Not there: leave a window that is still coherent.
    fetchPage(Page::First);
    where = Bof;
    pos = -1;
    return false;
}

RowView RowWindow::currentRowRead() {
    start();
    if (where != AtRow)
        fail(errors::NoCurrentRecord, QStringLiteral("No current record."));
    Row& r = rows[size_t(pos)];
    if (r.deleted)
        fail(errors::RecordDeleted, QStringLiteral("The record is deleted."));
    if (r.cells >= 0 && r.gen == windowGen && stillCurrent(windowValidAt))
        return {arena.cells.data() + r.cells, arena.bytes.data()};
    // Read the row again: it may have changed since it came, or never came.
    r.cells = -1;
    if (tableMode)
        return wholeRow();
    const size_t i = size_t(pos - blockFirst);
    if (blockGen != 0 && pos >= blockFirst && i < blockCells.size() && stillCurrent(blockGen)) {
        // The block holds: a row it lacks was changed by this recordset since, or is gone.
        const RowView b = blockRow();
        return b.cells ? b : wholeRow();
    }
    readBlock();
    const RowView b = blockRow();
    return b.cells ? b : wholeRow(); // not found: wholeRow finds it deleted
}

RowView RowWindow::blockRow() const {
    const size_t i = size_t(pos - blockFirst);
    if (blockGen == 0 || pos < blockFirst || i >= blockCells.size() || blockCells[i] < 0)
        return {nullptr, nullptr};
    return {block.cells.data() + blockCells[i], block.bytes.data()};
}

void RowWindow::readBlock() {
    const size_t perBlock = std::clamp(kBlockCells / std::max<size_t>(t->cachedColumns.size(), 1),
                                       kFewestBlockRows, kMostBlockRows);
    const qsizetype size = qsizetype(perBlock);
    const qsizetype count = qsizetype(keys.size());
    // Walking back from the block read last: the block ends with the current row.
    const bool back = blockGen != 0 && pos + 1 == blockFirst;
    const qsizetype first = back ? std::max<qsizetype>(pos - size + 1, 0) : pos;
    const qsizetype end = std::min(first + size, count);
    if (blockSql.isEmpty()) {
        blockSql = QLatin1String("SELECT ") + t->selectList + QLatin1String(" FROM ") +
                   t->qualified + QLatin1String(" WHERE rowid IN (?");
        for (qsizetype k = 1; k < size; ++k)
            blockSql += QLatin1String(",?");
        blockSql += QLatin1Char(')');
    }
    forgetKept();
    blockGen = 0;
    block.clear();
    blockAt.clear();
    blockCells.assign(size_t(end - first), -1);
    blockFirst = first;
    const quint64 gen = core().dataGen;
    // Rows that the window keeps, while it holds, stay as they are: the block reads the others.
    // The row ids are bound as parameters; the places of rows left out bind Null, which no row
    // id equals.
    const bool windowOk = stillCurrent(windowValidAt);
    Query q(core(), blockSql);
    int param = 1;
    for (qsizetype k = first; k < end; ++k) {
        const Row& r = rows[size_t(k)];
        if (r.deleted || (windowOk && r.cells >= 0 && r.gen == windowGen))
            continue;
        q.bindInt(param++, keys[size_t(k)]);
        blockAt.emplace_back(keys[size_t(k)], int32_t(k - first));
    }
    std::sort(blockAt.begin(), blockAt.end());
    while (q.step()) {
        const qint64 key = q.intValue(0);
        const auto at =
            std::lower_bound(blockAt.begin(), blockAt.end(), std::pair<qint64, int32_t>(key, -1));
        if (at != blockAt.end() && at->first == key)
            blockCells[size_t(at->second)] = readInto(block, q, 1, t->cachedColumns);
    }
    blockGen = gen;
}

void RowWindow::forgetInBlock(qint64 key) {
    if (key == 0)
        return;
    const auto at =
        std::lower_bound(blockAt.begin(), blockAt.end(), std::pair<qint64, int32_t>(key, -1));
    if (at != blockAt.end() && at->first == key)
        blockCells[size_t(at->second)] = -1;
}

// Every cached column of the current row: the spare when it holds that row, else the row
// read again into it.
RowView RowWindow::wholeRow() {
    const qint64 key = keys[size_t(pos)];
    if (spareGen != 0 && spareKey == key && stillCurrent(spareGen))
        return {spare.cells.data(), spare.bytes.data()};
    const quint64 gen = core().dataGen;
    Query q(core(), t->fetchRowSql);
    q.bindInt(1, key);
    if (!q.step()) {
        Row& r = rows[size_t(pos)];
        r.cells = -1;
        r.deleted = true;
        --live;
        fail(errors::RecordDeleted, QStringLiteral("The record is deleted."));
    }
    forgetKept();
    spare.clear();
    readInto(spare, q, 0, t->cachedColumns);
    spareKey = key;
    spareGen = gen;
    return {spare.cells.data(), spare.bytes.data()};
}

qint64 RowWindow::currentKey() {
    currentRow();
    return keys[size_t(pos)];
}

QVariant RowWindow::cellValue(const RowView& r, const Cell& c) {
    switch (c.kind) {
    case Cell::Int:
        return QVariant(qlonglong(c.i));
    case Cell::Real:
        return QVariant(c.d);
    case Cell::Text:
        return QVariant(QString::fromUtf8(r.bytes + c.off, c.len));
    case Cell::Bytes:
        return QVariant(QByteArray(r.bytes + c.off, c.len));
    case Cell::Null:
    case Cell::Absent:
        break;
    }
    return QVariant();
}

// Whether rows read at `at` are still as stored: nothing changed since, or only rows of
// other tables did. Moves `at` on to now when they are.
bool RowWindow::stillCurrent(quint64& at) const {
    const EngineCore& c = core();
    if (at == c.dataGen)
        return true;
    if (!c.unchangedSince(*t, at))
        return false;
    at = c.dataGen;
    return true;
}

} // namespace platform::dao::detail
