// Repair while another program writes the same database: the repair takes the file for itself
// before it reads and keeps it until the repaired rows are in place. It waits for the other
// program's write to end (the write is in the repaired file), or gives the lock message and
// changes nothing. The repaired rows are written over the file in place: the other program
// goes on with them through the handle it has, and the kept damaged copy is never written.
#include "core/modIniErr.h"
#include "data/Maintenance.h"
#include "tests/data/OtherProgramFixture.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <sqlite3.h>

using namespace test;

namespace {

class RepairHoldTest : public OtherProgramFixture {
protected:
    // The other program, in the middle of a write that it ends after `holdMs`; it waits
    // `waitMs` for a lock.
    void startOther(int holdMs, int waitMs = 3000) {
        other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        other.start(QStringLiteral(OTHER_WRITER_CHILD),
                    {dbPath, QString::number(holdMs), QString::number(waitMs)});
        ASSERT_TRUE(other.waitForStarted(10000));
        ASSERT_EQ(answer(), QByteArray("ready"));
    }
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
    EXPECT_EQ(lastNames(dbPath, Reading::FileAsItLies), QStringList({"Adams", "Held"}))
        << "the write that the repair waited for is in the repaired file";

    // The other program writes again through the handle it opened before the repair: the
    // repaired rows were written over the file in place, so the write goes into the repaired
    // file, and the kept damaged copy is not written.
    other.write("go\n");
    EXPECT_EQ(answer(), QByteArray("second 0"));
    EXPECT_EQ(lastNames(dbPath, Reading::FileAsItLies), QStringList({"Adams", "Held", "After"}));
    EXPECT_EQ(fileBytes(kept), keptBytes) << "nothing is written into the kept damaged copy";
    EXPECT_FALSE(lastNames(kept, Reading::FileAsItLies).contains(QStringLiteral("After")));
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
    EXPECT_EQ(lastNames(dbPath, Reading::FileAsItLies), QStringList({"Adams"}));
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
        execOk(db, "INSERT INTO \"1Clients\" (txtLast) VALUES ('Slipped')");
        sqlite3_close(db);
    });
    RepairAppraisalDatabase(dbPath);
    data::SetRepairSwapHook({});
    ASSERT_EQ(box.codes(), QStringList({"DB203"}));
    EXPECT_FALSE(QFileInfo::exists(dbPath + QStringLiteral(".damaged")));
    EXPECT_FALSE(QFileInfo::exists(dbPath + QStringLiteral(".repairing")));
    EXPECT_EQ(lastNames(dbPath, Reading::FileAsItLies), QStringList({"Adams", "Slipped"}));
    EXPECT_FALSE(platform::dao::Engine::checkIntegrity(dbPath).isEmpty());
    // The next repair, with no other program about, mends it.
    box.calls.clear();
    RepairAppraisalDatabase(dbPath);
    EXPECT_EQ(box.codes(), QStringList({"DB38"}));
    EXPECT_EQ(lastNames(dbPath, Reading::FileAsItLies), QStringList({"Adams", "Slipped"}));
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
    EXPECT_EQ(lastNames(dbPath, Reading::FileAsItLies), QStringList({"Adams", "Held"}));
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
    EXPECT_EQ(lastNames(dbPath, Reading::FileAsItLies), QStringList({"Adams"}));
    EXPECT_EQ(lastNames(dbPath + QStringLiteral(".damaged"), Reading::FileAsItLies),
              QStringList({"Adams"}));
}
