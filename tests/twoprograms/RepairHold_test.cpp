// Repair while another program writes the same database: the repair takes the file for itself
// before it reads and keeps it until the repaired rows are in place. It waits for the other
// program's write to end (the write is in the repaired file), or gives the lock message and
// changes nothing. The repaired rows are written over the file in place: the other program
// goes on with them through the handle it has, and the kept damaged copy is never written.
#include "core/modIniErr.h"
#include "data/Maintenance.h"
#include "tests/data/DataFixture.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <sqlite3.h>

using namespace test;

namespace {

void exec(sqlite3* db, const char* sql) {
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
}

// The last names of the clients of the file as it lies, by stock SQLite.
QStringList lastNames(const QString& path) {
    sqlite3* db = nullptr;
    const QByteArray uri = "file:" + QFile::encodeName(path) + "?immutable=1";
    QStringList out;
    if (sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT txtLast FROM \"1Clients\" ORDER BY numClient_ID", -1,
                               &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

class RepairHoldTest : public DataFixture {
protected:
    // An appraisal database with one client and an index that no longer matches its rows:
    // damaged in the integrity check's eyes, every row readable.
    RepairHoldTest() {
        data::CreateAppraisalDatabase(dbPath, 5);
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(dbPath.toUtf8().constData(), &db), SQLITE_OK);
        exec(db, "INSERT INTO \"1Clients\" (txtLast) VALUES ('Adams')");
        exec(db, "CREATE TABLE \"9Notes\" (id INTEGER PRIMARY KEY, code INTEGER)");
        exec(db, "INSERT INTO \"9Notes\" (code) VALUES (10), (20)");
        exec(db, "CREATE UNIQUE INDEX \"9Notes_code\" ON \"9Notes\" (code)");
        exec(db, "PRAGMA writable_schema = ON");
        exec(db, "UPDATE sqlite_master SET sql = 'CREATE UNIQUE INDEX \"9Notes_code\" ON "
                 "\"9Notes\" (id)' WHERE name = '9Notes_code'");
        exec(db, "PRAGMA writable_schema = OFF");
        sqlite3_close(db);
    }

    // The other program, in the middle of a write that it ends after `holdMs`; it waits
    // `waitMs` for a lock.
    void startOther(int holdMs, int waitMs = 3000) {
        other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        other.start(QStringLiteral(OTHER_WRITER_CHILD),
                    {dbPath, QString::number(holdMs), QString::number(waitMs)});
        ASSERT_TRUE(other.waitForStarted(10000));
        ASSERT_EQ(answer(), QByteArray("ready"));
    }

    QByteArray answer() {
        while (!other.canReadLine())
            if (!other.waitForReadyRead(30000))
                return {};
        return other.readLine().trimmed();
    }

    ~RepairHoldTest() override {
        other.closeWriteChannel();
        other.waitForFinished(30000);
    }

    QProcess other;
};

} // namespace

TEST_F(RepairHoldTest, RepairWaitsForTheOtherProgramsWriteAndNothingReachesTheKeptCopy) {
    startOther(800);
    QElapsedTimer timer;
    timer.start();
    RepairAppraisalDatabase(dbPath);
    const qint64 tookMs = timer.elapsed();
    const QString kept = dbPath + QStringLiteral(".damaged");
    ASSERT_TRUE(QFileInfo::exists(kept)) << box.codes().join(QLatin1Char(',')).toStdString();
    const QByteArray keptBytes = fileBytes(kept);
    EXPECT_FALSE(box.codes().contains(QStringLiteral("DB203")));
    EXPECT_GE(tookMs, 500) << "the repair waited for the other program's write";

    EXPECT_EQ(answer(), QByteArray("first 0"));
    EXPECT_EQ(lastNames(dbPath), QStringList({"Adams", "Held"}))
        << "the write that the repair waited for is in the repaired file";

    // The other program writes again through the handle it opened before the repair: the
    // repaired rows were written over the file in place, so the write goes into the repaired
    // file, and the kept damaged copy is not written.
    other.write("go\n");
    EXPECT_EQ(answer(), QByteArray("second 0"));
    EXPECT_EQ(lastNames(dbPath), QStringList({"Adams", "Held", "After"}));
    EXPECT_EQ(fileBytes(kept), keptBytes) << "nothing is written into the kept damaged copy";
    EXPECT_FALSE(lastNames(kept).contains(QStringLiteral("After")));
    EXPECT_TRUE(platform::dao::Engine::checkIntegrity(dbPath).isEmpty());
}

// While the repaired rows are written over the file, the engine holds it for the repair:
// another program's write waits and is refused, not lost.
TEST_F(RepairHoldTest, AnotherProgramCannotWriteWhileTheRepairedRowsAreWrittenOverTheFile) {
    QByteArray first;
    data::SetRepairSwapHook([&](int step) {
        if (step != 5)
            return;
        startOther(0, 200);
        first = answer();
    });
    RepairAppraisalDatabase(dbPath);
    data::SetRepairSwapHook({});
    EXPECT_EQ(box.codes(), QStringList({"DB38"}));
    EXPECT_EQ(first, QByteArray("first ") + QByteArray::number(SQLITE_BUSY))
        << "the other program's write waited and was refused, not lost";
    EXPECT_EQ(lastNames(dbPath), QStringList({"Adams"}));
    EXPECT_TRUE(platform::dao::Engine::checkIntegrity(dbPath).isEmpty());
}

// A write of another program that comes between the end of the hold and the engine's lock of
// the file for the repaired rows: the repair writes nothing over it, keeps no copy and gives
// the lock message; the file, still damaged, holds that write.
TEST_F(RepairHoldTest, AWriteBetweenTheHoldAndTheLockLeavesTheFileAsThatWriteLeftIt) {
    data::SetRepairSwapHook([&](int step) {
        if (step != 4)
            return;
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dbPath.toUtf8().constData(), &db), SQLITE_OK);
        exec(db, "INSERT INTO \"1Clients\" (txtLast) VALUES ('Slipped')");
        sqlite3_close(db);
    });
    RepairAppraisalDatabase(dbPath);
    data::SetRepairSwapHook({});
    ASSERT_EQ(box.codes(), QStringList({"DB203"}));
    EXPECT_FALSE(QFileInfo::exists(dbPath + QStringLiteral(".damaged")));
    EXPECT_FALSE(QFileInfo::exists(dbPath + QStringLiteral(".repairing")));
    EXPECT_EQ(lastNames(dbPath), QStringList({"Adams", "Slipped"}));
    EXPECT_FALSE(platform::dao::Engine::checkIntegrity(dbPath).isEmpty());
    // The next repair, with no other program about, mends it.
    box.calls.clear();
    RepairAppraisalDatabase(dbPath);
    EXPECT_EQ(box.codes(), QStringList({"DB38"}));
    EXPECT_EQ(lastNames(dbPath), QStringList({"Adams", "Slipped"}));
    EXPECT_TRUE(platform::dao::Engine::checkIntegrity(dbPath).isEmpty());
}

