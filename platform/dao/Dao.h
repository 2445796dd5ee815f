#pragma once
// The database layer: an engine, database handles and dynaset recordsets over SQLite,
// shaped like the data-access objects that the data layer was written against.
//
// The contract in brief
// ---------------------
// * Files. A database is an SQLite file. `Engine::openDatabase` opens an EXISTING file,
//   shared with other programs and writable; it never creates a file. New files are made
//   only by `Engine::createDatabase` (build generators, tests, repair targets).
// * One connection. The engine keeps one SQLite connection and ATTACHes every open
//   database to it, so one transaction covers every open database at once and a commit
//   that touches several files is atomic across them. Databases are opened and closed
//   only outside a transaction.
// * Transactions nest: `beginTrans` / `commitTrans` / `rollback` on the engine. An inner
//   commit becomes lasting only with the outermost commit; rolling back the outer
//   transaction undoes the inner ones. A failed commit throws and leaves the transaction
//   open: the caller rolls it back.
// * Names. Table names begin with digits ("1Clients") and are always quoted by the layer.
//   Table, column and index names ignore the case of the letters A to Z (as SQLite does).
// * Text. Every text comparison of a criteria text ignores case for all letters, and text
//   sorts follow the user's language (see setSortLocaleSource). The files name only what
//   stock SQLite has (text columns and their indexes are NOCASE), so that any SQLite tool
//   can check, query and dump them; our own collations are registered on the layer's
//   connections and named in its queries. Files of earlier builds, whose columns name our
//   "QNOCASE", still open.
// * Flags. True is stored as -1 and False as 0; Boolean columns store exactly -1 or 0.
// * Dates are ISO texts "YYYY-MM-DD" in Date columns.
// * Text sizes are recorded as documentation and never enforced; AllowZeroLength is
//   recorded and never enforced either (every text column accepts "").
// * Journal: single-file rollback journal (journal mode DELETE), never WAL. Each open
//   database gets a page cache of 16 MiB.
//
// Errors
// ------
// Every failure is reported the same way: the layer throws `DaoError`, which carries
// the error number (the number that fatal messages show, see `errors::` below and
// `errorNumberFromSqlite`, the one mapping from SQLite result codes) and a description.
// Nothing in the layer ever shows a message or ends the program. No function reports a
// failure through its return value.
//
// Criteria and sort texts
// -----------------------
// Filters are written in a small filter language and parsed by the layer; typed text
// never becomes SQL text and every value is bound as a parameter:
//   criteria   := or-expr
//   or-expr    := and-expr { OR and-expr }
//   and-expr   := not-expr { AND not-expr }
//   not-expr   := NOT not-expr | "(" or-expr ")" | condition
//   condition  := column op value
//               | column [NOT] LIKE text
//               | column IS [NOT] NULL
//               | column [NOT] BETWEEN value AND value
//               | column [NOT] IN "(" value { "," value } ")"
//   op         := "=" | "<>" | "<" | "<=" | ">" | ">="
//   value      := number | text | True | False | Null | date | ?
//   text       := 'single quoted' | "double quoted"   (a doubled quote stands for one)
//   date       := #YYYY-MM-DD#
//   column     := name | [name]                       (checked against the table)
// A "?" outside quotes is a placeholder: it takes the next of the values handed in with the
// criteria text (openRecordset's `values`), so that typed text is never written into the
// text at all: "txtLast LIKE ? AND txtFirst LIKE ?" with {"Sm*", "J*"}. The number of
// values must be the number of placeholders. A value given to LIKE is a pattern as above.
// Keywords and column names ignore case. True and False mean -1 and 0. "= Null" never
// matches (write IS NULL). LIKE uses these wildcards: "*" any run of characters, "?" one
// character, "#" one digit, "[abc]" / "[a-z]" one character of a set, "[!abc]" one
// character outside it; "[*]", "[?]", "[#]", "[[]" match the character itself. "%" and
// "_" match only themselves. A malformed pattern (an unclosed "[") matches only the
// pattern text itself and never raises an error. LIKE ignores case like every text
// comparison. A pattern that begins with literal characters (a name prefix such as
// 'smi*') is searched through an index on the column when there is one.
// A sort text is a list of columns, each optionally followed by ASC or DESC:
//   "numClient_ID, txtDate Desc". Rows that sort equal keep the order of their row ids.
// A malformed criteria or sort text, or an unknown column, throws error 3075 (errors::
// SyntaxInQuery) or 3265 (errors::ItemNotFound).
//
// Threads: the layer is for one thread, like the programs.

