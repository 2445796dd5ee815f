// Kill at any moment: a child process saves whole large items (every kind of component, two
// photos) again and again and hands out certificate numbers, and is killed with SIGKILL at
// random moments. After each kill the database file must be sound, the item must be wholly
// the version before or wholly the version being saved (every row below it counted, the item
// compared through the loader), and every certificate number handed out must lie below the
// stored next number.
//
// The moments come from a fixed seed, printed at the start; QUILLON_KILL_SEED=<seed> replays
// a run. The child is this same test binary, started with QUILLON_KILL_CHILD set.
#include "quillon/frmMain.h"
#include "tests/data/ItemFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <random>
#include <unistd.h>

using namespace test;
using platform::dao::DBEngine;
using platform::dao::Engine;

namespace {

constexpr int kKills = 50;
constexpr uint32_t kDefaultSeed = 20261214;
constexpr int kPhotoBytes = 300 * 1024, kPhoto2Bytes = 120 * 1024;

// The whole item of version `v` in the records: every field, component and photo depends on
// it, so that no two versions in a row share a value. Photos are written below `folder`.
void FillVersion(int v, const TempFolder& folder) {
    Filler f;
    // A multiple of three: every version then chooses the same options of each list (the
    // filler chooses by position and count), so every version has the same number of rows.
    f.n = (v % 7) * 2001;
    FillWholeItem(f);
    CurrentJewelry.txtJewelry_Code = QStringLiteral("version %1").arg(v);
    CurrentJewelry.numPicture = kTrue;
    CurrentJewelry.txtPicture =
        folder.write(QStringLiteral("photos/%1.Jpg").arg(v), somePictureBytes(kPhotoBytes, v));
    CurrentJewelry.numPicture2 = kTrue;
    CurrentJewelry.txtPicture2 = folder.write(QStringLiteral("photos/%1-2.Png").arg(v),
                                              somePictureBytes(kPhoto2Bytes, v + 1));
}

int versionOf(const QString& code) {
    bool ok = false;
    const int v = code.section(QLatin1Char(' '), 1).toInt(&ok);
    return ok && code.startsWith(QLatin1String("version ")) ? v : -1;
}

// One line to the parent, unbuffered, so that nothing said before a kill is lost.
void tell(const QByteArray& line) {
    const QByteArray out = line + '\n';
    [[maybe_unused]] const ssize_t n = ::write(STDOUT_FILENO, out.constData(), size_t(out.size()));
}

class KillAtAnyMoment : public ItemFixture {
protected:
    // The single item of the database, loaded through the project's loader.
    int32_t loadTheItem() {
        SelectJewelryList(QString());
        EXPECT_FALSE(JewelryList.eof()) << "the item is gone";
        if (JewelryList.eof())
            return -1;
        ReadJewelryListRecord();
        const int32_t id = CurrentJewelry.numJewelry_Id;
        JewelryList.moveNext();
        EXPECT_TRUE(JewelryList.eof()) << "more than one item";
        JewelryList.close();
        reload(id);
        return id;
    }
};

using KillChild = DataFixture;

// The child: saves version after version of the one item through the appraisal menu's save
// of a changed item, with a certificate number handed out before each save. Runs only when the test
// below starts it; its temporary files lie in the parent's folder, which the parent removes.
TEST_F(KillChild, SavesUntilKilled) {
    const QString db = qEnvironmentVariable("QUILLON_KILL_CHILD");
    if (db.isEmpty())
        return; // not started as the child
    KeepUpdateDates = kTrue;
    OpenAppraisalDatabase(db);
    CurrentClient.numClient_Id = qEnvironmentVariableIntValue("QUILLON_KILL_CLIENT");
    int32_t id = qEnvironmentVariableIntValue("QUILLON_KILL_ITEM");
    tell("ready");
    QElapsedTimer took;
    for (int v = qEnvironmentVariableIntValue("QUILLON_KILL_FROM") + 1;; ++v) {
        took.start();
        tell("number " + QByteArray::number(GetNextCertificateNumber(true)));
        FillVersion(v, programDir);
        CurrentJewelry.numJewelry_Id = id;
        ItemModified = kTrue;
        quillon::SaveCurrentItemWhenModified();
        ASSERT_EQ(ItemModified, kFalse) << "the save failed";
        id = CurrentJewelry.numJewelry_Id;
        tell("saved " + QByteArray::number(v) + ' ' + QByteArray::number(id) + ' ' +
             QByteArray::number(took.elapsed()));
    }
}

TEST_F(KillAtAnyMoment, ItemAndCounterAreWholeAfterEveryKill) {
    const uint32_t seed = qEnvironmentVariableIsSet("QUILLON_KILL_SEED")
                              ? uint32_t(qEnvironmentVariableIntValue("QUILLON_KILL_SEED"))
                              : kDefaultSeed;
    std::printf("kill test: seed %u (replay with QUILLON_KILL_SEED=%u)\n", seed, seed);
    std::fflush(stdout);
    std::mt19937 random(seed);

    // Version 0, saved here; its rows are the rows that every later version must have.
    KeepUpdateDates = kTrue;
    FillVersion(0, programDir);
    SaveNewJewelryItem();
    WriteCertificateCounter(1);
    int32_t id = CurrentJewelry.numJewelry_Id;
    const std::map<std::string, int> rows = rowCounts();
    int saved = 0, lastNumber = 0, kills = 0, midSave = 0;
    qint64 savePeriodMs = 50;

    const QString childTemp = programDir.file(QStringLiteral("child"));
    QDir().mkpath(childTemp);

    for (int round = 0; round < kKills; ++round) {
        JewelryList.close();
        DBEngine().closeDatabase(AppraisalDatabase);

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUILLON_KILL_CHILD"), dbPath);
        env.insert(QStringLiteral("QUILLON_KILL_CLIENT"),
                   QString::number(CurrentClient.numClient_Id));
        env.insert(QStringLiteral("QUILLON_KILL_ITEM"), QString::number(id));
        env.insert(QStringLiteral("QUILLON_KILL_FROM"), QString::number(saved));
        env.insert(QStringLiteral("TMPDIR"), childTemp);
        // The child is killed: nothing it holds is ever freed, which is no leak of ours.
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=KillChild.SavesUntilKilled")});
        ASSERT_TRUE(child.waitForStarted()) << child.errorString().toStdString();
        QByteArray out;
        QElapsedTimer waited;
        waited.start();
        while (!out.contains("ready\n") && waited.elapsed() < 60000 &&
               child.state() == QProcess::Running) {
            child.waitForReadyRead(100);
            out += child.readAllStandardOutput();
        }
        ASSERT_TRUE(out.contains("ready\n")) << "the child did not start: " << out.toStdString();
        // A moment within the next few saves (or before the first).
        const int delay = std::uniform_int_distribution<int>(0, int(savePeriodMs) * 3)(random);
        QThread::msleep(ulong(delay));
        ::kill(pid_t(child.processId()), SIGKILL);
        ASSERT_TRUE(child.waitForFinished(30000));
        ++kills;
        out += child.readAllStandardOutput();

        // What the child said it had done before it died.
        const int savedBefore = saved;
        for (const QByteArray& line : out.split('\n')) {
            const QList<QByteArray> w = line.split(' ');
            if (w.size() >= 2 && w[0] == "number") {
                EXPECT_GT(w[1].toInt(), lastNumber) << "a number handed out twice";
                lastNumber = w[1].toInt();
            } else if (w.size() == 4 && w[0] == "saved") {
                saved = w[1].toInt();
                id = w[2].toInt();
                savePeriodMs = std::max<qint64>(10, w[3].toLongLong()); // as long as the last save
            }
        }
        if (saved == savedBefore) // not one save finished: wait longer next time
            savePeriodMs = std::min<qint64>(savePeriodMs * 2, 10000);

        SCOPED_TRACE("kill " + std::to_string(kills) + " after " + std::to_string(delay) +
                     " ms, seed " + std::to_string(seed));
        const QStringList damage = Engine::checkIntegrity(dbPath);
        ASSERT_TRUE(damage.isEmpty()) << damage.join(QLatin1Char('\n')).toStdString();

        OpenAppraisalDatabase(dbPath);
        EXPECT_GT(GetNextCertificateNumber(false), lastNumber)
            << "a number handed out is not below the stored next number";
        ASSERT_EQ(rowCounts(), rows) << "rows of a half-saved or half-deleted item";
        const int32_t found = loadTheItem();
        ASSERT_GT(found, 0);
        const int v = versionOf(CurrentJewelry.txtJewelry_Code);
        ASSERT_TRUE(v == saved || v == saved + 1)
            << "version " << v << " found, " << saved << " was the last saved";
        if (v == saved + 1) {
            ++midSave; // committed, killed before it could say so
            saved = v;
            id = found;
        }
        EXPECT_EQ(found, id);

        // Wholly that version: every field of every record, and both photos.
        const WholeItem loaded = WholeItem::current(true);
        const QByteArray photo = fileBytes(CurrentJewelry.txtPicture);
        const QByteArray photo2 = fileBytes(CurrentJewelry.txtPicture2);
        FillVersion(v, programDir);
        WholeItem expected = WholeItem::current(true);
        expected.item.numJewelry_Id = found;
        expected.item.txtPicture = programDir.file(QStringLiteral("BMPS/jewelry1.Jpg"));
        expected.item.txtPicture2 = programDir.file(QStringLiteral("BMPS/jewelry2.Png"));
        ExpectSameItem(loaded, expected);
        EXPECT_TRUE(photo == somePictureBytes(kPhotoBytes, v)) << "the first photo";
        EXPECT_TRUE(photo2 == somePictureBytes(kPhoto2Bytes, v + 1)) << "the second photo";
        if (HasFailure())
            break;
    }
    std::printf("kill test: %d kills, %d versions saved, %d kills after a commit not yet told\n",
                kills, saved, midSave);
    EXPECT_GT(saved, 0) << "the child never saved: the kills came too early";
}

} // namespace
