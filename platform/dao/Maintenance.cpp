// Maintenance of database files: compaction, integrity check, copying the readable rows of
// a damaged file, online backup. Each works on its own connection.
#include "platform/dao/HeaderCheck.h"
#include "platform/dao/IndexCover.h"
#include "platform/dao/Internal.h"
#include "platform/dao/PageScan.h"
#include "platform/dao/TableStatement.h"
#include "platform/dao/UniqueKeys.h"
#include "platform/dao/TreePlacement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <bit>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <tuple>

namespace platform::dao {

using namespace detail;

namespace {

// Closes a private connection when it goes out of scope.
struct Connection {
    sqlite3* db;
    explicit Connection(sqlite3* d) : db(d) {}
    ~Connection() { closeConnection(db); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
};

DaoError withPath(const DaoError& e, const QString& path) {
    return DaoError(e.number(), QStringLiteral("'%1': %2").arg(path, e.description()));
}

std::function<void()> gRepairRoundHook;

void repairRound() {
    if (gRepairRoundHook)
        gRepairRoundHook();
}

// ---- Copying a damaged file -------------------------------------------------------------

// Binds a value read from the file's pages to parameter `index` (1-based). Its bytes are
// not copied: they must stay until the statement's bindings are cleared. A Null is left to
// the cleared binding.
void bindStored(sqlite3_stmt* st, int index, const StoredValue& v, int encoding) {
    switch (v.kind) {
    case StoredValue::Kind::Null:
        break;
    case StoredValue::Kind::Integer:
        sqlite3_bind_int64(st, index, v.integer);
        break;
    case StoredValue::Kind::Real:
        sqlite3_bind_double(st, index, v.real);
        break;
    case StoredValue::Kind::Text:
        if (encoding == 1) {
            sqlite3_bind_text64(st, index, v.bytes.constData(), sqlite3_uint64(v.bytes.size()),
                                SQLITE_STATIC, SQLITE_UTF8);
        } else {
            QByteArray units = v.bytes;
            if (encoding == 3)
                for (qsizetype i = 0; i + 1 < units.size(); i += 2)
                    std::swap(units[i], units[i + 1]);
            sqlite3_bind_text64(st, index, units.constData(), sqlite3_uint64(units.size() & ~1),
                                SQLITE_TRANSIENT, SQLITE_UTF16LE);
        }
        break;
    case StoredValue::Kind::Blob:
        sqlite3_bind_blob64(st, index, v.bytes.constData(), sqlite3_uint64(v.bytes.size()),
                            SQLITE_STATIC);
        break;
    }
}

// The text of a value read from the file's pages (the names and definitions of the schema).
QString storedText(const StoredValue& v, int encoding) {
    if (v.kind == StoredValue::Kind::Integer)
        return QString::number(v.integer);
    return v.kind == StoredValue::Kind::Text ? textOf(v, encoding) : QString();
}

// The columns of `table` in the file of `db`.
QStringList columnsOf(sqlite3* db, const QString& table) {
    QStringList out;
    Statement info(db, QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdent(table)));
    while (info.step())
        out << info.value(1).toString();
    return out;
}

// The type affinity of a declared column type, as SQLite gives it.
enum class Affinity { Integer, Text, Blob, Real, Numeric };

Affinity affinityOf(const QString& declared) {
    const QString t = declared.toUpper();
    if (t.contains(QLatin1String("INT")))
        return Affinity::Integer;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) ||
        t.contains(QLatin1String("TEXT")))
        return Affinity::Text;
    if (t.isEmpty() || t.contains(QLatin1String("BLOB")))
        return Affinity::Blob;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) ||
        t.contains(QLatin1String("DOUB")))
        return Affinity::Real;
    return Affinity::Numeric;
}

// A value read from the file's pages as the engine gives it.
QVariant storedVariant(const StoredValue& v, int encoding) {
    switch (v.kind) {
    case StoredValue::Kind::Integer:
        return QVariant(v.integer);
    case StoredValue::Kind::Real:
        return QVariant(v.real);
    case StoredValue::Kind::Text:
        return QVariant(storedText(v, encoding));
    case StoredValue::Kind::Blob:
        return QVariant(QByteArray(v.bytes.constData(), v.bytes.size())); // kept past the scan
    case StoredValue::Kind::Null:
        break;
    }
    return QVariant();
}

