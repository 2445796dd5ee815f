// Dynasets: positions, bookmarks, finding, adding with the new id at once, editing,
// deleting, typed fields with Null and long values in pieces.
#include "tests/platform/dao/DaoFixture.h"

#include <sqlite3.h>

using namespace test;

namespace {

// Each test starts with an empty table "3Lines", so the first row added gets id 1. The tests
// mostly open several recordsets, or a raw SQLite connection, on that one table and check what
// each sees of the others' changes.
class Rows : public DaoFixture {
protected:
    void SetUp() override {
        DaoFixture::SetUp();
        db.createTable(linesDef());
    }
    // Row i gets numClient_Id i, numJewelry_Id i % 7, the text "name i" and the weight i, so a
    // test can work out each expected value from the row's number. In a fresh table numLine_Id
    // equals i as well.
    void addMany(int n) {
        engine.beginTrans();
        for (int i = 1; i <= n; ++i)
            addLine(db, {i, i % 7, i % 2 == 0, QStringLiteral("name %1").arg(i), {}, float(i)});
        engine.commitTrans();
    }
};

TEST_F(Rows, TheNewIdIsKnownAtOnceAndNeverReused) {
    Recordset rs = db.openRecordset(u"3Lines");
    EXPECT_TRUE(rs.bof() && rs.eof());
    for (int expected : {1, 2, 3}) {
        rs.addNew();
        EXPECT_EQ(rs.getInt32("numLine_Id"), expected);
        EXPECT_EQ(rs.editMode(), EditMode::Add);
        rs.setValue("txtLast", QStringLiteral("x"));
        rs.update();
        EXPECT_EQ(rs.lastModified(), expected);
    }
    // The update ended the add, so a value can only be set again after another addNew or edit.
    EXPECT_EQ(errorOf([&] { rs.setValue("txtLast", QStringLiteral("y")); }),
              errors::UpdateWithoutEdit);
    rs.addNew();
    // The id column is refused even during an add. Cancelling this add gives its id back: the next
    // one handed out below is 4. Deleting the stored row 3 does not free the 3.
    EXPECT_EQ(errorOf([&] { rs.setValue("numLine_Id", 9); }), errors::FieldNotUpdatable);
    rs.cancelUpdate();
    EXPECT_EQ(db.deleteRows(u"3Lines", u"numLine_Id = 3"), 1);
    // Two rows being added at once get different ids.
    Recordset other = db.openRecordset(u"3Lines");
    // Both adds are open before either is stored, and the second is stored first. The ids must
    // therefore be fixed by addNew; numbering at update would swap them.
    auto addTwoAtOnce = [&](int first) {
        rs.addNew();
        other.addNew();
        EXPECT_EQ(rs.getInt32("numLine_Id"), first);
        EXPECT_EQ(other.getInt32("numLine_Id"), first + 1);
        other.update();
        rs.update();
    };
    addTwoAtOnce(4);
    EXPECT_EQ(ids(db, {}), (std::vector<int>{1, 2, 4, 5}));

    // The same inside a transaction; its rollback gives back the ids it handed out.
    engine.beginTrans();
    // This add takes 6 and the pair after it takes 7 and 8. The rollback removes all three rows,
    // so the next add gets 6 again.
    rs.addNew();
    rs.update();
    addTwoAtOnce(7);
    engine.rollback();
    EXPECT_EQ(ids(db, {}), (std::vector<int>{1, 2, 4, 5}));
    rs.addNew();
    EXPECT_EQ(rs.getInt32("numLine_Id"), 6);
}

// The next id is known without asking the file only while the transaction that wrote the
// table is open: after it, another program may add rows.
TEST_F(Rows, IdsAreAskedOfTheFileAgainOnceTheTransactionEnds) {
    Recordset rs = db.openRecordset(u"3Lines");
    engine.beginTrans();
    rs.addNew();
    rs.update();
    engine.commitTrans();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file(QStringLiteral("a.mdb")).toUtf8().constData(), &other),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other, "INSERT INTO \"3Lines\" (numLine_Id) VALUES (10)", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    engine.beginTrans();
    rs.addNew();
    // The recordset's own last id was 1, so a remembered counter would give 2 here. The other
    // connection has stored 10 meanwhile, and asking the file gives 11.
    EXPECT_EQ(rs.getInt32("numLine_Id"), 11);
    rs.update();
    engine.commitTrans();
    EXPECT_EQ(ids(db, {}), (std::vector<int>{1, 10, 11}));
}

