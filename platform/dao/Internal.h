#pragma once
// Pieces shared by the files of the database layer; not part of its interface.
#include "platform/dao/Dao.h"

#include <QHash>
#include <QVariant>

#include <sqlite3.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::dao::detail {

// ---- Errors ------------------------------------------------------------------------------

[[noreturn]] void fail(int number, const QString& description);
// Throws the error of an SQLite result code, with the connection's message when there is one.
[[noreturn]] void failSqlite(sqlite3* db, int rc, const QString& context = {});
inline void check(sqlite3* db, int rc, const QString& context = {}) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        failSqlite(db, rc, context);
}

// ---- Names and values --------------------------------------------------------------------

QString quoteIdent(QStringView name);   // "1Clients" with inner quotes doubled
QString quoteSqlText(QStringView text); // 'text' with inner quotes doubled
// Our comparison that ignores case for every letter. Named in queries only, never in a
// schema; files of earlier builds still name it in their columns, so it stays registered.
inline constexpr char kCollation[] = "QNOCASE";
// The collation that a file may name: stock SQLite's (ASCII letters only).
inline constexpr char kFileCollation[] = "NOCASE";
// The order of text in sorts: the user's language, ignoring case (a collator).
inline constexpr char kSortCollation[] = "QSORT";
inline constexpr char kLikeFunction[] = "qlike";
// A number of a Single column as the REAL it is (a text is read as a number), 0 for Null.
inline constexpr char kSingleFunction[] = "qsingle";
// The date text "YYYY-MM-DD" of a year, a month and a day, Null when they name no real day.
inline constexpr char kDayFunction[] = "qday";
inline QString fieldPropsTable() { return QStringLiteral("_quillon_fields"); }
inline constexpr int kApplicationId = 0x514C4C4E; // "QLLN"
// The page cache of each open database, in KiB: one that holds a whole client list of a busy
// store.
inline constexpr int kCacheKiB = 16384;

// The value of column `col` of the current row of `st`.
QVariant columnValue(sqlite3_stmt* st, int col);
// Binds `v` (1-based index): null, integers, doubles, texts, bytes, dates.
void bindValue(sqlite3_stmt* st, int index, const QVariant& v);

// ---- Connections -------------------------------------------------------------------------

// The file name SQLite should open: a URI with the given mode ("rw", "ro", "rwc").
QByteArray fileUri(const QString& path, const char* mode);
// Registers our collations and LIKE function on a connection.
void registerExtensions(sqlite3* db);
// Checks that `path` names an existing, non-empty file (3024 / 3051 / 3343).
void checkExistingFile(const QString& path);
// Opens a private connection on an existing file with our extensions (used by maintenance),
// through the file layer named `vfs` (the default when null).
sqlite3* openPrivate(const QString& path, bool writable, const char* vfs = nullptr);
// Creates a new database file (3204 when it exists) and leaves it closed.
// `scratch`: a file only this program reads, for a short while (see Engine::createDatabase).
void createDatabaseFile(const QString& path, bool scratch = false);
// Runs one statement without results; throws on failure.
void exec(sqlite3* db, const QString& sql);
// Closes a connection, finalizing what is left.
void closeConnection(sqlite3* db);

// A prepared statement used once: bound, stepped and finalized by its owner.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool step(); // true on a row; throws on failure
    sqlite3_stmt* get() const { return st_; }
    QVariant value(int col) const { return columnValue(st_, col); }
    void bind(int index, const QVariant& v) { bindValue(st_, index, v); }

private:
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

// ---- Text comparison and LIKE ------------------------------------------------------------

