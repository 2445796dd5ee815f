// Every database file that the programs write opens in a plain SQLite connection (nothing
// of ours registered, as in the sqlite3 shell): its integrity checks, its tables read whole,
// and a client name is found ignoring case.
#include "data/Maintenance.h"
#include "data/ParameterSchema.h"
#include "tests/data/DataFixture.h"

#include <QFileInfo>

#include <sqlite3.h>

using namespace test;
using platform::dao::Database;
using platform::dao::DBEngine;
using platform::dao::Engine;
using platform::dao::Recordset;

namespace {

// The first column of every row of `sql`, or "error: <message>".
QStringList query(sqlite3* db, const QString& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        return {QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db))};
    QStringList out;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    if (rc != SQLITE_DONE)
        out << QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    return out;
}

// Checks the file as a person with the sqlite3 shell would; `client` is a stored last name
// to look up in other letter case ("" for a file without clients).
void checkPlain(const QString& path, const QString& client) {
    SCOPED_TRACE(path.toStdString());
    ASSERT_TRUE(QFileInfo::exists(path));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    EXPECT_EQ(query(db, QStringLiteral("PRAGMA integrity_check")), QStringList({"ok"}));
    EXPECT_EQ(
        query(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE sql LIKE '%QNOCASE%'")),
        QStringList({"0"}));
    // What .dump reads: every row of every table, in the order of every index.
    const QStringList tables =
        query(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    for (const QString& t : tables) {
        const QStringList rows = query(db, QStringLiteral("SELECT count(*) FROM \"%1\"").arg(t));
        EXPECT_FALSE(rows.join(QString()).startsWith(QLatin1String("error"))) << t.toStdString();
    }
    const QStringList indexes =
        query(db, QStringLiteral("SELECT tbl_name || '|' || name FROM sqlite_master "
                                 "WHERE type = 'index' AND sql IS NOT NULL"));
    for (const QString& i : indexes) {
        const QStringList rows =
            query(db, QStringLiteral("SELECT count(*) FROM \"%1\" INDEXED BY \"%2\"")
                          .arg(i.section(QLatin1Char('|'), 0, 0), i.section(QLatin1Char('|'), 1)));
        EXPECT_FALSE(rows.join(QString()).startsWith(QLatin1String("error"))) << i.toStdString();
    }
    if (!client.isEmpty()) {
        EXPECT_EQ(query(db, QStringLiteral("SELECT txtLast FROM \"1Clients\" WHERE txtLast = '%1'")
                                .arg(client.toUpper())),
                  QStringList({client}));
        EXPECT_EQ(
            query(db, QStringLiteral("SELECT count(*) FROM \"1Clients\" WHERE txtLast LIKE '%1%'")
                          .arg(client.left(3).toLower())),
            QStringList({"1"}));
        EXPECT_EQ(query(db, QStringLiteral(
                                "UPDATE \"1Clients\" SET txtFirst = 'Checked' WHERE txtLast = '%1'")
                                .arg(client.toLower())),
                  QStringList());
    }
    sqlite3_close(db);
}

class PlainSqliteTest : public DataFixture {
protected:
    PlainSqliteTest() {
        DatabasePath = dbPath;
        ParameterDbPath = programDir.file(QStringLiteral("DATA/pagewright.MDB"));
    }
    void addClient(const QString& path, const QString& last) {
        Database db = DBEngine().openDatabase(path);
        Recordset rs = db.openRecordset(u"1Clients");
        rs.addNew();
        rs.setValue("txtLast", last);
        rs.update();
        rs.close();
        DBEngine().closeDatabase(db);
    }
    FakeDiskSpace disk;

private:
    platform::ServiceOverride<platform::IDiskSpace> diskOverride_{&disk};
};

TEST_F(PlainSqliteTest, EveryFileTheProgramsWriteOpensInAnySqliteTool) {
    // A new installation's databases, as the build lays them out.
    data::CreateAppraisalDatabase(dbPath, 5);
    data::CreateParameterDatabase(ParameterDbPath);
    addClient(dbPath, QStringLiteral("Whitfield"));
    checkPlain(dbPath, QStringLiteral("Whitfield"));
    checkPlain(ParameterDbPath, QString());

    // The sample database of the program folder, written anew at every build.
    checkPlain(QStringLiteral(QUILLON_PROGRAM_DIR "/SAMPLE.MDB"), QString());

    // A backup copy, a compacted file and a repaired one.
    const QString backup = programDir.file(QStringLiteral("backup.mdb"));
    BackupAppraisalDatabase(backup);
    checkPlain(backup, QStringLiteral("Whitfield"));
    ASSERT_TRUE(CompactDatabaseFile(dbPath));
    checkPlain(dbPath, QStringLiteral("Whitfield"));
    ASSERT_TRUE(CompactDatabaseFile(ParameterDbPath));
    checkPlain(ParameterDbPath, QString());
    const QString repaired = programDir.file(QStringLiteral("repaired.mdb"));
    Engine::copyReadableRows(dbPath, repaired);
    checkPlain(repaired, QStringLiteral("Whitfield"));
}

} // namespace