// Whole tables are read in pages; filtered and sorted sets at once: both walk alike.
TEST_F(Rows, MovesThroughTheSetBothWays) {
    addMany(300);
    // The second criteria matches all 300 rows, so both ways of reading must meet the same
    // expectations.
    for (const QString& criteria : {QString(), QStringLiteral("numClient_Id > 0")}) {
        SCOPED_TRACE(criteria.toStdString());
        Recordset rs = db.openRecordset(u"3Lines", criteria);
        EXPECT_EQ(rs.recordCount(), 300);
        EXPECT_FALSE(rs.bof());
        EXPECT_EQ(rs.getInt32("numClient_Id"), 1);
        int n = 0;
        for (; !rs.eof(); rs.moveNext())
            EXPECT_EQ(rs.getInt32("numClient_Id"), ++n);
        EXPECT_EQ(n, 300);
        // Moving on from the end is an error, as is reading there, but neither loses the position:
        // movePrevious then steps back onto the last row, and n counts down from 300 to 0 at the
        // beginning.
        EXPECT_EQ(errorOf([&] { rs.moveNext(); }), errors::NoCurrentRecord);
        EXPECT_EQ(errorOf([&] { rs.getText("txtLast"); }), errors::NoCurrentRecord);
        for (rs.movePrevious(); !rs.bof(); rs.movePrevious())
            EXPECT_EQ(rs.getInt32("numClient_Id"), n--);
        EXPECT_EQ(n, 0);
        rs.moveLast();
        EXPECT_EQ(rs.getInt32("numClient_Id"), 300);
        // Positions count from 0, so position 150 is the row with numClient_Id 151, and five steps
        // from the first row reach 6.
        rs.setAbsolutePosition(150);
        EXPECT_EQ(rs.getInt32("numClient_Id"), 151);
        EXPECT_EQ(rs.absolutePosition(), 150);
        const Bookmark mark = rs.bookmark();
        rs.moveFirst();
        rs.move(5);
        EXPECT_EQ(rs.getInt32("numClient_Id"), 6);
        rs.setBookmark(mark);
        EXPECT_EQ(rs.getInt32("numClient_Id"), 151);
        EXPECT_EQ(errorOf([&] { rs.setBookmark(99999); }), errors::NotAValidBookmark);
        rs.findFirst(u"numClient_Id = 250");
        EXPECT_FALSE(rs.noMatch());
        EXPECT_EQ(rs.getText("txtLast"), QStringLiteral("name 250"));
        // The search goes on after the current row 250. 251 % 7 is 6 and 252 % 7 is 0, so 252 is
        // the next match.
        rs.findNext(u"numJewelry_Id = 0");
        EXPECT_EQ(rs.getInt32("numClient_Id"), 252);
        // A search without a match leaves the current row where it was, at 252.
        rs.findFirst(u"numClient_Id = 999");
        EXPECT_TRUE(rs.noMatch());
        EXPECT_EQ(rs.getInt32("numClient_Id"), 252);
    }
}

