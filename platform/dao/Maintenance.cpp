// Maintenance of database files: compaction, integrity check, copying the readable rows of
// a damaged file, online backup. Each works on its own connection.
#include "platform/dao/Internal.h"
#include "platform/dao/PageScan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QThread>

#include <filesystem>
#include <map>
#include <memory>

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

// Binds a value read from the file's pages to parameter `index` (1-based).
void bindStored(sqlite3_stmt* st, int index, const StoredValue& v, int encoding) {
    switch (v.kind) {
    case StoredValue::Kind::Null:
        sqlite3_bind_null(st, index);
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
                                SQLITE_TRANSIENT, SQLITE_UTF8);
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
                            SQLITE_TRANSIENT);
        break;
    }
}

// The text of a value read from the file's pages (the names and definitions of the schema).
QString storedText(const StoredValue& v, int encoding) {
    if (v.kind == StoredValue::Kind::Integer)
        return QString::number(v.integer);
    if (v.kind != StoredValue::Kind::Text)
        return {};
    if (encoding == 1)
        return QString::fromUtf8(v.bytes);
    QByteArray units = v.bytes;
    if (encoding == 3)
        for (qsizetype i = 0; i + 1 < units.size(); i += 2)
            std::swap(units[i], units[i + 1]);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(units.constData()),
                              units.size() / 2);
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
    }

    void run(quint32 root) {
        PageScan::Visitor visit;
        visit.row = [this](qint64 id, const std::vector<StoredValue>& values) {
            if (!fits(values, 0))
                leaveOut(id, "does not hold the values of this table");
            else if (!store(id, values))
                ++report_.rowsLost;
        };
        visit.damagedRow = [this](std::optional<qint64> id) {
            leaveOut(id, "could not be read whole");
        };
        visit.damagedPage = [this](quint32 page, const IdBounds& ids) {
            lost_.push_back(ids);
            ++report_.unreadableParts;
            report_.problems << QStringLiteral("Table '%1': page %2 could not be read; the rows "
                                               "it held were left out.")
                                    .arg(table_)
                                    .arg(page);
        };
        scan_.walkTable(root, visit);
    }

    // The stretches of ids of the table's tree that could not be read: rows of its lower pages
    // may still be found on pages that no table leads to.
    const std::vector<IdBounds>& lost() const { return lost_; }
    bool lostHolds(qint64 id) const {
        return std::any_of(lost_.begin(), lost_.end(),
                           [id](const IdBounds& b) { return b.holds(id); });
    }
    const QString& name() const { return table_; }

    // True when the values can be a row of this table: not more than its columns (and at
    // least `fewest`), none that the column's type never holds in a file (a number in a text
    // column, a value in the column that names the row id), nor what this program never
    // writes: bytes in a text column, a text that is not whole UTF-8 or holds a zero.
    bool plausibleText(const QByteArray& bytes) const {
        if (scan_.textEncoding() != 1)
            return true;
        if (bytes.contains('\0'))
            return false;
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(bytes);
        return !utf8.hasError();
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
            if (int(i) == alias_ && k != StoredValue::Kind::Null)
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
        if (!id) {
            report_.problems << QStringLiteral("Table '%1': a row whose id cannot be read %2 "
                                               "and was left out.")
                                    .arg(table_, QLatin1String(why));
            return;
        }
        report_.damagedRows << QStringLiteral("%1 %2").arg(table_).arg(*id);
        report_.problems << QStringLiteral("Table '%1': the row with id %2 %3 and was left out.")
                                .arg(table_)
                                .arg(*id)
                                .arg(QLatin1String(why));
    }

    // Stores a row; false when its id is taken already (a row of the table's tree, or a copy
    // of one on a page freed since).
    bool store(qint64 id, const std::vector<StoredValue>& values) {
        if (values.size() > size_t(columns_.size())) {
            leaveOut(id, "holds more values than the table has columns");
            return true;
        }
        sqlite3_stmt* insert = statementFor(int(values.size()));
        sqlite3_bind_int64(insert, 1, id);
        int index = 2;
        for (size_t i = 0; i < values.size(); ++i)
            if (int(i) != alias_)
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
        ++report_.rowsLost;
        return true;
    }

    // The insert of a row that stores its first `n` columns.
private:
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
    QStringList columns_;
    std::vector<Affinity> affinities_;
    int alias_ = -1;
    std::vector<IdBounds> lost_;
    std::map<int, std::unique_ptr<Statement>> inserts_;
};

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