int compareNoCase(QStringView a, QStringView b);
// The order of texts in sorts (the user's language, case ignored), and the locale it
// follows: asked again of the source before every query that sorts text.
int compareForSort(QStringView a, QStringView b);
void setSortSource(SortLocaleSource source);
void refreshSortOrder();
// A LIKE pattern of the filter language, compiled once.
class LikePattern {
public:
    explicit LikePattern(QStringView pattern);
    bool matches(QStringView value) const;
    // The literal characters that every match begins with, and whether the whole pattern
    // is literal (then a match is plain equality ignoring case).
    const QString& literalPrefix() const { return prefix_; }
    bool isLiteral() const { return literal_; }
    // Literal characters followed by a single "*": a match is any text beginning with them
    // (a text whose next character is the non-character U+FFFF excepted, as no name holds one).
    bool isPrefixOnly() const { return prefixOnly_ && !prefix_.isEmpty(); }

private:
    struct Token {
        enum Kind { Char, Any, Digit, Set, Star } kind;
        explicit Token(Kind k) : kind(k) {}
        char32_t ch = 0;                                   // Char: folded
        bool negated = false;                              // Set
        std::vector<std::pair<char32_t, char32_t>> ranges; // Set
    };
    static bool inSet(const Token& t, char32_t c);
    std::vector<Token> tokens_;
    QString prefix_;
    bool literal_ = true;
    bool prefixOnly_ = false;
};

// ---- Table information -------------------------------------------------------------------

// The ids of one table of an open database.
struct TableIds {
    qint64 reserved = 0; // the highest id kept for a row being added; 0 for none
    // The next free id, known while a transaction that wrote the table is open (no other
    // program can add rows to the file then).
    qint64 next = 0;
    bool nextKnown = false;
    void forgetNext() {
        next = 0;
        nextKnown = false;
    }
};

struct ColumnInfo {
    QString name;
    QString declType;
    QString collation; // as SQLite reports it ("BINARY", "QNOCASE", ...)
    FieldType type = FieldType::Text;
    int size = 0;
    bool autoIncrement = false;
    bool allowZeroLength = false;
    bool notNull = false;
    QString defaultSql; // the default's SQL text, or empty
    bool isText() const { return type == FieldType::Text || type == FieldType::Memo; }
    bool isBlob() const { return type == FieldType::LongBinary; }
    QString ident;   // the quoted name: the column's own collation (index order)
    QString sqlRef;  // the quoted name, with our collation when the column lacks it
    QString sortRef; // the quoted name as a sort term (texts by the user's language)
    // The column and its indexes compare with NOCASE: a range of ASCII letters finds the same
    // rows under it as under our collation, and an index on the column can answer it.
    bool asciiIndexable = false;
};

struct DynasetPlan;

struct TableInfo {
    QString name;      // as stored
    QString schema;    // the schema that holds it: the database's alias, or "temp" for a table
                       // of the handle alone (Database::createPrivateTable)
    QString qualified; // schema."name"
    std::vector<ColumnInfo> columns;
    int autoColumn = -1;            // the auto-number column, or -1
    bool hasTriggers = false;       // a change of one row may change others
    std::vector<int> cachedColumns; // every column but long binaries, in order
    QString selectList;             // rowid, then the cached columns
    // The cached columns alone, and the place among them of the auto-number column, which is
    // the row id (INTEGER PRIMARY KEY): -1 when the table has none. A dynaset's query then
    // reads the row id once, as that column.
    QString valuesList;
    int keyAt = -1;
    QString fetchRowSql; // the cached columns of one row by rowid
    // Column lookup ignoring case.
    int find(QAnyStringView name) const;
    int require(QAnyStringView name) const; // 3265 when unknown
    void buildLookup();
    // Insert / update statements by the set of columns they write ('1' for each written
    // column), and the one used last of each kind, prepared.
    mutable QHash<QByteArray, QString> insertSql, updateSql;
    struct Writer {
        std::string mask;
        sqlite3_stmt* st = nullptr;
        quint64 stmtGen = 0; // the engine's statements when it was prepared
    };
    mutable Writer lastInsert, lastUpdate;
    // Dynaset plans by the shape of their criteria and their sort (see dynasetPlan); they go
    // with this description of the table when its schema is read again. Looked up by views,
    // so that finding one makes no key.
    struct PlanView {
        QStringView shape, sort;
    };
    struct PlanKey {
        QString shape, sort;
        operator PlanView() const { return {shape, sort}; }
    };
    struct PlanHash {
        using is_transparent = void;
        size_t operator()(PlanView k) const { return qHashMulti(0, k.shape, k.sort); }
    };
    struct PlanEqual {
        using is_transparent = void;
        bool operator()(PlanView a, PlanView b) const {
            return a.shape == b.shape && a.sort == b.sort;
        }
    };
    mutable std::unordered_map<PlanKey, std::shared_ptr<const DynasetPlan>, PlanHash, PlanEqual>
        plans;
    // The engine's entry of this table's ids, found once per engine state (idsGen).
    mutable TableIds* ids = nullptr;
    mutable quint64 idsGen = 0;

private:
    int findSlow(QAnyStringView name) const;
    std::vector<std::pair<uint32_t, int>> lookup_; // open addressing: hash, column + 1
    std::vector<QByteArray> latin1_;               // the names, for exact comparisons
    // Names seen last, by where their characters lie: callers mostly pass the same literals.
    struct Hit {
        const void* data = nullptr;
        qsizetype size = -1;
        int column = -1;
    };
    mutable std::vector<Hit> hits_; // a power of two, eight per column
};