#include <QAnyStringView>
#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

namespace platform::dao {

// ---- Errors ------------------------------------------------------------------------------

// The error numbers that the layer reports.
namespace errors {
inline constexpr int Overflow = 6; // a number does not fit the column
inline constexpr int OutOfMemory = 7;
inline constexpr int Unexpected = 3000;      // any other engine failure
inline constexpr int InvalidArgument = 3001; // e.g. a second auto-number field
inline constexpr int TableExists = 3010;
inline constexpr int TableNotFound = 3011;
inline constexpr int UpdateWithoutEdit = 3020; // update without addNew / edit
inline constexpr int NoCurrentRecord = 3021;   // at BOF or EOF
inline constexpr int DuplicateKey = 3022;      // a unique index refuses the row
inline constexpr int FileNotFound = 3024;      // the file does not exist
inline constexpr int DiskFull = 3026;
inline constexpr int ReadOnly = 3027;           // the file or folder cannot be written
inline constexpr int NoTransaction = 3034;      // commit / rollback without begin
inline constexpr int DiskOrNetworkError = 3043; // input/output failure
inline constexpr int DatabaseDamaged = 3049;    // the file is damaged
inline constexpr int CannotOpenFile = 3051;     // no permission, or not a plain file
inline constexpr int SyntaxInQuery = 3075;      // malformed criteria or sort text
inline constexpr int NotAValidBookmark = 3159;
inline constexpr int FieldTooSmall = 3163;     // a value too big for the engine
inline constexpr int FieldNotUpdatable = 3164; // the auto-number column is the engine's
inline constexpr int RecordDeleted = 3167;     // the current row was deleted
inline constexpr int FieldExists = 3191;
inline constexpr int DatabaseExists = 3204;         // createDatabase over an existing file
inline constexpr int OperationInTransaction = 3246; // open / close / compact inside one
inline constexpr int InvalidFieldType = 3259;
inline constexpr int Locked = 3260; // another program holds the file
// Changes that another program keeps in a log beside the file could not be taken into it.
inline constexpr int ChangesBesideFile = 3261;
inline constexpr int ItemNotFound = 3265; // unknown column or index name
inline constexpr int IndexExists = 3284;
inline constexpr int NullNotAllowed = 3314;
inline constexpr int ConstraintViolated = 3317;
inline constexpr int UnrecognizedFormat = 3343; // not a database file
inline constexpr int ObjectClosed = 3420;       // a closed database or recordset
inline constexpr int DataTypeConversion = 3421; // e.g. a text that is not a number
} // namespace errors

// The one mapping from an SQLite result code (primary or extended) to our error number.
int errorNumberFromSqlite(int sqliteResultCode);

class DaoError : public std::exception {
public:
    DaoError(int number, QString description);
    int number() const { return number_; }
    const QString& description() const { return description_; }
    const char* what() const noexcept override { return what_.constData(); }

private:
    int number_;
    QString description_;
    QByteArray what_;
};

// ---- Definitions -------------------------------------------------------------------------

// Field types with the numbers that the stored type codes use, so that they can be
// cast directly (`FieldType(10)` is Text).
enum class FieldType : int16_t {
    Boolean = 1, // -1 / 0
    Byte = 2,    // 0..255
    Integer = 3, // 16-bit
    Long = 4,    // 32-bit
    Single = 6,  // FLOAT, a REAL: a float written reads back exactly; a double is kept whole
    Double = 7,
    Date = 8,  // ISO text "YYYY-MM-DD" (a time may follow: "YYYY-MM-DD HH:MM:SS")
    Text = 10, // size = documented maximum length, not enforced
    LongBinary = 11,
    Memo = 12,
};

// One column. For an auto-number column set `autoIncrement` (the type must be Long); the
// engine gives each new row the next id (INTEGER PRIMARY KEY AUTOINCREMENT): ids are
// never reused and a table has at most one.
struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;                 // Text: the documented length (0 = 255)
    bool allowZeroLength = false; // recorded only: every text column accepts ""
    bool autoIncrement = false;

