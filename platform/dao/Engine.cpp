// The engine: one SQLite connection with every open database attached, and the nested
// transactions over all of them.
#include "platform/dao/Internal.h"

#include <QFileInfo>
#include <QSet>

namespace platform::dao {

using namespace detail;

namespace {

// Waits out another program's lock for 3 seconds, trying again every millisecond. The
// engine's own wait backs off to 100 ms between tries and so keeps missing the short gaps
// between another program's writes: two programs saving at once would not take turns.
constexpr int kLockWaitMs = 3000;
// A wait longer than this is told (Engine::setLockWaitNotice).
constexpr int kLockNoticeMs = 250;
int waitForLock(void* core, int tries) {
    if (tries >= kLockWaitMs)
        return 0;
    if (tries == kLockNoticeMs && core) {
        const auto& notice = static_cast<EngineCore*>(core)->lockWaitNotice;
        if (notice)
            notice();
    }
    sqlite3_sleep(1);
    return 1;
}
} // namespace

// ---- Engine core -------------------------------------------------------------------------

EngineCore::~EngineCore() { closeAll(); }

sqlite3_stmt* EngineCore::prepare(const QString& sql) {
    if (!db)
        fail(errors::ObjectClosed, QStringLiteral("No database is open."));
    const auto it = stmts.constFind(sql);
    if (it != stmts.constEnd())
        return it.value();
    sqlite3_stmt* st = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql.toUtf8().constData(), -1, SQLITE_PREPARE_PERSISTENT,
                                      &st, nullptr);
    if (rc != SQLITE_OK)
        failSqlite(db, rc);
    stmts.insert(sql, st);
    return st;
}

void EngineCore::finalizeAll() {
    for (sqlite3_stmt* st : std::as_const(stmts))
        sqlite3_finalize(st);
    stmts.clear();
    stmtGen = nextStmtGen();
}

void EngineCore::closeAll() {
    if (db && transLevel > 0 && !sqlite3_get_autocommit(db))
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    transLevel = 0;
    for (auto& s : open) {
        s->core = nullptr;
        s->privateTables.clear();
        s->forgetSchema();
    }
    open.clear();
    finalizeAll();
    closeConnection(db);
    db = nullptr;
    ids.clear();
    ++idsGen;
}

void EngineCore::checkTransaction() {
    if (transLevel > 0 && db && sqlite3_get_autocommit(db))
        fail(errors::Unexpected,
             QStringLiteral("The transaction was ended by the engine after an earlier failure; "
                            "roll it back."));
}

void EngineCore::checkWritable(const QString& schema) {
    checkTransaction();
    if (transLevel > 0 && readTrans && schema != privateSchema())
        fail(errors::Unexpected, QStringLiteral("A read transaction cannot write."));
}

void EngineCore::clearSchemaCaches() {
    for (auto& s : open)
        s->forgetSchema();
    forgetNextIds();
}

void EngineCore::closeDatabase(const std::shared_ptr<DatabaseState>& state) {
    if (!state || state->core != this)
        return;
    if (transLevel > 0)
        fail(errors::OperationInTransaction,
             QStringLiteral("A database cannot be closed inside a transaction."));
    finalizeAll();
    // The handle's own tables go with it, also while the connection stays for other files.
    state->dropPrivateTables();
    std::erase(open, state);
    // The main file carries the connection: it stays attached, unused, until the last
    // database closes (opening its path again attaches the file afresh: it may have been
    // replaced meanwhile, by a repair for example). Every other file is detached.
    if (state->alias != QLatin1String("main")) {
        try {
            exec(db, QStringLiteral("DETACH DATABASE %1").arg(state->alias));
        } catch (const DaoError&) {
            // The handle is closed for us whatever the engine says.
        }
    }
    state->core = nullptr;
    state->forgetSchema();
    noteOpenFiles();
    if (open.empty())
        closeAll();
}

