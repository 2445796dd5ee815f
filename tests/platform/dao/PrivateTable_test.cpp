// Tables of one handle alone: they take the place of the stored table of their name for every
// use through the handle, no other connection sees them, and they go with the handle, also
// while the connection stays for other files, and with a rollback of the transaction that made
// them.
#include "tests/platform/dao/DaoFixture.h"

#include <sqlite3.h>

using namespace test;

namespace {

class PrivateTables : public DaoFixture {
protected:
    void SetUp() override {
        DaoFixture::SetUp();
        db.createTable(linesDef());
        addLine(db, {1, 1, false, QStringLiteral("stored"), {}, 1.0f});
    }
    // The rows of the file's table, as another program reads them.
    int storedRows(const QString& path) {
        sqlite3* other = nullptr;
        EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(other, "SELECT count(*) FROM \"3Lines\"", -1, &st, nullptr),
                  SQLITE_OK);
        const int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
        sqlite3_finalize(st);
        sqlite3_close(other);
        return n;
    }
};

} // namespace

TEST_F(PrivateTables, TakeThePlaceOfTheStoredTableForTheHandleAlone) {
    const QString path = dir.file(QStringLiteral("a.mdb"));
    db.createPrivateTable(linesDef());
    EXPECT_TRUE(db.hasPrivateTable(u"3LINES"));
    EXPECT_EQ(errorOf([&] { db.createPrivateTable(linesDef()); }), errors::TableExists);
    EXPECT_EQ(db.countRows(u"3Lines"), 0) << "the private table, empty";
    // Rows, ids, criteria, sorts, long values, deletes and definitions all go to it.
    EXPECT_EQ(addLine(db, {2, 1, true, QStringLiteral("b"), {}, 2.0f}), 1);
    EXPECT_EQ(addLine(db, {2, 1, true, QStringLiteral("a"), {}, 3.0f}), 2);
    EXPECT_EQ(ids(db, QStringLiteral("numClient_Id = 2"), QStringLiteral("txtLast")),
              (std::vector<int>{2, 1}));
    {
        Recordset rs = db.openRecordset(u"3Lines", u"numLine_Id = 1");
        rs.edit();
        rs.appendChunk("picPicture", QByteArray(5000, 'p'));
        rs.update();
        EXPECT_EQ(rs.getChunk("picPicture", 4990, 20), QByteArray(10, 'p'));
    }
    const TableDef def = db.tableDef(u"3Lines");
    EXPECT_EQ(def.fields.size(), linesDef().fields.size());
    EXPECT_EQ(def.indexes.size(), 2u);
    EXPECT_TRUE(def.field(u"txtLast")->allowZeroLength);
    EXPECT_TRUE(db.queryPlan(u"3Lines", {}, u"txtLast")
                    .join(QLatin1Char('\n'))
                    .contains(QLatin1String("3Lines.Name")));
    EXPECT_EQ(db.deleteRows(u"3Lines", u"txtLast = 'a'"), 1);
    EXPECT_EQ(storedRows(path), 1) << "the file's table as it was";

    // Closed with the handle: the stored table is found again, and nothing is left.
    engine.closeDatabase(db);
    db = engine.openDatabase(path);
    EXPECT_FALSE(db.hasPrivateTable(u"3Lines"));
    EXPECT_EQ(ids(db, {}), (std::vector<int>{1}));
    db.createPrivateTable(linesDef());
    EXPECT_EQ(db.countRows(u"3Lines"), 0);
}

TEST_F(PrivateTables, GoWithTheirHandleWhileTheConnectionStaysAndWithARollback) {
    // A second file on the same connection, with a private table of its own.
    const QString second = dir.file(QStringLiteral("b.mdb"));
    Database other = engine.createDatabase(second);
    other.createTable(linesDef());
    other.createPrivateTable(linesDef(QStringLiteral("4Work")));
    EXPECT_EQ(errorOf([&] { db.createPrivateTable(linesDef(QStringLiteral("4Work"))); }),
              errors::TableExists)
        << "one name per connection";
    addLine(other, {1, 1, false, QStringLiteral("x"), {}, 1.0f}, QStringLiteral("4Work"));
    engine.closeDatabase(other);
    db.createPrivateTable(linesDef(QStringLiteral("4Work")));
    EXPECT_EQ(db.countRows(u"4Work"), 0);

    // Made inside a transaction that is rolled back: gone, and made again.
    engine.beginTrans();
    db.createPrivateTable(linesDef());
    addLine(db, {1, 1, false, QStringLiteral("x"), {}, 1.0f});
    engine.rollback();
    EXPECT_FALSE(db.hasPrivateTable(u"3Lines"));
    EXPECT_EQ(db.countRows(u"3Lines"), 1) << "the stored table";
    db.createPrivateTable(linesDef());
    EXPECT_EQ(db.countRows(u"3Lines"), 0);
}
