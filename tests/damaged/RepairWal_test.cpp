// Repair of a file that another program keeps in write-ahead mode (journal_mode=WAL, its
// commits in the "-wal" file beside it) and goes on writing during the repair: the repair
// takes the committed changes into the file before it reads it and holds the file against
// that program's writes too. Every row the other program was told is stored is in the file
// afterwards; a write that the repair holds off is refused to that program, never lost.
#include "core/modIniErr.h"
#include "data/Maintenance.h"
#include "tests/data/OtherProgramFixture.h"

#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <sqlite3.h>

using namespace test;

namespace {

class RepairWalTest : public OtherProgramFixture {
protected:
    ~RepairWalTest() override { data::SetRepairSwapHook({}); }

    // Repairs the file while the other program commits `count` clients, and holds the result
    // to what that program was told: every row stored is in the file. The repair's messages.
    QStringList repairWhileWriting(int count, bool keepOpen) {
        other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        other.start(QStringLiteral(WAL_WRITER_CHILD),
                    {dbPath, QString::number(count),
                     keepOpen ? QStringLiteral("1") : QStringLiteral("0"), QStringLiteral("10")});
        EXPECT_TRUE(other.waitForStarted(10000));
        EXPECT_EQ(answer(), QByteArray("ready"));
        EXPECT_TRUE(QFileInfo(dbPath + QStringLiteral("-wal")).size() > 0)
            << "the other program's first row lies in the log beside the file";
        other.write("go\n");
        QStringList stored{QStringLiteral("Adams"), QStringLiteral("Wal 0")};
        int refused = 0;
        const auto take = [&](const QByteArray& line) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.value(0) == "ok")
                stored << QStringLiteral("Wal ") + QString::fromLatin1(parts.value(1));
            else if (parts.value(0) == "refused")
                ++refused;
        };
        // The repair begins while the other program is writing, and its steps take long enough
        // for that program's commits to fall into them.
        for (int i = 0; i < std::min(count, 5); ++i)
            take(answer());
        data::SetRepairSwapHook([](int step) {
            if (step == 1 || step == 2)
                QThread::msleep(150);
        });
        RepairAppraisalDatabase(dbPath);
        data::SetRepairSwapHook({});
        for (QByteArray line = answer(); !line.isEmpty() && line != "done"; line = answer())
            take(line);
        EXPECT_TRUE(other.waitForFinished(30000));
        const QStringList names = lastNames(dbPath, Reading::WithItsLog);
        for (const QString& name : stored)
            EXPECT_TRUE(names.contains(name)) << "lost: " << name.toStdString();
        EXPECT_EQ(names.size(), stored.size()) << "no row that was refused is there";
        std::printf("stored %lld, refused %d, repair %s\n", static_cast<long long>(stored.size()),
                    refused, qPrintable(box.codes().join(QLatin1Char(','))));
        if (box.codes() == QStringList({"DB38"})) {
            EXPECT_TRUE(platform::dao::Engine::checkIntegrity(dbPath).isEmpty());
        }
        return box.codes();
    }
};

} // namespace

// A log with commits left beside the file by a program that was stopped: the repair takes
// them in before it reads, and the repaired file holds them.
TEST_F(RepairWalTest, ALogLeftBesideTheFileIsTakenInBeforeTheRepairReads) {
    EXPECT_EQ(repairWhileWriting(0, false), QStringList({"DB38"}));
    EXPECT_FALSE(QFileInfo::exists(dbPath + QStringLiteral("-wal")));
}

// A program that opens the file for each save, saving every few milliseconds during the
// repair: the repair takes the log in and holds the file against that program's writes, which
// wait for the repair (or, when that program takes the file in the instant between the hold
// and the write of the repaired rows, the repair changes nothing and says so).
TEST_F(RepairWalTest, EveryRowCommittedDuringTheRepairIsInTheFileAfterwards) {
    const QStringList codes = repairWhileWriting(150, false);
    EXPECT_TRUE(codes == QStringList({"DB38"}) || codes == QStringList({"DB203"}))
        << codes.join(QLatin1Char(',')).toStdString();
}

// A program that keeps the file open in write-ahead mode through the repair: the repair
// cannot take the file from it and says so, or waits for it to close; either way nothing is
// lost.
TEST_F(RepairWalTest, AProgramThatKeepsTheFileOpenLosesNothing) {
    const QStringList codes = repairWhileWriting(150, true);
    EXPECT_TRUE(codes == QStringList({"DB38"}) || codes == QStringList({"DB203"}))
        << codes.join(QLatin1Char(',')).toStdString();
}
