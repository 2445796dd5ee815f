// A leaf on the free list that a table's tree still leads to, through a parent's pointer of
// the state before the leaf was freed: its cells are rows deleted since, and a row read from
// it is kept only in doubt, as a deleted row back is.
#include "platform/dao/Dao.h"
#include "tests/damaged/DamagedFile.h"

#include <QTemporaryDir>

namespace {

namespace dao = platform::dao;
using test::readTables;

bool exec(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    const int done = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return done == SQLITE_OK;
}

// A table of stones, ids 1 to 80, ten to a leaf of 1,024 bytes, with an index on their
// clients where `indexed`; then every stone deleted (its leaves freed as they stand) and the
// table's first page written back as it stood before, as where the write of it was lost: its
// pointers lead to the freed leaves.
QString fileWithFreedLeavesReached(const QTemporaryDir& dir, bool indexed) {
    const QString path = dir.filePath(QStringLiteral("freed-%1.mdb").arg(indexed));
    if (!exec(path, "PRAGMA page_size = 1024; CREATE TABLE \"1Stones\" (numStone_Id INTEGER "
                    "PRIMARY KEY, numClient_Id INTEGER, txtName TEXT); WITH RECURSIVE n(i) AS "
                    "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 80) INSERT INTO "
                    "\"1Stones\" SELECT i, i % 7, printf('stone %d %.80c', i, 'x') FROM n;") ||
        (indexed && !exec(path, "CREATE INDEX \"1Stones.Client\" ON \"1Stones\" (numClient_Id)")))
        return {};
    int root = 0;
    {
        const test::Raw raw(path);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw.db, "SELECT rootpage FROM sqlite_master WHERE name = '1Stones'", -1,
                           &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW)
            root = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    QFile f(path);
    if (root < 2 || !f.open(QIODevice::ReadWrite))
        return {};
    f.seek(qint64(root - 1) * 1024);
    const QByteArray older = f.read(1024);
    f.close();
    if (uchar(older[0]) != 5 || // an interior page of the table
        !exec(path, "PRAGMA secure_delete = OFF; DELETE FROM \"1Stones\";") ||
        !f.open(QIODevice::ReadWrite))
        return {};
    f.seek(qint64(root - 1) * 1024);
    f.write(older);
    return path;
}

TEST(FreedLeaf, ARowReadFromALeafOnTheFreeListIsKeptOnlyInDoubt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const bool indexed : {false, true}) {
        SCOPED_TRACE(indexed ? "with an index" : "without an index");
        const QString damaged = fileWithFreedLeavesReached(dir, indexed);
        ASSERT_FALSE(damaged.isEmpty());
        const QString fresh = damaged + QStringLiteral(".fresh");
        const dao::RepairReport report = dao::Engine::copyReadableRows(damaged, fresh);
        const test::Rows rows = readTables(fresh, {QStringLiteral("1Stones")})["1Stones"];
        EXPECT_FALSE(rows.empty()); // the freed leaves are read, as stock SQLite reads them
        for (const auto& [id, row] : rows)
            EXPECT_TRUE(report.doubtfulRows.contains(QStringLiteral("1Stones %1").arg(id)))
                << "deleted row back: " << id;
    }
}

} // namespace