TEST_F(Rows, EditsDeletesAndSeesChangesMadeElsewhere) {
    addMany(5);
    Recordset rs = db.openRecordset(u"3Lines", u"numClient_Id >= 2", u"numClient_Id");
    rs.edit();
    rs.setValue("txtLast", QStringLiteral("changed"));
    // During an edit the recordset reads back the pending value; cancelling brings the stored one
    // back.
    EXPECT_EQ(rs.getText("txtLast"), QStringLiteral("changed"));
    rs.cancelUpdate();
    EXPECT_EQ(rs.getText("txtLast"), QStringLiteral("name 2"));
    rs.edit();
    rs.setValue("txtLast", QStringLiteral("changed"));
    rs.update();
    // Criteria compare texts without regard to case, so 'CHANGED' finds the stored "changed".
    EXPECT_EQ(db.countRows(u"3Lines", u"txtLast = 'CHANGED'"), 1);

    rs.moveNext();
    // The set held clients 2 to 5. After the delete the position stays on the removed row 3, which
    // can't be read, and moveNext goes to 4 without skipping it; the count falls to 3.
    rs.deleteCurrent();
    EXPECT_EQ(errorOf([&] { rs.getText("txtLast"); }), errors::RecordDeleted);
    rs.moveNext();
    EXPECT_EQ(rs.getInt32("numClient_Id"), 4);
    EXPECT_EQ(rs.recordCount(), 3);

    // Another recordset changes and deletes rows under this one.
    Recordset other = db.openRecordset(u"3Lines", u"numClient_Id = 4");
    other.edit();
    other.setValue("numWeight", 44.5);
    other.update();
    // The recordset still stands on client 4, so it must show the weight written through the other
    // one, and then the deletion.
    EXPECT_FLOAT_EQ(rs.getSingle("numWeight"), 44.5f);
    other.deleteCurrent();
    EXPECT_EQ(errorOf([&] { rs.getSingle("numWeight"); }), errors::RecordDeleted);
    rs.moveNext();
    EXPECT_EQ(rs.getInt32("numClient_Id"), 5);
    EXPECT_EQ(ids(db, {}), (std::vector<int>{1, 2, 5}));
}

