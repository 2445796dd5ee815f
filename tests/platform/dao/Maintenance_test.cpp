// Compaction, integrity check, repair of a damaged file and backup.
#include "tests/platform/dao/DaoFixture.h"

#include "platform/dao/HeldCounters.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

using namespace test;

namespace {

class Maintenance : public DaoFixture {
protected:
    QString path() const { return dir.file(QStringLiteral("a.mdb")); }
    static QString textOf(int id) { return QStringLiteral("line %1 ").arg(id).repeated(8); }

    // A table of `n` rows whose text follows from their id; the file is closed afterwards.
    void fill(int n) {
        TableDef t(QStringLiteral("1Clients"));
        FieldDef id(QStringLiteral("numClient_Id"), FieldType::Long);
        id.autoIncrement = true;
        t.appendField(id);
        t.appendField(FieldDef(QStringLiteral("txtLast"), FieldType::Text, 200));
        db.createTable(t);
        engine.beginTrans();
        Recordset rs = db.openRecordset(u"1Clients");
        for (int i = 1; i <= n; ++i) {
            rs.addNew();
            rs.setValue("txtLast", textOf(rs.getInt32("numClient_Id")));
            rs.update();
        }
        rs.close();
        engine.commitTrans();
    }

    // Every row of the file has the text of its id; gives the number of rows.
    int checkRows(const QString& file) {
        Engine e;
        Database d = e.openDatabase(file);
        int n = 0;
        for (Recordset rs = d.openRecordset(u"1Clients"); !rs.eof(); rs.moveNext(), ++n)
            EXPECT_EQ(rs.getText("txtLast"), textOf(rs.getInt32("numClient_Id")));
        return n;
    }
};

TEST_F(Maintenance, CompactionShrinksAFileAfterDeletesAndLosesNothing) {
    fill(2000);
    EXPECT_EQ(db.deleteRows(u"1Clients", u"numClient_Id > 150"), 1850);
    db.close();
    const qint64 before = QFileInfo(path()).size();
    Engine::compactDatabase(path());
    const qint64 after = QFileInfo(path()).size();
    EXPECT_LT(after * 4, before);
    EXPECT_EQ(checkRows(path()), 150);
    EXPECT_TRUE(Engine::checkIntegrity(path()).isEmpty());
}

TEST_F(Maintenance, ADamagedFileIsDetectedAndRepairKeepsEveryReadableRow) {
    fill(2000);
    db.close();
    ASSERT_TRUE(Engine::checkIntegrity(path()).isEmpty());
    {
        // Overwrite one page in the middle of the table with rubbish.
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const qint64 pages = f.size() / 4096;
        f.seek((pages / 2) * 4096);
        f.write(QByteArray(4096, '\xff'));
    }
    const QStringList problems = Engine::checkIntegrity(path());
    EXPECT_FALSE(problems.isEmpty());
    // Asked only whether the file is sound, the check stops at its first problem.
    EXPECT_EQ(Engine::checkIntegrity(path(), 1), problems.mid(0, 1));

    const QString repaired = dir.file(QStringLiteral("repaired.mdb"));
    const RepairReport report = Engine::copyReadableRows(path(), repaired);
    EXPECT_EQ(report.tablesCopied, 1);
    EXPECT_GT(report.rowsCopied, 1900);
    EXPECT_LT(report.rowsCopied, 2000);
    EXPECT_EQ(report.rowsLost, 0);
    EXPECT_FALSE(report.problems.isEmpty());
    EXPECT_TRUE(Engine::checkIntegrity(repaired).isEmpty());
    EXPECT_EQ(checkRows(repaired), report.rowsCopied);
    // The repaired file never hands out an id that the damaged one gave.
    Database again = engine.openDatabase(repaired);
    Recordset rs = again.openRecordset(u"1Clients");
    rs.addNew();
    EXPECT_EQ(rs.getInt32("numClient_Id"), 2001);
    EXPECT_EQ(errorOf([&] { Engine::copyReadableRows(path(), repaired); }), errors::DatabaseExists);
}

// The counter of a table whose ids count up, after a repair: as far as the damaged file's
// counter and the rows kept each raise it, as the engine raises it for each row inserted, so
// that the id of a row deleted since is never given again; the table keeps its word
// AUTOINCREMENT.
TEST_F(Maintenance, ARepairedCounterIsRaisedByTheRowsKeptAndTheFilesOwn) {
    fill(30);
    db.close();
    struct Case {
        const char* change; // to the file's counters before the repair
        int next;           // the id the repaired file hands out next
    };
    const Case cases[] = {
        {"", 31},
        {"DELETE FROM sqlite_sequence", 31},
        {"UPDATE sqlite_sequence SET seq = 10", 31},
        {"UPDATE sqlite_sequence SET seq = 500", 501},
        {"DELETE FROM \"1Clients\"; UPDATE sqlite_sequence SET seq = 7", 8},
        {"DELETE FROM \"1Clients\"; DELETE FROM sqlite_sequence", 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const QString damaged = dir.file(QStringLiteral("d%1.mdb").arg(n));
        const QString repaired = dir.file(QStringLiteral("r%1.mdb").arg(n++));
        ASSERT_TRUE(QFile::copy(path(), damaged));
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(damaged.toUtf8().constData(), &raw), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(raw, c.change, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
        Engine::copyReadableRows(damaged, repaired);
        EXPECT_TRUE(Engine::checkIntegrity(repaired).isEmpty());
        Engine e;
        Database again = e.openDatabase(repaired);
        EXPECT_TRUE(again.tableDef(u"1Clients").fields.at(0).autoIncrement);
        // The highest id is never given again, its row deleted.
        again.deleteRows(u"1Clients", u"numClient_Id = 30");
        Recordset rs = again.openRecordset(u"1Clients");
        rs.addNew();
        EXPECT_EQ(rs.getInt32("numClient_Id"), c.next);
        rs.close();
        e.closeDatabase(again);
    }
}

// The statement a table takes its rows under while its counter is held: without the word
// only where the word stands once, after the primary key it counts.
TEST(HeldCounters, AStatementLosesOnlyTheWordAfterItsKey) {
    const std::pair<const char*, const char*> cases[] = {
        {R"(CREATE TABLE "t" ("a" INTEGER PRIMARY KEY AUTOINCREMENT, "b" TEXT))",
         R"(CREATE TABLE "t" ("a" INTEGER PRIMARY KEY, "b" TEXT))"},
        {"CREATE TABLE t (a INTEGER primary  key desc on conflict abort autoincrement)",
         "CREATE TABLE t (a INTEGER primary  key desc on conflict abort)"},
        {"CREATE TABLE t (a INTEGER PRIMARY KEY, b TEXT)", ""},
        {"CREATE TABLE t (a INTEGER PRIMARY KEY AUTOINCREMENT, b TEXT DEFAULT 'AUTOINCREMENT')",
         ""},
        {"CREATE TABLE t (a INTEGER PRIMARY KEY, \"AUTOINCREMENT\" TEXT)", ""},
    };
    for (const auto& [sql, plain] : cases)
        EXPECT_EQ(detail::withoutCounter(QString::fromUtf8(sql)), QString::fromUtf8(plain)) << sql;
}

TEST_F(Maintenance, ABackupCopiesTheDatabaseOverAnyOlderFile) {
    fill(3);
    const QString target =
        dir.write(QStringLiteral("backup/quillon20240105.mdb"), QByteArray("old backup"));
    Engine::backupDatabase(path(), target); // the database may stay open
    EXPECT_EQ(checkRows(target), 3);
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral(".part")));
    EXPECT_EQ(errorOf([&] { Engine::backupDatabase(path(), path()); }), errors::InvalidArgument);
    EXPECT_EQ(db.countRows(u"1Clients"), 3);
}

TEST_F(Maintenance, FilesThatAreNoDatabasesAreReported) {
    const QString text =
        dir.write(QStringLiteral("x.mdb"), QByteArray("plain text, no database").repeated(100));
    const QString missing = dir.file(QStringLiteral("none.mdb"));
    EXPECT_EQ(errorOf([&] { Engine::compactDatabase(text); }), errors::UnrecognizedFormat);
    EXPECT_EQ(errorOf([&] { Engine::checkIntegrity(missing); }), errors::FileNotFound);
    EXPECT_EQ(errorOf([&] { Engine::backupDatabase(missing, text); }), errors::FileNotFound);
    EXPECT_FALSE(QFileInfo::exists(missing));
}

} // namespace
