// Two programs writing one appraisal database at once take turns: one saves new items while
// the other deletes appraisals, and every operation of both is done with nothing lost.
#include "data/Jewelry.h"
#include "data/TableFamily.h"
#include "tests/data/DataFixture.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <memory>

using namespace test;

namespace {

// Both counts go to the child programs as arguments and come back as the expected results, so
// changing one here changes both sides of the check.
constexpr int kSaves = 150;
constexpr int kDeletes = 150;
constexpr int kDeleteBatch = 3;

class TwoWritersTest : public DataFixture {
protected:
    // Starts the second program with `args`; it opens the database, says "ready" and waits
    // for a line on its input before it writes.
    std::unique_ptr<QProcess> start(const QStringList& args) {
        auto p = std::make_unique<QProcess>();
        // Standard output carries the protocol, the "ready" line and the final counts, so error
        // text must not mix into it; it is read separately for the failure messages.
        p->setProcessChannelMode(QProcess::SeparateChannels);
        p->start(QStringLiteral(WRITER_CHILD), QStringList{dbPath} + args);
        EXPECT_TRUE(p->waitForStarted(10000));
        return p;
    }

    // Loops because one arrival of data may hold only part of a line. It takes the "ready" line
    // out of the buffer, which leaves the counts for outcomeOf.
    static void waitForReady(QProcess& p) {
        while (!p.canReadLine())
            ASSERT_TRUE(p.waitForReadyRead(20000)) << p.readAllStandardError().constData();
        EXPECT_EQ(p.readLine().trimmed(), QByteArray("ready"));
    }

    // The certificate numbers of the client's stored items, by item id.
    QHash<int32_t, QString> storedItems() {
        // Filters on the global CurrentClient, so that must still hold the client under test, and
        // reads through the shared JewelryList, which is closed again before returning.
        QHash<int32_t, QString> items;
        SelectJewelryList(QStringLiteral("numClient_ID = ?"), {CurrentClient.numClient_Id});
        data::ForEachRow(JewelryList, [&](platform::dao::Recordset& row) {
            items.insert(row.getInt32("numJewelry_ID"), row.getText("txtCertNo"));
        });
        CloseRecordset(JewelryList);
        return items;
    }
};

// The -1 defaults mark a missing report: a child that printed no counts then fails the check for
// zero failed operations instead of passing it.
struct Outcome {
    int ops = -1, failed = -1, waited = -1, longestWaitMs = -1;
};

// Drains the child's output, so call it once, after the process has finished.
Outcome outcomeOf(QProcess& p) {
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QRegularExpression re(
        QStringLiteral("ops=(\\d+) failed=(\\d+) waited=(\\d+) longest_wait_ms=(\\d+)"));
    const auto m = re.match(out);
    if (!m.hasMatch())
        return {};
    return {m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
            m.captured(4).toInt()};
}

} // namespace

TEST_F(TwoWritersTest, ASaverAndADeleterTakeTurnsAndLoseNothing) {
    openFresh();
    CurrentClient.txtLast = QStringLiteral("Ávila");
    AddClientRecord();
    // The items the second program deletes, and one that nobody touches.
    QList<int32_t> doomed;
    // Runs kDeletes + 1 times: item 0 is the one to keep, items 1 to 150 are doomed.
    for (int i = 0; i <= kDeletes; ++i) {
        CurrentJewelry = Jewelry_Rec{};
        CurrentJewelry.numJewelry_Id = -1;
        CurrentJewelry.txtCertNo =
            i == 0 ? QStringLiteral("keep") : QStringLiteral("old-%1").arg(i);
        SaveNewJewelryItem();
        if (i > 0)
            doomed.append(CurrentJewelry.numJewelry_Id);
    }
    // The kept item's id was not recorded; it is taken as the one just before the first doomed id,
    // and the look-up of "keep" at the end confirms it.
    const int32_t kept = doomed.isEmpty() ? 0 : doomed.first() - 1;
    // The deleter is told only a first id and a count, so a gap would make the range miss doomed
    // items. With ids 2 to 151, 151 - 2 + 1 = 150.
    ASSERT_EQ(doomed.last() - doomed.first() + 1, kDeletes) << "consecutive ids";
    CloseAppraisalDatabase();

    const QString client = QString::number(CurrentClient.numClient_Id);
    auto saver =
        start({QStringLiteral("save"), client, QString::number(kSaves), QStringLiteral("new")});
    auto deleter = start({QStringLiteral("delete"), client, QString::number(doomed.first()),
                          QString::number(kDeletes), QString::number(kDeleteBatch)});
    // Both children have the database open before either gets its "go", so start-up time does not
    // keep their writes from overlapping.
    waitForReady(*saver);
    waitForReady(*deleter);
    saver->write("go\n");
    deleter->write("go\n");
    saver->waitForBytesWritten(10000);
    deleter->waitForBytesWritten(10000);
    ASSERT_TRUE(saver->waitForFinished(60000));
    ASSERT_TRUE(deleter->waitForFinished(60000));

    const Outcome saved = outcomeOf(*saver);
    const Outcome deleted = outcomeOf(*deleter);
    std::printf("saver: ops=%d failed=%d waited=%d longest wait %d ms\n", saved.ops, saved.failed,
                saved.waited, saved.longestWaitMs);
    std::printf("deleter: ops=%d failed=%d waited=%d longest wait %d ms\n", deleted.ops,
                deleted.failed, deleted.waited, deleted.longestWaitMs);
    EXPECT_EQ(saver->exitCode(), 0) << saver->readAllStandardError().constData();
    EXPECT_EQ(deleter->exitCode(), 0) << deleter->readAllStandardError().constData();
    EXPECT_EQ(saved.ops, kSaves);
    EXPECT_EQ(saved.failed, 0);
    // Batches rounded up: (150 + 3 - 1) / 3 = 50; a batch of 4 would give 38, the last one holding
    // 2 items.
    EXPECT_EQ(deleted.ops, (kDeletes + kDeleteBatch - 1) / kDeleteBatch);
    EXPECT_EQ(deleted.failed, 0);

    OpenAppraisalDatabase(dbPath);
    const QHash<int32_t, QString> items = storedItems();
    QSet<QString> certificates;
    for (const QString& c : items)
        certificates.insert(c);
    // The new items plus the kept one, 151. Together with the look-up of each "new-" number below,
    // this also rules out an item saved twice.
    EXPECT_EQ(items.size(), kSaves + 1);
    EXPECT_EQ(items.value(kept), QStringLiteral("keep"));
    for (int i = 1; i <= kSaves; ++i)
        EXPECT_TRUE(certificates.contains(QStringLiteral("new-%1").arg(i))) << i;
    for (int32_t id : doomed)
        EXPECT_FALSE(items.contains(id)) << id;
}
