// The file layer that gathers writes: whatever the engine writes, reads, cuts and syncs, the
// file holds after each sync what the default layer would have written, every read returns
// what it would have returned; and a gathered write that fails is reported, never lost.
#include "platform/dao/BatchedWrites.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sys/types.h>
#include <vector>

namespace {

using platform::dao::detail::batchedWritesVfs;

// A file opened through a layer, as the engine opens a database or its journal.
// The default layer keeps the name a file was opened by until it is closed: the name lives as
// long as the file.
struct OpenFile {
    sqlite3_vfs* vfs;
    sqlite3_file* file;
    const QByteArray name;
    OpenFile(sqlite3_vfs* v, const QByteArray& path, int kind) : vfs(v), name(path) {
        file = static_cast<sqlite3_file*>(std::calloc(1, size_t(vfs->szOsFile)));
        int out = 0;
        const int rc = vfs->xOpen(vfs, name.constData(), file,
                                  kind | SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &out);
        EXPECT_EQ(rc, SQLITE_OK) << path.constData();
    }
    ~OpenFile() {
        if (file->pMethods)
            file->pMethods->xClose(file);
        std::free(file);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    const sqlite3_io_methods& m() const { return *file->pMethods; }
};

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

unsigned seedFromEnvironment() {
    const QByteArray s = qgetenv("QUILLON_BATCHED_SEED");
    return s.isEmpty() ? std::random_device{}() : unsigned(s.toULong());
}

// Random runs of what the pager does to a database and its journal (pages written one after
// another or just before the last, a header written again in front, pages read back one after
// another, every other one or anywhere, the file cut, synced), through the layer and through the
// default layer side by side.
TEST(BatchedWrites, FileAndReadsAreThoseOfPlainWrites) {
    const unsigned seed = seedFromEnvironment();
    std::printf("seed %u (replay with QUILLON_BATCHED_SEED=%u)\n", seed, seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    const auto draw = [&rng](int below) { return int(rng() % unsigned(below)); };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (int run = 0; run < 6; ++run) {
        // A journal is named after its database, which is there beside it.
        const bool journal = run % 2;
        const QString tail = journal ? QStringLiteral("-journal") : QString();
        const QString ours = dir.filePath(QStringLiteral("ours%1").arg(run)) + tail;
        const QString plain = dir.filePath(QStringLiteral("plain%1").arg(run)) + tail;
        for (const QString& db : {ours, plain})
            QFile(db.left(db.size() - tail.size())).open(QIODevice::WriteOnly);
        const int kind = journal ? SQLITE_OPEN_MAIN_JOURNAL : SQLITE_OPEN_MAIN_DB;
        OpenFile a(sqlite3_vfs_find(batchedWritesVfs()), QFile::encodeName(ours), kind);
        OpenFile b(sqlite3_vfs_find(nullptr), QFile::encodeName(plain), kind);
        ASSERT_TRUE(a.file->pMethods && b.file->pMethods);
        sqlite3_int64 next = 0; // where the last write ended
        sqlite3_int64 last = 0; // where it began
        sqlite3_int64 read = 0; // where the last read ended
        for (int op = 0; op < 400; ++op) {
            const int what = draw(100);
            if (what < 60) {
                // A write after the last, a record in parts, or anywhere up to past the end;
                // of the sizes the engine writes (a page is at most 64 KiB).
                // Or a page just before the last one written, or a few before it (the engine
                // writes the pages of a full cache one at a time, not in order).
                const int size = draw(4) == 0 ? 4 : draw(3) == 0 ? 1 + draw(65536) : 4096;
                sqlite3_int64 at = next;
                const int where = draw(8);
                if (where < 2) {
                    sqlite3_int64 end = 0;
                    ASSERT_EQ(b.m().xFileSize(b.file, &end), SQLITE_OK);
                    at = sqlite3_int64(draw(int(end + 8192) + 1));
                } else if (where < 4) {
                    at = std::max<sqlite3_int64>(0, last - size - 4096 * draw(5));
                }
                last = at;
                QByteArray bytes(size, '\0');
                for (char& c : bytes)
                    c = char(draw(256));
                ASSERT_EQ(a.m().xWrite(a.file, bytes.constData(), size, at), SQLITE_OK);
                ASSERT_EQ(b.m().xWrite(b.file, bytes.constData(), size, at), SQLITE_OK);
                next = at + size;
            } else if (what < 80) {
                sqlite3_int64 end = 0;
                ASSERT_EQ(b.m().xFileSize(b.file, &end), SQLITE_OK);
                // Pages read one after another (as a copy of the file reads them), or every
                // other page, or anything anywhere.
                const bool onwards = draw(2) == 0;
                const int size = onwards ? 4096 : 1 + draw(9000);
                const sqlite3_int64 at =
                    onwards ? read + 4096 * draw(2) : sqlite3_int64(draw(int(end + 4096) + 1));
                read = at + size;
                QByteArray x(size, 'x'), y(size, 'y');
                ASSERT_EQ(a.m().xRead(a.file, x.data(), size, at),
                          b.m().xRead(b.file, y.data(), size, at))
                    << "read at " << at;
                ASSERT_EQ(x, y) << "read at " << at;
            } else if (what < 88) {
                sqlite3_int64 x = -1, y = -2;
                ASSERT_EQ(a.m().xFileSize(a.file, &x), SQLITE_OK);
                ASSERT_EQ(b.m().xFileSize(b.file, &y), SQLITE_OK);
                ASSERT_EQ(x, y);
            } else if (what < 93) {
                sqlite3_int64 end = 0;
                ASSERT_EQ(b.m().xFileSize(b.file, &end), SQLITE_OK);
                const sqlite3_int64 to = sqlite3_int64(draw(int(end) + 1));
                ASSERT_EQ(a.m().xTruncate(a.file, to), SQLITE_OK);
                ASSERT_EQ(b.m().xTruncate(b.file, to), SQLITE_OK);
            } else {
                ASSERT_EQ(a.m().xSync(a.file, SQLITE_SYNC_NORMAL), SQLITE_OK);
                ASSERT_EQ(bytesOf(ours), bytesOf(plain)) << "after a sync, operation " << op;
            }
        }
        ASSERT_EQ(a.m().xSync(a.file, SQLITE_SYNC_NORMAL), SQLITE_OK);
        ASSERT_EQ(bytesOf(ours), bytesOf(plain)) << "at the end of run " << run;
    }
}

// Many small writes apart in one stretch of the file, in no order, some over others: more runs
// of bytes than one window gathers.
TEST(BatchedWrites, ManySmallWritesApartAreAllMade) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ours = dir.filePath(QStringLiteral("ours"));
    const QString plain = dir.filePath(QStringLiteral("plain"));
    OpenFile a(sqlite3_vfs_find(batchedWritesVfs()), QFile::encodeName(ours), SQLITE_OPEN_MAIN_DB);
    OpenFile b(sqlite3_vfs_find(nullptr), QFile::encodeName(plain), SQLITE_OPEN_MAIN_DB);
    std::mt19937 rng(7);
    std::vector<int> places;
    for (int k = 0; k < 300; ++k)
        places.push_back(16 * k);
    std::shuffle(places.begin(), places.end(), rng);
    for (size_t k = 0; k < places.size(); ++k) {
        const QByteArray bytes(4 + int(k % 3) * 8, char('a' + k % 26));
        const sqlite3_int64 at = 4096 + places[k];
        ASSERT_EQ(a.m().xWrite(a.file, bytes.constData(), int(bytes.size()), at), SQLITE_OK);
        ASSERT_EQ(b.m().xWrite(b.file, bytes.constData(), int(bytes.size()), at), SQLITE_OK);
    }
    ASSERT_EQ(a.m().xSync(a.file, SQLITE_SYNC_NORMAL), SQLITE_OK);
    EXPECT_EQ(bytesOf(ours), bytesOf(plain));
}

ssize_t refusedPwrite(int, const void*, size_t, off_t) { return errno = ENOSPC, -1; }

// A write that the system refuses when the gathered writes are made (a full disk): the sync
// reports it, and so does every later write and sync of the file, even once the disk has room
// again (the bytes refused are gone: nothing may look written after them).
TEST(BatchedWrites, RefusedGatheredWriteIsReportedBySyncAndAfter) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    sqlite3_vfs* below = sqlite3_vfs_find(nullptr);
    OpenFile a(sqlite3_vfs_find(batchedWritesVfs()),
               QFile::encodeName(dir.filePath(QStringLiteral("db"))), SQLITE_OPEN_MAIN_DB);
    const QByteArray page(4096, 'p');
    ASSERT_EQ(a.m().xWrite(a.file, page.constData(), 4096, 0), SQLITE_OK);
    const char* names[] = {"pwrite", "pwrite64"};
    sqlite3_syscall_ptr original[2] = {};
    for (int i = 0; i < 2; ++i) {
        original[i] = below->xGetSystemCall(below, names[i]);
        if (original[i])
            below->xSetSystemCall(below, names[i],
                                  reinterpret_cast<sqlite3_syscall_ptr>(&refusedPwrite));
    }
    const int synced = a.m().xSync(a.file, SQLITE_SYNC_NORMAL);
    for (int i = 0; i < 2; ++i)
        if (original[i])
            below->xSetSystemCall(below, names[i], original[i]);
    EXPECT_EQ(synced, SQLITE_FULL);
    EXPECT_NE(a.m().xWrite(a.file, page.constData(), 4096, 4096), SQLITE_OK);
    EXPECT_NE(a.m().xSync(a.file, SQLITE_SYNC_NORMAL), SQLITE_OK);
}

// A database read ahead in order sees what another program wrote between this program's
// locks of it: the bytes read ahead are given up at each lock and unlock.
TEST(BatchedWrites, BytesReadAheadAreReadAgainAfterAnotherProgramsWrite) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("db")));
    {
        QFile f(QString::fromLocal8Bit(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(16 * 4096, 'a'));
    }
    OpenFile ours(sqlite3_vfs_find(batchedWritesVfs()), path, SQLITE_OPEN_MAIN_DB);
    OpenFile other(sqlite3_vfs_find(nullptr), path, SQLITE_OPEN_MAIN_DB);
    QByteArray page(4096, '\0');
    ASSERT_EQ(ours.m().xLock(ours.file, SQLITE_LOCK_SHARED), SQLITE_OK);
    for (int n = 0; n < 3; ++n)
        ASSERT_EQ(ours.m().xRead(ours.file, page.data(), 4096, n * 4096), SQLITE_OK);
    ASSERT_EQ(ours.m().xUnlock(ours.file, SQLITE_LOCK_NONE), SQLITE_OK);
    // The other program writes the pages this program read ahead, under its own lock.
    const QByteArray changed(4096, 'b');
    for (int lock : {SQLITE_LOCK_SHARED, SQLITE_LOCK_RESERVED, SQLITE_LOCK_EXCLUSIVE})
        ASSERT_EQ(other.m().xLock(other.file, lock), SQLITE_OK);
    for (int n = 3; n < 6; ++n)
        ASSERT_EQ(other.m().xWrite(other.file, changed.constData(), 4096, n * 4096), SQLITE_OK);
    ASSERT_EQ(other.m().xUnlock(other.file, SQLITE_LOCK_NONE), SQLITE_OK);
    ASSERT_EQ(ours.m().xLock(ours.file, SQLITE_LOCK_SHARED), SQLITE_OK);
    for (int n = 3; n < 6; ++n) {
        ASSERT_EQ(ours.m().xRead(ours.file, page.data(), 4096, n * 4096), SQLITE_OK);
        EXPECT_EQ(page, changed) << "page " << n;
    }
    ASSERT_EQ(ours.m().xUnlock(ours.file, SQLITE_LOCK_NONE), SQLITE_OK);
}

// A database written through the layer by the engine (rows, a rollback, a commit) reads back
// whole by a connection of the default layer.
TEST(BatchedWrites, DatabaseWrittenThroughTheLayerIsWhole) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("db.sqlite")));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              batchedWritesVfs()),
              SQLITE_OK);
    const char* sql =
        "PRAGMA cache_size = 10; CREATE TABLE t(a INTEGER PRIMARY KEY, b); BEGIN;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
        " INSERT INTO t SELECT i, randomblob(500) FROM n; COMMIT; BEGIN;"
        "UPDATE t SET b = zeroblob(700); ROLLBACK; BEGIN; DELETE FROM t WHERE a % 3 = 0; COMMIT";
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
    ASSERT_EQ(sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT (SELECT count(*) FROM t WHERE length(b) = 500), "
                                 "(SELECT group_concat(integrity_check) FROM "
                                 "pragma_integrity_check)",
                                 -1, &st, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 2000);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)), "ok");
    sqlite3_finalize(st);
    sqlite3_close(db);
}

} // namespace
