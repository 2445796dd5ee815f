// A row whose cell had its id changed by one damaged bit, the ids of its leaf still rising: the
// file's own index names its values under one id that no kept row has, no kept row lying
// between the two ids, and the row is kept under the index's id and named in doubt.
#include "platform/dao/Dao.h"
#include "tests/damaged/DamagedFile.h"

#include <QTemporaryDir>

#include <algorithm>
#include <functional>

namespace {

namespace dao = platform::dao;
using test::execIn;
using test::readTables;

// The file `name` in `dir`, pages of 4,096 bytes: a table of stones of `columns`, its index
// `index` (its name and what it is on), rows made by `rows` from the numbers 1 to 30 (`n.i`),
// then `after` run; empty where that fails.
QString stonesFile(const QTemporaryDir& dir, const QString& name, const char* columns,
                   const char* index, const char* rows, const char* after = "") {
    const QString path = dir.filePath(name);
    const QByteArray sql =
        QStringLiteral("PRAGMA page_size = 4096; PRAGMA secure_delete = OFF; CREATE TABLE "
                       "\"1Stones\" (%1); CREATE INDEX %2; WITH RECURSIVE n(i) AS (SELECT 1 UNION "
                       "ALL SELECT i + 1 FROM n WHERE i < 30) INSERT INTO \"1Stones\" %3; %4")
            .arg(QLatin1String(columns), QLatin1String(index), QLatin1String(rows),
                 QLatin1String(after))
            .toUtf8();
    return execIn(path, sql.constData()) ? path : QString();
}

// The first page of the stones' table (or of its index `name`) in the file at `path`; 0 where
// it cannot be read.
int stonesRoot(const QString& path, const char* name = "1Stones") {
    int root = 0;
    const test::Raw raw(path);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw.db, "SELECT rootpage FROM sqlite_master WHERE name = ?", -1, &st,
                       nullptr);
    sqlite3_bind_text(st, 1, name, -1, SQLITE_STATIC);
    if (sqlite3_step(st) == SQLITE_ROW)
        root = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return root;
}

// The file at `path` with `to` written over the byte `byteOf(at, cell)` of the first cell of
// the tree's one page at `root` (of 4,096 bytes) where that byte reads `from`: `at(i)` reads
// the page's byte i. `path`, or empty where it is (the file was not made) or no cell's byte
// reads so.
QString withCellByte(const QString& path, int root,
                     const std::function<int(const std::function<int(int)>&, int)>& byteOf,
                     int from, int to) {
    QFile f(path);
    if (path.isEmpty() || root < 2 || !f.open(QIODevice::ReadWrite))
        return {};
    f.seek(qint64(root - 1) * 4096);
    QByteArray page = f.read(4096);
    const std::function<int(int)> at = [&page](int i) { return int(uchar(page[i])); };
    // Its cells' pointers after the 8 bytes of a leaf's header.
    for (int i = 0, n = at(3) << 8 | at(4); i < n; ++i) {
        const int cell = at(8 + 2 * i) << 8 | at(9 + 2 * i);
        if (at(byteOf(at, cell)) == from) {
            page[byteOf(at, cell)] = char(to);
            f.seek(qint64(root - 1) * 4096);
            f.write(page);
            return path;
        }
    }
    return {};
}

// A table of stones, ids 1 to 10 and 20 to 30, with an index on their names, all on one page
// of 4,096 bytes; then the id of the cell of row `from` written as `to` (both below 128: one
// byte each).
QString fileWithIdChanged(const QTemporaryDir& dir, int from, int to) {
    const QString path = stonesFile(dir, QStringLiteral("stones-%1-%2.mdb").arg(from).arg(to),
                                    "numStone_Id INTEGER PRIMARY KEY, txtName TEXT",
                                    "\"1Stones.Name\" ON \"1Stones\" (txtName)",
                                    "SELECT i, 'stone ' || i FROM n WHERE i <= 10 OR i >= 20");
    // A table leaf's cell: its payload's size, then its id (a payload of under 128 bytes and an
    // id under 128: one byte each).
    return withCellByte(
        path, stonesRoot(path), [](const auto&, int cell) { return cell + 1; }, from, to);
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
        stonesFile(dir, QStringLiteral("stones-back-%1-%2.mdb").arg(deleted).arg(lost),
                   "numStone_Id INTEGER PRIMARY KEY, numClient_Id INTEGER, txtName TEXT",
                   "\"1Stones.Client\" ON \"1Stones\" (numClient_Id)",
                   "SELECT i, (i + 2) / 3, 'stone ' || i FROM n");
    const int root = stonesRoot(path);
    QByteArray page = test::pageBefore(path, root, 4096,
                                       "DELETE FROM \"1Stones\" WHERE numStone_Id = " +
                                           QByteArray::number(deleted));
    QFile f(path);
    if (page.isEmpty() || !f.open(QIODevice::ReadWrite))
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
            EXPECT_TRUE(report.doubtfulRows.contains(QStringLiteral("1Stones %1").arg(c.deleted)));
        }
        EXPECT_EQ(report.rowsDamaged + report.rowsLost, 1);
    }
}

