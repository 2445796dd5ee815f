// The rules of a recordset's row window: which values it keeps and when it reads them again.
// A second, plain connection to the file changes rows behind the layer's back: a value that
// still reads as it was before such a change came from the window, one that reads the change
// was read from the file.
#include "tests/platform/dao/DaoFixture.h"

#include <sqlite3.h>

using namespace test;

namespace {

class Window : public DaoFixture {
protected:
    sqlite3* probe = nullptr;

    void SetUp() override {
        DaoFixture::SetUp();
        db.createTable(linesDef());
        db.createTable(linesDef(QStringLiteral("4Other")));
        ASSERT_EQ(sqlite3_open(db.path().toUtf8().constData(), &probe), SQLITE_OK);
    }
    void TearDown() override { sqlite3_close(probe); }

    void addMany(int n) {
        engine.beginTrans();
        for (int i = 1; i <= n; ++i)
            addLine(db, {i, i % 7, i % 2 == 0, QStringLiteral("name %1").arg(i), {}, float(i)});
        engine.commitTrans();
    }
    // Changes the file through the plain connection.
    void behindTheBack(const char* sql) {
        ASSERT_EQ(sqlite3_exec(probe, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    // A table "9Wide" of 250 whole-number columns (250 cells a row: a query keeps 4000 rows)
    // and 5000 rows numbered 1 to 5000 in n0.
    void addWideRows() {
        TableDef wide(QStringLiteral("9Wide"));
        for (int i = 0; i < 250; ++i)
            wide.appendField(FieldDef(QStringLiteral("n%1").arg(i), FieldType::Integer));
        db.createTable(wide);
        behindTheBack("WITH RECURSIVE k(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM k WHERE x < "
                      "5000) INSERT INTO \"9Wide\" (n0) SELECT x FROM k");
    }
    static void walkTo(Recordset& rs, int client) {
        while (rs.getInt32("numClient_Id") != client)
            client > rs.getInt32("numClient_Id") ? rs.moveNext() : rs.movePrevious();
    }
};

// A whole table comes in pages: a page is read when the walk reaches it, and read again when
// the walk comes back to it; the rows of the page at hand stay as they were read.
TEST_F(Window, APageIsReadWhenTheWalkReachesItAndAgainWhenItComesBack) {
    addMany(300);
    Recordset rs = db.openRecordset(u"3Lines");
    EXPECT_EQ(rs.getText("txtLast"), QStringLiteral("name 1"));
    behindTheBack("UPDATE \"3Lines\" SET txtLast = 'probe' WHERE numClient_Id IN (10, 100)");
    walkTo(rs, 10);
    EXPECT_EQ(rs.getText("txtLast"), QStringLiteral("name 10")); // the first page
    walkTo(rs, 100);
    EXPECT_EQ(rs.getText("txtLast"), QStringLiteral("probe")); // a page read later
    walkTo(rs, 10);
    EXPECT_EQ(rs.getText("txtLast"), QStringLiteral("probe")); // the first page again
    behindTheBack("UPDATE \"3Lines\" SET txtLast = 'probe' WHERE numClient_Id IN (5, 70)");
    walkTo(rs, 70);
    EXPECT_EQ(rs.getText("txtLast"), QStringLiteral("probe")); // the second page again
    rs.moveFirst();
    EXPECT_EQ(rs.getInt32("numClient_Id"), 1);
    walkTo(rs, 5);
    EXPECT_EQ(rs.getText("txtLast"), QStringLiteral("probe"));
    rs.moveLast();
    EXPECT_EQ(rs.getInt32("numClient_Id"), 300);
}

// The recordset's own change of one row leaves the other rows it keeps as they were; a
// change of another table too; any other change of the table (another recordset, a rollback)
// has them read again.
TEST_F(Window, OwnChangesKeepTheOtherRowsAndEveryOtherChangeOfTheTableDropsThem) {
    addMany(10);
    Recordset rs = db.openRecordset(u"3Lines", u"numClient_Id > 0", u"numClient_Id");
    behindTheBack("UPDATE \"3Lines\" SET txtLast = 'probe' WHERE numClient_Id = 5");
    rs.edit();
    rs.setValue("txtLast", QStringLiteral("own"));
    rs.update();
    EXPECT_EQ(rs.getText("txtLast"), QStringLiteral("own"));
    addLine(db, {1, 1, false, QStringLiteral("other"), {}, 1.0f}, QStringLiteral("4Other"));
    walkTo(rs, 5);
    EXPECT_EQ(rs.getText("txtLast"), QStringLiteral("name 5"));

    Recordset other = db.openRecordset(u"3Lines", u"numClient_Id = 7");
    other.edit();
    other.setValue("numCount", 1);
    other.update();
    EXPECT_EQ(rs.getText("txtLast"), QStringLiteral("probe"));

    // A recordset opened afresh keeps its rows through its own change, not through a
    // rollback of it.
    Recordset again = db.openRecordset(u"3Lines", u"numClient_Id > 0", u"numClient_Id");
    behindTheBack("UPDATE \"3Lines\" SET txtLast = 'probe 2' WHERE numClient_Id IN (6, 8)");
    engine.beginTrans();
    again.edit();
    again.setValue("numCount", 2);
    again.update();
    walkTo(again, 8);
    EXPECT_EQ(again.getText("txtLast"), QStringLiteral("name 8"));
    engine.rollback();
    walkTo(again, 6);
    EXPECT_EQ(again.getText("txtLast"), QStringLiteral("probe 2"));
}

// Long binaries are never kept: they are read from the file each time. Pages after the first
// bring only the columns read so far; a column first asked for on a later page is read with
// its whole row from the file.
TEST_F(Window, LongValuesAndColumnsNotYetReadComeFromTheFile) {
    addMany(300);
    behindTheBack("UPDATE \"3Lines\" SET picPicture = x'01' WHERE numClient_Id = 1");
    Recordset rs = db.openRecordset(u"3Lines");
    EXPECT_EQ(rs.getBytes("picPicture"), QByteArray("\x01", 1));
    behindTheBack("UPDATE \"3Lines\" SET picPicture = x'0202', txtLast = 'probe' "
                  "WHERE numClient_Id = 1");
    EXPECT_EQ(rs.getBytes("picPicture"), QByteArray("\x02\x02", 2));
    EXPECT_EQ(rs.getText("txtLast"), QStringLiteral("name 1"));

    walkTo(rs, 70); // the second page, with the client column only
    behindTheBack("UPDATE \"3Lines\" SET numWeight = 999, numClient_Id = -100 "
                  "WHERE numClient_Id = 100");
    while (rs.getInt32("numClient_Id") != 100)
        rs.moveNext();
    EXPECT_FLOAT_EQ(rs.getSingle("numWeight"), 999.0f);
}

// A query keeps the values of as many rows as a million cells hold; the rows past them are
// read one at a time when they become current.
TEST_F(Window, RowsPastTheCellBudgetAreReadWhenTheyBecomeCurrent) {
    addWideRows();
    Recordset rs = db.openRecordset(u"9Wide", u"n0 > 0", u"n0");
    behindTheBack("UPDATE \"9Wide\" SET n1 = 7");
    EXPECT_EQ(rs.getInt16("n1"), 0);
    rs.setAbsolutePosition(3999);
    EXPECT_EQ(rs.getInt16("n0"), 4000);
    EXPECT_EQ(rs.getInt16("n1"), 0);
    rs.moveNext();
    EXPECT_EQ(rs.getInt16("n0"), 4001);
    EXPECT_EQ(rs.getInt16("n1"), 7);
    rs.moveLast();
    EXPECT_EQ(rs.getInt16("n1"), 7);
}

// Rows past the kept ones come in blocks, one statement a block: the rows that follow the row
// that became current (or, walking back, precede it) are read with it, so that a change made
// behind the layer's back after a block was read shows only from the next block on. The
// recordset's own change of a row of the block has that row read again, and the others stay.
TEST_F(Window, RowsPastTheCellBudgetComeInBlocksReadTogether) {
    addWideRows(); // 4000 rows kept, blocks of 32 rows
    Recordset rs = db.openRecordset(u"9Wide", u"n0 > 0", u"n0");
    rs.setAbsolutePosition(4000);
    EXPECT_EQ(rs.getInt16("n0"), 4001); // the block of rows 4001 to 4032 is read
    behindTheBack("UPDATE \"9Wide\" SET n1 = 7");
    // A walk to the block's end sees every row as the block read it.
    for (int n = 4002; n <= 4032; ++n) {
        rs.moveNext();
        ASSERT_EQ(rs.getInt16("n0"), n);
        ASSERT_EQ(rs.getInt16("n1"), 0) << "row " << n;
    }
    rs.moveNext();
    EXPECT_EQ(rs.getInt16("n0"), 4033);
    EXPECT_EQ(rs.getInt16("n1"), 7); // the next block

    // Walking back from there reads the block that ends with the row before it.
    rs.setAbsolutePosition(4500);
    EXPECT_EQ(rs.getInt16("n1"), 7);
    behindTheBack("UPDATE \"9Wide\" SET n1 = 8");
    rs.movePrevious();
    EXPECT_EQ(rs.getInt16("n0"), 4500);
    EXPECT_EQ(rs.getInt16("n1"), 8);
    behindTheBack("UPDATE \"9Wide\" SET n1 = 9");
    for (int n = 4499; n >= 4469; --n) {
        rs.movePrevious();
        ASSERT_EQ(rs.getInt16("n0"), n);
        ASSERT_EQ(rs.getInt16("n1"), 8) << "row " << n;
    }

    // The recordset's own change: that row is read again, the others stay as the block has
    // them.
    rs.edit();
    rs.setValue("n2", 5);
    rs.update();
    EXPECT_EQ(rs.getInt16("n2"), 5);
    EXPECT_EQ(rs.getInt16("n1"), 9);
    rs.moveNext();
    EXPECT_EQ(rs.getInt16("n0"), 4470);
    EXPECT_EQ(rs.getInt16("n1"), 8);
    // A change of the table by another recordset has the block read again.
    Recordset other = db.openRecordset(u"9Wide", u"n0 = 1");
    other.edit();
    other.setValue("n3", 1);
    other.update();
    EXPECT_EQ(rs.getInt16("n1"), 9);
}

// The readers take a kept row's values straight from the window, with the same checks as
// ever: a stored whole number that does not fit the reader is error 6, Null reads as 0 or "",
// a text that holds a number converts, and a row being edited or added shows its new values.
TEST_F(Window, KeptValuesReadWithEveryCheckOfTheReaders) {
    behindTheBack("INSERT INTO \"3Lines\" (numClient_Id, numJewelry_Id, numCount, numWeight, "
                  "txtLast) VALUES (1, 3000000000, 40000, 2.5, '12'), (2, -7, NULL, NULL, NULL)");
    Recordset rs = db.openRecordset(u"3Lines", u"numClient_Id > 0", u"numClient_Id");
    EXPECT_EQ(errorOf([&] { rs.getInt32("numJewelry_Id"); }), errors::Overflow);
    EXPECT_EQ(errorOf([&] { rs.getInt16("numCount"); }), errors::Overflow);
    EXPECT_EQ(rs.getInt32("numCount"), 40000);
    EXPECT_DOUBLE_EQ(rs.getDouble("numJewelry_Id"), 3e9);
    EXPECT_FLOAT_EQ(rs.getSingle("numWeight"), 2.5f);
    EXPECT_EQ(rs.getText("txtLast"), QStringLiteral("12"));
    EXPECT_EQ(rs.getText("numCount"), QStringLiteral("40000"));
    rs.edit();
    rs.setValue("numCount", 9);
    rs.setValue("txtLast", QStringLiteral("edited"));
    EXPECT_EQ(rs.getInt16("numCount"), 9);
    EXPECT_EQ(rs.getText("txtLast"), QStringLiteral("edited"));
    rs.cancelUpdate();
    EXPECT_EQ(rs.getText("txtLast"), QStringLiteral("12"));
    rs.moveNext();
    EXPECT_EQ(rs.getInt32("numJewelry_Id"), -7);
    EXPECT_EQ(rs.getInt16("numCount"), 0);
    EXPECT_EQ(rs.getDouble("numWeight"), 0.0);
    EXPECT_EQ(rs.getText("txtLast"), QString());
    EXPECT_TRUE(rs.isNull("txtLast"));
    rs.addNew();
    EXPECT_EQ(rs.getInt16("numCount"), 0);
    EXPECT_EQ(rs.getText("txtLast"), QString());
    rs.cancelUpdate();
    EXPECT_EQ(rs.getInt32("numClient_Id"), 2);
}

// A list's query stays prepared from one opening to the next, and is prepared again once the
// engine has let go of its statements (another database closed).
TEST_F(Window, AListsKeptQueryIsPreparedAgainAfterTheEngineLetGoOfItsStatements) {
    addMany(20);
    const auto twos = [&] {
        std::vector<int> out;
        Recordset rs = db.openRecordset(u"3Lines", u"numJewelry_Id = 2", u"numClient_Id");
        for (; !rs.eof(); rs.moveNext())
            out.push_back(rs.getInt32("numClient_Id"));
        return out;
    };
    const std::vector<int> expected{2, 9, 16};
    EXPECT_EQ(twos(), expected);
    Database other = engine.createDatabase(dir.file(QStringLiteral("b.mdb")));
    other.createTable(linesDef());
    EXPECT_EQ(twos(), expected);
    other.close(); // every statement of the engine is finalized
    EXPECT_EQ(twos(), expected);
    behindTheBack("DELETE FROM \"3Lines\" WHERE numClient_Id = 9");
    EXPECT_EQ(twos(), (std::vector<int>{2, 16}));
}

} // namespace
