// Opening files, transactions over every open database, and the error numbers.
#include "tests/platform/dao/DaoFixture.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

using namespace test;

namespace {

// Besides the error number, a refused open must leave no trace: no new file on disk and no entry
// in the engine's list of open databases.
TEST(Engine, OpensOnlyExistingDatabaseFiles) {
    TempFolder dir;
    Engine engine;
    // `missing` names a file in a subfolder that this test does not make, `absent` one directly in
    // the temporary folder. Both must give the same error.
    const QString missing = dir.file(QStringLiteral("DATA/none.mdb"));
    const QString absent = dir.file(QStringLiteral("absent.mdb"));
    // The line is 31 bytes, so the file has 6200. That is longer than SQLite's 100-byte header, so
    // the content and not a short length is what gets it refused.
    const QString text = dir.write(QStringLiteral("notes.mdb"),
                                   QByteArray("This is not a database at all.\n").repeated(200));
    // SQLite by itself takes a file of zero bytes for a new, empty database, so this refusal has
    // to come from the engine's own check.
    const QString empty = dir.write(QStringLiteral("empty.mdb"), QByteArray());
    const struct {
        QString path;
        int error;
    } cases[] = {
        {absent, errors::FileNotFound},       {missing, errors::FileNotFound},
        {text, errors::UnrecognizedFormat},   {empty, errors::UnrecognizedFormat},
        {dir.path(), errors::CannotOpenFile},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf([&] { engine.openDatabase(c.path); }), c.error) << c.path.toStdString();
    // SQLite can create a file on opening it, which would turn a mistyped path into an empty
    // database.
    EXPECT_FALSE(QFileInfo::exists(absent));
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_TRUE(engine.openDatabases().empty());

    // A failed open leaves the engine able to open the next file.
    engine.createDatabase(dir.file(QStringLiteral("new.mdb"))).close();
    EXPECT_EQ(errorOf([&] { engine.openDatabase(text); }), errors::UnrecognizedFormat);
    EXPECT_TRUE(engine.openDatabase(dir.file(QStringLiteral("new.mdb"))).isOpen());
    EXPECT_EQ(errorOf([&] { engine.createDatabase(dir.file(QStringLiteral("new.mdb"))); }),
              errors::DatabaseExists);
}

// The two SQLITE_CONSTRAINT codes here are extended ones with the same primary code in their low
// byte. The mapping has to look at the whole code to tell a duplicate key from a refused null.
TEST(Engine, MapsEngineResultCodesToOurErrorNumbers) {
    const struct {
        int rc, number;
    } cases[] = {
        {SQLITE_NOTADB, errors::UnrecognizedFormat},
        {SQLITE_CORRUPT, errors::DatabaseDamaged},
        {SQLITE_BUSY, errors::Locked},
        {SQLITE_CONSTRAINT_UNIQUE, errors::DuplicateKey},
        {SQLITE_CONSTRAINT_NOTNULL, errors::NullNotAllowed},
        {SQLITE_FULL, errors::DiskFull},
        {SQLITE_CANTOPEN, errors::CannotOpenFile},
        {SQLITE_READONLY, errors::ReadOnly},
        {SQLITE_IOERR_READ, errors::DiskOrNetworkError},
        {SQLITE_NOMEM, errors::OutOfMemory},
        {SQLITE_INTERNAL, errors::Unexpected},
        {SQLITE_OK, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorNumberFromSqlite(c.rc), c.number) << c.rc;
}

// Two files open on one engine, with differently named tables, so that a transaction of the engine
// can be seen to cover both.
class TwoFiles : public DaoFixture {
protected:
    Database other;
    void SetUp() override {
        DaoFixture::SetUp();
        db.createTable(linesDef());
        other = engine.createDatabase(dir.file(QStringLiteral("b.mdb")));
        other.createTable(linesDef(QStringLiteral("4Marks")));
    }
    // Packs both counts into one number: the tens are the rows of 3Lines, the units those of
    // 4Marks. Two rows and one row give 21. It reads clearly only while 4Marks has fewer than ten
    // rows.
    int count() { return db.countRows(u"3Lines") * 10 + other.countRows(u"4Marks"); }
    void addBoth() {
        addLine(db, {1, 1, false, QStringLiteral("a"), {}, 0});
        addLine(other, {1, 1, false, QStringLiteral("b"), {}, 0}, QStringLiteral("4Marks"));
    }
};

TEST_F(TwoFiles, RollingBackTheOuterTransactionUndoesACommittedInnerOneInBothFiles) {
    engine.beginTrans();
    addLine(db, {1, 1, false, QStringLiteral("outer"), {}, 0});
    engine.beginTrans();
    addBoth();
    engine.commitTrans();
    EXPECT_EQ(engine.transactionLevel(), 1);
    // 3Lines has the outer row and one from addBoth, 4Marks has one from addBoth: 2 * 10 + 1.
    EXPECT_EQ(count(), 21);
    engine.rollback();
    EXPECT_EQ(engine.transactionLevel(), 0);
    // The inner commit only merged its rows into the outer transaction, so the outer rollback
    // takes them away too.
    EXPECT_EQ(count(), 0);

    // An inner rollback undoes only the inner work; the outer commit keeps the rest.
    engine.beginTrans();
    addBoth();
    engine.beginTrans();
    addBoth();
    engine.rollback();
    engine.commitTrans();
    // One row in each file from the first addBoth; the second pair went with the inner rollback.
    EXPECT_EQ(count(), 11);

    // What was committed is in the files.
    db.close();
    other.close();
    // A new engine opens the files again, so the counts come from what was written to disk and not
    // from the handles used above.
    Engine fresh;
    EXPECT_EQ(fresh.openDatabase(dir.file(QStringLiteral("a.mdb"))).countRows(u"3Lines"), 1);
    EXPECT_EQ(fresh.openDatabase(dir.file(QStringLiteral("b.mdb"))).countRows(u"4Marks"), 1);
}

// A scratch file keeps its journal in memory (no journal file beside it while it is written)
// and still undoes an inner transaction; what it commits reads back. A file of the program
// has its journal beside it.
TEST_F(DaoFixture, AScratchFileKeepsItsJournalInMemory) {
    for (const bool scratch : {true, false}) {
        SCOPED_TRACE(scratch);
        const QString path = dir.file(scratch ? QStringLiteral("s.mdb") : QStringLiteral("p.mdb"));
        {
            // The block ends the life of this engine and its database before the file is opened
            // again below.
            Engine own;
            Database made = own.createDatabase(path, scratch);
            own.beginTrans();
            made.createTable(linesDef());
            // EXPECT_NE on two bools: with scratch true the journal must not exist, with scratch
            // false it must. It is checked while the transaction is open and has already written,
            // as that is when SQLite needs a rollback journal.
            EXPECT_NE(QFileInfo::exists(path + QStringLiteral("-journal")), scratch);
            own.beginTrans();
            made.createTable(linesDef(QStringLiteral("4Marks")));
            // Undoes only the creation of 4Marks. The commit that follows keeps 3Lines, which was
            // made at the outer level.
            own.rollback();
            own.commitTrans();
            EXPECT_FALSE(made.hasTable(u"4Marks"));
            made.close();
        }
        Engine fresh;
        Database again = fresh.openDatabase(path);
        EXPECT_TRUE(again.hasTable(u"3Lines"));
        EXPECT_FALSE(again.hasTable(u"4Marks"));
    }
}

TEST_F(TwoFiles, AWriteTransactionLocksEveryFileWhenItBeginsAndAReadOneWritesNothing) {
    // Another program's attempt to begin writing: refused at once while the lock is held.
    auto otherProgramMayWrite = [&](const char* file) {
        // A plain SQLite connection, not one of the engine's, so it meets the file's lock as a
        // separate program would.
        sqlite3* conn = nullptr;
        EXPECT_EQ(sqlite3_open(dir.file(QString::fromLatin1(file)).toUtf8().constData(), &conn),
                  SQLITE_OK);
        // BEGIN IMMEDIATE asks for the write lock without writing anything. No busy timeout is set
        // on this connection, so a held lock makes it return an error at once instead of waiting.
        const int rc = sqlite3_exec(conn, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        // Gives the lock back after a successful BEGIN. After a refused one there is no
        // transaction, and the error from this call is ignored.
        sqlite3_exec(conn, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(conn);
        return rc == SQLITE_OK;
    };
    engine.beginTrans();
    // Nothing has been written yet, so the lock comes from beginTrans itself, and the next check
    // shows that it covers the second file too.
    EXPECT_FALSE(otherProgramMayWrite("a.mdb"));
    EXPECT_FALSE(otherProgramMayWrite("b.mdb"));
    engine.beginTrans(); // a savepoint under the same lock
    EXPECT_FALSE(otherProgramMayWrite("b.mdb"));
    engine.commitTrans();
    engine.rollback();
    EXPECT_TRUE(otherProgramMayWrite("a.mdb"));

    engine.beginTrans(TransactionLock::Read);
    EXPECT_EQ(count(), 0);
    EXPECT_TRUE(otherProgramMayWrite("b.mdb"));
    // The refused call must not change the level. It stays at 1, the nested read below makes it 2,
    // and the two commits bring it back to 0.
    EXPECT_EQ(errorOf([&] { engine.beginTrans(); }), errors::Unexpected);
    EXPECT_EQ(errorOf([&] {
                  addLine(db, {1, 1, false, QStringLiteral("x"), {}, 0});
              }),
              errors::Unexpected);
    engine.beginTrans(TransactionLock::Read); // reads may nest
    engine.commitTrans();
    engine.commitTrans();
    EXPECT_EQ(engine.transactionLevel(), 0);
    EXPECT_EQ(count(), 0);
}

TEST_F(TwoFiles, TransactionMisuseIsReported) {
    EXPECT_EQ(errorOf([&] { engine.commitTrans(); }), errors::NoTransaction);
    EXPECT_EQ(errorOf([&] { engine.rollback(); }), errors::NoTransaction);
    engine.beginTrans();
    // A transaction spans the engine's open files, so that set may neither grow nor shrink while
    // one runs: opening and closing are both refused.
    EXPECT_EQ(errorOf([&] { engine.openDatabase(dir.file(QStringLiteral("b.mdb"))); }),
              errors::OperationInTransaction);
    EXPECT_EQ(errorOf([&] { other.close(); }), errors::OperationInTransaction);
    engine.rollback();
}

TEST_F(TwoFiles, AFileStaysUsableWhateverOrderTheFilesCloseIn) {
    addBoth();
    db.close(); // the first file opened closes first
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(errorOf([&] { db.countRows(u"3Lines"); }), errors::ObjectClosed);
    // A restore may put another file at the closed path: opening it again reads that file.
    Engine::backupDatabase(dir.file(QStringLiteral("b.mdb")), dir.file(QStringLiteral("a.mdb")));
    // The transaction must work with the one file that is still open, although the file opened
    // first is gone.
    engine.beginTrans();
    addLine(other, {2, 2, false, QStringLiteral("c"), {}, 0}, QStringLiteral("4Marks"));
    engine.commitTrans();
    EXPECT_EQ(other.countRows(u"4Marks"), 2);
    Database again = engine.openDatabase(dir.file(QStringLiteral("a.mdb")));
    // The path now holds a copy of b.mdb, taken before the second row was added there. It
    // therefore has 4Marks with one row, while `other` counts two, and no 3Lines.
    EXPECT_FALSE(again.hasTable(u"3Lines"));
    EXPECT_EQ(again.countRows(u"4Marks"), 1);
    EXPECT_EQ(engine.openDatabases().size(), 2u);
    other.close();
    again.close();
    EXPECT_TRUE(engine.openDatabases().empty());
}

TEST_F(DaoFixture, AUniqueIndexRefusesADuplicateRowAndTheTransactionRollsBack) {
    TableDef t(QStringLiteral("12Watches"));
    t.appendField(FieldDef(QStringLiteral("Parameter_Id"), FieldType::Integer));
    t.appendField(FieldDef(QStringLiteral("Txt_Value"), FieldType::Text, 255));
    t.appendIndex({QStringLiteral("PrimaryKey"), QStringLiteral("Parameter_Id"), true});
    db.createTable(t);
    engine.beginTrans();
    Recordset rs = db.openRecordset(u"12Watches");
    for (int i = 0; i < 2; ++i) {
        rs.addNew();
        rs.setValue("Parameter_Id", 7);
        rs.setValue("Txt_Value", QStringLiteral("Rolex"));
        // The second row stays pending after the loop, so that its update can be checked for the
        // error below.
        if (i == 0)
            rs.update();
    }
    EXPECT_EQ(errorOf([&] { rs.update(); }), errors::DuplicateKey);
    // A refused update leaves the new row in the edit buffer, still in Add mode; cancelUpdate is
    // what drops it.
    EXPECT_EQ(rs.editMode(), EditMode::Add);
    rs.cancelUpdate();
    rs.close();
    // The first row was stored without error, so the count of 0 shows that the rollback took it
    // back.
    engine.rollback();
    EXPECT_EQ(db.countRows(u"12Watches"), 0);
}

} // namespace