    FieldDef() = default;
    FieldDef(QString n, FieldType t, int s = 0) : name(std::move(n)), type(t), size(s) {}
};

// One index. `fields` lists the columns separated by ";" (a "-" in front of a name sorts
// that column downwards). Index names repeat across tables (every table may have its
// "PrimaryKey"): the layer keeps them apart internally and reports them by their name.
struct IndexDef {
    QString name;
    QString fields;
    bool unique = false;
    bool primary = false; // made as a unique index (read back as unique, not primary)
};

// A table definition: built and handed to `Database::createTable`, or read back with
// `Database::tableDef`.
struct TableDef {
    QString name;
    std::vector<FieldDef> fields;
    std::vector<IndexDef> indexes;

    explicit TableDef(QString n = {}) : name(std::move(n)) {}
    void appendField(FieldDef f) { fields.push_back(std::move(f)); }
    void appendIndex(IndexDef i) { indexes.push_back(std::move(i)); }
    // The field of that name (ignoring case), or nullptr.
    const FieldDef* field(QStringView fieldName) const;
};

// ---- Criteria helpers --------------------------------------------------------------------

// `text` as a quoted text value of the filter language: "O'Brien" -> 'O''Brien'.
QString quoteText(QStringView text);
// `text` with every wildcard character made literal ("#" -> "[#]", "[" -> "[[]", ...), for
// a LIKE pattern that must match typed text literally.
QString escapeLikeText(QStringView text);
// A criteria text that matches rows whose `column` begins with `typed`, taken literally
// (no wildcard at all), ignoring case; it can use an index on the column.
QString literalPrefixCriteria(QStringView column, QStringView typed);
// A criteria text that matches rows whose `column` equals `typed`, ignoring case.
QString literalEqualsCriteria(QStringView column, QStringView typed);

// ---- Recordsets --------------------------------------------------------------------------

class Database;
class Engine;
struct DatabaseState;
struct RecordsetState;

// A bookmark names a row of the table a recordset reads (its row id).
using Bookmark = qint64;

enum class EditMode { None = 0, InProgress = 1, Add = 2 };

