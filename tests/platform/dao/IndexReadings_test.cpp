// The entries of a damaged file's indexes as the repair reads them again and again: each
// asking gives every entry of the tree in its order, and the entries kept between askings
// never take more than the budget they are given, whatever the size of the file.
#include "platform/dao/Repair.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using platform::dao::detail::IndexReadings;
using platform::dao::detail::PageScan;
using platform::dao::detail::StoredValue;

// An index entry as text: each value's kind and value, the bytes copied.
QStringList entryText(const std::vector<StoredValue>& v) {
    QStringList out;
    for (const StoredValue& x : v)
        out << QStringLiteral("%1:%2:%3:%4")
                   .arg(int(x.kind))
                   .arg(x.integer)
                   .arg(x.real)
                   .arg(QString::fromLatin1(x.bytes.toHex()));
    return out;
}

class IndexReadingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("t.mdb"));
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        // Two indexes: a small one of numbers, a large one of texts (about 80 KB of entries).
        const char* sql =
            "PRAGMA page_size = 1024; CREATE TABLE \"1Stones\" (id INTEGER PRIMARY KEY, "
            "weight REAL, name TEXT); CREATE INDEX byWeight ON \"1Stones\" (weight); "
            "CREATE INDEX byName ON \"1Stones\" (name); WITH RECURSIVE n(i) AS (SELECT 1 UNION "
            "ALL SELECT i + 1 FROM n WHERE i < 1500) INSERT INTO \"1Stones\" SELECT i, i * "
            "0.25, printf('stone %05d of a long enough name %d', (i * 7919) % 1500, i) FROM n;";
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT name, rootpage FROM sqlite_master ORDER BY name", -1, &st,
                           nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            roots[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
                quint32(sqlite3_column_int(st, 1));
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    QTemporaryDir dir;
    QString path;
    std::map<std::string, quint32> roots;
};

// Each index read three times through readings of a budget that holds none of two indexes,
// the small one, or both: the same entries as the scan's own walk every time, and never more kept
// than the budget.
TEST_F(IndexReadingsTest, EveryAskingGivesEveryEntryAndWhatIsKeptStaysWithinTheBudget) {
    PageScan scan(path);
    scan.mapTrees({1, roots["1Stones"], roots["byWeight"], roots["byName"]});
    std::map<quint32, std::vector<QStringList>> expected;
    for (const char* name : {"byWeight", "byName"}) {
        const quint32 root = roots[name];
        ASSERT_TRUE(scan.walkIndex(root, [&](const std::vector<StoredValue>& v) {
            expected[root].push_back(entryText(v));
        }));
        ASSERT_EQ(expected[root].size(), 1500u) << name;
    }
    const struct {
        qsizetype budget, least; // the bytes kept at most, and at least
    } cases[] = {{0, 0}, {64 << 10, 30000}, {qsizetype(4) << 20, 120000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.budget);
        IndexReadings readings(scan, c.budget);
        readings.settle();
        for (int round = 0; round < 3; ++round)
            for (const char* name : {"byWeight", "byName"}) {
                const quint32 root = roots[name];
                std::vector<QStringList> got;
                EXPECT_TRUE(readings.walk(
                    root, [&](const std::vector<StoredValue>& v) { got.push_back(entryText(v)); }));
                EXPECT_EQ(got, expected[root]) << name << " round " << round;
                EXPECT_TRUE(readings.walk(root, nullptr)) << name;
                EXPECT_LE(readings.heldBytes(), c.budget);
            }
        EXPECT_GE(readings.heldBytes(), c.least);
    }
}

} // namespace