// Copies the rows of one table, read from the damaged file's pages, into the same table of
// the fresh file: each with its own id, every stored column as stored (a row stored before a
// column was added gives that column its default).
class TableCopier {
public:
    TableCopier(PageScan& scan, sqlite3* dst, const QString& table, RepairReport& report)
        : scan_(scan), dst_(dst), table_(table), report_(report) {
        Statement info(dst_, QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdent(table_)));
        int keys = 0;
        while (info.step()) {
            names_ << info.value(1).toString();
            columns_ << quoteIdent(info.value(1).toString());
            affinities_.push_back(affinityOf(info.value(2).toString()));
            if (info.value(5).toInt() > 0) {
                ++keys;
                if (info.value(2).toString().compare(QLatin1String("INTEGER"),
                                                     Qt::CaseInsensitive) == 0)
                    alias_ = int(columns_.size()) - 1;
            }
        }
        // Only the one key column of type INTEGER names the row id itself; the file stores
        // Null in its place.
        if (keys != 1)
            alias_ = -1;
        rules_.assign(size_t(columns_.size()), nullptr);
    }

    // The values the program writes into each column, as its definition of the table says.
    void setRules(const RepairTable* def) {
        rules_.assign(size_t(columns_.size()), nullptr);
        if (!def)
            return;
        for (const RepairTable::Values& r : def->values)
            for (qsizetype i = 0; i < columns_.size(); ++i)
                if (columns_[i].compare(quoteIdent(r.column), Qt::CaseInsensitive) == 0)
                    rules_[size_t(i)] = &r;
    }

    void run(quint32 root) {
        PageScan::Visitor visit;
        visit.row = [this](qint64 id, const std::vector<StoredValue>& values) {
            if (!fits(values, 0)) {
                leaveOut(id, "does not hold the values of this table");
                refusedOnLeaf_ = true;
            } else if (!keep(id, values))
                lost();
        };
        visit.inDoubt = [this](qint64 id) { markTorn(id); };
        visit.damagedRow = [this](std::optional<qint64> id) {
            leaveOut(id, "could not be read whole");
        };
        visit.damagedLeaf = [this](quint32, const IdBounds& ids) { suspect_.push_back(ids); };
        visit.hiddenRows = [this](const IdBounds& ids) { hidden_.push_back(ids); };
        // A cell that is not a row of this table (a page torn between two writes reads so)
        // may stand where a row of it stood.
        visit.leafRead = [this](const IdBounds& ids) {
            if (refusedOnLeaf_)
                suspect_.push_back(ids);
            refusedOnLeaf_ = false;
        };
        visit.tiedRow = [this](qint64 id, const std::vector<StoredValue>& values) {
            leaveOutWhole(id, values);
        };
        visit.confirm = confirm_;
        visit.alias = alias_;
        visit.damagedPage = [this](quint32 page, const IdBounds& ids) {
            lost_.push_back(ids);
            ++report_.unreadableParts;
            report_.problems << QStringLiteral("Table '%1': page %2 could not be read; the rows "
                                               "it held were left out.")
                                    .arg(table_)
                                    .arg(page);
        };
        rooted_ = true;
        scan_.walkTable(root, visit);
    }

    // The stretches of ids of the table's tree that could not be read: rows of its lower pages
    // may still be found on pages that no table leads to.
    const std::vector<IdBounds>& lost() const { return lost_; }
    bool lostHolds(qint64 id) const {
        return std::any_of(lost_.begin(), lost_.end(),
                           [id](const IdBounds& b) { return b.holds(id); });
    }
    // True when the table itself shows that a row of this id may be lost: a stretch of its
    // tree that could not be read, a leaf some of whose cells could not, a damaged row.
    bool showsLoss(qint64 id) const {
        return !rooted_ || lostHolds(id) || damagedIds_.count(id) ||
               std::any_of(suspect_.begin(), suspect_.end(),
                           [id](const IdBounds& b) { return b.holds(id); });
    }
    // True when only a stretch of ids that a leaf's cells leave out, inside its parents'
    // keys, may hold a row of this id: rows a cell count from an older state hides, or rows
    // deleted since. An index names which, where it names every row kept.
    bool hidesLoss(qint64 id) const {
        return std::any_of(hidden_.begin(), hidden_.end(),
                           [id](const IdBounds& b) { return b.holds(id); });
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
    // A damaged cell whose id is that of a row kept is not that row: its id was damaged with
    // it (a pointer sent into another cell reads a part of it as an id). It stays counted,
    // named by no id.
    void unnameKeptIds() {
        Statement kept(dst_,
                       QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ?").arg(quoteIdent(table_)));
        for (auto id = damagedIds_.begin(); id != damagedIds_.end();) {
            sqlite3_reset(kept.get());
            sqlite3_bind_int64(kept.get(), 1, *id);
            if (!kept.step()) {
                ++id;
                continue;
            }
            const QString named = QStringLiteral("%1 %2").arg(table_).arg(*id);
            const QString line =
                QStringLiteral("Table '%1': the row with id %2 ").arg(table_).arg(*id);
            report_.damagedRows.removeAll(named);
            const qint64 gone = *id;
            report_.leftOut.erase(std::remove_if(report_.leftOut.begin(), report_.leftOut.end(),
                                                 [&](const RepairReport::LeftOutRow& r) {
                                                     return r.table == table_ && r.id == gone;
                                                 }),
                                  report_.leftOut.end());
            for (QString& problem : report_.problems)
                if (problem.startsWith(line))
                    problem = QStringLiteral("Table '%1': a row whose id cannot be read %2")
                                  .arg(table_, problem.mid(line.size()));
            id = damagedIds_.erase(id);
        }
    }
    void lost() {
        ++report_.rowsLost;
        ++lostCount_;
    }

    // True when the values can be a row of this table: not more than its columns (and at
    // least `fewest`), none that the column's type never holds in a file (a number in a text
    // column, a value in the column that names the row id), nor what this program never
    // writes: bytes in a text column, a text that is not whole UTF-8 or holds a zero.
    bool plausibleText(const QByteArray& bytes) const {
        if (scan_.textEncoding() != 1)
            return true;
        return !bytes.contains('\0') && QByteArrayView(bytes).isValidUtf8();
    }

    // With `strict` (a row found where no tree of this table leads), also none that the
    // program never writes into a column of its type: a text or bytes in a number column.
    bool fits(const std::vector<StoredValue>& values, int fewest, bool strict = false) const {
        if (values.size() > size_t(columns_.size()) || int(values.size()) < fewest)
            return false;
        for (size_t i = 0; i < values.size(); ++i) {
            const StoredValue::Kind k = values[i].kind;
            if (strict && affinities_[i] != Affinity::Text && affinities_[i] != Affinity::Blob &&
                (k == StoredValue::Kind::Text || k == StoredValue::Kind::Blob))
                return false;
            // The row id's column stores Null; what else a damaged type makes of it, the
            // row's reader never reads (its id stands there).
            if (strict && int(i) == alias_ && k != StoredValue::Kind::Null)
                return false;
            if (affinities_[i] == Affinity::Text && k != StoredValue::Kind::Text &&
                k != StoredValue::Kind::Null)
                return false;
            if (k == StoredValue::Kind::Text && !plausibleText(values[i].bytes))
                return false;
        }
        return true;
    }

    // A damaged row, counted once, named, and left out of the repaired file.
    void leaveOut(std::optional<qint64> id, const char* why) {
        ++report_.rowsDamaged;
        ++damaged_;
        if (id)
            damagedIds_.insert(*id);
        if (!id) {
            report_.problems << QStringLiteral("Table '%1': a row whose id cannot be read %2 "
                                               "and was left out.")
                                    .arg(table_, QLatin1String(why));
            return;
        }
        report_.damagedRows << QStringLiteral("%1 %2").arg(table_).arg(*id);
        report_.leftOut.push_back({table_, *id, {}});
        report_.problems << QStringLiteral("Table '%1': the row with id %2 %3 and was left out.")
                                .arg(table_)
                                .arg(*id)
                                .arg(QLatin1String(why));
    }

    // A row that reads whole through photo pages that another row's cell reaches as well,
    // nothing telling whose they are: left out, and named with every value it holds (bytes
    // as a literal of SQL), so that the right one can be put back by hand.
    void leaveOutWhole(qint64 id, const std::vector<StoredValue>& values) {
        leaveOut(id, "shares its photo pages with another row; both were left out and are "
                     "listed with their values");
        QVariantMap& known = report_.leftOut.back().known;
        for (size_t i = 0; i < values.size() && i < size_t(names_.size()); ++i) {
            const StoredValue& v = values[i];
            if (int(i) == alias_)
                known.insert(names_[qsizetype(i)], id);
            else if (v.kind == StoredValue::Kind::Blob)
                known.insert(names_[qsizetype(i)],
                             QStringLiteral("x'%1'").arg(QString::fromLatin1(v.bytes.toHex())));
            else
                known.insert(names_[qsizetype(i)], storedVariant(v, scan_.textEncoding()));
        }
    }

    // Stores a row; false when its id is taken already (a row of the table's tree, or a copy
    // of one on a page freed since).
    // With `names`, the values are those of these columns, in this order.
    bool store(qint64 id, const std::vector<StoredValue>& values, const QStringList& names = {}) {
        if (values.size() > size_t(columns_.size())) {
            leaveOut(id, "holds more values than the table has columns");
            return true;
        }
        sqlite3_stmt* insert = names.isEmpty()
                                   ? statementFor(int(values.size()))
                                   : statementFor(names.mid(0, qsizetype(values.size())));
        const int alias = names.isEmpty() ? alias_ : aliasIn(names);
        sqlite3_bind_int64(insert, 1, id);
        int index = 2;
        for (size_t i = 0; i < values.size(); ++i)
            if (int(i) != alias)
                bindStored(insert, index++, values[i], scan_.textEncoding());
        const int rc = sqlite3_step(insert);
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
        if (rc == SQLITE_DONE) {
            ++report_.rowsCopied;
            return true;
        }
        const int ext = sqlite3_extended_errcode(dst_);
        if (ext == SQLITE_CONSTRAINT_PRIMARYKEY || ext == SQLITE_CONSTRAINT_ROWID)
            return false;
        lost();
        return true;
    }

    // Stores a row as store() does, and takes a kept row into doubt when a value of it is one
    // the program never writes, or its page was written in part (`torn_` names it).
    bool keep(qint64 id, const std::vector<StoredValue>& values, const QStringList& names = {}) {
        const qint64 before = report_.rowsCopied;
        const bool stored = store(id, values, names);
        const bool torn = torn_ == id;
        torn_.reset();
        if (report_.rowsCopied == before)
            return stored;
        bool refused = torn;
        for (size_t i = 0; i < rules_.size() && !refused && names.isEmpty(); ++i) {
            if (!rules_[i])
                continue;
            StoredValue idValue;
            idValue.kind = StoredValue::Kind::Integer;
            idValue.integer = id;
            const StoredValue* v = int(i) == alias_    ? &idValue
                                   : i < values.size() ? &values[i]
                                                       : nullptr;
            refused = v && refusedValue(*rules_[i], *v, scan_.textEncoding());
        }
        if (refused) {
            QVariantMap& known = doubtful_[id];
            for (size_t i = 0; i < values.size() && i < size_t(columns_.size()); ++i) {
                const QString name =
                    columns_[qsizetype(i)].mid(1, columns_[qsizetype(i)].size() - 2);
                if (values[i].kind == StoredValue::Kind::Integer &&
                    name.endsWith(QLatin1String("_Id"), Qt::CaseInsensitive))
                    known.insert(name, QVariant(values[i].integer));
            }
        }
        return stored;
    }
    // Where the column stands among the table's values: -1 for none, TableMarks::kRowId for
    // the column that names the row id (which the file stores as Null).
    int position(const QString& column) const {
        for (qsizetype i = 0; i < columns_.size(); ++i)
            if (columns_[i].compare(quoteIdent(column), Qt::CaseInsensitive) == 0)
                return int(i) == alias_ ? TableMarks::kRowId : int(i);
        return -1;
    }
    // The row about to be kept lay on a page written in part.
    void markTorn(qint64 id) { torn_ = id; }
    // The kept rows in doubt, by id, with the keys they hold.
    const std::map<qint64, QVariantMap>& doubtful() const { return doubtful_; }

    // The insert of a row that stores its first `n` columns.
private:
    // The alias of the row id among `names`, -1 for none.
    int aliasIn(const QStringList& names) const {
        if (alias_ < 0)
            return -1;
        for (qsizetype i = 0; i < names.size(); ++i)
            if (quoteIdent(names[i]).compare(columns_[alias_], Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    }

    sqlite3_stmt* statementFor(const QStringList& names) {
        const int alias = aliasIn(names);
        QStringList cols{QStringLiteral("rowid")}, marks{QStringLiteral("?")};
        for (qsizetype i = 0; i < names.size(); ++i)
            if (int(i) != alias) {
                cols << quoteIdent(names[i]);
                marks << QStringLiteral("?");
            }
        auto& slot = named_[cols.join(QLatin1Char(','))];
        if (!slot)
            slot = std::make_unique<Statement>(
                dst_, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(quoteIdent(table_), cols.join(QLatin1String(", ")),
                               marks.join(QLatin1String(", "))));
        return slot->get();
    }

    sqlite3_stmt* statementFor(int n) {
        auto& slot = inserts_[n];
        if (!slot) {
            QStringList names{QStringLiteral("rowid")}, marks{QStringLiteral("?")};
            for (int i = 0; i < n; ++i)
                if (i != alias_) {
                    names << columns_[i];
                    marks << QStringLiteral("?");
                }
            slot = std::make_unique<Statement>(
                dst_, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(quoteIdent(table_), names.join(QLatin1String(", ")),
                               marks.join(QLatin1String(", "))));
        }
        return slot->get();
    }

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
    std::vector<const RepairTable::Values*> rules_; // by column
    std::optional<qint64> torn_;
    std::map<qint64, QVariantMap> doubtful_;
};

// The columns of the index that `sql` makes in the fresh file `db` (made there only to ask
// and taken back); none when it cannot be made.
QStringList indexColumns(sqlite3* db, const QString& sql, const QString& name) {
    QStringList out;
    exec(db, QStringLiteral("SAVEPOINT ask"));
    try {
        exec(db, sql);
        Statement info(db, QStringLiteral("PRAGMA index_info(%1)").arg(quoteIdent(name)));
        while (info.step())
            out << info.value(2).toString();
    } catch (const DaoError&) {
        out.clear();
    }
    exec(db, QStringLiteral("ROLLBACK TO ask; RELEASE ask"));
    return out;
}

// What tells the trees of the table that `copier` fills from the others': the kinds of its
// values, its indexes among `indexes` (name, first page, statement, each of its table) and
// its counter among `counters`.
TableMarks tableMarks(const TableCopier& copier, const RepairTable* def, sqlite3* db,
                      const std::vector<std::tuple<QString, quint32, QString, QString>>& indexes,
                      const std::map<QString, qint64>& counters) {
    TableMarks m;
    m.name = copier.name();
    const int fewest = std::max(def ? def->fewestValues : 1, 1);
    m.fits = [&copier, fewest](const std::vector<StoredValue>& v) {
        return copier.fits(v, fewest, true);
    };
    for (const auto& [name, root, sql, table] : indexes) {
        if (table.compare(m.name, Qt::CaseInsensitive) != 0 || root == 0)
            continue;
        TableMarks::Index index{root, {}};
        const QStringList columns = indexColumns(db, sql, name);
        for (const QString& c : columns)
            index.columns.push_back(copier.position(c));
        if (!columns.isEmpty() &&
            std::none_of(index.columns.begin(), index.columns.end(), [](int c) { return c == -1; }))
            m.indexes.push_back(std::move(index));
    }
    const auto counter = counters.find(m.name.toLower());
    if (counter != counters.end())
        m.lastId = counter->second;
    return m;
}

// An index of the damaged file: its name, its table and the first page of its tree.
struct IndexTree {
    QString name, table;
    quint32 root = 0;
};

// True when column `i` of the current row of `st` holds the value `v` of an index entry.
bool sameValue(sqlite3_stmt* st, int i, const StoredValue& v, int encoding) {
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL:
        return v.kind == StoredValue::Kind::Null;
    case SQLITE_INTEGER:
        return v.kind == StoredValue::Kind::Integer && v.integer == sqlite3_column_int64(st, i);
    case SQLITE_FLOAT:
        return v.kind == StoredValue::Kind::Real && v.real == sqlite3_column_double(st, i);
    case SQLITE_TEXT:
        return v.kind == StoredValue::Kind::Text &&
               (encoding != 1 ||
                QByteArrayView(sqlite3_column_text(st, i), sqlite3_column_bytes(st, i)) ==
                    QByteArrayView(v.bytes));
    default:
        return v.kind == StoredValue::Kind::Blob &&
               QByteArrayView(static_cast<const char*>(sqlite3_column_blob(st, i)),
                              sqlite3_column_bytes(st, i)) == QByteArrayView(v.bytes);
    }
}

// A digest of an index entry: its values as the file holds them, then the row id. Two entries
// that sameValue() tells apart differ in it but about once in 2^64 (a text of a file in
// UTF-16 counts by its kind alone, as sameValue() compares it).
class EntryDigest {
public:
    explicit EntryDigest(int encoding) : encoding_(encoding) {}
    quint64 of(const std::vector<StoredValue>& v) const {
        quint64 h = kSeed;
        for (const StoredValue& x : v)
            switch (x.kind) {
            case StoredValue::Kind::Null:
                h = mix(h, 1);
                break;
            case StoredValue::Kind::Integer:
                h = mix(mix(h, 2), quint64(x.integer));
                break;
            case StoredValue::Kind::Real:
                h = mix(mix(h, 3), std::bit_cast<quint64>(x.real));
                break;
            case StoredValue::Kind::Text:
                h = mix(h, 4);
                if (encoding_ == 1)
                    h = bytes(h, x.bytes.constData(), x.bytes.size());
                break;
            case StoredValue::Kind::Blob:
                h = bytes(mix(h, 5), x.bytes.constData(), x.bytes.size());
                break;
            }
        return h;
    }
    // The same of the first `n` columns of the current row of `st`.
    quint64 of(sqlite3_stmt* st, int n) const {
        quint64 h = kSeed;
        for (int i = 0; i < n; ++i)
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_NULL:
                h = mix(h, 1);
                break;
            case SQLITE_INTEGER:
                h = mix(mix(h, 2), quint64(sqlite3_column_int64(st, i)));
                break;
            case SQLITE_FLOAT:
                h = mix(mix(h, 3), std::bit_cast<quint64>(sqlite3_column_double(st, i)));
                break;
            case SQLITE_TEXT:
                h = mix(h, 4);
                if (encoding_ == 1) {
                    const auto* text = sqlite3_column_text(st, i);
                    h = bytes(h, text, sqlite3_column_bytes(st, i));
                }
                break;
            default: {
                const void* blob = sqlite3_column_blob(st, i);
                h = bytes(mix(h, 5), blob, sqlite3_column_bytes(st, i));
            }
            }
        return h;
    }

private:
    static constexpr quint64 kSeed = 0x9e3779b97f4a7c15ull;
    static quint64 mix(quint64 h, quint64 x) {
        quint64 z = h ^ (x + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    static quint64 bytes(quint64 h, const void* p, qsizetype n) {
        h = mix(h, quint64(n));
        const auto* b = static_cast<const uchar*>(p);
        for (qsizetype i = 0; i + 8 <= n; i += 8) {
            quint64 w;
            std::memcpy(&w, b + i, 8);
            h = mix(h, w);
        }
        quint64 tail = 0;
        if (n % 8)
            std::memcpy(&tail, b + (n - n % 8), size_t(n % 8));
        return mix(h, tail);
    }
    int encoding_;
};

// The entries of the damaged file's index trees. Once the scan's trees are mapped for good
// (settle()), each tree is read from its pages once and its entries kept, in their order, for
// every step that asks again (the choice between two cells of one id, the ids given back by
// the indexes, the count of the rows left out); before, each asking reads the pages.
class IndexReadings {
public:
    explicit IndexReadings(PageScan& scan) : scan_(scan) {}
    void settle() { settled_ = true; }
    // As PageScan::walkIndex: each entry of the tree at `root`, true when it read whole.
    bool walk(quint32 root, const std::function<void(const std::vector<StoredValue>&)>& entry) {
        if (!settled_)
            return scan_.walkIndex(root, entry);
        auto [at, fresh] = trees_.try_emplace(root);
        Tree& t = at->second;
        if (fresh)
            t.whole =
                scan_.walkIndex(root, [&t](const std::vector<StoredValue>& v) { keep(t, v); });
        std::vector<StoredValue> values;
        const char* p = t.bytes.constData();
        for (qint64 n = 0; n < t.entries; ++n) {
            p = take(p, values);
            if (entry)
                entry(values);
        }
        return t.whole;
    }

private:
    // A tree's entries one after the other: the number of values, then each value as its
    // kind and its integer, real or bytes (their count first).
    struct Tree {
        bool whole = false;
        qint64 entries = 0;
        QByteArray bytes;
    };
    template <typename T> static void put(QByteArray& out, T x) {
        out.append(reinterpret_cast<const char*>(&x), sizeof x);
    }
    template <typename T> static const char* get(const char* p, T& x) {
        std::memcpy(&x, p, sizeof x);
        return p + sizeof x;
    }
    static void keep(Tree& t, const std::vector<StoredValue>& v) {
        ++t.entries;
        put(t.bytes, quint32(v.size()));
        for (const StoredValue& x : v) {
            put(t.bytes, quint8(x.kind));
            switch (x.kind) {
            case StoredValue::Kind::Null:
                break;
            case StoredValue::Kind::Integer:
                put(t.bytes, x.integer);
                break;
            case StoredValue::Kind::Real:
                put(t.bytes, x.real);
                break;
            case StoredValue::Kind::Text:
            case StoredValue::Kind::Blob:
                put(t.bytes, qint64(x.bytes.size()));
                t.bytes.append(x.bytes);
                break;
            }
        }
    }
    // The entry at `p` into `values` (its bytes not copied); where the next one begins.
    static const char* take(const char* p, std::vector<StoredValue>& values) {
        quint32 n = 0;
        p = get(p, n);
        values.assign(n, StoredValue{});
        for (StoredValue& x : values) {
            quint8 kind = 0;
            p = get(p, kind);
            x.kind = StoredValue::Kind(kind);
            switch (x.kind) {
            case StoredValue::Kind::Null:
                break;
            case StoredValue::Kind::Integer:
                p = get(p, x.integer);
                break;
            case StoredValue::Kind::Real:
                p = get(p, x.real);
                break;
            case StoredValue::Kind::Text:
            case StoredValue::Kind::Blob: {
                qint64 size = 0;
                p = get(p, size);
                x.bytes = QByteArray::fromRawData(p, qsizetype(size));
                p += size;
                break;
            }
            }
        }
        return p;
    }

    PageScan& scan_;
    bool settled_ = false;
    std::map<quint32, Tree> trees_;
};

// Whether the damaged file's indexes of a table hold a row: an id with its values. The
// entries are read when first asked (two cells of one id are rare). `indexes`: the first
// page and the statement of each index of the table, whose empty table is in `dst`.
std::function<bool(qint64, const std::vector<StoredValue>&)>
indexConfirm(PageScan& scan, IndexReadings& readings, sqlite3* dst, const QString& table,
             const std::vector<std::pair<quint32, QString>>& indexes) {
    // The column that names the row id: the index holds the id where the row holds Null.
    int alias = -1, keys = 0;
    {
        Statement info(dst, QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdent(table)));
        for (int i = 0; info.step(); ++i)
            if (info.value(5).toInt() > 0) {
                ++keys;
                if (info.value(2).toString().compare(QLatin1String("INTEGER"),
                                                     Qt::CaseInsensitive) == 0)
                    alias = i;
            }
    }
    if (keys != 1)
        alias = -1;
    struct Tree {
        quint32 root;
        std::vector<int> columns; // of the table, by position among its stored values
        std::vector<quint64> entries;
    };
    auto trees = std::make_shared<std::vector<Tree>>();
    for (const auto& [root, sql] : indexes) {
        Tree t{root, {}, {}};
        try {
            exec(dst, QStringLiteral("SAVEPOINT confirm"));
            exec(dst, sql);
            // The index just made: the last entry of the list of tables.
            Statement last(dst, QStringLiteral("SELECT name FROM sqlite_master WHERE type = "
                                               "'index' ORDER BY rowid DESC LIMIT 1"));
            const QString name = last.step() ? last.value(0).toString() : QString();
            Statement info(dst, QStringLiteral("PRAGMA index_info(%1)").arg(quoteIdent(name)));
            while (info.step())
                t.columns.push_back(info.value(1).toInt());
        } catch (const DaoError&) {
            t.columns.clear();
        }
        exec(dst, QStringLiteral("ROLLBACK TO confirm; RELEASE confirm"));
        if (!t.columns.empty() &&
            std::all_of(t.columns.begin(), t.columns.end(), [](int c) { return c >= 0; }))
            trees->push_back(std::move(t));
    }
    if (trees->empty())
        return {};
    const EntryDigest digest(scan.textEncoding());
    auto read = std::make_shared<bool>(false);
    return
        [&readings, trees, read, digest, alias](qint64 id, const std::vector<StoredValue>& values) {
            if (!*read) {
                *read = true;
                for (Tree& t : *trees) {
                    readings.walk(t.root, [&](const std::vector<StoredValue>& v) {
                        t.entries.push_back(digest.of(v));
                    });
                    std::sort(t.entries.begin(), t.entries.end());
                }
            }
            std::vector<StoredValue> entry;
            for (const Tree& t : *trees) {
                entry.clear();
                StoredValue key;
                key.kind = StoredValue::Kind::Integer;
                key.integer = id;
                for (int c : t.columns)
                    entry.push_back(c == alias                  ? key
                                    : size_t(c) < values.size() ? values[size_t(c)]
                                                                : StoredValue{});
                entry.push_back(key);
                if (std::binary_search(t.entries.begin(), t.entries.end(), digest.of(entry)))
                    return true;
            }
            return false;
        };
}

// A kept row that no index of its table names, whose values every index holds under one id
// that no kept row has, no kept row lying between the two ids: one bit of the row's cell
// changed its id, within the stretch its leaf holds. It is kept under the id the indexes
// give it, and named in doubt. Only where each index of the table reads whole and the two
// rows pair one to one.
void rekeyByIndexes(PageScan& scan, IndexReadings& readings, sqlite3* dst,
                    const std::vector<IndexTree>& indexes,
                    const std::vector<std::unique_ptr<TableCopier>>& copiers,
                    RepairReport& report) {
    const int enc = scan.textEncoding();
    for (const auto& c : copiers) {
        const QString table = c->name();
        struct Entries {
            QStringList columns;
            std::map<qint64, std::vector<StoredValue>> byId; // empty values: named twice
        };
        std::vector<Entries> trees;
        bool usable = true;
        for (const IndexTree& ix : indexes) {
            if (!usable || ix.table.compare(table, Qt::CaseInsensitive) != 0)
                continue;
            Entries e;
            {
                Statement info(dst,
                               QStringLiteral("PRAGMA index_info(%1)").arg(quoteIdent(ix.name)));
                while (info.step())
                    e.columns << info.value(2).toString();
            }
            usable = !e.columns.isEmpty() && !e.columns.contains(QString());
            if (!usable)
                break;
            const size_t n = size_t(e.columns.size());
            usable = readings.walk(ix.root, [&](const std::vector<StoredValue>& v) {
                if (v.size() != n + 1 || v.back().kind != StoredValue::Kind::Integer)
                    return;
                const auto [at, fresh] =
                    e.byId.try_emplace(v.back().integer, v.begin(), v.end() - 1);
                if (!fresh)
                    at->second.clear();
            });
            trees.push_back(std::move(e));
        }
        if (!usable || trees.empty())
            continue;
        std::vector<qint64> kept, unnamed;
        {
            Statement rows(dst, QStringLiteral("SELECT rowid FROM %1").arg(quoteIdent(table)));
            while (rows.step())
                kept.push_back(sqlite3_column_int64(rows.get(), 0));
        }
        std::sort(kept.begin(), kept.end());
        for (qint64 id : kept)
            if (std::none_of(trees.begin(), trees.end(),
                             [id](const Entries& e) { return e.byId.count(id) > 0; }))
                unnamed.push_back(id);
        if (unnamed.empty() || unnamed.size() * 2 > kept.size())
            continue;
        std::vector<qint64> missing;
        for (const auto& [id, values] : trees.front().byId)
            if (!std::binary_search(kept.begin(), kept.end(), id) &&
                std::all_of(trees.begin(), trees.end(), [id = id](const Entries& e) {
                    const auto at = e.byId.find(id);
                    return at != e.byId.end() && !at->second.empty();
                }))
                missing.push_back(id);
        // Each unnamed row's one candidate, and how many rows take each candidate.
        std::vector<std::pair<qint64, qint64>> pairs; // from, to
        std::map<qint64, int> taken;
        // The values of a kept row that each index holds.
        std::vector<std::unique_ptr<Statement>> rowValues;
        for (const Entries& e : trees) {
            QStringList quoted;
            for (const QString& col : e.columns)
                quoted << quoteIdent(col);
            rowValues.push_back(std::make_unique<Statement>(
                dst, QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                         .arg(quoted.join(QLatin1String(", ")), quoteIdent(table))));
        }
        for (qint64 from : unnamed) {
            std::optional<qint64> to;
            int found = 0;
            for (qint64 id : missing) {
                const auto lo = std::upper_bound(kept.begin(), kept.end(), std::min(from, id));
                const auto hi = std::lower_bound(kept.begin(), kept.end(), std::max(from, id));
                if (hi != lo)
                    continue;
                bool same = true;
                for (size_t k = 0; k < trees.size(); ++k) {
                    Statement& row = *rowValues[k];
                    sqlite3_reset(row.get());
                    sqlite3_bind_int64(row.get(), 1, from);
                    const std::vector<StoredValue>& values = trees[k].byId.at(id);
                    same = same && row.step();
                    for (int i = 0; same && i < int(values.size()); ++i)
                        same = sameValue(row.get(), i, values[size_t(i)], enc);
                }
                if (same) {
                    to = id;
                    ++found;
                }
            }
            if (found == 1) {
                pairs.emplace_back(from, *to);
                ++taken[*to];
            }
        }
        rowValues.clear();
        Statement move(
            dst, QStringLiteral("UPDATE %1 SET rowid = ? WHERE rowid = ?").arg(quoteIdent(table)));
        for (const auto& [from, to] : pairs) {
            if (taken[to] != 1)
                continue;
            sqlite3_reset(move.get());
            sqlite3_bind_int64(move.get(), 1, to);
            sqlite3_bind_int64(move.get(), 2, from);
            move.step();
            report.doubtfulRows << QStringLiteral("%1 %2").arg(table).arg(to);
            report.problems << QStringLiteral("Table '%1': the row read with id %2 is kept with id "
                                              "%3, the id the file's own index gives its values; "
                                              "it was kept, but may be wrong.")
                                   .arg(table)
                                   .arg(from)
                                   .arg(to);
        }
    }
}

// What the damaged file's own indexes tell of the kept rows.
struct IndexAccount {
    std::map<QString, std::map<qint64, QVariantMap>> missing; // by table, by id
    std::set<QString> counted;                                // tables an index reads whole
    std::map<QString, std::set<qint64>> indexed;              // by table, the ids indexes name
    std::set<std::pair<QString, qint64>> doubtful;
    std::set<std::pair<QString, qint64>> unindexed; // kept rows an index read whole lacks
};

// Each index's entries held against the kept rows: the ids no kept row has, with what the
// index holds of them; the kept rows an entry contradicts, and those no entry names.
IndexAccount readIndexAccount(PageScan& scan, IndexReadings& readings, sqlite3* dst,
                              const std::vector<IndexTree>& indexes,
                              const std::vector<std::unique_ptr<TableCopier>>& copiers) {
    IndexAccount account;
    auto& missing = account.missing;
    auto& counted = account.counted;
    auto& indexed = account.indexed;
    auto& doubtful = account.doubtful;
    auto& unindexed = account.unindexed;
    const int enc = scan.textEncoding();
    const EntryDigest digest(enc);
    for (const IndexTree& ix : indexes) {
        const auto c = std::find_if(copiers.begin(), copiers.end(), [&](const auto& t) {
            return t->name().compare(ix.table, Qt::CaseInsensitive) == 0;
        });
        if (c == copiers.end())
            continue;
        QStringList columns;
        {
            Statement info(dst, QStringLiteral("PRAGMA index_info(%1)").arg(quoteIdent(ix.name)));
            while (info.step())
                columns << info.value(2).toString();
        }
        if (columns.isEmpty() || columns.contains(QString()))
            continue; // not made, or on an expression
        QStringList quoted;
        for (const QString& col : columns)
            quoted << quoteIdent(col);
        Statement row(dst, QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                               .arg(quoted.join(QLatin1String(", ")), quoteIdent((*c)->name())));
        const QString table = (*c)->name();
        // The entries of the same index of the repaired file, read from that index alone: an
        // entry of the damaged file found among them names a kept row that agrees with it.
        std::vector<quint64> kept;
        {
            Statement entry(dst, QStringLiteral("SELECT %1, rowid FROM %2 INDEXED BY %3")
                                     .arg(quoted.join(QLatin1String(", ")),
                                          quoteIdent((*c)->name()), quoteIdent(ix.name)));
            while (entry.step())
                kept.push_back(digest.of(entry.get(), int(columns.size()) + 1));
        }
        std::sort(kept.begin(), kept.end());
        std::set<std::pair<QString, qint64>> contradicted;
        qint64 entries = 0, misfits = 0;
        std::set<qint64> ids;
        std::map<qint64, QVariantMap> unkept; // by id, what the index holds of the row
        std::vector<qint64> named;
        std::map<qint64, QVariantMap> hiddenNamed; // ids only a hidden stretch may hold
        const bool whole = readings.walk(ix.root, [&](const std::vector<StoredValue>& v) {
            ++entries;
            if (v.size() != size_t(columns.size()) + 1 ||
                v.back().kind != StoredValue::Kind::Integer) {
                ++misfits;
                return;
            }
            ids.insert(v.back().integer);
            named.push_back(v.back().integer);
            if (std::binary_search(kept.begin(), kept.end(), digest.of(v)))
                return;
            const qint64 id = v.back().integer;
            sqlite3_reset(row.get());
            sqlite3_bind_int64(row.get(), 1, id);
            if (!row.step()) {
                // A loss the table itself does not show is the index's own damage.
                const bool hidden = !(*c)->showsLoss(id);
                if (hidden && !(*c)->hidesLoss(id))
                    return;
                QVariantMap& known = hidden ? hiddenNamed[id] : unkept[id];
                for (qsizetype i = 0; i < columns.size(); ++i)
                    known.insert(columns[i], storedVariant(v[size_t(i)], enc));
                return;
            }
            for (int i = 0; i < int(columns.size()); ++i)
                if (!sameValue(row.get(), i, v[size_t(i)], enc)) {
                    contradicted.insert({table, id});
                    break;
                }
        });
        // An index most of whose entries are not of its width is another tree (its entry in
        // the list of tables leads to another index's, or its statement no longer names the
        // columns it was built on): its ids are not this table's, and it tells nothing of the
        // rows, neither which were lost nor which are in doubt.
        if (misfits >= 2 && misfits * 2 > entries)
            continue;
        indexed[table].insert(ids.begin(), ids.end());
        for (auto& [id, known] : unkept)
            missing[table][id].insert(known);
        // An index that most of its rows contradict is itself what is wrong (its statement
        // no longer names the columns it was built on): it tells nothing of the rows.
        // A damaged index page contradicts rows with what its damage made of its entries.
        if (whole && (contradicted.size() < 2 || qint64(contradicted.size()) * 2 <= entries))
            doubtful.insert(contradicted.begin(), contradicted.end());
        if (whole)
            counted.insert(table);
        const std::vector<qint64> unnamed =
            whole ? rowsNoEntryNames(dst, table, std::move(named)) : std::vector<qint64>{};
        for (qint64 id : unnamed)
            unindexed.insert({table, id});
        // An id in a stretch that a leaf's cells leave out is a row lost only where the index
        // names every row kept: one that lacks a kept row holds entries of an older state
        // (a page of it torn back), and may name rows deleted since.
        if (whole && unnamed.empty())
            for (const auto& [id, known] : hiddenNamed) {
                QVariantMap& into = missing[table][id];
                for (auto it = known.begin(); it != known.end(); ++it)
                    into.insert(it.key(), it.value());
            }
    }
    return account;
}

// The counts and the rows left out, as the indexes tell them. A table an index counts: its
// rows left out are exactly the ids the index names that no kept row has (a damaged cell
// whose id was damaged too is one of them, not one more).
void countByIndexes(IndexAccount& account, const std::vector<std::unique_ptr<TableCopier>>& copiers,
                    RepairReport& report) {
    auto& missing = account.missing;
    auto& counted = account.counted;
    auto& indexed = account.indexed;
    for (const auto& c : copiers) {
        if (!counted.count(c->name()))
            continue;
        const auto& byId = missing[c->name()];
        report.rowsDamaged -= c->damagedCount();
        report.rowsLost -= c->lostCount();
        for (const auto& [id, known] : byId)
            ++(c->damagedIds().count(id) ? report.rowsDamaged : report.rowsLost);
        const auto notNamed = [&](const QString& table, qint64 id) {
            return table == c->name() && !byId.count(id);
        };
        report.leftOut.erase(std::remove_if(report.leftOut.begin(), report.leftOut.end(),
                                            [&](const RepairReport::LeftOutRow& r) {
                                                return notNamed(r.table, r.id);
                                            }),
                             report.leftOut.end());
        report.damagedRows.removeIf([&](const QString& r) {
            return notNamed(r.section(QLatin1Char(' '), 0, -2),
                            r.section(QLatin1Char(' '), -1).toLongLong());
        });
    }
    for (const auto& [table, byId] : missing) {
        const bool isCounted = counted.count(table) > 0;
        // Where no index reads the table whole, its damaged rows whose ids no index names
        // (their ids damaged with them) may be rows the indexes name as missing: each is
        // one of them, not one more.
        qint64 spare = 0;
        const QString& name = table;
        const auto copier = std::find_if(copiers.begin(), copiers.end(),
                                         [&name](const auto& c) { return c->name() == name; });
        if (!isCounted && copier != copiers.end()) {
            spare = (*copier)->damagedCount();
            for (qint64 id : (*copier)->damagedIds())
                spare -= indexed[table].count(id) ? 1 : 0;
        }
        for (const auto& [id, known] : byId) {
            const qint64 rowId = id;
            const QString& rowTable = table;
            auto named = std::find_if(report.leftOut.begin(), report.leftOut.end(),
                                      [&rowId, &rowTable](const RepairReport::LeftOutRow& r) {
                                          return r.id == rowId && r.table == rowTable;
                                      });
            if (named != report.leftOut.end()) {
                for (auto it = known.begin(); it != known.end(); ++it)
                    if (!named->known.contains(it.key()))
                        named->known.insert(it.key(), it.value());
                continue;
            }
            if (!isCounted && spare > 0)
                --spare;
            else if (!isCounted)
                ++report.rowsLost;
            report.leftOut.push_back({table, id, known});
            report.problems << QStringLiteral("Table '%1': the row with id %2 lay on a page that "
                                              "could not be read and was left out.")
                                   .arg(table)
                                   .arg(id);
        }
    }
    // The stretches of tables whose rows an index counted are counted as rows.
    for (const auto& c : copiers)
        if (counted.count(c->name()))
            report.unreadableParts -= c->lostStretches();
}

// The kept rows whose values an entry contradicts, or that an index read whole does not name.
void nameDoubtsByIndexes(const IndexAccount& account, RepairReport& report) {
    const auto& doubtful = account.doubtful;
    const auto& unindexed = account.unindexed;
    const auto nameInDoubt = [&report](const QString& table, qint64 id, const QString& why) {
        report.doubtfulRows << QStringLiteral("%1 %2").arg(table).arg(id);
        report.problems << QStringLiteral("Table '%1': the row with id %2 %3; it was kept, but "
                                          "may be wrong.")
                               .arg(table, QString::number(id), why);
    };
    for (const auto& [table, id] : doubtful)
        nameInDoubt(table, id,
                    QStringLiteral("holds values that the file's own index contradicts"));
    for (const auto& [table, id] : unindexed)
        if (!doubtful.count({table, id}))
            nameInDoubt(table, id,
                        QStringLiteral("is not in the file's own index of the table, as a row "
                                       "that was deleted would not be"));
}

// The rows that the damaged file's own indexes name: each entry of an index is a row's id
// with some of its values. An id that no kept row has is a row left out: counted and named,
// with what the index holds of it; the stretches of ids lost with a page of a table that an
// index reads whole are so counted row by row. A kept row whose values an entry contradicts
// is in doubt.
void accountByIndexes(PageScan& scan, IndexReadings& readings, sqlite3* dst,
                      const std::vector<IndexTree>& indexes,
                      const std::vector<std::unique_ptr<TableCopier>>& copiers,
                      RepairReport& report) {
    IndexAccount account = readIndexAccount(scan, readings, dst, indexes, copiers);
    countByIndexes(account, copiers, report);
    nameDoubtsByIndexes(account, report);
}

// An entry of a damaged file's table list, as far as it could be read.
struct ListEntry {
    QString type, name, sql;
    quint32 root = 0;
    QString table; // the table of an index
};

// The entries of the list whose kind or name is a damaged byte away from one of the program's
// tables (and no other entry is that table's): that table's.
void mendEntryNames(std::vector<ListEntry>& schema, const std::vector<RepairTable>& known,
                    RepairReport& report) {
    static const QStringList kinds{QStringLiteral("table"), QStringLiteral("index"),
                                   QStringLiteral("view"), QStringLiteral("trigger")};
    const auto isKnown = [&known](const QString& name) {
        return std::any_of(known.begin(), known.end(), [&name](const RepairTable& t) {
            return t.name.compare(name, Qt::CaseInsensitive) == 0;
        });
    };
    const auto nearest = [&known](const QString& name) {
        QString out;
        int near = 0;
        for (const RepairTable& t : known)
            if (oneByteApart(name, t.name)) {
                out = t.name;
                ++near;
            }
        return near == 1 ? out : QString();
    };
    for (ListEntry& e : schema) {
        if (!kinds.contains(e.type))
            for (const QString& kind : kinds)
                if (oneByteApart(e.type, kind))
                    e.type = kind;
        if (!isKnown(e.table)) {
            const QString table = nearest(e.table);
            if (!table.isEmpty())
                e.table = table;
        }
        if (e.type != QLatin1String("table") || isKnown(e.name))
            continue;
        const QString name = nearest(e.name);
        if (name.isEmpty() ||
            std::any_of(schema.begin(), schema.end(), [&name](const ListEntry& o) {
                return o.type == QLatin1String("table") &&
                       o.name.compare(name, Qt::CaseInsensitive) == 0;
            }))
            continue;
        report.problems << QStringLiteral("The list of tables names a table '%1', which was read "
                                          "as the program's table '%2'.")
                               .arg(e.name, name);
        e.name = name;
    }
}

// The damaged file's table list, read from its first page's tree; where that is damaged, also
// from the trees of the list's own pages that its first page no longer leads to. The list's
// loss is counted and said in `report`.
std::vector<ListEntry> readTableList(PageScan& scan, const std::vector<RepairTable>& known,
                                     RepairReport& report) {
    std::vector<ListEntry> schema;
    bool complete = true;
    PageScan::Visitor visit;
    visit.row = [&](qint64, const std::vector<StoredValue>& v) {
        if (v.size() < 5) {
            complete = false;
            return;
        }
        const int enc = scan.textEncoding();
        const qint64 root = v[3].kind == StoredValue::Kind::Integer ? v[3].integer : 0;
        schema.push_back({storedText(v[0], enc), storedText(v[1], enc), storedText(v[4], enc),
                          root > 0 && root <= qint64(scan.pageCount()) ? quint32(root) : 0,
                          storedText(v[2], enc)});
    };
    visit.damagedRow = [&](std::optional<qint64>) { complete = false; };
    visit.damagedPage = [&](quint32, const IdBounds&) { complete = false; };
    scan.mapTrees({1});
    settleHeader(scan, report.problems);
    scan.walkTable(1, visit);
    if (!complete) {
        // The list's own pages that its damaged first page no longer leads to: trees
        // that no tree reaches and whose rows all are entries of the list.
        for (quint32 found : scan.unreachedTableRoots()) {
            bool entries = true;
            qint64 rows = 0;
            PageScan::Visitor probe;
            probe.row = [&](qint64, const std::vector<StoredValue>& v) {
                ++rows;
                static const QStringList kinds{QStringLiteral("table"), QStringLiteral("index"),
                                               QStringLiteral("view"), QStringLiteral("trigger")};
                entries = entries && v.size() == 5 && v[0].kind == StoredValue::Kind::Text &&
                          kinds.contains(storedText(v[0], scan.textEncoding())) &&
                          v[3].kind == StoredValue::Kind::Integer;
            };
            scan.mapTrees({1}, {found});
            scan.walkTable(found, probe);
            if (entries && rows > 0) {
                std::vector<ListEntry> before = schema;
                scan.walkTable(found, visit);
                // Each entry once.
                for (size_t i = before.size(); i < schema.size();)
                    if (std::any_of(before.begin(), before.end(),
                                    [&](const ListEntry& e) { return e.name == schema[i].name; }))
                        schema.erase(schema.begin() + qsizetype(i));
                    else
                        ++i;
            }
        }
        if (known.empty())
            ++report.tablesLeftOut;
        report.problems << QStringLiteral("The list of tables could not be read completely.");
    }
    mendEntryNames(schema, known, report);
    // An index's first page is a page of an index: one that reads as a table's page is
    // another tree's, where a damaged entry leads.
    for (ListEntry& e : schema)
        if (e.type == QLatin1String("index") && e.root && scan.isTableRoot(e.root))
            e.root = 0;
    return schema;
}

// A table made in the fresh file: from the list's entry, or from the program's definition.
struct MadeTable {
    QString name;
    quint32 root = 0;           // 0: no entry leads to it
    const RepairTable* defined; // the program's, or nullptr
    bool fromDefinition = false;
};

struct MadeTables {
    std::vector<MadeTable> made;
    // False when a table of the file holds its columns in another order than the program's
    // (a converted file): a table made from the program's definition then knows the order of
    // its first version's columns only.
    bool definitionOrder = true;
    std::vector<quint32> roots;          // the first pages of the trees to map
    const ListEntry* sequence = nullptr; // the auto-number counters' entry
};

// The tables to make in the fresh file `db`: each entry of the file's list whose statement
// makes the table it names, with the columns the program defines for it (when it defines
// it); else, and for each table of the program that the list lacks, the program's own
// definition. With the first pages of their trees and of the list's indexes.
MadeTables makeTables(sqlite3* db, const std::vector<ListEntry>& schema,
                      const std::vector<RepairTable>& known, RepairReport& report) {
    MadeTables out;
    const auto definition = [&known](const QString& name) -> const RepairTable* {
        for (const RepairTable& t : known)
            if (t.name.compare(name, Qt::CaseInsensitive) == 0)
                return &t;
        return nullptr;
    };
    out.definitionOrder = true;
    out.roots = {1};
    std::vector<uint8_t> entryUsed(schema.size(), 0);
    for (size_t i = 0; i < schema.size(); ++i) {
        const ListEntry& e = schema[i];
        if (e.type != QLatin1String("table"))
            continue;
        if (e.name.compare(QLatin1String("sqlite_sequence"), Qt::CaseInsensitive) == 0) {
            out.sequence = &e;
            if (e.root)
                out.roots.push_back(e.root);
        }
        if (e.sql.isEmpty() || e.name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
            continue;
        const RepairTable* def = definition(e.name);
        if (std::any_of(out.made.begin(), out.made.end(), [&](const MadeTable& m) {
                return m.name.compare(e.name, Qt::CaseInsensitive) == 0;
            }))
            continue;
        // The entry's own statement keeps the order of the file's columns (an upgrade adds
        // its columns last). Every column must be one the program knows: a damaged name is
        // given back its own where the statement lacks as many of the program's columns as
        // it names unknown ones (in their order); else the program's statement is taken.
        bool ok = false;
        QString sql = e.sql;
        // A table the program knows is made as the program makes it, in the file's order of
        // its columns: a damaged byte of the statement changes none of them.
        if (def)
            sql = programStatement(e.sql, *def).value_or(e.sql);
        for (int attempt = 0; attempt < 2 && !ok; ++attempt) {
            QStringList unknown, missing;
            try {
                exec(db, QStringLiteral("SAVEPOINT entry"));
                exec(db, sql);
                const QStringList columns = columnsOf(db, e.name);
                ok = !columns.isEmpty();
                if (ok && def) {
                    for (const QString& c : columns)
                        if (!def->columns.contains(c, Qt::CaseInsensitive))
                            unknown << c;
                    for (const QString& c : def->columns)
                        if (!columns.contains(c, Qt::CaseInsensitive))
                            missing << c;
                    ok = unknown.isEmpty();
                }
            } catch (const DaoError&) {
                ok = false;
            }
            exec(db, ok ? QStringLiteral("RELEASE entry")
                        : QStringLiteral("ROLLBACK TO entry; RELEASE entry"));
            if (ok || unknown.isEmpty() || unknown.size() != missing.size())
                break;
            for (qsizetype k = 0; k < unknown.size(); ++k)
                sql.replace(quoteIdent(unknown[k]), quoteIdent(missing[k]));
            report.problems << QStringLiteral("Table '%1': the list of tables names columns "
                                              "that are not the program's; they were given "
                                              "their names again.")
                                   .arg(e.name);
        }
        if (ok && def) {
            const QStringList columns = columnsOf(db, e.name);
            for (qsizetype k = 0; k < columns.size() && k < def->columns.size(); ++k)
                if (columns[k].compare(def->columns[k], Qt::CaseInsensitive) != 0)
                    out.definitionOrder = false;
        }
        if (ok) {
            out.made.push_back({e.name, e.root, def, false});
            entryUsed[i] = 1;
            if (e.root)
                out.roots.push_back(e.root);
        } else if (!def) {
            ++report.tablesLeftOut;
            report.problems << QStringLiteral("Table '%1' could not be out.made.").arg(e.name);
        }
    }
    for (const RepairTable& t : known) {
        if (std::any_of(out.made.begin(), out.made.end(), [&](const MadeTable& m) {
                return m.name.compare(t.name, Qt::CaseInsensitive) == 0;
            }))
            continue;
        // The list's entry (when there is one) holds its first page even when its statement
        // is damaged.
        quint32 root = 0;
        for (const ListEntry& e : schema)
            if (e.type == QLatin1String("table") &&
                e.name.compare(t.name, Qt::CaseInsensitive) == 0)
                root = e.root;
        exec(db, t.sql);
        out.made.push_back({t.name, root, &t, true});
        if (root)
            out.roots.push_back(root);
        ++report.tablesFromDefinitions;
        report.problems << QStringLiteral("Table '%1' was out.made from the program's own "
                                          "definition.")
                               .arg(t.name);
    }
    for (size_t i = 0; i < schema.size(); ++i)
        if (schema[i].type == QLatin1String("index") && schema[i].root)
            out.roots.push_back(schema[i].root);
    return out;
}

// An entry of the list that leads its table to another's tree (or to no table's) is
// damaged: its table is then looked for among the trees that nothing leads to, and the trees
// are mapped again without it.
void followMisledEntries(
    PageScan& scan, TreeWeigher& weigher, const std::vector<TableMarks>& marks,
    const std::vector<std::function<bool(qint64, const std::vector<StoredValue>&)>>& confirms,
    MadeTables& tables, const std::vector<ListEntry>& schema, std::map<quint32, size_t>& confirmOf,
    RepairReport& report) {
    std::vector<MadeTable>& made = tables.made;
    std::vector<quint32>& roots = tables.roots;
    const ListEntry* sequence = tables.sequence;
    std::vector<quint32> entryRoots;
    for (const MadeTable& m : made)
        entryRoots.push_back(m.fromDefinition || !m.defined ? 0 : m.root);
    const std::vector<size_t> misled = misledEntries(scan, weigher, marks, entryRoots);
    for (size_t t : misled) {
        report.problems << QStringLiteral("Table '%1': its entry in the list of tables leads "
                                          "to page %2, which is not the first page of its "
                                          "rows; they were looked for by its definition.")
                               .arg(made[t].name)
                               .arg(made[t].root);
        made[t].root = 0;
    }
    if (!misled.empty()) {
        // A misled entry's page belongs to another tree: its indexes no longer speak for it.
        confirmOf.clear();
        for (size_t t = 0; t < made.size(); ++t)
            if (made[t].root && confirms[t])
                confirmOf[made[t].root] = t;
        roots.assign({1});
        if (sequence && sequence->root)
            roots.push_back(sequence->root);
        for (const MadeTable& m : made)
            if (m.root)
                roots.push_back(m.root);
        for (const ListEntry& e : schema)
            if (e.type == QLatin1String("index") && e.root)
                roots.push_back(e.root);
        scan.mapTrees(roots);
    }
}

// What tells the trees of each table from the others' (see tableMarks()).
std::vector<TableMarks> marksOfTables(PageScan& scan, sqlite3* dst,
                                      const std::vector<ListEntry>& schema,
                                      const std::vector<MadeTable>& made,
                                      const std::vector<std::unique_ptr<TableCopier>>& copiers,
                                      const ListEntry* sequence) {
    std::vector<TableMarks> marks;
    std::vector<std::tuple<QString, quint32, QString, QString>> indexes;
    for (const ListEntry& e : schema)
        if (e.type == QLatin1String("index"))
            indexes.emplace_back(e.name, e.root, e.sql, e.table);
    const std::map<QString, qint64> counters = readCounters(scan, sequence ? sequence->root : 0);
    for (size_t t = 0; t < made.size(); ++t)
        marks.push_back(tableMarks(*copiers[t], made[t].defined, dst, indexes, counters));
    return marks;
}

// The rows of each table whose tree an entry of the list leads to.
void copyTables(const std::vector<MadeTable>& made,
                const std::vector<std::unique_ptr<TableCopier>>& copiers, RepairReport& report) {
    for (size_t t = 0; t < made.size(); ++t) {
        const MadeTable& m = made[t];
        if (m.root) {
            copiers[t]->run(m.root);
            ++report.tablesCopied;
        } else if (!m.defined) {
            ++report.tablesLeftOut;
            report.problems
                << QStringLiteral("Table '%1' could not be found in the file.").arg(m.name);
        }
    }
}

// Auto-number counters: never hand out an id that the damaged file gave already (the
// ids copied raise them as far as the rows kept need).
void copyCounters(PageScan& scan, sqlite3* dst, const ListEntry* sequence, RepairReport& report) {
    if (!sequence)
        return;
    bool complete = true;
    PageScan::Visitor visit;
    visit.row = [&](qint64, const std::vector<StoredValue>& v) {
        if (v.size() < 2 || v[1].kind != StoredValue::Kind::Integer) {
            complete = false;
            return;
        }
        const QString name = storedText(v[0], scan.textEncoding());
        Statement up(
            dst, QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?2) WHERE name = ?1"));
        up.bind(1, name);
        up.bind(2, v[1].integer);
        up.step();
        if (sqlite3_changes(dst) == 0) {
            Statement ins(dst,
                          QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"));
            ins.bind(1, name);
            ins.bind(2, v[1].integer);
            ins.step();
        }
    };
    visit.damagedRow = [&](std::optional<qint64>) { complete = false; };
    visit.damagedPage = [&](quint32, const IdBounds&) { complete = false; };
    try {
        if (sequence->root != 0)
            scan.walkTable(sequence->root, visit);
    } catch (const DaoError&) {
        complete = false;
    }
    if (!complete || sequence->root == 0) {
        ++report.indexesLeftOut;
        report.problems << QStringLiteral("The auto-number counters could not be read "
                                          "completely.");
    }
}

// The trees that nothing leads to: those below a damaged page of a table's tree, and those
// of tables whose entry in the list is lost. Each goes whole to the one table it can be
// part of: a table without a tree whose rows they all can be (fewer values allowed as an
// upgrade's added columns leave them), or a table whose tree lost the stretch of ids they
// hold; never to a guess between two. A tree that fits no lost stretch held rows that no
// table has any more (pages freed since, whose rows were deleted): not brought back.
void placeOrphanTrees(PageScan& scan, TreeWeigher& weigher, const std::vector<quint32>& orphans,
                      const std::vector<MadeTable>& made,
                      const std::vector<std::unique_ptr<TableCopier>>& copiers,
                      const std::vector<TableMarks>& marks, bool definitionOrder,
                      RepairReport& report) {
    for (quint32 orphan : orphans) {
        std::vector<size_t> fit;
        qint64 whole = 0, damaged = 0;
        std::vector<uint8_t> possible(made.size(), 1);
        PageScan::Visitor probe;
        probe.row = [&](qint64 id, const std::vector<StoredValue>& values) {
            ++whole;
            for (size_t t = 0; t < made.size(); ++t) {
                if (!possible[t])
                    continue;
                const TableCopier& c = *copiers[t];
                const int fewest = made[t].defined ? made[t].defined->fewestValues : 1;
                const bool place = made[t].root == 0 ? bool(made[t].defined) : c.lostHolds(id);
                possible[t] = place && c.fits(values, std::max(fewest, 1), true);
            }
        };
        probe.damagedRow = [&](std::optional<qint64>) { ++damaged; };
        scan.walkTable(orphan, probe);
        // A page that merely looks like a table's (a damaged page, a photo's page) reads as
        // cells that are mostly damaged: a table's tree reads whole, or nearly so.
        if (whole == 0 || whole < 3 * damaged)
            continue;
        for (size_t t = 0; t < made.size(); ++t)
            if (possible[t])
                fit.push_back(t);
        if (fit.size() > 1)
            fit = TreeWeigher::narrow(weigher.weigh(orphan, marks, whole + damaged), fit, marks);
        if (fit.empty())
            continue;
        if (fit.size() > 1) {
            QStringList names;
            for (size_t t : fit)
                names << made[t].name;
            report.rowsLost += whole;
            report.problems << QStringLiteral("%1 rows were found on pages that no table leads "
                                              "to; they can be rows of '%2' and were left out.")
                                   .arg(whole)
                                   .arg(names.join(QLatin1String("' or '")));
            continue;
        }
        TableCopier& to = *copiers[fit.front()];
        const MadeTable& target = made[fit.front()];
        const bool lostStretch = target.root != 0;
        const bool firstOrder = !lostStretch && !definitionOrder && target.fromDefinition &&
                                target.defined &&
                                target.defined->firstColumns != target.defined->columns;
        PageScan::Visitor visit;
        visit.row = [&](qint64 id, const std::vector<StoredValue>& values) {
            // An id taken already: a copy on a page freed since.
            if (!firstOrder)
                to.keep(id, values);
            else if (values.size() <= size_t(target.defined->firstColumns.size()))
                to.keep(id, values, target.defined->firstColumns);
            else
                to.leaveOut(id, "holds columns whose order the damaged list no longer tells");
        };
        visit.inDoubt = [&to](qint64 id) { to.markTorn(id); };
        const qint64 before = report.rowsCopied;
        visit.damagedRow = [&](std::optional<qint64> id) {
            if (!lostStretch || (id && to.lostHolds(*id)))
                to.leaveOut(id, "could not be read whole");
        };
        scan.walkTable(orphan, visit);
        if (!lostStretch) {
            ++report.tablesCopied;
            report.rowsPlaced += report.rowsCopied - before;
            report.problems << QStringLiteral("Table '%1': %2 rows were found on pages that no "
                                              "table leads to and placed in it by its definition.")
                                   .arg(target.name)
                                   .arg(report.rowsCopied - before);
        }
    }
}

// The indexes: the file's own where they can be made, else the program's.
void makeIndexes(PageScan& scan, sqlite3* dst, const std::vector<ListEntry>& schema,
                 const std::vector<RepairTable>& known, RepairReport& report) {
    QStringList indexesMade;
    for (const ListEntry& e : schema) {
        if (e.type == QLatin1String("table") || e.sql.isEmpty())
            continue;
        try {
            if (!makeIndexKeepingIndexedRows(scan, dst, e.sql, e.root, report))
                exec(dst, e.sql);
            indexesMade << e.name;
        } catch (const DaoError& err) {
            bool defined = false;
            for (const RepairTable& t : known)
                for (const QString& sql : t.indexSql)
                    defined = defined || sql.contains(quoteIdent(e.name));
            if (defined)
                continue;
            ++report.indexesLeftOut;
            report.problems << QStringLiteral("%1 '%2' could not be made: %3")
                                   .arg(e.type, e.name, err.description());
        }
    }
    for (const RepairTable& t : known)
        for (const QString& sql : t.indexSql) {
            // Made already from the file's own entry; else made now, a unique one whose key kept
            // rows share keeping the rows the damaged file's own index names; else counted.
            bool made = false;
            quint32 root = 0;
            {
                Statement have(dst, QStringLiteral("SELECT name FROM sqlite_master WHERE "
                                                   "type = 'index' AND sql IS NOT NULL"));
                while (have.step())
                    made = made || sql.contains(quoteIdent(have.value(0).toString()));
            }
            for (const ListEntry& e : schema)
                if (e.type == QLatin1String("index") && sql.contains(quoteIdent(e.name)))
                    root = e.root;
            try {
                made = made || makeIndexKeepingIndexedRows(scan, dst, sql, root, report);
            } catch (const DaoError&) {
                made = false;
            }
            if (!made) {
                ++report.indexesLeftOut;
                report.problems << QStringLiteral("The index '%1' could not be made: rows kept "
                                                  "break it, and the file's own index does not "
                                                  "tell which of them to keep.")
                                       .arg(sql);
            }
        }
}

// The rows kept, held against the damaged file's own indexes.
void checkByIndexes(PageScan& scan, IndexReadings& readings, sqlite3* dst,
                    const std::vector<ListEntry>& schema,
                    const std::vector<std::unique_ptr<TableCopier>>& copiers,
                    RepairReport& report) {
    std::vector<IndexTree> indexTrees;
    for (const ListEntry& e : schema)
        if (e.type == QLatin1String("index") && e.root != 0)
            indexTrees.push_back({e.name, e.table, e.root});
    for (const auto& c : copiers)
        c->unnameKeptIds();
    rekeyByIndexes(scan, readings, dst, indexTrees, copiers, report);
    accountByIndexes(scan, readings, dst, indexTrees, copiers, report);
    for (const auto& c : copiers)
        reportDoubts(c->name(), c->doubtful(), report);
}

} // namespace

void Engine::setRepairRoundHook(std::function<void()> hook) { gRepairRoundHook = std::move(hook); }

void Engine::compactDatabase(const QString& path) {
    Connection c(openPrivate(path, true));
    try {
        exec(c.db, QStringLiteral("VACUUM"));
    } catch (const DaoError& e) {
        throw withPath(e, path);
    }
}

QStringList Engine::checkIntegrity(const QString& path, int most) {
    std::unique_ptr<Connection> c;
    try {
        c = std::make_unique<Connection>(openPrivate(path, true));
    } catch (const DaoError& e) {
        if (e.number() == errors::DatabaseDamaged)
            return {e.description()};
        throw;
    }
    QStringList out;
    try {
        Statement st(c->db, QStringLiteral("PRAGMA integrity_check(%1)").arg(std::max(most, 1)));
        while (st.step())
            out << st.value(0).toString();
    } catch (const DaoError& e) {
        // Another program holding the file says nothing about its rows: never taken for damage.
        if (e.number() == errors::Locked)
            throw withPath(e, path);
        out << e.description();
    }
    if (out == QStringList{QStringLiteral("ok")})
        return {};
    return out;
}

RepairReport Engine::copyReadableRows(const QString& damagedPath, const QString& newPath,
                                      const std::vector<RepairTable>& known) {
    if (QFileInfo::exists(newPath))
        fail(errors::DatabaseExists, QStringLiteral("Database '%1' already exists.").arg(newPath));
    checkExistingFile(damagedPath);
    // The damaged file is read page by page from its bytes, never through the engine: every
    // page a bounded number of times, whatever the row ids, and a damaged cell loses only its
    // own row.
    PageScan scan(damagedPath);
    scan.onPage = repairRound;
    RepairReport report;
    std::vector<ListEntry> schema = readTableList(scan, known, report);
    // The fresh file names only what stock SQLite has: columns of an earlier build that
    // named our collation get NOCASE (a unique index stays unique: NOCASE tells apart at
    // least what our collation tells apart).
    static const QRegularExpression ours(
        QStringLiteral("\\bCOLLATE\\s+\"?%1\"?(?![\\w\"])").arg(QLatin1String(kCollation)),
        QRegularExpression::CaseInsensitiveOption);
    for (ListEntry& e : schema)
        e.sql.replace(ours, QStringLiteral("COLLATE ") + QLatin1String(kFileCollation));
    createDatabaseFile(newPath);
    Connection dst(openPrivate(newPath, true));
    // The fresh file is written in one transaction, its rows in the order of their ids: a
    // page cache of a fixed size (16 MiB) holds the pages being filled, whatever the size of
    // the file; the pages filled already are written out once. Its journal (which the
    // savepoints of the steps need) is kept in memory, so that nothing is synced before the
    // commit: a copy that is not finished is never used, and the next repair removes it. The
    // commit syncs the file, which may then take the damaged file's place.
    exec(dst.db, QStringLiteral("PRAGMA cache_size = -16384"));
    exec(dst.db, QStringLiteral("PRAGMA journal_mode = MEMORY"));
    exec(dst.db, QStringLiteral("BEGIN"));

    MadeTables tables = makeTables(dst.db, schema, known, report);
    std::vector<MadeTable>& made = tables.made;
    std::vector<quint32>& roots = tables.roots;
    const bool definitionOrder = tables.definitionOrder;
    const ListEntry* sequence = tables.sequence;
    // What the indexes of each table hold: decides between two cells of one id, and a page
    // that two tables' trees reach alike.
    IndexReadings readings(scan);
    std::vector<std::function<bool(qint64, const std::vector<StoredValue>&)>> confirms;
    std::map<quint32, size_t> confirmOf; // by a table's first page
    for (const MadeTable& m : made) {
        std::vector<std::pair<quint32, QString>> own;
        for (const ListEntry& e : schema)
            if (e.type == QLatin1String("index") && e.root != 0 && !e.sql.isEmpty() &&
                e.table.compare(m.name, Qt::CaseInsensitive) == 0)
                own.emplace_back(e.root, e.sql);
        confirms.push_back(indexConfirm(scan, readings, dst.db, m.name, own));
        if (m.root && confirms.back())
            confirmOf[m.root] = confirms.size() - 1;
    }
    scan.confirmRow = [&](quint32 root, qint64 id, const std::vector<StoredValue>& values) {
        const auto at = confirmOf.find(root);
        return at != confirmOf.end() && confirms[at->second](id, values);
    };
    // Every page to its own tree, decided from the pointers of all of them at once.
    scan.mapTrees(roots);
    std::vector<std::unique_ptr<TableCopier>> copiers;
    for (const MadeTable& m : made) {
        copiers.push_back(std::make_unique<TableCopier>(scan, dst.db, m.name, report));
        copiers.back()->setRules(m.defined);
        copiers.back()->setConfirm(confirms[copiers.size() - 1]);
    }
    const std::vector<TableMarks> marks =
        marksOfTables(scan, dst.db, schema, made, copiers, sequence);
    TreeWeigher weigher(scan);
    followMisledEntries(scan, weigher, marks, confirms, tables, schema, confirmOf, report);
    // The trees that nothing leads to are decided with the others.
    const std::vector<quint32> orphans = scan.unreachedTableRoots();
    if (!orphans.empty())
        scan.mapTrees(roots, orphans);
    readings.settle();

    copyTables(made, copiers, report);
    copyCounters(scan, dst.db, sequence, report);
    placeOrphanTrees(scan, weigher, orphans, made, copiers, marks, definitionOrder, report);
    makeIndexes(scan, dst.db, schema, known, report);
    checkByIndexes(scan, readings, dst.db, schema, copiers, report);
    exec(dst.db, QStringLiteral("COMMIT"));
    return report;
}

bool Engine::overwriteDatabase(const QString& path, const QString& fromPath,
                               const QByteArray& header, const std::function<void(int)>& at) {
    Connection src(openPrivate(fromPath, false));
    // The file at `path` is opened without reading its table list: only its first page must
    // describe a database for the engine to write over it.
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(fileUri(path, "rw").constData(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        sqlite3_close(raw);
        return false;
    }
    Connection dst(raw);
    sqlite3_extended_result_codes(dst.db, 1);
    sqlite3_busy_timeout(dst.db, 3000);
    sqlite3_backup* b = sqlite3_backup_init(dst.db, "main", src.db, "main");
    if (!b)
        return false;
    at(0);
    // A step of no pages takes the file's write lock (waiting out the readers' and writers'
    // locks as the engine waits) and keeps it until the last step.
    int step = sqlite3_backup_step(b, 0);
    if (step == SQLITE_OK) {
        // Read through the engine's own handle: closing another handle of the file would end
        // this program's locks of it.
        sqlite3_file* file = nullptr;
        QByteArray now(header.size(), '\0');
        const bool same =
            sqlite3_file_control(dst.db, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK &&
            file && file->pMethods &&
            file->pMethods->xRead(file, now.data(), int(now.size()), 0) == SQLITE_OK &&
            now == header;
        if (!same) {
            sqlite3_backup_finish(b);
            fail(
                errors::Locked,
                QStringLiteral("'%1' was written by another program during the repair.").arg(path));
        }
        at(1);
        step = sqlite3_backup_step(b, -1);
    }
    sqlite3_backup_finish(b);
    if (step == SQLITE_DONE)
        return true;
    if ((step & 0xff) == SQLITE_BUSY || (step & 0xff) == SQLITE_LOCKED)
        fail(errors::Locked, QStringLiteral("'%1' is being written by another program.").arg(path));
    return false;
}

std::vector<RepairTable> Engine::repairDefinitions(const QString& path) {
    Connection c(openPrivate(path, false));
    std::vector<RepairTable> out;
    Statement tables(c.db, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = "
                                          "'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                                          "AND sql IS NOT NULL ORDER BY name"));
    while (tables.step()) {
        RepairTable t;
        t.name = tables.value(0).toString();
        t.sql = tables.value(1).toString();
        t.columns = columnsOf(c.db, t.name);
        t.firstColumns = t.columns;
        t.fewestValues = int(t.columns.size());
        Statement idx(c.db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' "
                                           "AND tbl_name = ? AND sql IS NOT NULL"));
        idx.bind(1, t.name);
        while (idx.step())
            t.indexSql << idx.value(0).toString();
        out.push_back(std::move(t));
    }
    return out;
}

void Engine::backupDatabase(const QString& sourcePath, const QString& targetPath) {
    Connection src(openPrivate(sourcePath, true));
    if (QFileInfo(targetPath).canonicalFilePath() == QFileInfo(sourcePath).canonicalFilePath())
        fail(errors::InvalidArgument,
             QStringLiteral("A database cannot be backed up onto itself."));
    const QString part = targetPath + QStringLiteral(".part");
    removeBackupLeftovers(targetPath);
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(fileUri(part, "rwc").constData(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr);
    Connection dst(raw);
    if (rc != SQLITE_OK)
        failSqlite(nullptr, rc, QStringLiteral("Cannot write '%1'").arg(targetPath));
    sqlite3_backup* b = sqlite3_backup_init(dst.db, "main", src.db, "main");
    if (!b) {
        const DaoError e(errorNumberFromSqlite(sqlite3_extended_errcode(dst.db)),
                         QString::fromUtf8(sqlite3_errmsg(dst.db)));
        closeConnection(dst.db);
        dst.db = nullptr;
        removeBackupLeftovers(targetPath);
        throw withPath(e, targetPath);
    }
    int step = SQLITE_OK;
    for (int tries = 0; tries < 100; ++tries) {
        step = sqlite3_backup_step(b, -1);
        if (step != SQLITE_BUSY && step != SQLITE_LOCKED && step != SQLITE_OK)
            break;
        QThread::msleep(30);
    }
    sqlite3_backup_finish(b);
    const QString reason = QString::fromUtf8(sqlite3_errstr(step));
    closeConnection(dst.db);
    dst.db = nullptr;
    if (step != SQLITE_DONE) {
        removeBackupLeftovers(targetPath);
        fail(errorNumberFromSqlite(step),
             QStringLiteral("Cannot back up '%1': %2").arg(sourcePath, reason));
    }
    std::error_code ec;
    std::filesystem::rename(part.toStdString(), targetPath.toStdString(), ec);
    if (ec) {
        removeBackupLeftovers(targetPath);
        fail(errors::CannotOpenFile, QStringLiteral("Cannot write '%1': %2")
                                         .arg(targetPath, QString::fromStdString(ec.message())));
    }
}

void Engine::removeBackupLeftovers(const QString& targetPath) {
    QFile::remove(targetPath + QStringLiteral(".part"));
    QFile::remove(targetPath + QStringLiteral(".part-journal"));
}

void Engine::removeFinishedSuperJournals(const QString& path) {
    const QFileInfo db(path);
    const QDir folder = db.absoluteDir();
    // SQLite names a super-journal "<database>-mj" and eight hexadecimal digits.
    static const QRegularExpression tail(QStringLiteral("^-mj[0-9A-Fa-f]{8}$"));
    for (const QFileInfo& fi : folder.entryInfoList(QDir::Files | QDir::Hidden)) {
        const QString name = fi.fileName();
        if (!name.startsWith(db.fileName() + QStringLiteral("-mj")) ||
            !tail.match(name.mid(db.fileName().size())).hasMatch())
            continue;
        QFile super(fi.absoluteFilePath());
        if (!super.open(QIODevice::ReadOnly))
            continue;
        // The journals of the transaction, each name ended by a zero byte.
        const QList<QByteArray> children = super.readAll().split('\0');
        super.close();
        bool named = false;
        for (const QByteArray& child : children) {
            if (child.isEmpty())
                continue;
            QFile journal(QString::fromUtf8(child));
            if (!journal.open(QIODevice::ReadOnly))
                continue;
            // A journal names its super-journal near its end; a finished one is gone, empty or
            // names another.
            if (journal.readAll().contains(QFile::encodeName(name)))
                named = true;
        }
        if (!named)
            QFile::remove(fi.absoluteFilePath());
    }
}

} // namespace platform::dao
