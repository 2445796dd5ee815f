// A read transaction may fill the handle's own tables (the connection's temporary storage)
// from the files: it takes no write lock of a file, so that another program may begin to write
// meanwhile and commit once the read has ended, and two programs may fill their tables from
// one file at the same moment. A write to a file stays refused.
#include "tests/platform/dao/DaoFixture.h"

#include <sqlite3.h>

using namespace test;

namespace {

class ReadTransaction : public DaoFixture {
protected:
    void SetUp() override {
        DaoFixture::SetUp();
        db.createTable(linesDef());
        for (int n = 1; n <= 3; ++n)
            addLine(db, {n, n, false, QStringLiteral("stored %1").arg(n), {}, 1.0f});
    }
    // The copy of every stored line into the private table "4Work".
    int copyLines() const {
        RowCopy copy{QStringLiteral("3Lines"),
                     QString(),
                     {},
                     QStringLiteral("numLine_Id"),
                     QString(),
                     QString(),
                     {}};
        for (const char* column : {"numClient_Id", "numJewelry_Id", "txtLast"})
            copy.columns.push_back(
                {QLatin1String(column), CopiedColumn::From::Source, {QLatin1String(column)}, {}});
        return db.appendRows(u"4Work", copy);
    }
};

// Another program's connection to the file: begins a write transaction, adds a line and
// commits, waiting up to `waitMs` for the locks; gives the result of each step.
struct OtherWriter {
    sqlite3* conn = nullptr;
    OtherWriter(const QString& path, int waitMs) {
        sqlite3_open(path.toUtf8().constData(), &conn);
        sqlite3_busy_timeout(conn, waitMs);
    }
    ~OtherWriter() {
        sqlite3_exec(conn, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(conn);
    }
    int run(const char* sql) { return sqlite3_exec(conn, sql, nullptr, nullptr, nullptr); }
};

} // namespace

TEST_F(ReadTransaction, FillsThePrivateTablesWithoutTheFilesWriteLock) {
    const QString path = dir.file(QStringLiteral("a.mdb"));
    OtherWriter other(path, 0);
    engine.beginTrans(TransactionLock::Read);
    // Made, filled by a copy and by rows of its own, edited and emptied, all in the read.
    db.createPrivateTable(linesDef(QStringLiteral("4Work")));
    EXPECT_EQ(copyLines(), 3);
    EXPECT_EQ(addLine(db, {9, 9, true, QStringLiteral("own"), {}, 2.0f}, QStringLiteral("4Work")),
              4);
    {
        Recordset rs = db.openRecordset(u"4Work", u"numLine_Id = 1");
        rs.edit();
        rs.setValue("txtLast", QStringLiteral("edited"));
        rs.update();
        rs.deleteCurrent();
    }
    EXPECT_EQ(db.deleteRows(u"4Work", u"numLine_Id = 2"), 1);
    EXPECT_EQ(ids(db, {}, QStringLiteral("numLine_Id"), QStringLiteral("4Work")),
              (std::vector<int>{3, 4}));
    // The file is only read: another program may begin to write at once and add its line,
    EXPECT_EQ(other.run("BEGIN IMMEDIATE"), SQLITE_OK);
    EXPECT_EQ(other.run("INSERT INTO \"3Lines\" (numClient_Id, numJewelry_Id) VALUES (7, 7)"),
              SQLITE_OK);
    // and the file itself stays refused to this read.
    EXPECT_EQ(errorOf([&] {
                  addLine(db, {5, 5, false, QStringLiteral("x"), {}, 0});
              }),
              errors::Unexpected);
    EXPECT_EQ(errorOf([&] { db.deleteRows(u"3Lines"); }), errors::Unexpected);
    EXPECT_EQ(errorOf([&] { db.createTable(linesDef(QStringLiteral("5More"))); }),
              errors::Unexpected);
    EXPECT_EQ(db.countRows(u"3Lines"), 3) << "the file as it stood at the first read";
    engine.commitTrans();
    // Its commit, which had to wait for the read, goes through once the read has ended.
    EXPECT_EQ(other.run("COMMIT"), SQLITE_OK);
    EXPECT_EQ(db.countRows(u"3Lines"), 4);
    EXPECT_EQ(db.countRows(u"4Work"), 2) << "the private rows are kept by the commit";
}

TEST_F(ReadTransaction, TwoProgramsFillTheirOwnTablesFromOneFileAtOnce) {
    Engine second;
    Database theirs = second.openDatabase(dir.file(QStringLiteral("a.mdb")));
    engine.beginTrans(TransactionLock::Read);
    second.beginTrans(TransactionLock::Read);
    db.createPrivateTable(linesDef(QStringLiteral("4Work")));
    theirs.createPrivateTable(linesDef(QStringLiteral("4Work")));
    EXPECT_EQ(copyLines(), 3);
    RowCopy copy{QStringLiteral("3Lines"), QStringLiteral("numClient_Id > 1"), {}, {}, {}, {}, {}};
    copy.columns.push_back(
        {QStringLiteral("txtLast"), CopiedColumn::From::Source, {QStringLiteral("txtLast")}, {}});
    EXPECT_EQ(theirs.appendRows(u"4Work", copy), 2);
    second.commitTrans();
    engine.commitTrans();
    EXPECT_EQ(db.countRows(u"4Work"), 3);
    EXPECT_EQ(theirs.countRows(u"4Work"), 2);
}

TEST_F(ReadTransaction, ARollbackTakesThePrivateTableItMadeAway) {
    engine.beginTrans(TransactionLock::Read);
    db.createPrivateTable(linesDef(QStringLiteral("4Work")));
    EXPECT_EQ(copyLines(), 3);
    engine.rollback();
    EXPECT_FALSE(db.hasPrivateTable(u"4Work"));
    EXPECT_EQ(errorOf([&] { db.countRows(u"4Work"); }), errors::TableNotFound);
}
