// A row whose cell had its id changed by one damaged bit, the ids of its leaf still rising: the
// file's own index names its values under one id that no kept row has, no kept row lying
// between the two ids, and the row is kept under the index's id and named in doubt.
#include "platform/dao/Dao.h"
#include "tests/damaged/DamagedFile.h"

#include <QTemporaryDir>

namespace {

namespace dao = platform::dao;
using test::readTables;

// The first page of the stones' table in the file at `path`; 0 where it cannot be read.
int stonesRoot(const QString& path) {
    int root = 0;
    const test::Raw raw(path);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw.db, "SELECT rootpage FROM sqlite_master WHERE name = '1Stones'", -1, &st,
                       nullptr);
    if (sqlite3_step(st) == SQLITE_ROW)
        root = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return root;
}

// A table of stones, ids 1 to 10 and 20 to 30, with an index on their names, all on one page
// of 4,096 bytes; then the id of the cell of row `from` written as `to` (both below 128: one
// byte each).
QString fileWithIdChanged(const QTemporaryDir& dir, int from, int to) {
    const QString path = dir.filePath(QStringLiteral("stones-%1-%2.mdb").arg(from).arg(to));
    {
        sqlite3* db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        const int made = sqlite3_exec(
            db,
            "PRAGMA page_size = 4096; CREATE TABLE \"1Stones\" (numStone_Id INTEGER PRIMARY KEY, "
            "txtName TEXT); CREATE INDEX \"1Stones.Name\" ON \"1Stones\" (txtName); WITH "
            "RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30) INSERT INTO "
            "\"1Stones\" SELECT i, 'stone ' || i FROM n WHERE i <= 10 OR i >= 20;",
            nullptr, nullptr, nullptr);
        sqlite3_close(db);
        if (made != SQLITE_OK)
            return {};
    }
    const int root = stonesRoot(path);
    QFile f(path);
    if (root < 2 || !f.open(QIODevice::ReadWrite))
        return {};
    f.seek(qint64(root - 1) * 4096);
    QByteArray page = f.read(4096);
    const auto at = [&page](int i) { return int(uchar(page[i])); };
    // A table leaf: its cells' pointers after the 8 bytes of its header; each cell its payload's
    // size, then its id (a payload of under 128 bytes and an id under 128: one byte each).
    for (int i = 0, n = at(3) << 8 | at(4); i < n; ++i) {
        const int cell = at(8 + 2 * i) << 8 | at(9 + 2 * i);
        if (at(cell + 1) == from) {
            page[cell + 1] = char(to);
            f.seek(qint64(root - 1) * 4096);
            f.write(page);
            return path;
        }
    }
    return {};
}

TEST(IdBit, ARowIsKeptUnderTheIdTheIndexNamesItsValuesUnderAndNamedInDoubt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        int from, to; // the id written, the id its cell reads as
    } cases[] = {
        {20, 16}, // below its own id, above the row before
        {10, 14}, // above its own id, below the row after
        {30, 62}, // past the last row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " read as " + std::to_string(c.to));
        const QString damaged = fileWithIdChanged(dir, c.from, c.to);
        ASSERT_FALSE(damaged.isEmpty());
        const QString fresh = damaged + QStringLiteral(".fresh");
        const dao::RepairReport report = dao::Engine::copyReadableRows(damaged, fresh);
        const test::Rows rows = readTables(fresh, {QStringLiteral("1Stones")})["1Stones"];
        EXPECT_EQ(rows.size(), 21u);
        EXPECT_FALSE(rows.count(c.to));
        ASSERT_TRUE(rows.count(c.from));
        EXPECT_EQ(rows.at(c.from).value(1).toString(), QStringLiteral("stone %1").arg(c.from));
        EXPECT_EQ(report.doubtfulRows, QStringList{QStringLiteral("1Stones %1").arg(c.from)});
    }
}

// A row read under a damaged id that the program never writes is kept in doubt for that value
// and then given the id the file's own index names its values under: it is named in doubt
// once, under the id it is kept with, never under the damaged one that no row of the table
// ever held.
TEST(IdBit, ARowInDoubtGivenTheIndexsIdIsNamedUnderItOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString damaged = fileWithIdChanged(dir, 30, 62); // past the ids the program writes
    ASSERT_FALSE(damaged.isEmpty());
    dao::RepairTable stones;
    stones.name = QStringLiteral("1Stones");
    stones.sql =
        QStringLiteral("CREATE TABLE \"1Stones\" (numStone_Id INTEGER PRIMARY KEY, txtName TEXT)");
    stones.columns =
        stones.firstColumns = {QStringLiteral("numStone_Id"), QStringLiteral("txtName")};
    stones.fewestValues = 2;
    stones.values = {
        {QStringLiteral("numStone_Id"), dao::RepairTable::Values::Kind::Integer, 1, 30}};
    const QString fresh = damaged + QStringLiteral(".fresh");
    const dao::RepairReport report = dao::Engine::copyReadableRows(damaged, fresh, {stones});
    const test::Rows rows = readTables(fresh, {QStringLiteral("1Stones")})["1Stones"];
    EXPECT_EQ(rows.size(), 21u);
    EXPECT_FALSE(rows.count(62));
    ASSERT_TRUE(rows.count(30));
    EXPECT_EQ(rows.at(30).value(1).toString(), QStringLiteral("stone 30"));
    EXPECT_EQ(report.doubtfulRows, QStringList{QStringLiteral("1Stones 30")})
        << report.problems.join(QLatin1Char('\n')).toStdString();
    for (const dao::RepairReport::LeftOutRow& r : report.inDoubt)
        EXPECT_EQ(r.id, 30) << r.table.toStdString();
}

