// Maintenance of database files: compaction, integrity check, copying the readable rows of
// a damaged file, online backup. Each works on its own connection.
#include "platform/dao/Internal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <filesystem>
#include <limits>
#include <optional>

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

// ---- Copying a damaged table -------------------------------------------------------------

class TableCopier {
public:
    TableCopier(sqlite3* src, sqlite3* dst, const QString& table, RepairReport& report)
        : src_(src), dst_(dst), table_(table), report_(report) {}

    void run() {
        QStringList cols;
        {
            Statement info(src_, QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdent(table_)));
            while (info.step())
                cols << quoteIdent(info.value(1).toString());
        }
        const QString list = cols.join(QLatin1String(", "));
        QStringList marks;
        for (qsizetype i = 0; i <= cols.size(); ++i)
            marks << QStringLiteral("?");
        Statement insert(dst_, QStringLiteral("INSERT INTO %1 (rowid, %2) VALUES (%3)")
                                   .arg(quoteIdent(table_), list, marks.join(QLatin1String(", "))));
        const QString scanSql =
            QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid >= ? ORDER BY rowid")
                .arg(list, quoteIdent(table_));
        qint64 from = std::numeric_limits<qint64>::min();
        for (;;) {
            std::optional<qint64> lastRead;
            bool failed = false;
            try {
                Statement scan(src_, scanSql);
                sqlite3_bind_int64(scan.get(), 1, from);
                while (scan.step()) {
                    lastRead = sqlite3_column_int64(scan.get(), 0);
                    store(insert.get(), scan.get(), int(cols.size()) + 1);
                }
            } catch (const DaoError&) {
                failed = true;
            }
            if (!failed)
                return;
            const qint64 start = lastRead ? *lastRead + 1 : from + 1;
            ++report_.unreadableParts;
            report_.problems << QStringLiteral("Table '%1': rows from id %2 on could not be read.")
                                    .arg(table_)
                                    .arg(start);
            const std::optional<qint64> next = firstReadableFrom(start);
            if (!next)
                return;
            from = *next;
        }
    }

private:
    void store(sqlite3_stmt* insert, sqlite3_stmt* row, int n) {
        for (int i = 0; i < n; ++i)
            sqlite3_bind_value(insert, i + 1, sqlite3_column_value(row, i));
        const int rc = sqlite3_step(insert);
        sqlite3_reset(insert);
        if (rc == SQLITE_DONE)
            ++report_.rowsCopied;
        else
            ++report_.rowsLost;
    }

    bool readableFrom(qint64 x) {
        try {
            Statement probe(
                src_, QStringLiteral("SELECT rowid FROM %1 WHERE rowid >= ? ORDER BY rowid LIMIT 1")
                          .arg(quoteIdent(table_)));
            sqlite3_bind_int64(probe.get(), 1, x);
            probe.step();
            return true;
        } catch (const DaoError&) {
            return false;
        }
    }

    // The smallest id from which a search of the table works again.
    std::optional<qint64> firstReadableFrom(qint64 start) {
        if (readableFrom(start))
            return start;
        qint64 bad = start, step = 1, good = 0;
        bool found = false;
        while (!found) {
            if (step > std::numeric_limits<qint64>::max() / 4 ||
                bad > std::numeric_limits<qint64>::max() - step)
                return std::nullopt;
            const qint64 x = start + step;
            if (readableFrom(x)) {
                good = x;
                found = true;
            } else {
                bad = x;
                step *= 2;
            }
        }
        while (good - bad > 1) {
            const qint64 mid = bad + (good - bad) / 2;
            if (readableFrom(mid))
                good = mid;
            else
                bad = mid;
        }
        return good;
    }

    sqlite3* src_;
    sqlite3* dst_;
    QString table_;
    RepairReport& report_;
};

} // namespace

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
    Connection src(openPrivate(damagedPath, true));
    struct Entry {
        QString type, name, sql;
    };
    std::vector<Entry> schema;
    RepairReport report;
    try {
        Statement st(src.db,
                     QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY rowid"));
        while (st.step())
            schema.push_back(
                {st.value(0).toString(), st.value(1).toString(), st.value(2).toString()});
    } catch (const DaoError& e) {
        ++report.tablesLeftOut;
        report.problems << QStringLiteral("The list of tables could not be read completely: %1")
                               .arg(e.description());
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
    std::vector<QString> tables;
    for (const Entry& e : schema) {
        if (e.type != QLatin1String("table") || e.sql.isEmpty() ||
            e.name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
            continue;
        try {
            exec(dst.db, e.sql);
            tables.push_back(e.name);
        } catch (const DaoError& err) {
            ++report.tablesLeftOut;
            report.problems << QStringLiteral("Table '%1' could not be made: %2")
                                   .arg(e.name, err.description());
        }
    }
    for (const QString& t : tables) {
        try {
            TableCopier(src.db, dst.db, t, report).run();
            ++report.tablesCopied;
        } catch (const DaoError& err) {
            ++report.tablesLeftOut;
            report.problems
                << QStringLiteral("Table '%1' could not be read: %2").arg(t, err.description());
        }
    }
    // Auto-number counters: never hand out an id that the damaged file gave already.
    try {
        Statement seq(src.db, QStringLiteral("SELECT name, seq FROM sqlite_sequence"));
        while (seq.step()) {
            Statement up(
                dst.db,
                QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?2) WHERE name = ?1"));
            up.bind(1, seq.value(0));
            up.bind(2, seq.value(1));
            up.step();
            if (sqlite3_changes(dst.db) == 0) {
                Statement ins(dst.db, QStringLiteral(
                                          "INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"));
                ins.bind(1, seq.value(0));
                ins.bind(2, seq.value(1));
                ins.step();
            }
        }
    } catch (const DaoError& e) {
        if (std::any_of(schema.begin(), schema.end(), [](const Entry& x) {
                return x.name == QLatin1String("sqlite_sequence");
            })) {
            ++report.indexesLeftOut;
            report.problems << QStringLiteral("The auto-number counters could not be read: %1")
                                   .arg(e.description());
        }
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
