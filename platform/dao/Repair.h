#pragma once
// The copy of a damaged file's rows into a fresh file, shared by the files of the repair: the
// copier of one table's rows, and the readings of the damaged file's own indexes that the
// kept rows are held against. Not part of the layer's interface.
#include "platform/dao/Internal.h"
#include "platform/dao/PageScan.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

namespace platform::dao::detail {

struct TableMarks;

// ---- Copying a table's rows --------------------------------------------------------------

// The text of a value read from the file's pages (the names and definitions of the schema).
QString storedText(const StoredValue& v, int encoding);

// A value read from the file's pages as the engine gives it.
QVariant storedVariant(const StoredValue& v, int encoding);

// The type affinity of a declared column type, as SQLite gives it.
enum class Affinity { Integer, Text, Blob, Real, Numeric };

// Copies the rows of one table, read from the damaged file's pages, into the same table of
// the fresh file: each with its own id, every stored column as stored (a row stored before a
// column was added gives that column its default).
class TableCopier {
public:
    TableCopier(PageScan& scan, sqlite3* dst, const QString& table, RepairReport& report);

    // The values the program writes into each column, as its definition of the table says.
    void setRules(const RepairTable* def);

    void run(quint32 root);
    // A page of a tree of this table that could not be read (or that another tree claims):
    // the stretch of ids it held is lost, and the page is reported.
    void lostPage(quint32 page, const IdBounds& ids);

    // The stretches of ids of the table's tree that could not be read: rows of its lower pages
    // may still be found on pages that no table leads to.
    const std::vector<IdBounds>& lost() const { return lost_; }
    bool lostHolds(qint64 id) const;
    // True when the table itself shows that a row of this id may be lost: a stretch of its
    // tree that could not be read, a leaf some of whose cells could not, a damaged row.
    bool showsLoss(qint64 id) const;
    // True when only a stretch of ids that a leaf's cells leave out, inside its parents'
    // keys, may hold a row of this id: rows a cell count from an older state hides, or rows
    // deleted since. An index names which, where it names every row kept.
    bool hidesLoss(qint64 id) const;
    // True when a damaged row has this id, or the table's tree, read from its first page,
    // shows a loss there: as showsLoss, but never only because no tree of it was read.
    bool treeShowsLoss(qint64 id) const {
        return damagedIds_.count(id) || (rooted_ && showsLoss(id));
    }
    // Tells whether the file's indexes hold a row: decides between two cells of one id.
    void setConfirm(std::function<bool(qint64, const std::vector<StoredValue>&)> confirm) {
        confirm_ = std::move(confirm);
    }
    const QString& name() const { return table_; }
    int lostStretches() const { return int(lost_.size()); }
    // The rows of this table counted as damaged and as lost, and the ids of the damaged.
    qint64 damagedCount() const { return damaged_; }
    qint64 lostCount() const { return lostCount_; }
    const std::set<qint64>& damagedIds() const { return damagedIds_; }
    // The ids of the rows read through an overflow chain on the free list: cells of a state
    // from before the row was deleted.
    const std::set<qint64>& fromFreeList() const { return fromFreeList_; }
    // A damaged cell whose id is that of a row kept is not that row: its id was damaged with
    // it (a pointer sent into another cell reads a part of it as an id). It stays counted,
    // named by no id.
    void unnameKeptIds();
    void lost();

    // True when the values can be a row of this table: not more than its columns (and at
    // least `fewest`), none that the column's type never holds in a file (a number in a text
    // column, a value in the column that names the row id), nor what this program never
    // writes: bytes in a text column, a text that is not whole UTF-8 or holds a zero.
    bool plausibleText(const QByteArray& bytes) const;

    // With `strict` (a row found where no tree of this table leads), also none that the
    // program never writes into a column of its type: a text or bytes in a number column.
    bool fits(const std::vector<StoredValue>& values, int fewest, bool strict = false) const;

    // A damaged row, counted once, named, and left out of the repaired file.
    void leaveOut(std::optional<qint64> id, const char* why);

    // A row that reads whole through photo pages that another row's cell reaches as well, or
    // one of copies of a row, nothing telling which is right (`why`): left out, and named with
    // every value it holds (bytes as a literal of SQL), so that the right one can be put back
    // by hand. Each copy of one id is named; the row is counted once.
    void leaveOutWhole(qint64 id, const std::vector<StoredValue>& values, const char* why);

    // Stores a row; false when its id is taken already (a row of the table's tree, or a copy
    // of one on a page freed since).
    // With `names`, the values are those of these columns, in this order.
    bool store(qint64 id, const std::vector<StoredValue>& values, const QStringList& names = {});