// A dynaset: an updatable view of the rows of one table that match a criteria text, in
// the order of a sort text. It opens with its first row current (or BOF and EOF both true
// when it is empty). Rows that this recordset adds are seen at its end; rows changed
// elsewhere (another recordset, the same program) are read fresh when a row is visited.
// A row deleted elsewhere reads as error 3167 (errors::RecordDeleted).
//
// Reading fields: `value` gives a QVariant that is null for a Null; the typed readers
// convert: `getText` gives "" for Null, the number readers give 0 for Null and convert
// the stored value to their width (rounding half to even, error 6 when it does not fit).
// While a row is being added or edited, the readers see the values set so far.
//
// Writing: `addNew` (the new row's AutoNumber id is known at once: read it from its
// column before `update`; setting that column is refused with error 3164), or `edit` on
// the current row; then `setValue` / `setNull` /
// `appendChunk`; then `update` stores the row, or `cancelUpdate` forgets it. After
// `update` of an added row the current row is the one before `addNew`; `lastModified`
// gives the bookmark of the row stored last. Columns never set on an added row hold
// Null. Moving to another row forgets an unfinished addNew / edit, as does `close`;
// `cancelUpdate` without one does nothing. `setValue` converts to the column's type:
// text to a number column must be a number (error 3421), numbers must fit the column
// (error 6), Boolean stores -1 / 0, Single stores a float as the float and a double (a money
// amount) as the double, within the range of a float.
class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    bool isOpen() const;
    void close(); // closing a closed recordset does nothing
    QString tableName() const;

    // Position.
    bool bof() const; // before the first row (also when empty)
    bool eof() const; // after the last row (also when empty)
    void moveFirst();
    void moveLast();
    void moveNext();     // from the last row to EOF; at EOF: error 3021
    void movePrevious(); // from the first row to BOF; at BOF: error 3021
    void move(int rows);
    int recordCount();      // every row of the dynaset (not only those visited)
    int absolutePosition(); // 0-based position of the current row
    void setAbsolutePosition(int position);
    Bookmark bookmark() const;       // of the current row
    void setBookmark(Bookmark mark); // makes that row current (error 3159 if not in the set)
    Bookmark lastModified() const;   // the row stored last by update (error 3021 if none)

    // Searching the rows of the dynaset in its order; noMatch() tells the outcome. On no
    // match the current row stays where it was.
    void findFirst(QStringView criteria);
    void findNext(QStringView criteria);
    bool noMatch() const;

    // Changing rows.
    void addNew();
    void edit();
    void update();
    void cancelUpdate();
    void deleteCurrent(); // the row is gone; move to leave it
    EditMode editMode() const;

    // Fields of the table, in stored order.
    int fieldCount() const;
    QString fieldName(int index) const;
    FieldType fieldType(int index) const;
    int fieldIndex(QAnyStringView name) const; // ignoring case; error 3265 if unknown

    QVariant value(int index) const;
    QVariant value(QAnyStringView name) const;
    bool isNull(int index) const;
    bool isNull(QAnyStringView name) const;
    QString getText(int index) const;
    QString getText(QAnyStringView name) const;
    int16_t getInt16(int index) const;
    int16_t getInt16(QAnyStringView name) const;
    int32_t getInt32(int index) const;
    int32_t getInt32(QAnyStringView name) const;
    float getSingle(int index) const;
    float getSingle(QAnyStringView name) const;
    double getDouble(int index) const;
    double getDouble(QAnyStringView name) const;
    QByteArray getBytes(int index) const; // a long-binary column read whole
    QByteArray getBytes(QAnyStringView name) const;

    void setValue(int index, const QVariant& v); // QVariant() stores Null; QString() stores ""
    void setValue(QAnyStringView name, const QVariant& v);
    void setNull(int index);
    void setNull(QAnyStringView name);

    // Long-binary (and long text) columns in pieces. fieldSize gives the number of bytes
    // stored; getChunk reads up to `length` bytes from `offset` without reading the rest;
    // appendChunk adds bytes to the value being written (the first append after addNew or
    // edit replaces what the column held).
    qint64 fieldSize(QAnyStringView name) const;
    QByteArray getChunk(QAnyStringView name, qint64 offset, int length) const;
    void appendChunk(QAnyStringView name, const QByteArray& bytes);

private:
    friend class Database;
    explicit Recordset(std::unique_ptr<RecordsetState> state);
    std::unique_ptr<RecordsetState> d_;
};

// ---- Databases ---------------------------------------------------------------------------

// Named fields of one table.
struct TableFields {
    const char16_t* table;
    std::initializer_list<const char16_t*> fields;
};

// How Database::appendRows fills one column of the rows it adds.
struct CopiedColumn {
    enum class From {
        Source, // the source row's column `columns[0]`
        Joined, // the joined row's column `columns[0]`
        Day,    // the day that the source row's number columns `columns` (year, month, day)
                // name, as the date text "YYYY-MM-DD"; Null when they name no real day
        Value,  // `value`, the same in every row
    };
    QString target;
    From from = From::Source;
    QStringList columns;
    QVariant value;
};

// The rows that Database::appendRows copies: those of `source` that `criteria` (with the
// `values` of its placeholders) selects, in the order of `sort` (then of their row ids),
// as Database::openRecordset selects them. With `joined`, each source row is joined to the
// row of that table whose auto-number id is the source row's `joinKey` column, if any.
struct RowCopy {
    QString source;
    QString criteria;
    QVariantList values;
    QString sort;
    QString joined;
    QString joinKey;
    std::vector<CopiedColumn> columns;
};

// A handle on an open database. Copies share the same open database; a default-made
// handle, or one whose database was closed, is empty (`isOpen()` false) and every other
// call on it throws error 3420 (errors::ObjectClosed).
class Database {
public:
    Database();
    ~Database();
    Database(const Database&);
    Database& operator=(const Database&);

    bool isOpen() const;
    QString path() const;
    void close(); // the engine's closeDatabase; empty handle: nothing