QStringList Engine::checkIntegrity(const QString& path) {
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
        Statement st(c->db, QStringLiteral("PRAGMA integrity_check"));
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

RepairReport Engine::copyReadableRows(const QString& damagedPath, const QString& newPath) {
    if (QFileInfo::exists(newPath))
        fail(errors::DatabaseExists, QStringLiteral("Database '%1' already exists.").arg(newPath));
    checkExistingFile(damagedPath);
    // The damaged file is read page by page from its bytes, never through the engine: every
    // page a bounded number of times, whatever the row ids, and a damaged cell loses only its
    // own row.
    PageScan scan(damagedPath);
    scan.onPage = repairRound;
    struct Entry {
        QString type, name, sql;
        quint32 root = 0;
    };
    std::vector<Entry> schema;
    RepairReport report;
    {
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
                              root > 0 && root <= qint64(scan.pageCount()) ? quint32(root) : 0});
        };
        visit.damagedRow = [&](std::optional<qint64>) { complete = false; };
        visit.damagedPage = [&](quint32, const IdBounds&) { complete = false; };
        scan.mapTrees({1});
        scan.walkTable(1, visit);
        if (!complete) {
            ++report.tablesLeftOut;
            report.problems << QStringLiteral("The list of tables could not be read completely.");
        }
    }
    // Every page to its own tree, decided from the pointers of all of them at once.
    {
        std::vector<quint32> roots{1};
        for (const Entry& e : schema)
            if (e.root != 0)
                roots.push_back(e.root);
        scan.mapTrees(roots);
    }
    // The fresh file names only what stock SQLite has: columns of an earlier build that
    // named our collation get NOCASE (a unique index stays unique: NOCASE tells apart at
    // least what our collation tells apart).
    static const QRegularExpression ours(
        QStringLiteral("\\bCOLLATE\\s+\"?%1\"?(?![\\w\"])").arg(QLatin1String(kCollation)),
        QRegularExpression::CaseInsensitiveOption);
    for (Entry& e : schema)
        e.sql.replace(ours, QStringLiteral("COLLATE ") + QLatin1String(kFileCollation));
    createDatabaseFile(newPath);
    Connection dst(openPrivate(newPath, true));
    exec(dst.db, QStringLiteral("BEGIN"));
    std::vector<const Entry*> tables;
    const Entry* sequence = nullptr;
    for (const Entry& e : schema) {
        if (e.type != QLatin1String("table"))
            continue;
        if (e.name.compare(QLatin1String("sqlite_sequence"), Qt::CaseInsensitive) == 0)
            sequence = &e;
        if (e.sql.isEmpty() || e.name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
            continue;
        try {
            exec(dst.db, e.sql);
            tables.push_back(&e);
        } catch (const DaoError& err) {
            ++report.tablesLeftOut;
            report.problems << QStringLiteral("Table '%1' could not be made: %2")
                                   .arg(e.name, err.description());
        }
    }
    std::vector<std::unique_ptr<TableCopier>> copiers;
    for (const Entry* t : tables) {
        if (t->root == 0) {
            ++report.tablesLeftOut;
            report.problems
                << QStringLiteral("Table '%1' could not be found in the file.").arg(t->name);
            continue;
        }
        copiers.push_back(std::make_unique<TableCopier>(scan, dst.db, t->name, report));
        copiers.back()->run(t->root);
        ++report.tablesCopied;
    }
    // Auto-number counters: never hand out an id that the damaged file gave already (the
    // ids copied raise them as far as the rows kept need).
    if (sequence) {
        bool complete = true;
        PageScan::Visitor visit;
        visit.row = [&](qint64, const std::vector<StoredValue>& v) {
            if (v.size() < 2 || v[1].kind != StoredValue::Kind::Integer) {
                complete = false;
                return;
            }
            const QString name = storedText(v[0], scan.textEncoding());
            Statement up(
                dst.db,
                QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?2) WHERE name = ?1"));
            up.bind(1, name);
            up.bind(2, v[1].integer);
            up.step();
            if (sqlite3_changes(dst.db) == 0) {
                Statement ins(dst.db, QStringLiteral(
                                          "INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"));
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
    // The rows of table leaves that no tree reaches: a leaf's rows go to the one table whose
    // tree lost the stretch of ids they hold and whose rows they can be, never to a guess
    // between two. A leaf that fits no lost stretch held rows no table has any more (a page
    // freed since, whose rows were deleted): those are not brought back.
    std::vector<TableCopier*> incomplete;
    for (const auto& c : copiers)
        if (!c->lost().empty())
            incomplete.push_back(c.get());
    if (!incomplete.empty()) {
        scan.walkUnreachedLeaves([&](quint32, std::vector<ScannedRow>& rows) {
            // A page that merely looks like a leaf (a damaged page, a photo's page) reads as
            // cells that are mostly damaged: a leaf of a table reads whole, or nearly so.
            const auto whole = std::count_if(rows.begin(), rows.end(),
                                             [](const ScannedRow& r) { return r.whole; });
            if (whole == 0 || size_t(whole) * 4 < rows.size() * 3)
                return;
            std::vector<TableCopier*> fit;
            bool any = false;
            for (TableCopier* c : incomplete) {
                bool all = true;
                for (const ScannedRow& r : rows) {
                    if (!r.whole)
                        continue;
                    any = true;
                    if (!c->lostHolds(*r.id) || !c->fits(r.values, 1, true)) {
                        all = false;
                        break;
                    }
                }
                if (all)
                    fit.push_back(c);
            }
            if (!any || fit.empty())
                return;
            if (fit.size() == 1) {
                for (const ScannedRow& r : rows) {
                    if (r.whole)
                        fit.front()->store(*r.id, r.values); // an id taken: a stale copy
                    else if (r.id && fit.front()->lostHolds(*r.id))
                        fit.front()->leaveOut(r.id, "could not be read whole");
                }
                return;
            }
            QStringList names;
            for (TableCopier* c : fit)
                names << c->name();
            for (const ScannedRow& r : rows) {
                if (!r.whole)
                    continue;
                ++report.rowsLost;
                report.problems << QStringLiteral("The row with id %1 was found on a page that "
                                                  "no table leads to; it can be a row of '%2' "
                                                  "and was left out.")
                                       .arg(*r.id)
                                       .arg(names.join(QLatin1String("' or '")));
            }
        });
    }
    for (const Entry& e : schema) {
        if (e.type == QLatin1String("table") || e.sql.isEmpty())
            continue;
        try {
            exec(dst.db, e.sql);
        } catch (const DaoError& err) {
            ++report.indexesLeftOut;
            report.problems << QStringLiteral("%1 '%2' could not be made: %3")
                                   .arg(e.type, e.name, err.description());
        }
    }
    exec(dst.db, QStringLiteral("COMMIT"));
    return report;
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