// Field type and size from a declared SQLite type.
void typeFromDeclared(const QString& declared, FieldType* type, int* size);
QString declaredType(const FieldDef& f);

// ---- Filters -----------------------------------------------------------------------------

struct SqlFilter {
    QString sql; // empty: no condition
    QVariantList binds;
};
// `values` fill the placeholders "?" of the criteria text, in order; their number must be
// the number of placeholders (else error 3075).
SqlFilter compileCriteria(QStringView criteria, const TableInfo& t,
                          const QVariantList& values = {});
// A sort text as SQL. `order` sorts text columns by the order of their indexes (NOCASE): for
// texts made only of ASCII letters, digits and blanks that is the user's language's order
// too, when that language does not change the order of those letters (English, French,
// German ...). `localeOrder` sorts them by the user's language itself; empty when no text
// column is sorted. `textColumns` are the places in the select list of those columns.
struct SqlSort {
    QString order;
    QString localeOrder;
    std::vector<int> textColumns;
    bool isEmpty() const { return order.isEmpty(); }
};
SqlSort compileSort(QStringView sort, const TableInfo& t);

// A dynaset's criteria and sort compiled once for every criteria text of the same shape: the
// text with each whole number that stands as a value in it (digits, a minus sign before them
// or not) taken out. The data modules ask for the same few shapes with other keys again and
// again; the numbers then go into the binds.
struct DynasetPlan {
    QString filterSql; // empty: no condition
    // Each bind: a value written in the text itself, or the text's n-th whole number
    // (`number` >= 0), or the n-th value handed in (`value` >= 0).
    struct Bind {
        QVariant constant;
        int number = -1;
        int value = -1;
    };
    std::vector<Bind> binds;
    qsizetype numbers = 0; // whole numbers taken out of the text
    qsizetype values = 0;  // placeholders
    SqlSort order;
    QString indexSql, localeSql; // the select of every cached column, in either order
    // Those selects prepared on the engine's connection (see EngineCore::stmtGen), so that a
    // recordset opened again with other keys resets and binds them without looking them up.
    struct Prepared {
        quint64 stmtGen = 0;
        sqlite3_stmt* st = nullptr;
    };
    mutable Prepared indexSt, localeSt;
};
// The plan for a criteria and sort over `t`, from the table's plans when one of the same shape
// is there; `filter` gets its SQL and binds for these numbers and values. Errors as
// compileCriteria and compileSort give them.
std::shared_ptr<const DynasetPlan> dynasetPlan(QStringView criteria, QStringView sort,
                                               const TableInfo& t, const QVariantList& values,
                                               SqlFilter* filter);