    // A dynaset over `table`; criteria and sort as described at the top of this file,
    // `values` the values of the criteria's placeholders, in order.
    Recordset openRecordset(QStringView table, QStringView criteria = {}, QStringView sort = {},
                            const QVariantList& values = {}) const;
    // The same dynaset, of which only the row ids are kept in memory: each value is read from
    // the table when it is asked. For a set that is counted, or copied whole by appendRows.
    Recordset openKeys(QStringView table, QStringView criteria = {}, QStringView sort = {},
                       const QVariantList& values = {}) const;
    // Deletes every row of `table` that matches `criteria` (all rows when empty); gives
    // the number of rows deleted.
    int deleteRows(QStringView table, QStringView criteria = {}) const;
    // Adds to `table` one row per row that `copy` selects, in its order, in one statement;
    // gives the number of rows added. A column copied from another holds what the typed
    // readers give for it: "" for a Null text, 0 for a Null number, a Single column the number
    // it holds; a joined column whose row is missing reads as Null. Columns not named hold
    // Null; naming the auto-number column is refused (error 3164).
    int appendRows(QStringView table, const RowCopy& copy) const;
    // The number of rows of `table` that match `criteria`.
    int countRows(QStringView table, QStringView criteria = {}) const;
    // The engine's plan for the query that openRecordset would run (one line per step),
    // for tests that make sure a search uses an index.
    QStringList queryPlan(QStringView table, QStringView criteria = {},
                          QStringView sort = {}) const;

    // Definitions.
    QStringList tableNames() const; // the tables of the database (ours only)
    bool hasTable(QStringView table) const;
    TableDef tableDef(QStringView table) const;
    void createTable(const TableDef& def) const; // fields, then indexes; error 3010 if it exists
    // Creates a table that this handle alone sees, in the connection's temporary storage
    // rather than in the file: no other program (nor another handle) can see it or wait for
    // it, and nothing of it is left anywhere once the handle closes or the program ends,
    // however it ends. It takes the place of a stored table of the same name for every use of
    // that name through this handle (rows and definitions); the stored table stays in the file
    // as it is. A rollback of the transaction that made it takes it away again. Error 3010
    // when the handle (or another handle of the program) already keeps one of that name.
    void createPrivateTable(const TableDef& def) const;
    bool hasPrivateTable(QStringView table) const;
    void dropTable(QStringView table) const;
    // Adds a field to a stored table as its last column; existing rows hold Null in it.
    // An auto-number field rebuilds the table: existing rows get ids 1, 2, ... in the
    // order of their row ids.
    void appendField(QStringView table, const FieldDef& field) const;
    void setAllowZeroLength(QStringView table, QStringView field, bool allow) const;
    // Sets it for many text fields at once: one change of definitions, all or nothing.
    void setAllowZeroLength(std::span<const TableFields> columns, bool allow) const;
    // Appends many fields to one table as appendField does each: all or nothing.
    void appendFields(QStringView table, std::span<const FieldDef> fields) const;
    void createIndex(QStringView table, const IndexDef& index) const;
    void dropIndex(QStringView table, QStringView index) const;

private:
    friend class Engine;
    friend class Recordset;
    explicit Database(std::shared_ptr<DatabaseState> state);
    std::shared_ptr<DatabaseState> d_;
};

// ---- The engine --------------------------------------------------------------------------

// Thrown by copyReadableRows when its caller asked it to stop.
struct RepairStopped {};

// What copyReadableRows found.
struct RepairReport {
    int tablesCopied = 0;
    qint64 rowsCopied = 0;
    qint64 rowsLost = 0;     // rows that were read but could not be stored
    qint64 rowsDamaged = 0;  // rows found whose values could not be read whole
    QStringList damagedRows; // each of them as its table, a blank and its id
    int tablesLeftOut = 0;   // tables that could not be made or read at all
    int indexesLeftOut = 0;  // indexes (and views, triggers, the auto-number counters) not made
    int unreadableParts = 0; // stretches of a table's rows that could not be read
    int tablesFromDefinitions = 0; // tables made from the program's own definitions
    // Every row left out whose id is known (damaged, or counted from the file's indexes),
    // with the values the file's indexes still hold for it, by column name.
    struct LeftOutRow {
        QString table;
        qint64 id = 0;
        QVariantMap known;
    };
    std::vector<LeftOutRow> leftOut;
    QStringList doubtfulRows; // "table id": kept rows whose values the file's indexes contradict
    // The kept rows in doubt that the scan itself found (values the program never writes, a
    // page whose bytes come from two writes), each also in doubtfulRows, with the keys they hold.
    std::vector<LeftOutRow> inDoubt;
    // Rows kept from trees that no sound entry of the table list led to, each placed in the one
    // table the program's definitions, the file's indexes and its counters allow.
    qint64 rowsPlaced = 0;
    QStringList problems; // one line per table or range that could not be read
    // True when every row, table and index of the damaged file was carried over, none in
    // doubt (pages may have been lost whose rows were all found again).
    bool complete() const {
        return rowsLost == 0 && rowsDamaged == 0 && tablesLeftOut == 0 && indexesLeftOut == 0 &&
               unreadableParts == 0 && doubtfulRows.isEmpty();
    }
};

