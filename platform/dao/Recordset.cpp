// Dynaset recordsets.
//
// A recordset is a window of row ids (with the values of their rows) over one table:
// - with a criteria or sort text, the query runs once when it opens and the window holds
//   every matching row id in order; the values of the first rows come with it;
// - over a whole table without a sort, the window is a page of row ids in row-id order,
//   fetched when needed, so that opening a large table costs nothing (the table family
//   opens whole tables only to add or find one row). The first page brings every column;
//   later pages bring only the columns read so far (a walk over a wide table reads a few of
//   its columns), and a column asked for that a page lacks is read with the rest of its row.
// Row values are read again when anything may have changed them since they were fetched.
#include "platform/dao/Internal.h"

#include <QDate>
#include <QDateTime>
#include <QSet>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

namespace platform::dao {

using namespace detail;

namespace {

// Values that come with a query (rows x columns): a list of every item of a busy store (some
// 50,000 rows of a narrow table) comes whole, so that reading it row after row outside a
// transaction never goes back to the file for each row.
constexpr size_t kCachedCells = 1000000;
// The row memory kept for the next recordsets (see SpareArenas): at most two arenas that
// held a whole large list (a selection and the list built from it), the others smaller.
constexpr size_t kSpareCells = 2 * kCachedCells;
constexpr size_t kSmallSpareCells = 400000;
constexpr std::ptrdiff_t kLargeSpares = 2;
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

// Values of rows: one cell per column for each row kept, and the texts of those cells.
struct Arena {
    std::vector<Cell> cells;
    std::string bytes;
    void clear() { // keeps the memory
        cells.clear();
        bytes.clear();
    }
};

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
            a.bytes.capacity() > kMostBytes)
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

Arena takeSpareArena() {
    SpareArenas* a = spareArenas();
    return a ? a->take() : Arena{};
}

void giveSpareArena(Arena&& arena) {
    if (SpareArenas* a = spareArenas())
        a->give(std::move(arena));
}

// The values of one row as the readers see them; valid until the next row is read.
struct RowView {
    const Cell* cells;
    const char* bytes;
};

// A row id of the window: whether its values are kept, and since when.
struct Row {
    quint64 gen = 0;
    int32_t cells = -1; // its first cell in the arena, or -1 when its values are not kept
    bool deleted = false;
};

[[noreturn]] void conversion(const QVariant& v, const QString& column) {
    fail(errors::DataTypeConversion,
         QStringLiteral("Data type conversion error: '%1' for field '%2'.")
             .arg(v.toString(), column));
}

[[noreturn]] void overflow(const QString& column) {
    fail(errors::Overflow, QStringLiteral("Overflow in field '%1'.").arg(column));
}

double toNumber(const QVariant& v, const QString& column) {
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? -1.0 : 0.0;
    case QMetaType::QString: {
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return -1.0;
        if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return 0.0;
        bool ok = false;
        const double d = QLocale::c().toDouble(s, &ok);
        if (!ok)
            conversion(v, column);
        return d;
    }
    case QMetaType::QByteArray:
        conversion(v, column);
    default: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok)
            conversion(v, column);
        return d;
    }
    }
}

qint64 toWhole(const QVariant& v, qint64 lo, qint64 hi, const QString& column) {
    if (v.isNull())
        return 0;
    qint64 n;
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int ||
        v.typeId() == QMetaType::Short || v.typeId() == QMetaType::UInt) {
        n = v.toLongLong();
    } else {
        const double d = std::nearbyint(toNumber(v, column)); // half to even
        if (!(d >= double(lo) && d <= double(hi)))
            overflow(column);
        n = qint64(d);
    }
    if (n < lo || n > hi)
        overflow(column);
    return n;
}

QString toText(const QVariant& v, const ColumnInfo& c) {
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::QString:
        return v.toString();
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    case QMetaType::Double:
        return c.type == FieldType::Single ? QString::number(float(v.toDouble()), 'g', 7)
                                           : QString::number(v.toDouble(), 'g', 15);
    default:
        return v.toString();
    }
}

// The value as the column stores it.
QVariant toColumn(const ColumnInfo& c, const QVariant& v) {
    if (v.isNull())
        return QVariant();
    switch (c.type) {
    case FieldType::Boolean:
        return qlonglong(toNumber(v, c.name) != 0.0 ? -1 : 0);
    case FieldType::Byte:
        return qlonglong(toWhole(v, 0, 255, c.name));
    case FieldType::Integer:
        return qlonglong(toWhole(v, INT16_MIN, INT16_MAX, c.name));
    case FieldType::Long:
        return qlonglong(toWhole(v, INT32_MIN, INT32_MAX, c.name));
    case FieldType::Single: {
        const double d = toNumber(v, c.name);
        if (std::isfinite(d) && std::fabs(d) > double(FLT_MAX))
            overflow(c.name);
        return double(float(d));
    }
    case FieldType::Double:
        return toNumber(v, c.name);
    case FieldType::Date:
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().toString(Qt::ISODate);
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return v.toString();
    case FieldType::Text:
    case FieldType::Memo:
        return toText(v, c);
    case FieldType::LongBinary:
        return v.typeId() == QMetaType::QString ? v.toString().toUtf8() : v.toByteArray();
    }
    return v;
}

} // namespace