// A table of stones, ids 1 to 30 given by its counter, three to a client, with an index on
// their clients, all on one page of 4,096 bytes, stone 5 deleted; then the id that the index's
// entry of row `from` names written as `to` (both below 128: one byte each, the last of the
// entry).
QString fileWithIndexedIdChanged(const QTemporaryDir& dir, int from, int to) {
    const QString path =
        stonesFile(dir, QStringLiteral("stones-index-%1-%2.mdb").arg(from).arg(to),
                   "numStone_Id INTEGER PRIMARY KEY AUTOINCREMENT, numClient_Id INTEGER, "
                   "txtName TEXT",
                   "\"1Stones.Client\" ON \"1Stones\" (numClient_Id)",
                   "(numClient_Id, txtName) SELECT (i + 2) / 3, 'stone ' || i FROM n",
                   "DELETE FROM \"1Stones\" WHERE numStone_Id = 5");
    // An index leaf's cell: its payload's size, then the record: the client, then the row id
    // (one byte each).
    return withCellByte(
        path, stonesRoot(path, "1Stones.Client"),
        [](const auto& at, int cell) { return cell + at(cell); }, from, to);
}

// One damaged bit of the id an index's entry names, the table's own pages sound: every row is
// kept under its own id with its values, none is counted lost, and none is named in doubt. The
// entry is the row's that no entry names, one bit from the id it reads as, whose values it
// holds; the id it names is no kept row's, or one whose own entry agrees with it. Where the
// ids lie further apart, nothing tells that the entry is the row's: both rows stay in doubt.
TEST(IdBit, AnIndexEntrysDamagedIdMovesNoRow) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        int from, to; // the id the entry was written with, the id it reads as
        std::vector<qint64> inDoubt;
    } cases[] = {
        {4, 5, {}},     // the id of a deleted row of the same client
        {7, 6, {}},     // the id of another row of the same client
        {13, 12, {}},   // of a row of another client
        {30, 31, {}},   // past the last id the table's counter gave
        {28, 60, {}},   // far past it
        {4, 7, {4, 7}}, // two bits apart
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " named as " + std::to_string(c.to));
        const QString damaged = fileWithIndexedIdChanged(dir, c.from, c.to);
        ASSERT_FALSE(damaged.isEmpty());
        const test::Rows written = readTables(damaged, {QStringLiteral("1Stones")})["1Stones"];
        ASSERT_EQ(written.size(), 29u);
        const QString fresh = damaged + QStringLiteral(".fresh");
        const dao::RepairReport report = dao::Engine::copyReadableRows(damaged, fresh);
        const std::string problems = report.problems.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(readTables(fresh, {QStringLiteral("1Stones")})["1Stones"] == written)
            << problems;
        EXPECT_EQ(report.rowsLost + report.rowsDamaged, 0) << problems;
        std::vector<qint64> inDoubt;
        for (const QString& row : report.doubtfulRows)
            inDoubt.push_back(row.section(QLatin1Char(' '), -1).toLongLong());
        std::sort(inDoubt.begin(), inDoubt.end());
        EXPECT_EQ(inDoubt, c.inDoubt) << problems;
    }
}

// A table of stones, ids 1 to 8 given by its counter, three to a client, with an index on their
// clients, all on one page of 4,096 bytes; then `change` run, and the table's page put back as
// it stood before, as a page torn back to its older state is (its index of the newer state).
QString fileWithTablePageBack(const QTemporaryDir& dir, const char* name, const char* change) {
    const QString path =
        stonesFile(dir, QLatin1String(name),
                   "numStone_Id INTEGER PRIMARY KEY AUTOINCREMENT, numClient_Id INTEGER, "
                   "txtName TEXT",
                   "\"1Stones.Client\" ON \"1Stones\" (numClient_Id)",
                   "(numClient_Id, txtName) SELECT (i + 2) / 3, 'stone ' || i FROM n WHERE i <= 8");
    const int root = stonesRoot(path);
    const QByteArray page = test::pageBefore(path, root, 4096, change);
    QFile f(path);
    if (page.isEmpty() || !f.open(QIODevice::ReadWrite))
        return {};
    f.seek(qint64(root - 1) * 4096);
    return f.write(page) == 4096 ? path : QString();
}

// A deleted row that the table's last page, torn back, holds again, one bit from a row added
// since of the same values, which that page lacks: the index's entry of the newer row is no
// entry of the deleted one with a damaged id. The deleted row is left out or named in doubt.
TEST(IdBit, ADeletedRowBackOneBitFromANewerRowStaysInDoubt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString damaged = fileWithTablePageBack(
        dir, "stones-newer.mdb",
        "DELETE FROM \"1Stones\" WHERE numStone_Id = 8; INSERT INTO \"1Stones\" "
        "(numClient_Id, txtName) VALUES (3, 'stone 9')");
    ASSERT_FALSE(damaged.isEmpty());
    const QString fresh = damaged + QStringLiteral(".fresh");
    const dao::RepairReport report = dao::Engine::copyReadableRows(damaged, fresh);
    const test::Rows rows = readTables(fresh, {QStringLiteral("1Stones")})["1Stones"];
    if (rows.count(8)) {
        EXPECT_TRUE(report.doubtfulRows.contains(QStringLiteral("1Stones 8")))
            << report.problems.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