// A table as the program that owns a file defines it: what a repair makes where the damaged
// file's table list lacks it or garbles it.
struct RepairTable {
    QString name;
    QString sql;         // its CREATE TABLE statement
    QStringList columns; // the names of its columns
    // The columns of its first version, in their order: the columns that an upgrade adds
    // stand last in a converted file, after these.
    QStringList firstColumns;
    QStringList indexSql; // the CREATE INDEX statements of its indexes
    int fewestValues = 0; // the fewest values its rows hold: the columns of its first version
    // What the program writes into a column: a row read with anything else is kept in doubt.
    struct Values {
        QString column;
        enum class Kind { Number, Integer, DateText } kind = Kind::Number;
        double low = 0, high = 0; // Number and Integer: the least and the largest
    };
    std::vector<Values> values; // the columns it says nothing of hold anything
};

// The program's tables for a repair, given when they are asked for.
struct LaterRepairTables {
    std::function<std::vector<RepairTable>()> get;
};

struct EngineCore;

// How an outermost transaction locks the open databases. Write takes the write lock of every
// open database when it begins, waiting out another program's write (the engine's wait) so
// that two programs writing one file take turns. Read takes no lock until it reads; it
// sees every open database as it stood at its first read, and may not write: an engine
// refuses a read lock's upgrade while another program waits to commit.
enum class TransactionLock { Read, Write };

class Engine {
public:
    Engine();
    ~Engine(); // closes every database (rolling back an open transaction)
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Opens an existing database file, shared and writable. Errors: 3024 when the file does
    // not exist (nothing is created), 3343 when it is not a database (an empty file
    // included), 3049 when it is damaged beyond opening, 3051 when it cannot be opened for
    // writing, 3260 when another program locks it, 3246 inside a transaction.
    Database openDatabase(const QString& path);
    // The same for a file that is only read (write-protected media): nothing can be written
    // to it through the handle; errors as above, but never for a file that cannot be written.
    Database openDatabaseReadOnly(const QString& path);
    // Creates a new, empty database file and opens it. Error 3204 when the file exists.
    // `scratch`: a file that only this program reads, for a short while, and removes (a
    // definition to read back): its writes are never synced and its journal is kept in
    // memory, so that a program stopped meanwhile leaves a file that nobody needs.
    Database createDatabase(const QString& path, bool scratch = false);
    void closeDatabase(Database& db); // an empty handle: nothing; 3246 inside a transaction
    // The last resort before the program ends: rolls back an open transaction and closes
    // every database; never throws.
    void closeAllDatabases() noexcept;
    std::vector<Database> openDatabases() const;

    // Transactions over every open database. An outermost write transaction (the default)
    // takes the write lock of every open database at once, so that no other program can
    // write them until it ends (error 3260 when another program holds a lock beyond the
    // engine's wait of 3 seconds). An inner transaction is a savepoint under the outer
    // one's lock; a write transaction inside a read transaction is refused (3000), and so
    // is any write in a read transaction.
    void beginTrans(TransactionLock lock = TransactionLock::Write);
    void commitTrans();           // error 3034 without a transaction
    void rollback();              // error 3034 without a transaction
    int transactionLevel() const; // 0 outside any transaction
    // `notice` is called (on the engine's thread, inside the waiting call) once in each wait for
    // another program's lock that lasts beyond a quarter of a second, so that the program can
    // say that it waits; an empty one tells nothing.
    void setLockWaitNotice(std::function<void()> notice);