struct RecordsetState {
    std::shared_ptr<DatabaseState> db;
    std::shared_ptr<const TableInfo> t;
    bool tableMode = false;
    SqlFilter filter;
    SqlSort order;

    std::vector<qint64> keys;
    std::vector<Row> rows;
    Arena arena = takeSpareArena(); // the rows that came with the query
    Arena spare;                    // the row read last on its own
    qint64 spareKey = 0;
    quint64 spareGen = 0;      // 0: the spare holds nothing
    quint64 windowGen = 0;     // when the kept rows were read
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

    EditMode mode = EditMode::None;
    std::vector<QVariant> editVals;
    std::vector<char> editSet;
    qint64 addId = 0;
    QString reserveKey;
    bool hasLastModified = false;
    qint64 lastModified = 0;
    bool noMatch = false;

    RecordsetState() = default;
    RecordsetState(const RecordsetState&) = delete;
    RecordsetState& operator=(const RecordsetState&) = delete;
    ~RecordsetState() { giveSpareArena(std::move(arena)); }

    EngineCore& core() const { return db->engine(); }
    const ColumnInfo& col(int i) const {
        if (i < 0 || size_t(i) >= t->columns.size())
            fail(errors::ItemNotFound,
                 QStringLiteral("Item %1 not found in '%2'.").arg(i).arg(t->name));
        return t->columns[size_t(i)];
    }

    // ---- window ----