TEST_F(RepairHoldTest, RepairGivesTheLockMessageWhileTheOtherProgramGoesOnWriting) {
    const QByteArray before = fileBytes(dbPath);
    startOther(6000);
    RepairAppraisalDatabase(dbPath);
    ASSERT_EQ(box.codes(), QStringList({"DB203"}));
    EXPECT_TRUE(box.last().text.contains(GetLabelText(lbl::CauseInUse)))
        << box.last().text.toStdString();
    EXPECT_TRUE(box.last().text.endsWith(QLatin1Char('\r') + dbPath))
        << box.last().text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dbPath + QStringLiteral(".damaged")));
    EXPECT_EQ(fileBytes(dbPath), before) << "the file is left as it was";
    // The other program's write ends in the file, which stays the damaged original.
    EXPECT_EQ(answer(), QByteArray("first 0"));
    EXPECT_EQ(lastNames(dbPath), QStringList({"Adams", "Held"}));
    EXPECT_FALSE(platform::dao::Engine::checkIntegrity(dbPath).isEmpty());
}

// The file stays held through the whole repair, the reading of its pages included (which
// opens and closes a handle of the file of its own): another program that begins to write
// just before the repaired copy takes the file's place is held off, and its write is not lost.
TEST_F(RepairHoldTest, AnotherProgramCannotWriteWhileTheRepairedCopyIsPutInPlace) {
    QByteArray first;
    data::SetRepairSwapHook([&](int step) {
        if (step != 1)
            return;
        startOther(0, 200);
        first = answer();
    });
    RepairAppraisalDatabase(dbPath);
    data::SetRepairSwapHook({});
    ASSERT_TRUE(QFileInfo::exists(dbPath + QStringLiteral(".damaged")));
    EXPECT_EQ(first, QByteArray("first ") + QByteArray::number(SQLITE_BUSY))
        << "the other program's write waited and was refused, not lost";
    EXPECT_EQ(lastNames(dbPath), QStringList({"Adams"}));
    EXPECT_EQ(lastNames(dbPath + QStringLiteral(".damaged")), QStringList({"Adams"}));
}