void EngineCore::noteOpenFiles() {
    QSet<QString> files;
    fileOpenTwice = false;
    for (const auto& s : open) {
        const QFileInfo info(s->path);
        const QString file =
            info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
        if (files.contains(file))
            fileOpenTwice = true;
        files.insert(file);
    }
}

// ---- Engine ------------------------------------------------------------------------------

Engine::Engine() : core_(std::make_shared<EngineCore>()) {}

Engine::~Engine() { core_->closeAll(); }

void Engine::closeAllDatabases() noexcept {
    try {
        core_->closeAll();
    } catch (...) {
        // Ending anyway: what SQLite could not close, the end of the process lets go.
    }
}

Engine& DBEngine() {
    static Engine engine;
    return engine;
}

Database Engine::openDatabase(const QString& path) { return open(path, false); }

Database Engine::openDatabaseReadOnly(const QString& path) { return open(path, true); }

Database Engine::open(const QString& path, bool readOnly) {
    EngineCore& c = *core_;
    if (c.transLevel > 0)
        fail(errors::OperationInTransaction,
             QStringLiteral("A database cannot be opened inside a transaction."));
    checkExistingFile(path);
    auto state = std::make_shared<DatabaseState>();
    state->path = path;

    const bool first = c.db == nullptr;
    // The connection itself stays writable, so that the databases attached to it later can be.
    const QByteArray uri = fileUri(path, readOnly ? "ro" : "rw");
    if (first) {
        state->alias = QStringLiteral("main");
        const int rc =
            sqlite3_open_v2(uri.constData(), &c.db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            const int code = c.db ? sqlite3_extended_errcode(c.db) : rc;
            sqlite3_close(c.db);
            c.db = nullptr;
            failSqlite(nullptr, code, QStringLiteral("Cannot open '%1'").arg(path));
        }
        sqlite3_extended_result_codes(c.db, 1);
        sqlite3_busy_handler(c.db, waitForLock, &c);
        registerExtensions(c.db);
    } else {
        state->alias = QStringLiteral("db%1").arg(c.nextAlias++);
        Statement attach(c.db, QStringLiteral("ATTACH DATABASE ? AS %1").arg(state->alias));
        attach.bind(1, QString::fromUtf8(uri));
        try {
            attach.step();
        } catch (const DaoError& e) {
            throw DaoError(e.number(),
                           QStringLiteral("Cannot open '%1': %2").arg(path, e.description()));
        }
    }

    auto undo = [&] {
        if (first) {
            closeConnection(c.db);
            c.db = nullptr;
        } else {
            sqlite3_exec(
                c.db, QStringLiteral("DETACH DATABASE %1").arg(state->alias).toUtf8().constData(),
                nullptr, nullptr, nullptr);
        }
    };
    try {
        {
            Statement probe(
                c.db, QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(state->alias));
            probe.step();
        }
        if (!readOnly && sqlite3_db_readonly(c.db, state->alias.toUtf8().constData()) == 1)
            fail(errors::CannotOpenFile, QStringLiteral("The file cannot be written."));
        QString mode;
        {
            Statement jm(c.db, QStringLiteral("PRAGMA %1.journal_mode").arg(state->alias));
            if (jm.step())
                mode = jm.value(0).toString();
        }
        if (!readOnly && mode.compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
            exec(c.db, QStringLiteral("PRAGMA %1.journal_mode=DELETE").arg(state->alias));
        exec(c.db, QStringLiteral("PRAGMA %1.cache_size=-%2").arg(state->alias).arg(kCacheKiB));
    } catch (const DaoError& e) {
        undo();
        throw DaoError(e.number(),
                       QStringLiteral("Cannot open '%1': %2").arg(path, e.description()));
    }
    state->core = &c;
    c.open.push_back(state);
    c.noteOpenFiles();
    return Database(state);
}

Database Engine::createDatabase(const QString& path, bool scratch) {
    if (core_->transLevel > 0)
        fail(errors::OperationInTransaction,
             QStringLiteral("A database cannot be created inside a transaction."));
    createDatabaseFile(path, scratch);
    Database db = openDatabase(path);
    if (scratch) {
        try {
            exec(core_->db,
                 QStringLiteral("PRAGMA %1.synchronous=OFF; PRAGMA %1.journal_mode=MEMORY")
                     .arg(db.d_->alias));
        } catch (const DaoError&) {
            closeDatabase(db);
            throw;
        }
    }
    return db;
}

void Engine::closeDatabase(Database& db) { core_->closeDatabase(db.d_); }

std::vector<Database> Engine::openDatabases() const {
    std::vector<Database> out;
    for (const auto& s : core_->open)
        out.push_back(Database(s));
    return out;
}

void Engine::beginTrans(TransactionLock lock) {
    EngineCore& c = *core_;
    // Only the outermost transaction takes locks; an inner one is a savepoint under it. A
    // write inside a read transaction could never get its lock while another program waits
    // to commit, so it is refused before anything begins.
    if (c.transLevel > 0 && c.readTrans && lock == TransactionLock::Write)
        fail(errors::Unexpected,
             QStringLiteral("A write transaction cannot begin inside a read transaction."));
    if (c.db) {
        c.checkTransaction();
        if (c.transLevel > 0)
            exec(c.db, QStringLiteral("SAVEPOINT t%1").arg(c.transLevel + 1));
        else
            exec(c.db, lock == TransactionLock::Write ? QStringLiteral("BEGIN IMMEDIATE")
                                                      : QStringLiteral("BEGIN"));
    }
    if (c.transLevel == 0)
        c.readTrans = lock == TransactionLock::Read;
    ++c.transLevel;
}

void Engine::commitTrans() {
    EngineCore& c = *core_;
    if (c.transLevel == 0)
        fail(errors::NoTransaction, QStringLiteral("Commit without a transaction."));
    if (c.db) {
        c.checkTransaction();
        exec(c.db, c.transLevel == 1 ? QStringLiteral("COMMIT")
                                     : QStringLiteral("RELEASE t%1").arg(c.transLevel));
    }
    if (--c.transLevel == 0)
        c.forgetNextIds();
}

void Engine::rollback() {
    EngineCore& c = *core_;
    if (c.transLevel == 0)
        fail(errors::NoTransaction, QStringLiteral("Rollback without a transaction."));
    const int level = c.transLevel--;
    if (!c.db)
        return;
    c.changed();
    c.clearSchemaCaches();
    // A private table made inside the transaction is gone with it.
    const auto forgetGone = [&c] {
        for (const auto& s : c.open)
            s->forgetRolledBackPrivateTables();
    };
    if (sqlite3_get_autocommit(c.db))
        return forgetGone(); // the engine ended the transaction already
    if (level == 1) {
        exec(c.db, QStringLiteral("ROLLBACK"));
    } else {
        exec(c.db, QStringLiteral("ROLLBACK TO t%1").arg(level));
        exec(c.db, QStringLiteral("RELEASE t%1").arg(level));
    }
    forgetGone();
}

int Engine::transactionLevel() const { return core_->transLevel; }

void Engine::setLockWaitNotice(std::function<void()> notice) {
    core_->lockWaitNotice = std::move(notice);
}

// ---- Database handle ---------------------------------------------------------------------

Database::Database() = default;
Database::~Database() = default;
Database::Database(const Database&) = default;
Database& Database::operator=(const Database&) = default;
Database::Database(std::shared_ptr<DatabaseState> state) : d_(std::move(state)) {}

bool Database::isOpen() const { return d_ && d_->core; }

QString Database::path() const { return d_ ? d_->path : QString(); }

void Database::close() {
    if (d_ && d_->core)
        d_->core->closeDatabase(d_);
}

DatabaseState& detail::requireOpen(const std::shared_ptr<DatabaseState>& d) {
    if (!d || !d->core)
        fail(errors::ObjectClosed, QStringLiteral("The database is closed."));
    return *d;
}

void DatabaseState::closed() {
    fail(errors::ObjectClosed, QStringLiteral("The database is closed."));
}

} // namespace platform::dao