// A table of stones, ids 1 to 30, three to a client, with an index on their clients, all on
// one page of 4,096 bytes; then stone `deleted` deleted (its cell left where it lay), the page
// put back as it stood before the delete, as a page torn back to its older state is, and the
// record of stone `lost` (a neighbour of the same client) made unreadable: its header's size
// past its payload.
QString fileWithDeletedRowBack(const QTemporaryDir& dir, int deleted, int lost) {
    const QString path =
        dir.filePath(QStringLiteral("stones-back-%1-%2.mdb").arg(deleted).arg(lost));
    const auto exec = [&path](const char* sql) {
        sqlite3* db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        const int done = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return done == SQLITE_OK;
    };
    if (!exec("PRAGMA page_size = 4096; CREATE TABLE \"1Stones\" (numStone_Id INTEGER PRIMARY "
              "KEY, numClient_Id INTEGER, txtName TEXT); CREATE INDEX \"1Stones.Client\" ON "
              "\"1Stones\" (numClient_Id); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i "
              "+ 1 FROM n WHERE i < 30) INSERT INTO \"1Stones\" SELECT i, (i + 2) / 3, 'stone ' "
              "|| i FROM n;"))
        return {};
    const int root = stonesRoot(path);
    QFile f(path);
    if (root < 2 || !f.open(QIODevice::ReadWrite))
        return {};
    f.seek(qint64(root - 1) * 4096);
    QByteArray page = f.read(4096);
    f.close();
    if (!exec(QStringLiteral("PRAGMA secure_delete = OFF; DELETE FROM \"1Stones\" WHERE "
                             "numStone_Id = %1;")
                  .arg(deleted)
                  .toUtf8()
                  .constData()) ||
        !f.open(QIODevice::ReadWrite))
        return {};
    const auto at = [&page](int i) { return int(uchar(page[i])); };
    // A table leaf: its cells' pointers after the 8 bytes of its header; each cell its payload's
    // size, its id, then the record's header size (all under 128 here: one byte each).
    for (int i = 0, n = at(3) << 8 | at(4); i < n; ++i) {
        const int cell = at(8 + 2 * i) << 8 | at(9 + 2 * i);
        if (at(cell + 1) == lost) {
            page[cell + 2] = char(at(cell) + 1);
            f.seek(qint64(root - 1) * 4096);
            f.write(page);
            return path;
        }
    }
    return {};
}

// A deleted row whose cell a page torn back to its older state holds again, beside a lost row
// of the same indexed values, no kept row between them: the index names the lost row's id and
// not the deleted row's, as it would were the deleted row's id the lost row's with a bit
// changed. But the ids differ in more than one bit, or the lost row's own cell lies on the page
// (not read whole, its id read): the row is no lost row under a damaged id. It is not given the
// lost row's id (it keeps its own, or is left out as a deleted row may be), and the lost row is
// counted lost.
TEST(IdBit, ADeletedRowBackBesideALostRowOfItsValuesIsNotGivenItsId) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        int deleted, lost; // of the same client
    } cases[] = {
        {5, 6}, // below the lost row, two bits apart
        {6, 5}, // above it
        {4, 5}, // below the lost row, one bit apart
        {5, 4}, // above it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.deleted) + " back, " + std::to_string(c.lost) + " lost");
        const QString damaged = fileWithDeletedRowBack(dir, c.deleted, c.lost);
        ASSERT_FALSE(damaged.isEmpty());
        const QString fresh = damaged + QStringLiteral(".fresh");
        const dao::RepairReport report = dao::Engine::copyReadableRows(damaged, fresh);
        const test::Rows rows = readTables(fresh, {QStringLiteral("1Stones")})["1Stones"];
        EXPECT_FALSE(rows.count(c.lost)) << report.problems.join(QLatin1Char('\n')).toStdString();
        if (rows.count(c.deleted)) {
            EXPECT_EQ(rows.at(c.deleted).value(2).toString(),
                      QStringLiteral("stone %1").arg(c.deleted));
        }
        EXPECT_EQ(report.rowsDamaged + report.rowsLost, 1);
    }
}

} // namespace