// True when the user's language orders texts of ASCII letters, digits and blanks as NOCASE
// does (checked once per language against the collator itself).
bool sortOrderFollowsAscii();
// True when it also orders the hyphen among them as NOCASE does (certificate numbers and
// double names hold one). Checked once per language too, the first time a sorted text holds
// a hyphen: the check takes as long as the one above.
bool hyphenFollowsAscii();
// True when the UTF-8 text holds only ASCII letters, digits and blanks, and hyphens when the
// language orders them as NOCASE does.
inline bool isPlainAscii(const unsigned char* p, int n) {
    for (int i = 0; i < n; ++i) {
        const unsigned char c = p[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == ' ' || (c == '-' && hyphenFollowsAscii())))
            return false;
    }
    return true;
}
// The query of a dynaset: row id and cached columns (or `columns`, a select list that begins
// with the row id), filtered and ordered (row ids last). A table with an auto-number column
// selects the cached columns alone: that column is the row id (TableInfo::keyAt).
QString selectSql(const TableInfo& t, const SqlFilter& f, const QString& order,
                  const QString& columns = {});

} // namespace platform::dao::detail

namespace platform::dao {

// ---- The engine's state ------------------------------------------------------------------

struct EngineCore {
    sqlite3* db = nullptr;
    std::vector<std::shared_ptr<DatabaseState>> open; // in the order they were opened
    int nextAlias = 1;
    int transLevel = 0;
    bool readTrans = false; // the outermost transaction is a read transaction
    // Told once in each wait for another program's lock that lasts beyond kLockNoticeMs.
    std::function<void()> lockWaitNotice;
    quint64 dataGen = 1; // changes whenever stored rows may have changed
    // The latest change whose rows are not known (a rollback, a schema change, a table with
    // triggers), and the latest change of each table (by its qualified name) otherwise.
    quint64 wideGen = 1;
    QHash<QString, quint64> tableGen;
    // The table changed last and when: rows are mostly added to one table after another, so
    // its latest change is kept here and goes into tableGen only when another table changes.
    QString lastTable;
    quint64 lastTableGen = 0;
    bool fileOpenTwice = false; // two open databases are one file: every change is wide
    QHash<QString, sqlite3_stmt*> stmts;
    // Names the cached statements: changes whenever they are finalized, and no two engines of
    // the process ever share a value, so a statement kept with its generation is only used
    // while it is still prepared on this engine's connection.
    quint64 stmtGen = nextStmtGen();
    static quint64 nextStmtGen() {
        static std::atomic<quint64> next{1};
        return next.fetch_add(1, std::memory_order_relaxed);
    }
    // alias|table -> its ids. An entry keeps its place until the engine closes; idsGen
    // changes then.
    std::map<QString, detail::TableIds> ids;
    quint64 idsGen = 1;
    // The ids of `table` (as stored) of the database of `alias`.
    detail::TableIds& tableIds(const QString& alias, const QString& table) {
        return ids[alias + QLatin1Char('|') + table.toLower()];
    }
    void forgetNextIds() {
        for (auto& [table, known] : ids)
            known.forgetNext();
    }

    ~EngineCore();
    sqlite3_stmt* prepare(const QString& sql); // cached; reset by Query
    void finalizeAll();
    void closeAll();
    void checkTransaction(); // the transaction is still there when we believe it is
    // The same, and a write is allowed: not in a read transaction, unless it writes only the
    // connection's temporary storage (`schema` privateSchema()), which takes no lock of a file.
    void checkWritable(const QString& schema = QString());
    void changed() { wideGen = ++dataGen; }
    // A change of rows of that table alone (or, with triggers, of any table).
    void changedTable(const detail::TableInfo& t) {
        ++dataGen;
        if (t.hasTriggers || fileOpenTwice) {
            wideGen = dataGen;
            return;
        }
        if (lastTable != t.qualified) {
            if (!lastTable.isEmpty())
                tableGen.insert(lastTable, lastTableGen);
            lastTable = t.qualified;
        }
        lastTableGen = dataGen;
    }
    // Whether the rows of that table are as they were at `gen`.
    bool unchangedSince(const detail::TableInfo& t, quint64 gen) const {
        if (wideGen > gen)
            return false;
        return (lastTable == t.qualified ? lastTableGen : tableGen.value(t.qualified)) <= gen;
    }
    void clearSchemaCaches(); // also forgets the next ids
    void closeDatabase(const std::shared_ptr<DatabaseState>& state);
    void noteOpenFiles(); // sets fileOpenTwice
};

} // namespace platform::dao