    // Stores a row as store() does, and takes a kept row into doubt when a value of it is one
    // the program never writes, or its page was written in part (`torn_` names it).
    bool keep(qint64 id, const std::vector<StoredValue>& values, const QStringList& names = {});
    // Where the column stands among the table's values: -1 for none, TableMarks::kRowId for
    // the column that names the row id (which the file stores as Null).
    int position(const QString& column) const;
    // The row about to be kept lay on a page written in part.
    void markTorn(qint64 id) { torn_ = id; }
    // The kept rows in doubt, by id, with the keys they hold.
    const std::map<qint64, QVariantMap>& doubtful() const { return doubtful_; }
    // A row in doubt that was left out after all.
    void forgetDoubt(qint64 id) { doubtful_.erase(id); }
    // A row in doubt kept under another id after all.
    void moveDoubt(qint64 from, qint64 to) {
        auto row = doubtful_.extract(from);
        if (!row)
            return;
        row.key() = to;
        doubtful_.insert(std::move(row));
    }

private:
    // The alias of the row id among `names`, -1 for none.
    int aliasIn(const QStringList& names) const;

    sqlite3_stmt* statementFor(const QStringList& names);

    // The insert of a row that stores its first `n` columns.
    sqlite3_stmt* statementFor(int n);

    PageScan& scan_;
    sqlite3* dst_;
    QString table_;
    RepairReport& report_;
    QStringList columns_, names_;
    std::vector<Affinity> affinities_;
    int alias_ = -1;
    std::vector<IdBounds> lost_;
    std::vector<IdBounds> suspect_; // leaves whose cells were not all read
    std::vector<IdBounds> hidden_;  // stretches a leaf's cells leave out inside its keys
    bool rooted_ = false;           // its tree was read from its first page
    std::function<bool(qint64, const std::vector<StoredValue>&)> confirm_;
    std::map<int, std::unique_ptr<Statement>> inserts_;
    std::map<QString, std::unique_ptr<Statement>> named_;
    qint64 damaged_ = 0, lostCount_ = 0;
    bool refusedOnLeaf_ = false; // a cell of the leaf being read is not a row of this table
    std::set<qint64> damagedIds_;
    std::set<qint64> listedWhole_; // the ids left out with their values
    std::set<qint64> fromFreeList_;
    std::vector<const RepairTable::Values*> rules_; // by column
    std::optional<qint64> torn_;
    std::map<qint64, QVariantMap> doubtful_;
};

// What the fresh file makes of the statements of the damaged file's indexes, each asked as if
// it alone were made there (and taken back): whether it can be made, and the columns of the
// index it makes and of the index of the list's name. The statements are made one after the
// other and taken back together, as each taken back makes the engine read its whole table
// list again; where one of them would not be answered as when made alone (it fails, it makes
// other than one index, or a name meets one made before it), that one is asked alone.
class IndexQuestions {
public:
    struct Answer {
        bool made = false;        // the statement ran
        std::vector<int> columns; // of the index it made, by position in its table
        QStringList namedColumns; // of the index of the list's name, by name
    };
    // `asked`: the statement and the name in the list of each index.
    IndexQuestions(sqlite3* db, const std::vector<std::pair<QString, QString>>& asked);
    // The answer for `sql` and `name`; asked alone where it was not among those given.
    const Answer& operator()(const QString& sql, const QString& name);

private:
    Answer alone(const QString& sql, const QString& name);
    sqlite3* db_;
    std::map<std::pair<QString, QString>, Answer> answers_;
};

// What tells the trees of the table that `copier` fills from the others': the kinds of its
// values, its indexes among `indexes` (name, first page, statement, each of its table; their
// columns from `asked`) and its counter among `counters`.
TableMarks tableMarks(const TableCopier& copier, const RepairTable* def, IndexQuestions& asked,
                      const std::vector<std::tuple<QString, quint32, QString, QString>>& indexes,
                      const std::map<QString, qint64>& counters);

// ---- The damaged file's own indexes ------------------------------------------------------

// An index of the damaged file: its name, its table and the first page of its tree.
struct IndexTree {
    QString name, table;
    quint32 root = 0;
};

// The entries of the damaged file's index trees. Once the scan's trees are mapped for good
// (settle()), the entries of each tree read from its pages are kept, in their order, for every
// step that asks again (the choice between two cells of one id, the ids given back by the
// indexes, the count of the rows left out), as long as all those kept fit in a fixed budget:
// a tree read when they would not is read from its pages at each asking (only whether it read
// whole is kept). Before, each asking reads the pages. A value given to `entry` is not a copy:
// one kept past the visit must be copied.
class IndexReadings {
public:
    // `budget`: the bytes that the entries kept may take, at most.
    explicit IndexReadings(PageScan& scan, qsizetype budget = kHeldBytes)
        : scan_(scan), budget_(budget) {}
    void settle() { settled_ = true; }
    // As PageScan::walkIndex: each entry of the tree at `root`, true when it read whole.
    bool walk(quint32 root, const std::function<void(const std::vector<StoredValue>&)>& entry);
    // The bytes the entries kept take.
    qsizetype heldBytes() const { return held_; }

private:
    // A tree's entries one after the other: the number of values, then each value as its
    // kind and its integer, real or bytes (their count first).
    struct Tree {
        bool whole = false;
        bool held = false; // its entries are in `bytes`
        qint64 entries = 0;
        QByteArray bytes;
    };
    static constexpr qsizetype kHeldBytes = qsizetype(4) << 20;
    template <typename T> static char* put(char* p, T x); // where the next value goes
    template <typename T> static const char* get(const char* p, T& x);
    static void keep(Tree& t, const std::vector<StoredValue>& v);
    static qsizetype entryBytes(const std::vector<StoredValue>& v); // as keep() puts it
    // The entry at `p` into `values` (its bytes not copied); where the next one begins.
    static const char* take(const char* p, std::vector<StoredValue>& values);