    // Maintenance of a database FILE (use them while the file is not open in any program).
    // Compacts the file in place (VACUUM); the file keeps every row.
    static void compactDatabase(const QString& path);
    // The problems that the integrity check finds, at most `most` (the check stops at the
    // last: 1 only tells whether the file is sound, soonest); empty when the file is sound.
    // A file that cannot even be opened throws its error (3343 not a database, 3024 missing).
    // `mapped` false reads the pages through the engine's own small cache only: a check run
    // beside another reader of the file's mapping (the repair's), whose pages the mapping of
    // the check would hold in the process's memory a second time.
    static QStringList checkIntegrity(const QString& path, int most = 100, bool mapped = true);
    // Copies every readable table, row and index of a damaged file into `newPath`, a file
    // that must not exist yet (error 3204). Auto-number counters are carried over so that
    // no id is handed out twice.
    // With `known`, the tables of the program that owns the file: each is made as defined
    // where the file's list lacks or garbles it, and its rows are taken from the trees that no
    // entry of the list leads to and that can only be its own.
    // `stop`, where given, is asked between the copy's steps and at each page it reads: once
    // it says true, the copy throws RepairStopped, and the new file is not to be used.
    static RepairReport copyReadableRows(const QString& damagedPath, const QString& newPath,
                                         const std::vector<RepairTable>& known = {},
                                         const std::function<bool()>& stop = {});
    // The same, with the program's tables asked of `known` once the damaged file's pages are
    // open: a caller may make them meanwhile.
    static RepairReport copyReadableRows(const QString& damagedPath, const QString& newPath,
                                         const LaterRepairTables& known,
                                         const std::function<bool()>& stop = {});
    // Writes the pages of the database at `fromPath` over the file at `path`, in one write
    // transaction of the engine's, so that another program's open handle of the file stays
    // good and reads the new pages, and a program stopped meanwhile leaves the one or the
    // other whole (its journal is rolled back). `at(0)` runs just before the file's write lock
    // is asked for: the caller ends its own hold of the file there; `at(1)` once the lock is
    // taken and the pages are about to be written. `header` is the file's
    // first 100 bytes as the caller last read them under that hold: when another program has
    // written the file since, nothing is written and error 3260 (Locked) is thrown, as when
    // another program keeps the file beyond the engine's wait. Gives false, nothing written,
    // when the engine cannot take the file for a write (its first page does not describe a
    // database, or another failure of the engine: the caller may replace the file instead).
    static bool overwriteDatabase(const QString& path, const QString& fromPath,
                                  const QByteArray& header, const std::function<void(int)>& at);
    // The tables of a sound file as a repair's `known` (every row's values counted as its
    // fewest).
    static std::vector<RepairTable> repairDefinitions(const QString& path);
    // Called at each round of copyReadableRows's reading of the damaged file; for tests that
    // hold a repair to a bound on its rounds. Empty = nothing.
    static void setRepairRoundHook(std::function<void()> hook);
    // Copies the database through SQLite's online backup into `targetPath`, replacing a
    // file that is there only once the copy is complete. The copy is built in
    // `targetPath` + ".part" (with its journal ".part-journal"); neither is left when the
    // backup ends, whether it succeeds or fails.
    static void backupDatabase(const QString& sourcePath, const QString& targetPath);
    // Removes what a backup into `targetPath` that was stopped dead left beside it: the
    // ".part" file and its journal. Nothing else is touched.
    static void removeBackupLeftovers(const QString& targetPath);
    // Removes the super-journals ("-mj" files) of the database at `path` that no journal of
    // a transaction still names: those of finished transactions. One that a journal names
    // belongs to a commit under way or to be rolled back, and stays.
    static void removeFinishedSuperJournals(const QString& path);

private:
    friend class Database;
    Database open(const QString& path, bool readOnly);
    std::shared_ptr<EngineCore> core_;
};

// The process-wide engine of the program.
Engine& DBEngine();

// ---- The order of names ------------------------------------------------------------------

// Text columns sort in the order of the user's language, as a person reading a paper list
// expects: letters with accents beside their base letter, case ignored ("Aaron, Ávila,
// Baker"; "ß" as "ss"). The layer asks `source` for the locale before each query that sorts
// text (the program hands it its locale service); without one it takes the system's.
using SortLocaleSource = QLocale (*)();
void setSortLocaleSource(SortLocaleSource source);

} // namespace platform::dao