namespace platform::dao::detail {

// A cached statement in use: binds, steps, and resets itself when it goes out of scope.
class Query {
public:
    Query(EngineCore& core, const QString& sql) : core_(core), st_(core.prepare(sql)) {}
    // A cached statement already at hand; `rebound`: every use binds all its parameters, so
    // the bindings need no clearing after it.
    Query(EngineCore& core, sqlite3_stmt* st, bool rebound)
        : core_(core), st_(st), clear_(!rebound) {}
    ~Query() {
        sqlite3_reset(st_);
        if (clear_)
            sqlite3_clear_bindings(st_);
    }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    void bind(int index, const QVariant& v) { bindValue(st_, index, v); }
    void bindInt(int index, qint64 v) { sqlite3_bind_int64(st_, index, v); }
    void bindAll(const QVariantList& vs, int first = 1) {
        for (int i = 0; i < vs.size(); ++i)
            bindValue(st_, first + i, vs[i]);
    }
    bool step();
    sqlite3_stmt* get() const { return st_; }
    QVariant value(int col) const { return columnValue(st_, col); }
    qint64 intValue(int col) const { return sqlite3_column_int64(st_, col); }

private:
    EngineCore& core_;
    sqlite3_stmt* st_;
    bool clear_ = true;
};

} // namespace platform::dao::detail

namespace platform::dao {

struct DatabaseState;
namespace detail {
// The state of an open database handle; error 3420 when the handle is empty or closed.
DatabaseState& requireOpen(const std::shared_ptr<DatabaseState>& d);
} // namespace detail

struct DatabaseState {
    EngineCore* core = nullptr; // null once closed
    QString path;
    QString alias;                                                   // "main" or "dbN"
    QHash<QString, std::shared_ptr<const detail::TableInfo>> tables; // by lower-case name
    // The last tables asked for, by the name as it was spelled, newest last.
    std::vector<std::pair<QString, std::shared_ptr<const detail::TableInfo>>> recentTables;
    void noteRecentTable(QStringView name, std::shared_ptr<const detail::TableInfo> info) {
        if (recentTables.size() >= 16)
            recentTables.erase(recentTables.begin());
        recentTables.emplace_back(name.toString(), std::move(info));
    }

    // The tables of this handle alone (Database::createPrivateTable), by lower-case name: held
    // in the connection's temporary schema, they take the place of a stored table of the same
    // name for every use through this handle.
    QHash<QString, QString> privateTables;

    EngineCore& engine() const { // 3420 when closed
        if (!core) [[unlikely]]
            closed();
        return *core;
    }
    [[noreturn]] static void closed();
    std::shared_ptr<const detail::TableInfo> table(QStringView name); // 3011 when missing
    // The table's name as stored, its private table first; empty when missing.
    QString canonicalTable(QStringView name);
    void forgetSchema() {
        tables.clear();
        recentTables.clear();
    }
    bool hasFieldProps(const QString& schema);
    // The key of a table's ids in EngineCore::ids: a private table's are the handle's own.
    QString idsKey(const detail::TableInfo& t) const {
        return t.schema == alias ? alias : alias + QLatin1String(":temp");
    }
    // Drops the private tables (the handle closes): never throws.
    void dropPrivateTables() noexcept;
    // Forgets the private tables that a rollback took away: never throws.
    void forgetRolledBackPrivateTables() noexcept;
};

namespace detail {
// The schema of the tables of one handle alone.
inline QString privateSchema() { return QStringLiteral("temp"); }
} // namespace detail

} // namespace platform::dao