// A recordset that changes rows itself keeps the others it holds; a table whose triggers
// change further rows is read again.
TEST_F(Rows, OwnChangesKeepTheOtherRowsUnlessTriggersChangeThem) {
    addMany(3);
    {
        // Without a trigger, the values written through the recordset must be found again when it
        // returns to the rows, next to those it has not touched.
        Recordset rs = db.openRecordset(u"3Lines", {}, u"numClient_Id");
        rs.edit();
        rs.setValue("txtLast", QStringLiteral("first"));
        rs.update();
        rs.moveNext();
        rs.edit();
        rs.setValue("numWeight", 7.5);
        rs.update();
        EXPECT_EQ(rs.getText("txtLast"), QStringLiteral("name 2"));
        rs.moveNext();
        rs.deleteCurrent();
        rs.moveFirst();
        EXPECT_EQ(rs.getText("txtLast"), QStringLiteral("first"));
        rs.moveNext();
        EXPECT_FLOAT_EQ(rs.getSingle("numWeight"), 7.5f);
    }
    const QString path = db.path();
    // The handle is closed while a raw connection adds the trigger, and the file is opened again
    // afterwards, so the new handle meets a table that has its trigger from the start.
    engine.closeDatabase(db);
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
        // An update of one row's txtLast overwrites that of all the other rows. Editing row 1 thus
        // changes row 2, which a recordset that kept its rows would still show as "name 2".
        ASSERT_EQ(
            sqlite3_exec(raw,
                         "CREATE TRIGGER copied AFTER UPDATE OF txtLast ON \"3Lines\" BEGIN "
                         "UPDATE \"3Lines\" SET txtLast = 'copied' WHERE rowid <> NEW.rowid; END",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(raw);
    }
    db = engine.openDatabase(path);
    Recordset rs = db.openRecordset(u"3Lines", {}, u"numClient_Id");
    rs.edit();
    rs.setValue("txtLast", QStringLiteral("one"));
    rs.update();
    rs.moveNext();
    EXPECT_EQ(rs.getText("txtLast"), QStringLiteral("copied"));
}

// Rows held by a recordset stay as they were read while only other tables change, and are read
// again after a change of their own table by any way: another recordset, a delete by criteria,
// a rollback, the same file opened a second time.
TEST_F(Rows, HeldRowsFollowEveryChangeOfTheirTableAndOnlyThose) {
    db.createTable(linesDef(QStringLiteral("4Other")));
    addMany(3);
    Recordset rs = db.openRecordset(u"3Lines", {}, u"numClient_Id");
    // This first read makes the recordset hold rows, so that the later reads can tell kept values
    // from fresh ones.
    EXPECT_EQ(rs.getText("txtLast"), QStringLiteral("name 1"));

    // Another table: nothing of this one is read again, and still nothing is stale.
    addLine(db, {9, 1, false, QStringLiteral("other"), {}, 1.0f}, QStringLiteral("4Other"));
    EXPECT_EQ(rs.getText("txtLast"), QStringLiteral("name 1"));

    Recordset other = db.openRecordset(u"3Lines", u"numClient_Id = 1");
    other.edit();
    other.setValue("txtLast", QStringLiteral("by the other"));
    other.update();
    // The write to the other table comes after the change to this one and must not hide it: the
    // next read still has to give the new text.
    addLine(db, {9, 2, false, QStringLiteral("other"), {}, 1.0f}, QStringLiteral("4Other"));
    EXPECT_EQ(rs.getText("txtLast"), QStringLiteral("by the other"));

    db.deleteRows(u"3Lines", u"numClient_Id = 2");
    // The deleted row keeps its place in the set: moveNext lands on it, reading it fails, and one
    // more step reaches row 3.
    rs.moveNext();
    EXPECT_EQ(errorOf([&] { rs.getText("txtLast"); }), errors::RecordDeleted);
    rs.moveNext();
    EXPECT_EQ(rs.getText("txtLast"), QStringLiteral("name 3"));

    engine.beginTrans();
    rs.edit();
    rs.setValue("txtLast", QStringLiteral("undone"));
    rs.update();
    EXPECT_EQ(rs.getText("txtLast"), QStringLiteral("undone"));
    // The row was read with its new text inside the transaction, so the rollback has to make that
    // held value stale too.
    engine.rollback();
    EXPECT_EQ(rs.getText("txtLast"), QStringLiteral("name 3"));

    Database twice = engine.openDatabase(db.path());
    Recordset through = twice.openRecordset(u"3Lines", u"numClient_Id = 3");
    through.edit();
    through.setValue("txtLast", QStringLiteral("through the second"));
    through.update();
    EXPECT_EQ(rs.getText("txtLast"), QStringLiteral("through the second"));
    through.close();
    engine.closeDatabase(twice);
}

// A walk over a whole table reads later pages with only the columns read so far: a column
// first asked for further on, an edit and a change made elsewhere still read as stored.
TEST_F(Rows, AWalkReadsEveryColumnAskedForAnywhereInTheTable) {
    addMany(300);
    Recordset rs = db.openRecordset(u"3Lines");
    for (int pass = 1; pass <= 2; ++pass) {
        rs.moveFirst();
        int n = 0;
        while (!rs.eof()) {
            ++n;
            ASSERT_EQ(rs.getInt32("numClient_Id"), n);
            // The change is made to row 200 while the walk stands at 150, so the walk must show it
            // when it gets there.
            if (pass == 1 && n == 150) {
                Recordset other = db.openRecordset(u"3Lines", u"numClient_Id = 200");
                other.edit();
                other.setValue("txtLast", QStringLiteral("changed"));
                other.update();
            }
            // In the first pass, txtLast and numWeight are not asked for until row 101, when the
            // walk has already read pages for numClient_Id. The second pass asks for them from the
            // first row.
            if (pass == 2 || n > 100) {
                EXPECT_EQ(rs.getText("txtLast"),
                          n == 200 ? QStringLiteral("changed") : QStringLiteral("name %1").arg(n));
                EXPECT_FLOAT_EQ(rs.getSingle("numWeight"), float(n));
            }
            // Rows 50, 100 and so on to 300 get their own number as numCount. Row 200 is one of
            // them and was also changed by the other recordset; the second pass expects both
            // changes there, so this update must not write an old text back.
            if (pass == 1 && n % 50 == 0) {
                rs.edit();
                EXPECT_EQ(rs.getInt32("numJewelry_Id"), n % 7);
                rs.setValue("numCount", n);
                EXPECT_EQ(rs.getInt16("numCount"), n);
                rs.update();
            }
            if (pass == 2) {
                EXPECT_EQ(rs.isNull("numCount"), n % 50 != 0) << n;
            }
            rs.moveNext();
        }
        EXPECT_EQ(n, 300);
    }
}

// A Single column is a REAL in the file: a float written reads back as the float, a double (a
// money amount) as the double it is, with all its cents at any size.
TEST_F(Rows, ASingleColumnKeepsTheDoubleItIsGiven) {
    Recordset rs = db.openRecordset(u"3Lines");
    // A float has 24 significant bits and cannot hold these amounts exactly; 16777217.01 lies just
    // above 2^24, where floats are two apart. Equality as a double thus fails if the value passes
    // through a float on its way.
    for (const double amount : {100000.45, 16777217.01, 99999999999.99, 0.01}) {
        rs.addNew();
        rs.setValue("numWeight", amount);
        rs.update();
        rs.moveLast();
        EXPECT_EQ(rs.getDouble("numWeight"), amount);
        EXPECT_EQ(rs.getSingle("numWeight"), float(amount));
    }
    rs.addNew();
    rs.setValue("numWeight", 0.1f);
    rs.update();
    rs.moveLast();
    // The float is widened unchanged, so the result is double(0.1f), which differs from the double
    // 0.1.
    EXPECT_EQ(rs.getDouble("numWeight"), double(0.1f));
}

TEST_F(Rows, FieldsConvertToTheirTypesAndReadNullAsEmpty) {
    Recordset rs = db.openRecordset(u"3Lines");
    rs.addNew();
    rs.setValue("numCount", QStringLiteral(" 12 "));
    rs.setValue("numDiamond_Rec", true);
    rs.setValue("numWeight", 0.1);
    rs.setValue("txtDate", QDate(2024, 2, 29));
    rs.setNull("txtLast");
    // numCount is a 16-bit field that ends at 32767, and numClient_Id a 32-bit one that ends at
    // 2147483647. A refused value leaves the add open and the field as it was: numCount stays 12
    // and numClient_Id Null.
    EXPECT_EQ(errorOf([&] { rs.setValue("numCount", 40000); }), errors::Overflow);
    EXPECT_EQ(errorOf([&] { rs.setValue("numClient_Id", QStringLiteral("abc")); }),
              errors::DataTypeConversion);
    EXPECT_EQ(errorOf([&] { rs.setValue("numClient_Id", 3e9); }), errors::Overflow);
    EXPECT_EQ(errorOf([&] { rs.getText("txtNope"); }), errors::ItemNotFound);
    rs.update();
    rs.moveFirst();
    EXPECT_EQ(rs.getInt16("numCount"), 12);
    // A true value is stored as -1, not 1.
    EXPECT_EQ(rs.value("numDiamond_Rec"), QVariant(qlonglong(-1)));
    EXPECT_EQ(rs.getSingle("numWeight"), 0.1f);
    EXPECT_EQ(rs.getText("txtDate"), QStringLiteral("2024-02-29"));
    EXPECT_TRUE(rs.isNull("numClient_Id"));
    // Typed reads turn Null into 0 or an empty text, so only isNull tells a missing value from a
    // real zero or empty text.
    EXPECT_EQ(rs.getInt32("numClient_Id"), 0);
    EXPECT_EQ(rs.getText("numClient_Id"), QString());
    EXPECT_TRUE(rs.isNull("txtLast"));
    EXPECT_EQ(rs.getText("txtLast"), QString());
    EXPECT_EQ(rs.fieldType(rs.fieldIndex("NUMWEIGHT")), FieldType::Single);

    // A zero-length text is stored as such, not as Null; halves round to even.
    rs.edit();
    rs.setValue("txtLast", QStringLiteral(""));
    rs.setValue("numWeight", 2.5);
    rs.update();
    EXPECT_FALSE(rs.isNull("txtLast"));
    // The same column read as a whole number rounds 2.5 to the even neighbour 2, not up to 3.
    EXPECT_EQ(rs.getInt16("numWeight"), 2);
    EXPECT_EQ(db.countRows(u"3Lines", u"txtLast = ''"), 1);
}

TEST_F(Rows, TextsOfEveryScriptAndLengthAreStoredAsTyped) {
    const QString accents = QStringLiteral("M\u00fcller & S\u00f8n, \u00e9tude");
    // The ring sign lies outside the 16-bit range and takes two QString units, and the repeated
    // text is 7600 units long.
    const QString texts[] = {QStringLiteral(""), QStringLiteral("plain"), accents,
                             QStringLiteral("\u65e5\u672c\u8a9e \U0001F48D ring"),
                             accents.repeated(400) /* beyond a short text */};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.left(40).toStdString());
        const int id = addLine(db, {1, 1, false, text, {}, 0});
        Recordset rs = db.openRecordset(u"3Lines", u"numLine_Id = ?", {}, {id});
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.getText("txtLast"), text);
        // QString compares an empty text equal to a null one, so the empty case needs this
        // separate check.
        EXPECT_FALSE(rs.isNull("txtLast"));
    }
}