    // Appends the values of the query's current row to an arena: its results from `first`
    // on are the values of `columns` (all cached columns, or some of them, the others then
    // absent). Gives the index of the row's first cell.
    int32_t readInto(Arena& a, const Query& q, int first, const std::vector<int>& columns) const {
        const size_t start = a.cells.size();
        Cell missing;
        if (columns.size() != t->cachedColumns.size())
            missing.kind = Cell::Absent;
        a.cells.resize(start + t->columns.size(), missing);
        sqlite3_stmt* st = q.get();
        for (size_t j = 0; j < columns.size(); ++j) {
            Cell& c = a.cells[start + size_t(columns[j])];
            sqlite3_value* v = sqlite3_column_value(st, first + int(j));
            switch (sqlite3_value_type(v)) {
            case SQLITE_INTEGER:
                c.kind = Cell::Int;
                c.i = sqlite3_value_int64(v);
                break;
            case SQLITE_FLOAT:
                c.kind = Cell::Real;
                c.d = sqlite3_value_double(v);
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                const bool text = sqlite3_value_type(v) == SQLITE_TEXT;
                const char* p = text ? reinterpret_cast<const char*>(sqlite3_value_text(v))
                                     : static_cast<const char*>(sqlite3_value_blob(v));
                c.kind = text ? Cell::Text : Cell::Bytes;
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
    bool setWindow(Query& q, bool reverse, size_t cacheLimit, const std::vector<int>& columns,
                   const std::vector<int>* plainColumns = nullptr) {
        keys.clear();
        rows.clear();
        arena.clear();
        spareGen = 0;
        const quint64 gen = core().dataGen;
        windowGen = windowValidAt = gen;
        while (q.step()) {
            if (plainColumns) {
                sqlite3_stmt* st = q.get();
                for (int c : *plainColumns) {
                    if (sqlite3_column_type(st, c) != SQLITE_TEXT)
                        continue;
                    const auto* p = sqlite3_column_text(st, c);
                    if (!isPlainAscii(p, sqlite3_column_bytes(st, c)))
                        return false;
                }
            }
            keys.push_back(q.intValue(0));
            Row r;
            if (rows.size() < cacheLimit) {
                r.cells = readInto(arena, q, 1, columns);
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

    size_t cachedRows() const {
        return keysOnly ? 0 : kCachedCells / std::max<size_t>(t->cachedColumns.size(), 1);
    }
    QString querySql(const QString& sortSql) const {
        return selectSql(*t, filter, sortSql, keysList);
    }

    void runQuery() {
        // Text sorted in index order is the user's order when every sorted text is plain
        // ASCII and the language keeps those letters in their usual order; otherwise the
        // rows are sorted again by the language itself.
        const bool indexOrder = order.localeOrder.isEmpty() || sortOrderFollowsAscii();
        bool done = false;
        {
            Query q(core(), querySql(indexOrder ? order.order : order.localeOrder));
            q.bindAll(filter.binds);
            done = setWindow(q, false, cachedRows(), t->cachedColumns,
                             indexOrder && !order.localeOrder.isEmpty() ? &order.textColumns
                                                                        : nullptr);
        }
        if (!done) {
            Query q(core(), querySql(order.localeOrder));
            q.bindAll(filter.binds);
            setWindow(q, false, cachedRows(), t->cachedColumns);
        }
        atStart = atEnd = true;
    }

    // Table mode: a page of rows in row-id order.
    enum class Page { First, After, Before, Last, FromKey, AtOffset };
    // The select list of the next page: every cached column for the first page, then the
    // columns read so far.
    QString pageSelectList() {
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

    void fetchPage(Page kind, qint64 key = 0) {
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

    qsizetype nextLive(qsizetype from) const {
        for (qsizetype i = std::max<qsizetype>(from, 0); i < qsizetype(keys.size()); ++i)
            if (!rows[size_t(i)].deleted)
                return i;
        return -1;
    }
    qsizetype prevLive(qsizetype from) const {
        for (qsizetype i = std::min(from, qsizetype(keys.size()) - 1); i >= 0; --i)
            if (!rows[size_t(i)].deleted)
                return i;
        return -1;
    }

    bool knownEmpty() {
        start();
        return atStart && atEnd && live == 0;
    }

    // A lazily opened table positions itself on its first row when first asked.
    void start() {
        if (loaded)
            return;
        fetchPage(Page::First);
        const qsizetype i = nextLive(0);
        where = i >= 0 ? AtRow : Eof;
        pos = i >= 0 ? i : qsizetype(keys.size());
    }

    void leaveRow() { cancelEdit(); }

    void goTo(qsizetype i) {
        leaveRow();
        where = AtRow;
        pos = i;
    }

    void moveFirst() {
        leaveRow();
        if (tableMode && (!loaded || !atStart))
            fetchPage(Page::First);
        start();
        const qsizetype i = nextLive(0);
        if (i < 0)
            fail(errors::NoCurrentRecord, QStringLiteral("No current record."));
        goTo(i);
    }

    void moveLast() {
        leaveRow();
        if (tableMode && (!loaded || !atEnd))
            fetchPage(Page::Last);
        start();
        const qsizetype i = prevLive(qsizetype(keys.size()) - 1);
        if (i < 0)
            fail(errors::NoCurrentRecord, QStringLiteral("No current record."));
        goTo(i);
    }

    void moveNext() {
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

    void movePrevious() {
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
    bool seekKey(qint64 key) {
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

    // ---- current row ----

    RowView currentRow() {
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
        return wholeRow();
    }

    // Every cached column of the current row: the spare when it holds that row, else the row
    // read again into it.
    RowView wholeRow() {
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
        spare.clear();
        readInto(spare, q, 0, t->cachedColumns);
        spareKey = key;
        spareGen = gen;
        return {spare.cells.data(), spare.bytes.data()};
    }

    // The current row with column i in it; notes that the column is read.
    RowView rowWith(int i) {
        if (wanted.empty())
            wanted.assign(t->columns.size(), 0);
        wanted[size_t(i)] = 1;
        const RowView r = currentRow();
        return r.cells[i].kind == Cell::Absent ? wholeRow() : r;
    }

    qint64 currentKey() {
        currentRow();
        return keys[size_t(pos)];
    }

    QVariant storedBlob(int i) {
        const qint64 key = currentKey();
        Query q(core(), QLatin1String("SELECT ") + quoteIdent(t->columns[size_t(i)].name) +
                            QLatin1String(" FROM ") + t->qualified +
                            QLatin1String(" WHERE rowid = ?"));
        q.bindInt(1, key);
        return q.step() ? q.value(0) : QVariant();
    }

    // The value of column i as the readers see it; valid until the next call.
    const QVariant& value(int i) {
        const ColumnInfo& c = col(i);
        if (mode != EditMode::None && editSet[size_t(i)]) {
            const QVariant& v = editVals[size_t(i)];
            if (!(c.isText() && v.typeId() == QMetaType::QByteArray))
                return v;
            scratch = toText(v, c);
            return scratch;
        }
        if (mode == EditMode::Add) {
            scratch = i == t->autoColumn ? QVariant(qlonglong(addId)) : QVariant();
            return scratch;
        }
        if (c.isBlob()) {
            scratch = storedBlob(i);
            return scratch;
        }
        const RowView r = rowWith(i);
        scratch = cellValue(r, r.cells[i]);
        return scratch;
    }
    QVariant scratch;

    // The stored cell of column i of the current row, or nullptr when the readers must see
    // a value set by an edit, a row being added or a long binary (then `value` gives it).
    const Cell* cell(int i, RowView* row) {
        if (col(i).isBlob() || mode == EditMode::Add ||
            (mode == EditMode::InProgress && editSet[size_t(i)]))
            return nullptr;
        *row = rowWith(i);
        return &row->cells[i];
    }

    static QVariant cellValue(const RowView& r, const Cell& c) {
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

    // ---- changes ----

    void cancelEdit() {
        if (mode == EditMode::Add)
            releaseId();
        mode = EditMode::None;
    }

    void beginEdit(EditMode m) {
        cancelEdit();
        // Only the values the last edit set need clearing: a wide table is edited row after
        // row in a conversion.
        if (editVals.size() != t->columns.size()) {
            editVals.assign(t->columns.size(), QVariant());
            editSet.assign(t->columns.size(), 0);
        } else {
            for (size_t i = 0; i < editSet.size(); ++i)
                if (editSet[i]) {
                    editVals[i] = QVariant();
                    editSet[i] = 0;
                }
        }
        mode = m;
    }

    void reserveId() {
        EngineCore& c = core();
        if (reserveKey.isEmpty())
            reserveKey = db->alias + QLatin1Char('|') + t->name.toLower();
        qint64 next = 0;
        const auto known =
            c.transLevel > 0 ? c.nextIds.constFind(reserveKey) : c.nextIds.constEnd();
        if (known != c.nextIds.constEnd()) {
            next = known.value();
            c.nextIds.insert(reserveKey, next + 1);
        } else {
            Query q(
                c, QStringLiteral(
                       "SELECT max(ifnull((SELECT seq FROM %1.sqlite_sequence WHERE name = ?), 0), "
                       "ifnull((SELECT max(rowid) FROM %2), 0))")
                       .arg(db->alias, t->qualified));
            q.bind(1, t->name);
            q.step();
            next = q.intValue(0) + 1;
            const auto it = c.reservedIds.constFind(reserveKey);
            if (it != c.reservedIds.constEnd() && it.value() >= next)
                next = it.value() + 1;
        }
        if (next > INT32_MAX)
            fail(errors::Overflow, QStringLiteral("Table '%1' has used every id.").arg(t->name));
        c.reservedIds.insert(reserveKey, std::max(next, c.reservedIds.value(reserveKey)));
        addId = next;
    }

    void releaseId() {
        if (t->autoColumn < 0 || !db->core)
            return;
        auto& ids = db->core->reservedIds;
        const auto it = ids.find(reserveKey);
        if (it != ids.end() && it.value() == addId)
            ids.erase(it);
    }

    // Whether rows read at `at` are still as stored: nothing changed since, or only rows of
    // other tables did. Moves `at` on to now when they are.
    bool stillCurrent(quint64& at) const {
        const EngineCore& c = core();
        if (at == c.dataGen)
            return true;
        if (!c.unchangedSince(*t, at))
            return false;
        at = c.dataGen;
        return true;
    }

    // Records that this recordset is changing the stored rows itself (the row `key`, or 0
    // for a new one): `change` runs the statement. Without triggers nothing but that row
    // changes, so the other rows it holds stay current and need not be read again.
    template <class Change> void ownChange(qint64 key, Change change) {
        const bool windowOk = stillCurrent(windowValidAt);
        const bool spareOk = spareGen != 0 && spareKey != key && stillCurrent(spareGen);
        change();
        EngineCore& c = core();
        c.changedTable(*t);
        if (t->hasTriggers)
            return;
        if (windowOk)
            windowValidAt = c.dataGen;
        if (spareOk)
            spareGen = c.dataGen;
    }

    void bindEdit(Query& q, int index, int column) {
        const ColumnInfo& c = t->columns[size_t(column)];
        const QVariant& v = editVals[size_t(column)];
        if (c.isText() && v.typeId() == QMetaType::QByteArray)
            q.bind(index, toText(v, c));
        else
            q.bind(index, v);
    }

    void update() {
        EngineCore& c = core();
        c.checkWritable();
        const int n = int(t->columns.size());
        if (mode == EditMode::None)
            fail(errors::UpdateWithoutEdit, QStringLiteral("Update without AddNew or Edit."));
        QByteArray mask(n, '0');
        for (int i = 0; i < n; ++i)
            if (editSet[size_t(i)] || i == t->autoColumn)
                mask[i] = '1';
        if (mode == EditMode::Add) {
            QString sql = t->insertSql.value(mask);
            if (sql.isEmpty()) {
                QStringList names, marks;
                for (int i = 0; i < n; ++i)
                    if (mask[i] == '1') {
                        names << quoteIdent(t->columns[size_t(i)].name);
                        marks << QStringLiteral("?");
                    }
                sql = names.isEmpty()
                          ? QLatin1String("INSERT INTO ") + t->qualified +
                                QLatin1String(" DEFAULT VALUES")
                          : QLatin1String("INSERT INTO ") + t->qualified + QLatin1String(" (") +
                                names.join(QLatin1String(", ")) + QLatin1String(") VALUES (") +
                                marks.join(QLatin1String(", ")) + QLatin1Char(')');
                t->insertSql.insert(mask, sql);
            }
            {
                Query q(c, sql);
                int b = 1;
                for (int i = 0; i < n; ++i) {
                    if (mask[i] != '1')
                        continue;
                    if (i == t->autoColumn)
                        q.bindInt(b++, addId);
                    else
                        bindEdit(q, b++, i);
                }
                ownChange(0, [&] { q.step(); });
            }
            const qint64 key = t->autoColumn >= 0 ? addId : sqlite3_last_insert_rowid(c.db);
            releaseId();
            if (t->autoColumn >= 0 && c.transLevel > 0) {
                const qint64 highest = std::max(
                    {key, c.reservedIds.value(reserveKey), c.nextIds.value(reserveKey) - 1});
                c.nextIds.insert(reserveKey, highest + 1);
            }
            mode = EditMode::None;
            hasLastModified = true;
            lastModified = key;
            if (!tableMode || (loaded && atEnd)) {
                keys.push_back(key);
                rows.push_back(Row());
                ++live;
            }
            return;
        }
        mask.fill('0');
        bool any = false;
        for (int i = 0; i < n; ++i)
            if (editSet[size_t(i)]) {
                mask[i] = '1';
                any = true;
            }
        const qint64 key = keys[size_t(pos)];
        mode = EditMode::None;
        if (any) {
            QString sql = t->updateSql.value(mask);
            if (sql.isEmpty()) {
                QStringList sets;
                for (int i = 0; i < n; ++i)
                    if (mask[i] == '1')
                        sets << quoteIdent(t->columns[size_t(i)].name) + QLatin1String(" = ?");
                sql = QLatin1String("UPDATE ") + t->qualified + QLatin1String(" SET ") +
                      sets.join(QLatin1String(", ")) + QLatin1String(" WHERE rowid = ?");
                t->updateSql.insert(mask, sql);
            }
            Query q(c, sql);
            int b = 1;
            for (int i = 0; i < n; ++i)
                if (mask[i] == '1')
                    bindEdit(q, b++, i);
            q.bindInt(b, key);
            ownChange(key, [&] { q.step(); });
            rows[size_t(pos)].cells = -1;
            if (sqlite3_changes(c.db) == 0) {
                rows[size_t(pos)].deleted = true;
                --live;
                fail(errors::RecordDeleted, QStringLiteral("The record is deleted."));
            }
        }
        hasLastModified = true;
        lastModified = key;
    }

    void deleteCurrent() {
        EngineCore& c = core();
        c.checkWritable();
        cancelEdit();
        const qint64 key = currentKey();
        Query q(c,
                QLatin1String("DELETE FROM ") + t->qualified + QLatin1String(" WHERE rowid = ?"));
        q.bindInt(1, key);
        ownChange(key, [&] { q.step(); });
        const bool gone = sqlite3_changes(c.db) > 0;
        rows[size_t(pos)].deleted = true;
        --live;
        if (!gone)
            fail(errors::RecordDeleted, QStringLiteral("The record is deleted."));
    }

    void find(QStringView criteria, bool fromStart) {
        SqlFilter crit = compileCriteria(criteria, *t);
        if (crit.sql.isEmpty())
            crit.sql = QStringLiteral("1");
        start();
        noMatch = true;
        if (tableMode) {
            QString sql = QLatin1String("SELECT rowid FROM ") + t->qualified +
                          QLatin1String(" WHERE (") + crit.sql + QLatin1Char(')');
            const bool after = !fromStart && where != Bof;
            if (after && where == Eof)
                return;
            if (after)
                sql += QLatin1String(" AND rowid > ?");
            sql += QLatin1String(" ORDER BY rowid LIMIT 1");
            qint64 found = 0;
            {
                Query q(core(), sql);
                q.bindAll(crit.binds);
                if (after)
                    q.bindInt(int(crit.binds.size()) + 1, keys[size_t(pos)]);
                if (!q.step())
                    return;
                found = q.intValue(0);
            }
            noMatch = !seekKey(found);
            return;
        }
        QSet<qint64> hits;
        {
            QString sql = QLatin1String("SELECT rowid FROM ") + t->qualified +
                          QLatin1String(" WHERE (") + crit.sql + QLatin1Char(')');
            if (!filter.sql.isEmpty())
                sql += QLatin1String(" AND (") + filter.sql + QLatin1Char(')');
            Query q(core(), sql);
            q.bindAll(crit.binds);
            q.bindAll(filter.binds, int(crit.binds.size()) + 1);
            while (q.step())
                hits.insert(q.intValue(0));
        }
        qsizetype from = 0;
        if (!fromStart)
            from = where == Bof ? 0 : (where == Eof ? qsizetype(keys.size()) : pos + 1);
        for (qsizetype i = from; i < qsizetype(keys.size()); ++i)
            if (!rows[size_t(i)].deleted && hits.contains(keys[size_t(i)])) {
                goTo(i);
                noMatch = false;
                return;
            }
    }
};

// ---- Recordset ---------------------------------------------------------------------------

namespace {
RecordsetState& open(const std::unique_ptr<RecordsetState>& d) {
    if (!d)
        fail(errors::ObjectClosed, QStringLiteral("The recordset is closed."));
    d->core();
    return *d;
}
} // namespace

Recordset::Recordset() = default;
Recordset::~Recordset() { close(); }
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&& other) noexcept {
    if (this != &other) {
        close();
        d_ = std::move(other.d_);
    }
    return *this;
}
Recordset::Recordset(std::unique_ptr<RecordsetState> state) : d_(std::move(state)) {}

bool Recordset::isOpen() const { return d_ && d_->db->core; }

void Recordset::close() {
    if (d_ && d_->db->core)
        d_->cancelEdit();
    d_.reset();
}

QString Recordset::tableName() const { return open(d_).t->name; }

bool Recordset::bof() const {
    RecordsetState& s = open(d_);
    return s.knownEmpty() || s.where == RecordsetState::Bof;
}

bool Recordset::eof() const {
    RecordsetState& s = open(d_);
    return s.knownEmpty() || s.where == RecordsetState::Eof;
}

void Recordset::moveFirst() { open(d_).moveFirst(); }
void Recordset::moveLast() { open(d_).moveLast(); }
void Recordset::moveNext() { open(d_).moveNext(); }
void Recordset::movePrevious() { open(d_).movePrevious(); }

void Recordset::move(int rows) {
    RecordsetState& s = open(d_);
    for (; rows > 0; --rows)
        s.moveNext();
    for (; rows < 0; ++rows)
        s.movePrevious();
}

int Recordset::recordCount() {
    RecordsetState& s = open(d_);
    s.start();
    if (s.atStart && s.atEnd)
        return int(s.live);
    Query q(s.core(), QLatin1String("SELECT count(*) FROM ") + s.t->qualified);
    q.step();
    return int(q.intValue(0));
}

int Recordset::absolutePosition() {
    RecordsetState& s = open(d_);
    const qint64 key = s.currentKey();
    if (!s.tableMode) {
        int n = 0;
        for (qsizetype i = 0; i < s.pos; ++i)
            n += s.rows[size_t(i)].deleted ? 0 : 1;
        return n;
    }
    Query q(s.core(), QLatin1String("SELECT count(*) FROM ") + s.t->qualified +
                          QLatin1String(" WHERE rowid < ?"));
    q.bindInt(1, key);
    q.step();
    return int(q.intValue(0));
}

void Recordset::setAbsolutePosition(int position) {
    RecordsetState& s = open(d_);
    if (position < 0)
        fail(errors::InvalidArgument, QStringLiteral("Invalid position %1.").arg(position));
    s.start();
    if (!s.tableMode) {
        int n = 0;
        for (qsizetype i = 0; i < qsizetype(s.keys.size()); ++i) {
            if (s.rows[size_t(i)].deleted)
                continue;
            if (n++ == position) {
                s.goTo(i);
                return;
            }
        }
        fail(errors::InvalidArgument, QStringLiteral("Invalid position %1.").arg(position));
    }
    s.leaveRow();
    s.fetchPage(RecordsetState::Page::AtOffset, position);
    if (s.keys.empty()) {
        s.fetchPage(RecordsetState::Page::First);
        s.where = RecordsetState::Bof;
        s.pos = -1;
        fail(errors::InvalidArgument, QStringLiteral("Invalid position %1.").arg(position));
    }
    s.goTo(0);
}

Bookmark Recordset::bookmark() const { return open(d_).currentKey(); }

void Recordset::setBookmark(Bookmark mark) {
    if (!open(d_).seekKey(mark))
        fail(errors::NotAValidBookmark, QStringLiteral("Not a valid bookmark."));
}

Bookmark Recordset::lastModified() const {
    const RecordsetState& s = open(d_);
    if (!s.hasLastModified)
        fail(errors::NoCurrentRecord, QStringLiteral("No record was stored yet."));
    return s.lastModified;
}

void Recordset::findFirst(QStringView criteria) { open(d_).find(criteria, true); }
void Recordset::findNext(QStringView criteria) { open(d_).find(criteria, false); }
bool Recordset::noMatch() const { return open(d_).noMatch; }

void Recordset::addNew() {
    RecordsetState& s = open(d_);
    s.beginEdit(EditMode::Add);
    if (s.t->autoColumn >= 0) {
        try {
            s.reserveId();
        } catch (...) {
            s.mode = EditMode::None;
            throw;
        }
    }
}

void Recordset::edit() {
    RecordsetState& s = open(d_);
    s.cancelEdit();
    s.currentRow();
    s.beginEdit(EditMode::InProgress);
}

void Recordset::update() { open(d_).update(); }

void Recordset::cancelUpdate() {
    if (d_)
        d_->cancelEdit();
}

void Recordset::deleteCurrent() { open(d_).deleteCurrent(); }

EditMode Recordset::editMode() const { return open(d_).mode; }

int Recordset::fieldCount() const { return int(open(d_).t->columns.size()); }
QString Recordset::fieldName(int index) const { return open(d_).col(index).name; }
FieldType Recordset::fieldType(int index) const { return open(d_).col(index).type; }
int Recordset::fieldIndex(QAnyStringView name) const { return open(d_).t->require(name); }

QVariant Recordset::value(int index) const { return open(d_).value(index); }
QVariant Recordset::value(QAnyStringView name) const { return value(fieldIndex(name)); }

bool Recordset::isNull(int index) const {
    RecordsetState& s = open(d_);
    RowView row{};
    if (const Cell* c = s.cell(index, &row))
        return c->kind == Cell::Null;
    return s.value(index).isNull();
}
bool Recordset::isNull(QAnyStringView name) const { return isNull(fieldIndex(name)); }

QString Recordset::getText(int index) const {
    RecordsetState& s = open(d_);
    RowView row{};
    if (const Cell* c = s.cell(index, &row)) {
        if (c->kind == Cell::Text || c->kind == Cell::Bytes)
            return QString::fromUtf8(row.bytes + c->off, c->len);
        if (c->kind == Cell::Null)
            return QString();
    }
    return toText(s.value(index), s.col(index));
}
QString Recordset::getText(QAnyStringView name) const { return getText(fieldIndex(name)); }

namespace {
qint64 wholeOf(RecordsetState& s, int index, qint64 lo, qint64 hi) {
    RowView row{};
    if (const Cell* c = s.cell(index, &row)) {
        if (c->kind == Cell::Null)
            return 0;
        if (c->kind == Cell::Int) {
            if (c->i < lo || c->i > hi)
                overflow(s.col(index).name);
            return c->i;
        }
    }
    return toWhole(s.value(index), lo, hi, s.col(index).name);
}
} // namespace

int16_t Recordset::getInt16(int index) const {
    return int16_t(wholeOf(open(d_), index, INT16_MIN, INT16_MAX));
}
int16_t Recordset::getInt16(QAnyStringView name) const { return getInt16(fieldIndex(name)); }

int32_t Recordset::getInt32(int index) const {
    return int32_t(wholeOf(open(d_), index, INT32_MIN, INT32_MAX));
}
int32_t Recordset::getInt32(QAnyStringView name) const { return getInt32(fieldIndex(name)); }

double Recordset::getDouble(int index) const {
    RecordsetState& s = open(d_);
    RowView row{};
    if (const Cell* c = s.cell(index, &row)) {
        switch (c->kind) {
        case Cell::Null:
            return 0.0;
        case Cell::Int:
            return double(c->i);
        case Cell::Real:
            return c->d;
        default:
            break;
        }
    }
    const QVariant& v = s.value(index);
    return v.isNull() ? 0.0 : toNumber(v, s.col(index).name);
}
double Recordset::getDouble(QAnyStringView name) const { return getDouble(fieldIndex(name)); }

float Recordset::getSingle(int index) const { return float(getDouble(index)); }
float Recordset::getSingle(QAnyStringView name) const { return getSingle(fieldIndex(name)); }

QByteArray Recordset::getBytes(int index) const {
    const QVariant& v = open(d_).value(index);
    return v.typeId() == QMetaType::QString ? v.toString().toUtf8() : v.toByteArray();
}
QByteArray Recordset::getBytes(QAnyStringView name) const { return getBytes(fieldIndex(name)); }

void Recordset::setValue(int index, const QVariant& v) {
    RecordsetState& s = open(d_);
    const ColumnInfo& c = s.col(index);
    if (s.mode == EditMode::None)
        fail(errors::UpdateWithoutEdit, QStringLiteral("Update without AddNew or Edit."));
    if (index == s.t->autoColumn)
        fail(errors::FieldNotUpdatable,
             QStringLiteral("Field '%1' cannot be updated.").arg(c.name));
    s.editVals[size_t(index)] = toColumn(c, v);
    s.editSet[size_t(index)] = 1;
}
void Recordset::setValue(QAnyStringView name, const QVariant& v) { setValue(fieldIndex(name), v); }
void Recordset::setNull(int index) { setValue(index, QVariant()); }
void Recordset::setNull(QAnyStringView name) { setNull(fieldIndex(name)); }

// ---- Long values in pieces ---------------------------------------------------------------

namespace {

// The stored value of a column opened for reading in pieces; null when the column is Null.
class BlobReader {
public:
    BlobReader(RecordsetState& s, int column) {
        EngineCore& c = s.core();
        const qint64 key = s.currentKey();
        const ColumnInfo& col = s.t->columns[size_t(column)];
        {
            Query q(c, QLatin1String("SELECT typeof(") + quoteIdent(col.name) +
                           QLatin1String(") FROM ") + s.t->qualified +
                           QLatin1String(" WHERE rowid = ?"));
            q.bindInt(1, key);
            if (!q.step())
                fail(errors::RecordDeleted, QStringLiteral("The record is deleted."));
            const QString type = q.value(0).toString();
            if (type == QLatin1String("null"))
                return;
            if (type != QLatin1String("blob") && type != QLatin1String("text"))
                fail(errors::DataTypeConversion,
                     QStringLiteral("Field '%1' holds no long value.").arg(col.name));
        }
        check(c.db, sqlite3_blob_open(c.db, s.db->alias.toUtf8().constData(),
                                      s.t->name.toUtf8().constData(), col.name.toUtf8().constData(),
                                      key, 0, &blob_));
        db_ = c.db;
    }
    ~BlobReader() { sqlite3_blob_close(blob_); }
    BlobReader(const BlobReader&) = delete;
    BlobReader& operator=(const BlobReader&) = delete;
    qint64 size() const { return blob_ ? sqlite3_blob_bytes(blob_) : 0; }
    QByteArray read(qint64 offset, int length) const {
        const qint64 n = std::clamp<qint64>(size() - offset, 0, length);
        QByteArray out(n, Qt::Uninitialized);
        if (n > 0)
            check(db_, sqlite3_blob_read(blob_, out.data(), int(n), int(offset)));
        return out;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_blob* blob_ = nullptr;
};

} // namespace

qint64 Recordset::fieldSize(QAnyStringView name) const {
    RecordsetState& s = open(d_);
    const int i = s.t->require(name);
    if (s.mode != EditMode::None && s.editSet[size_t(i)]) {
        const QVariant& v = s.editVals[size_t(i)];
        return v.typeId() == QMetaType::QString ? v.toString().toUtf8().size()
                                                : v.toByteArray().size();
    }
    if (s.mode == EditMode::Add)
        return 0;
    return BlobReader(s, i).size();
}

QByteArray Recordset::getChunk(QAnyStringView name, qint64 offset, int length) const {
    RecordsetState& s = open(d_);
    const int i = s.t->require(name);
    if (offset < 0 || length < 0)
        fail(errors::InvalidArgument,
             QStringLiteral("Invalid piece %1, %2.").arg(offset).arg(length));
    if (s.mode != EditMode::None && s.editSet[size_t(i)]) {
        const QVariant& v = s.editVals[size_t(i)];
        const QByteArray all =
            v.typeId() == QMetaType::QString ? v.toString().toUtf8() : v.toByteArray();
        return all.mid(offset, length);
    }
    if (s.mode == EditMode::Add)
        return {};
    return BlobReader(s, i).read(offset, length);
}

void Recordset::appendChunk(QAnyStringView name, const QByteArray& bytes) {
    RecordsetState& s = open(d_);
    const int i = s.t->require(name);
    const ColumnInfo& c = s.t->columns[size_t(i)];
    if (s.mode == EditMode::None)
        fail(errors::UpdateWithoutEdit, QStringLiteral("Update without AddNew or Edit."));
    if (!c.isBlob() && !c.isText())
        fail(errors::DataTypeConversion,
             QStringLiteral("Field '%1' holds no long value.").arg(c.name));
    QVariant& v = s.editVals[size_t(i)];
    if (s.editSet[size_t(i)] && v.typeId() == QMetaType::QByteArray) {
        QByteArray all = v.toByteArray();
        all += bytes;
        v = all;
    } else {
        v = bytes;
    }
    s.editSet[size_t(i)] = 1;
}

// ---- Database queries --------------------------------------------------------------------

namespace {
// The state of a dynaset over `table` with its criteria and sort compiled, not yet run.
std::unique_ptr<RecordsetState> dynasetState(const std::shared_ptr<DatabaseState>& db,
                                             QStringView table, QStringView criteria,
                                             QStringView sort, const QVariantList& values) {
    DatabaseState& d = requireOpen(db);
    auto s = std::make_unique<RecordsetState>();
    s->db = db;
    s->t = d.table(table);
    s->filter = compileCriteria(criteria, *s->t, values);
    s->order = compileSort(sort, *s->t);
    return s;
}
// Runs the dynaset's query; its first row is current.
void runDynaset(RecordsetState& s) {
    s.runQuery();
    s.where = s.keys.empty() ? RecordsetState::Eof : RecordsetState::AtRow;
    s.pos = 0;
}
} // namespace

Recordset Database::openRecordset(QStringView table, QStringView criteria, QStringView sort,
                                  const QVariantList& values) const {
    auto s = dynasetState(d_, table, criteria, sort, values);
    s->tableMode = s->filter.sql.isEmpty() && s->order.isEmpty();
    if (!s->tableMode)
        runDynaset(*s);
    return Recordset(std::move(s));
}

Recordset Database::openKeys(QStringView table, QStringView criteria, QStringView sort,
                             const QVariantList& values) const {
    auto s = dynasetState(d_, table, criteria, sort, values);
    s->keysOnly = true;
    // The query reads the row ids, and the texts sorted by for the check of their order.
    s->keysList = QStringLiteral("rowid");
    for (int& at : s->order.textColumns) {
        s->keysList +=
            QLatin1String(", ") + s->t->columns[size_t(s->t->cachedColumns[size_t(at - 1)])].ident;
        at = int(s->keysList.count(QLatin1Char(',')));
    }
    runDynaset(*s);
    return Recordset(std::move(s));
}

int Database::deleteRows(QStringView table, QStringView criteria) const {
    DatabaseState& d = requireOpen(d_);
    EngineCore& c = d.engine();
    c.checkWritable();
    const auto t = d.table(table);
    const SqlFilter f = compileCriteria(criteria, *t);
    QString sql = QLatin1String("DELETE FROM ") + t->qualified;
    if (!f.sql.isEmpty())
        sql += QLatin1String(" WHERE ") + f.sql;
    Query q(c, sql);
    q.bindAll(f.binds);
    q.step();
    c.changedTable(*t);
    return sqlite3_changes(c.db);
}

int Database::countRows(QStringView table, QStringView criteria) const {
    DatabaseState& d = requireOpen(d_);
    const auto t = d.table(table);
    const SqlFilter f = compileCriteria(criteria, *t);
    QString sql = QLatin1String("SELECT count(*) FROM ") + t->qualified;
    if (!f.sql.isEmpty())
        sql += QLatin1String(" WHERE ") + f.sql;
    Query q(d.engine(), sql);
    q.bindAll(f.binds);
    q.step();
    return int(q.intValue(0));
}

QStringList Database::queryPlan(QStringView table, QStringView criteria, QStringView sort) const {
    DatabaseState& d = requireOpen(d_);
    const auto t = d.table(table);
    const SqlFilter f = compileCriteria(criteria, *t);
    Statement st(d.engine().db, QLatin1String("EXPLAIN QUERY PLAN ") +
                                    selectSql(*t, f, compileSort(sort, *t).order));
    for (int i = 0; i < f.binds.size(); ++i)
        st.bind(i + 1, f.binds[i]);
    QStringList out;
    while (st.step())
        out << st.value(3).toString();
    return out;
}

} // namespace platform::dao