    PageScan& scan_;
    qsizetype budget_;
    bool settled_ = false;
    std::map<quint32, Tree> trees_;
    qsizetype held_ = 0; // the bytes of the entries kept
};

// Whether the damaged file's indexes of a table hold a row: an id with its values. The
// entries are read when first asked (two cells of one id are rare). `indexes`: the first
// page, the statement and the name in the list of each index of the table, whose empty table
// is in `dst` (their columns from `asked`).
std::function<bool(qint64, const std::vector<StoredValue>&)>
indexConfirm(PageScan& scan, IndexReadings& readings, sqlite3* dst, IndexQuestions& asked,
             const QString& table,
             const std::vector<std::tuple<quint32, QString, QString>>& indexes);

// Of index trees that two entries of the table list lead to (a damaged root page of one of
// them), only the one whose entries hold exactly the kept rows of its own table (and rows
// whose loss that table's pages show): the tree is that index's, and tells nothing of the
// other's table. `indexes` without the others.
std::vector<IndexTree> ownIndexTrees(IndexReadings& readings, sqlite3* dst, int encoding,
                                     std::vector<IndexTree> indexes,
                                     const std::vector<std::unique_ptr<TableCopier>>& copiers);

// True when column `i` of the current row of `st` holds the value `v` of an index entry.
bool sameValue(sqlite3_stmt* st, int i, const StoredValue& v, int encoding);

// The columns an index of the list of tables is built on, by name; empty where it was not
// made, and holding an empty name where it is built on an expression.
QStringList indexColumns(sqlite3* dst, const QString& index);

// A kept row that no index of its table names, whose values every index holds under one id
// that no kept row has, no kept row lying between the two ids: one bit of the row's cell
// changed its id, within the stretch its leaf holds. It is kept under the id the indexes
// give it, and named in doubt. Only where each index of the table reads whole and the two
// rows pair one to one, and, for a table with an auto-number counter (`counters`, by table
// name in lower case), only where the row's own id is past it: an id the table gave is the
// table's, and one damaged entry of an index is no reason to take it from its row.
void rekeyByIndexes(PageScan& scan, IndexReadings& readings, sqlite3* dst,
                    const std::vector<IndexTree>& indexes,
                    const std::vector<std::unique_ptr<TableCopier>>& copiers,
                    const std::map<QString, qint64>& counters, RepairReport& report);

// What the leaves of an index show of where no entry is: the ids its entries name, and the
// entries on either side of none (with whether they stand for one entry freed).
struct LeafGaps {
    std::vector<qint64> named; // in order, each once
    std::vector<std::tuple<qint64, qint64, bool>> gaps;
    std::vector<std::vector<qint64>> runs;
};

// The gaps of an index whose entries hold `width` values, the row id last: two entries one
// after the other on a leaf that adds up, or the entries on either side of a cell of a leaf
// that does not add up whose first bytes read as a free block. And of each leaf that does not
// add up, the runs of entries one after the other in its pointers (in the index's order, two
// of them are neighbours in the write those pointers are of).
LeafGaps leafGaps(PageScan& scan, quint32 root, size_t width);

// The rows that the damaged file's own indexes name: each entry of an index is a row's id
// with some of its values. An id that no kept row has is a row left out: counted and named,
// with what the index holds of it; the stretches of ids lost with a page of a table that an
// index reads whole are so counted row by row. A kept row whose values an entry contradicts,
// or that an index read whole does not name, is in doubt; neither is where that entry is the
// unnamed row's own, one bit of its id damaged (`counters`, as rekeyByIndexes takes them, tell
// which ids a table never gave, or gave before a kept row's).
void accountByIndexes(PageScan& scan, IndexReadings& readings, sqlite3* dst,
                      const std::vector<IndexTree>& indexes,
                      const std::vector<std::unique_ptr<TableCopier>>& copiers,
                      const std::map<QString, qint64>& counters, RepairReport& report);

} // namespace platform::dao::detail