TEST_F(Rows, LongBinaryValuesRoundTripInPieces) {
    for (const int size : {10000, 8000, 0}) {
        SCOPED_TRACE(size);
        QByteArray bytes(size, Qt::Uninitialized);
        // The pattern repeats every 251 bytes, which does not divide 4000, so a piece read or
        // written at a wrong multiple of 4000 shows up as a difference.
        for (int i = 0; i < size; ++i)
            bytes[i] = char((i * 7 + size) % 251);
        Recordset rs = db.openRecordset(u"3Lines");
        rs.addNew();
        const int id = rs.getInt32("numLine_Id");
        // The first appendChunk of an edit starts the value afresh, and the following ones extend
        // it. If it added to the stored value, these bytes would remain in front and the size
        // would be wrong.
        if (size > 0)
            rs.appendChunk("picPicture", QByteArray("replaced by the next edit"));
        rs.update();
        rs.setBookmark(rs.lastModified());
        rs.edit();
        for (int at = 0; at < size; at += 4000)
            rs.appendChunk("picPicture", bytes.mid(at, 4000));
        rs.update();
        rs.close();

        Recordset back = db.openRecordset(u"3Lines", QStringLiteral("numLine_Id = %1").arg(id));
        ASSERT_EQ(back.fieldSize("picPicture"), size);
        QByteArray read;
        std::vector<qsizetype> pieces;
        // Reads one piece beyond the last full one. For 10000 bytes that is the remaining 2000;
        // for 8000 the read starts exactly at the end and gives an empty piece, not an error; for
        // 0 it is the only read.
        for (int k = 0; k <= size / 4000; ++k) {
            const QByteArray piece = back.getChunk("picPicture", qint64(k) * 4000, 4000);
            pieces.push_back(piece.size());
            read += piece;
        }
        EXPECT_EQ(read, bytes);
        EXPECT_EQ(back.getBytes("picPicture"), bytes);
        if (size == 10000) {
            EXPECT_EQ(pieces, (std::vector<qsizetype>{4000, 4000, 2000}));
        } else if (size == 8000) {
            EXPECT_EQ(pieces, (std::vector<qsizetype>{4000, 4000, 0}));
        }
    }
    Recordset none = db.openRecordset(u"3Lines");
    none.addNew();
    none.update();
    none.setBookmark(none.lastModified());
    // A picture that was never set has size 0 and reads as empty.
    EXPECT_EQ(none.fieldSize("picPicture"), 0);
    EXPECT_TRUE(none.getChunk("picPicture", 0, 4000).isEmpty());
}

TEST_F(Rows, AClosedRecordsetOrDatabaseRefusesWork) {
    Recordset rs = db.openRecordset(u"3Lines");
    rs.close();
    EXPECT_FALSE(rs.isOpen());
    EXPECT_EQ(errorOf([&] { rs.moveFirst(); }), errors::ObjectClosed);
    Recordset kept = db.openRecordset(u"3Lines");
    db.close();
    // Closing the database also closes the recordsets opened from it, and a Database that was
    // never opened is refused with the same error.
    EXPECT_EQ(errorOf([&] { kept.addNew(); }), errors::ObjectClosed);
    EXPECT_EQ(errorOf([&] { Database().openRecordset(u"3Lines"); }), errors::ObjectClosed);
}

} // namespace
