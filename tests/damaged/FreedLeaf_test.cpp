// A table's parent page written back to its state before a delete, as where the write of it
// was lost or torn: a leaf on the free list that the tree still leads to holds rows deleted
// since, kept only in doubt, as a deleted row back is; a leaf that the delete filled anew
// holds rows that all lie outside the older keys, which stock SQLite reads all the same.
#include "platform/dao/Dao.h"
#include "tests/damaged/DamagedFile.h"

#include <QTemporaryDir>

#include <set>

namespace {

namespace dao = platform::dao;
using test::execIn;
using test::readTables;

// A table of stones, ids 1 to 80, ten to a leaf of 1,024 bytes (stone `longStone`, where
// given, of a name of 600 letters), with an index on their clients where `indexed`, in a new
// file at `path`; the first page of the table's tree, 0 where it cannot be made.
int stonesFile(const QString& path, bool indexed, int longStone = 0) {
    const QByteArray stones =
        "PRAGMA page_size = 1024; CREATE TABLE \"1Stones\" (numStone_Id INTEGER PRIMARY KEY, "
        "numClient_Id INTEGER, txtName TEXT); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT "
        "i + 1 FROM n WHERE i < 80) INSERT INTO \"1Stones\" SELECT i, i % 7, printf('stone %d "
        "%.*c', i, CASE i WHEN " +
        QByteArray::number(longStone) + " THEN 600 ELSE 80 END, 'x') FROM n;";
    if (!execIn(path, stones.constData()) ||
        (indexed && !execIn(path, "CREATE INDEX \"1Stones.Client\" ON \"1Stones\" (numClient_Id)")))
        return 0;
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

// Writes `bytes` over page `page` of the file at `path` from byte `from` of the page on.
bool writePage(const QString& path, int page, const QByteArray& bytes, int from = 0) {
    QFile f(path);
    if (page < 1 || bytes.size() != 1024 || !f.open(QIODevice::ReadWrite))
        return false;
    f.seek(qint64(page - 1) * 1024 + from);
    return f.write(bytes.mid(from)) == bytes.size() - from;
}

// The stones (stonesFile()), then `change` made (the stones of it deleted, or rewritten) and
// the table's first page written back from byte `tornFrom` on as it stood before, as where the
// write of it was lost (or torn): its pointers and keys are those of the leaves before the
// change. The stones as the change left them go to `written`, where given.
QString fileWithOlderParent(const QTemporaryDir& dir, bool indexed,
                            const char* change = "DELETE FROM \"1Stones\"", int tornFrom = 0,
                            test::Rows* written = nullptr, int longStone = 0) {
    const QString path = dir.filePath(QStringLiteral("older-%1-%2-%3-%4.mdb")
                                          .arg(indexed)
                                          .arg(tornFrom)
                                          .arg(qHash(QByteArray(change)))
                                          .arg(longStone));
    const int root = stonesFile(path, indexed, longStone);
    const QByteArray older = root < 2 ? QByteArray() : test::pageBefore(path, root, 1024, change);
    if (older.isEmpty() || uchar(older[0]) != 5) // an interior page of the table
        return {};
    if (written)
        *written = readTables(path, {QStringLiteral("1Stones")})["1Stones"];
    return writePage(path, root, older, tornFrom) ? path : QString();
}

// Every stone is deleted: the leaves are freed as they stand, and the older pointers lead to
// them.
QString fileWithFreedLeavesReached(const QTemporaryDir& dir, bool indexed) {
    return fileWithOlderParent(dir, indexed);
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

// A delete after which SQLite's balancing fills a leaf anew with rows that all lie outside
// the older keys that lead to it: stones 21 to 30 deleted, the third leaf then holds 20 and 31
// to 34 (keys 20 to 30); or stones 10 to 15 deleted beside the long-named stone 16, which then
// stands alone on the leaf of keys 10 to 15. Stock SQLite reads every stone whole, through the
// pointer; so does the repair, each row kept as it was written (in doubt where nothing confirms
// it), none left out uncounted.
TEST(FreedLeaf, ARowOfALeafWhoseParentsOlderKeysLeaveItOutsideIsKept) {
    struct Case {
        const char* change;
        int longStone;
        size_t read;                 // the stones stock SQLite reads
        std::vector<qint64> outside; // the stones of the leaf outside its older keys
    };
    const Case cases[] = {
        {"DELETE FROM \"1Stones\" WHERE numStone_Id BETWEEN 21 AND 30",
         0,
         70,
         {20, 31, 32, 33, 34}},
        {"DELETE FROM \"1Stones\" WHERE numStone_Id BETWEEN 10 AND 15", 16, 74, {16}},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The first page written back whole or its second half of an older write.
    for (const Case& c : cases)
        for (const bool indexed : {false, true})
            for (const int tornFrom : {0, 512}) {
                SCOPED_TRACE(QStringLiteral("%1, index %2, older from byte %3")
                                 .arg(QLatin1String(c.change))
                                 .arg(indexed)
                                 .arg(tornFrom)
                                 .toStdString());
                const QString damaged =
                    fileWithOlderParent(dir, indexed, c.change, tornFrom, nullptr, c.longStone);
                ASSERT_FALSE(damaged.isEmpty());
                const test::Rows stock =
                    readTables(damaged, {QStringLiteral("1Stones")})["1Stones"];
                ASSERT_EQ(stock.size(), c.read);
                const QString fresh = damaged + QStringLiteral(".fresh");
                const dao::RepairReport report = dao::Engine::copyReadableRows(damaged, fresh);
                const test::Rows rows = readTables(fresh, {QStringLiteral("1Stones")})["1Stones"];
                for (const auto& [id, row] : stock)
                    EXPECT_TRUE(rows.count(id) && rows.at(id) == row)
                        << "row left out or changed: " << id;
                EXPECT_EQ(rows.size(), stock.size());
                EXPECT_EQ(report.rowsLost + report.rowsDamaged, 0);
                for (const qint64 id : c.outside) // no index confirms them
                    EXPECT_EQ(report.doubtfulRows.contains(QStringLiteral("1Stones %1").arg(id)),
                              !indexed)
                        << id;
            }
}

// Stones 21 to 32 and 45 to 47 deleted and stone 20 lengthened: the leaf of 31 to 40 is freed
// as it stood (a page freed before it heads the free list) and 39 and 40 come onto the leaf
// right of it, below its older key; then 39 rewritten there. The older keys lead to the freed
// leaf before that leaf, so a walk reaches the older copy of 39 first. Stock SQLite reads 39 by
// its id from the freed leaf; the free list names that leaf free, so its cells are older than
// the rewritten one. The stone is kept as rewritten, in doubt.
TEST(FreedLeaf, ARowOnALeafNotFreeOutranksItsCopyOnAFreedLeafReadBeforeIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const qint64 stone = 39;
    for (const bool indexed : {false, true}) {
        SCOPED_TRACE(indexed ? "with an index" : "without an index");
        test::Rows written;
        const QString damaged = fileWithOlderParent(
            dir, indexed,
            "CREATE TABLE t (x); DROP TABLE t; DELETE FROM \"1Stones\" WHERE numStone_Id BETWEEN "
            "21 AND 32 OR numStone_Id BETWEEN 45 AND 47; UPDATE \"1Stones\" SET txtName = txtName "
            "|| printf('%.200c', 'r') WHERE numStone_Id = 20; UPDATE \"1Stones\" SET txtName = "
            "replace(txtName, 'x', 'y') WHERE numStone_Id = 39",
            0, &written);
        ASSERT_FALSE(damaged.isEmpty());
        // The copies of the stone in the order of the tree: the freed leaf's first.
        std::vector<test::Row> copies;
        {
            const test::Raw raw(damaged);
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(raw.db, "SELECT rowid, * FROM \"1Stones\"", -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW)
                if (sqlite3_column_int64(st, 0) == stone)
                    copies.push_back({test::columnVariant(st, 1), test::columnVariant(st, 2),
                                      test::columnVariant(st, 3)});
            sqlite3_finalize(st);
        }
        ASSERT_EQ(copies.size(), 2u);
        ASSERT_TRUE(copies[0] != written.at(stone) && copies[1] == written.at(stone));
        const test::Rows stock =
            test::rowsById(damaged, {{QStringLiteral("1Stones"), written}}, false)["1Stones"];
        ASSERT_TRUE(stock.count(stone) && stock.at(stone) == copies[0]);
        const QString fresh = damaged + QStringLiteral(".fresh");
        const dao::RepairReport report = dao::Engine::copyReadableRows(damaged, fresh);
        const test::Rows rows = readTables(fresh, {QStringLiteral("1Stones")})["1Stones"];
        ASSERT_TRUE(rows.count(stone));
        EXPECT_TRUE(rows.at(stone) == written.at(stone))
            << rows.at(stone)[2].toString().toStdString();
        EXPECT_TRUE(report.doubtfulRows.contains(QStringLiteral("1Stones %1").arg(stone)));
        for (const auto& [id, row] : rows)
            EXPECT_TRUE((written.count(id) && row == written.at(id)) ||
                        report.doubtfulRows.contains(QStringLiteral("1Stones %1").arg(id)))
                << "kept not as written, not in doubt: " << id;
    }
}

// Stones 21 to 30 deleted (the third leaf then holds 20 and 31 to 34), then 11 to 19 (the
// second leaf takes those five and the third is freed), then stone 20 given to client 99 and
// stones 1 to 8 deleted (the first leaf takes 20 and 31 to 33). The table's first page is
// written back as it stood after the first delete, and its second leaf as it stood after the
// second: that leaf and the first hold stones 20 and 31 to 33 whole outside the older keys,
// which lead to a page of the free list for them. Stock SQLite reads none of them by its id.
// Stones 31 to 33, alike on both leaves, are each kept once. Of stone 20 nothing of the leaves
// tells which copy is the row: both are left out, counted once and listed with their values,
// unless the file's index holds one copy's values.
TEST(FreedLeaf, TwoCopiesOfARowOutsideTheirLeavesKeysAreListedUnlessAnIndexTellsWhich) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const qint64 stone = 20;
    for (const bool indexed : {false, true}) {
        SCOPED_TRACE(indexed ? "with an index" : "without an index");
        const QString damaged = dir.filePath(QStringLiteral("copies-%1.mdb").arg(indexed));
        const int root = stonesFile(damaged, indexed);
        ASSERT_GT(root, 1);
        ASSERT_TRUE(execIn(damaged, "DELETE FROM \"1Stones\" WHERE numStone_Id BETWEEN 21 AND 30"));
        const QByteArray olderRoot = test::pageBefore(
            damaged, root, 1024, "DELETE FROM \"1Stones\" WHERE numStone_Id BETWEEN 11 AND 19");
        ASSERT_EQ(olderRoot.size(), 1024);
        // The older root's second child: the leaf that takes stone 20 from the freed one.
        const auto byte = [&olderRoot](int at) { return int(uchar(olderRoot[at])); };
        const int second = byte(14) << 8 | byte(15);
        const int leaf =
            byte(second) << 24 | byte(second + 1) << 16 | byte(second + 2) << 8 | byte(second + 3);
        const QByteArray olderLeaf = test::pageBefore(
            damaged, leaf, 1024,
            "UPDATE \"1Stones\" SET numClient_Id = 99 WHERE numStone_Id = 20; DELETE FROM "
            "\"1Stones\" WHERE numStone_Id BETWEEN 1 AND 8");
        const test::Rows written = readTables(damaged, {QStringLiteral("1Stones")})["1Stones"];
        ASSERT_TRUE(writePage(damaged, root, olderRoot) && writePage(damaged, leaf, olderLeaf));
        ASSERT_FALSE(
            test::rowsById(damaged, {{QStringLiteral("1Stones"), written}}, false)["1Stones"].count(
                stone));
        const QString fresh = damaged + QStringLiteral(".fresh");
        const dao::RepairReport report = dao::Engine::copyReadableRows(damaged, fresh);
        const test::Rows rows = readTables(fresh, {QStringLiteral("1Stones")})["1Stones"];
        qint64 missing = 0;
        for (const auto& [id, row] : written)
            missing += rows.count(id) ? 0 : 1;
        EXPECT_EQ(report.rowsDamaged + report.rowsLost, missing);
        for (const auto& [id, row] : rows)
            EXPECT_TRUE((written.count(id) && row == written.at(id)) ||
                        report.doubtfulRows.contains(QStringLiteral("1Stones %1").arg(id)))
                << "kept not as written, not in doubt: " << id;
        // The older copy of the stone is of client 6; the index holds the newer one's 99.
        std::multiset<qint64> listed;
        for (const dao::RepairReport::LeftOutRow& r : report.leftOut)
            if (r.table == QLatin1String("1Stones") && r.id == stone) {
                EXPECT_EQ(r.known.value(QStringLiteral("txtName")).toString().toStdString(),
                          written.at(stone).at(2).toString().toStdString());
                listed.insert(r.known.value(QStringLiteral("numClient_Id")).toLongLong());
            }
        for (const qint64 alike : {31, 32, 33})
            EXPECT_TRUE(rows.count(alike) && rows.at(alike) == written.at(alike)) << alike;
        if (indexed) {
            EXPECT_TRUE(rows.count(stone) && rows.at(stone) == written.at(stone));
            EXPECT_TRUE(listed.empty());
        } else {
            EXPECT_FALSE(rows.count(stone));
            EXPECT_EQ(listed, (std::multiset<qint64>{6, 99}));
        }
    }
}

} // namespace
