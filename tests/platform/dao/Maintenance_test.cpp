// Compaction, integrity check, repair of a damaged file and backup.
#include "tests/platform/dao/DaoFixture.h"

#include <QFile>
#include <QFileInfo>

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
