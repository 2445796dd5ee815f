// Compaction, backup and append on damaged and unwritable files: each names the cause that
// is really there, and none hides damage or loses an earlier copy.
#include "data/Maintenance.h"

#include "core/modIniErr.h"
#include "data/AppraisalSchema.h"
#include "data/ParameterSchema.h"
#include "tests/damaged/DamagedFile.h"
#include "tests/data/DataFixture.h"
#include "tests/support/FileSizeLimit.h"

#include <grp.h>
#include <unistd.h>

#include <utility>

#include <QDir>
#include <QThread>
#include <QFileInfo>
#include <QRegularExpression>

using namespace test;

namespace {

class DamagedMaintenance : public DataFixture {
protected:
    DamagedMaintenance() {
        DatabasePath = dbPath;
        AppraisalDbPath = dbPath;
        ParameterDbPath = programDir.file(QStringLiteral("DATA/pagewright.MDB"));
        data::CreateParameterDatabase(ParameterDbPath);
        fillDatabase(dbPath, 5);
        ChosenDbPath.clear();
    }

    // An appraisal database of `version` with two clients, the first with an item whose photo
    // lies on several pages of its own.
    static void fillDatabase(const QString& path, int16_t version) {
        data::CreateAppraisalDatabase(path, version);
        const Raw raw(path, true);
        raw.exec("INSERT INTO \"1Clients\" (txtLast, txtZip) VALUES ('Adams', '100'), "
                 "('Brown', '200')");
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(raw.db,
                                     "INSERT INTO \"2Jewelry\" (numClient_Id, txtDesc, txtDate, "
                                     "picPicture) VALUES (1, 'Ring', '2024-01-02', ?)",
                                     -1, &st, nullptr),
                  SQLITE_OK);
        const QByteArray photo = somePictureBytes(30000, 3);
        sqlite3_bind_blob(st, 1, photo.constData(), int(photo.size()), SQLITE_STATIC);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
    }

    // The one message that `operation` shows, as its code, "|" and its text.
    QString messageOf(const std::function<void()>& operation) {
        box.clear();
        try {
            operation();
        } catch (const ProcessExited&) {
            return QStringLiteral("ended: ") + box.codes().join(QLatin1Char(','));
        }
        EXPECT_EQ(box.calls.size(), 1u) << box.codes().join(QLatin1Char(',')).toStdString();
        return box.calls.empty() ? QString() : box.last().code + QLatin1Char('|') + box.last().text;
    }

    FakeDiskSpace disk;

private:
    platform::ServiceOverride<platform::IDiskSpace> diskOverride_{&disk};
};

// The photo's chain broken in its middle or at its end: compaction and backup name the file
// damaged with the advice to repair it, change nothing and keep the earlier backup.
TEST_F(DamagedMaintenance, CompactionAndBackupOfADamagedFileNameTheDamage) {
    const QByteArray sound = fileBytes(dbPath);
    const auto chain = photoPages(dbPath, QStringLiteral("2Jewelry"));
    ASSERT_GE(chain.size(), size_t(4));
    const QString damagedCause = GetLabelText(lbl::CauseDamaged);
    const QString target = programDir.write(QStringLiteral("out/backup.mdb"), "an older backup");
    const struct {
        const char* name;
        qint64 page;
    } damages[] = {{"the middle of a photo", chain[chain.size() / 2]},
                   {"the end of a photo", chain.back()}};
    for (const auto& d : damages) {
        SCOPED_TRACE(d.name);
        programDir.write(QStringLiteral("DATA/DUDIVERU.MDB"), sound);
        damagePage(dbPath, d.page);
        const QByteArray damaged = fileBytes(dbPath);

        const QString compacted = messageOf([this] { CompactDatabaseFile(dbPath); });
        EXPECT_TRUE(compacted.startsWith(QStringLiteral("DB9|"))) << compacted.toStdString();
        EXPECT_TRUE(compacted.endsWith(damagedCause + QLatin1Char('\r') + dbPath))
            << compacted.toStdString();
        EXPECT_EQ(fileBytes(dbPath), damaged);
        EXPECT_FALSE(platform::dao::Engine::checkIntegrity(dbPath).isEmpty());

        const QString backup = messageOf([&] { BackupAppraisalDatabase(target); });
        EXPECT_TRUE(backup.startsWith(QStringLiteral("DB200|"))) << backup.toStdString();
        EXPECT_TRUE(backup.endsWith(QLatin1Char('\r') + dbPath)) << backup.toStdString();
        EXPECT_EQ(fileBytes(target), QByteArray("an older backup"));
        EXPECT_EQ(FolderEntries(programDir.file(QStringLiteral("out"))),
                  QStringList{QStringLiteral("backup.mdb")});
        EXPECT_EQ(fileBytes(dbPath), damaged);
    }
}

// A photo whose chain is broken: the repair leaves out its one item, counts it as one row,
// names it, and the repaired file can be compacted and backed up again.
TEST_F(DamagedMaintenance, RepairOfABrokenPhotoCountsAndNamesItsOneRow) {
    const auto chain = photoPages(dbPath, QStringLiteral("2Jewelry"));
    ASSERT_GE(chain.size(), size_t(4));
    damagePage(dbPath, chain.back());
    RepairAppraisalDatabase(dbPath);
    ASSERT_EQ(box.codes(), QStringList({"DB42"}));
    // The counts in words (the rows kept, 1 row left out), the appraisal by the client's name
    // and the item (it has no certificate number), the damaged copy and the list beside it,
    // which names the row.
    const QString damaged = dbPath + QStringLiteral(".damaged");
    const QStringList lines = box.calls[0].text.split(QLatin1Char('\r'));
    ASSERT_GE(lines.size(), 4) << box.calls[0].text.toStdString();
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^Rows kept: [1-9][0-9]*\\. Rows left out: 1\\.$"))
            .match(lines[lines.size() - 4])
            .hasMatch())
        << lines[lines.size() - 4].toStdString();
    EXPECT_EQ(
        lines.mid(lines.size() - 3),
        QStringList({QStringLiteral("Adams, item 1"), GetLabelText(lbl::RepairKeptAs).arg(damaged),
                     GetLabelText(lbl::RepairListAt).arg(damaged + QStringLiteral(".txt"))}));
    EXPECT_TRUE(fileBytes(damaged + QStringLiteral(".txt")).contains("\n2Jewelry 1"));
    EXPECT_TRUE(platform::dao::Engine::checkIntegrity(dbPath).isEmpty());
    const QString compacted = messageOf([this] { CompactDatabaseFile(dbPath); });
    EXPECT_TRUE(compacted.startsWith(QStringLiteral("DB7|"))) << compacted.toStdString();
}

// The integrity check runs beside the rebuild of the rows, and whichever ends first, the
// repair decides as the check says: a sound file stays as it was (nothing of the rebuild
// kept, no copy beside it, nothing put back, no message but "DB8"); a sound file whose table
// list garbles a column, and a damaged one, are repaired.
TEST_F(DamagedMaintenance, TheCheckBesideTheRebuildDecidesWhicheverEndsFirst) {
    using platform::dao::Engine;
    const QString sound = dbPath + QStringLiteral(".sound");
    ASSERT_TRUE(QFile::copy(dbPath, sound));
    const QByteArray soundBytes = fileBytes(sound);
    const auto late = [] { QThread::msleep(300); };
    for (const bool checkEndsFirst : {true, false}) {
        SCOPED_TRACE(checkEndsFirst ? "the check ends first" : "the rebuild ends first");
        bool held = false;
        if (checkEndsFirst) {
            Engine::setRepairRoundHook([&] {
                if (!std::exchange(held, true))
                    late();
            });
        } else {
            data::SetRepairCheckHook(late);
        }
        const auto repair = [this](const QString& path) {
            box.clear();
            RepairAppraisalDatabase(path);
            return box.codes();
        };
        QFile::remove(dbPath);
        ASSERT_TRUE(QFile::copy(sound, dbPath));
        EXPECT_EQ(repair(dbPath), QStringList{QStringLiteral("DB8")});
        EXPECT_EQ(fileBytes(dbPath), soundBytes);
        EXPECT_EQ(
            QDir(QFileInfo(dbPath).absolutePath())
                .entryList({QFileInfo(dbPath).fileName() + QStringLiteral(".*")}, QDir::Files),
            QStringList{QFileInfo(sound).fileName()});

        Raw(dbPath, true)
            .exec("PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = replace(sql, "
                  "'\"txtZip\"', '\"txtZiq\"') WHERE name = '1Clients'; PRAGMA writable_schema = "
                  "OFF");
        EXPECT_EQ(repair(dbPath), QStringList{QStringLiteral("DB38")});
        const Rows clients = readTables(dbPath, {QStringLiteral("1Clients")}).at("1Clients");
        ASSERT_EQ(clients.size(), 2u);
        EXPECT_TRUE(clients.at(2).contains(QVariant(QStringLiteral("200"))));

        QFile::remove(dbPath);
        ASSERT_TRUE(QFile::copy(sound, dbPath));
        damagePage(dbPath, photoPages(dbPath, QStringLiteral("2Jewelry")).back());
        EXPECT_EQ(repair(dbPath), QStringList{QStringLiteral("DB42")});
        EXPECT_TRUE(Engine::checkIntegrity(dbPath).isEmpty());
        Engine::setRepairRoundHook({});
        data::SetRepairCheckHook({});
        for (const QString& kept :
             QDir(QFileInfo(dbPath).absolutePath())
                 .entryList({QFileInfo(dbPath).fileName() + QStringLiteral(".damaged*")},
                            QDir::Files))
            QFile::remove(QFileInfo(dbPath).absolutePath() + QLatin1Char('/') + kept);
    }
}

// The database to append on a folder that cannot be written, as a write-protected stick: one
// of the current version is appended; an older one, which would have to be converted in
// place, gets a message that names it, and nothing is opened or changed. Run by a user whom
// the file permissions bind ("nobody"), who may write the data folder but not the stick.
TEST_F(DamagedMaintenance, AppendReadsACurrentSourceThatCannotBeWrittenAndNamesAnOlderOne) {
    const QString stick = programDir.file(QStringLiteral("stick"));
    QDir().mkpath(stick);
    const auto readable = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto folder =
        readable | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    const auto all =
        folder | QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    QFile::setPermissions(programDir.path(), all);
    QFile::setPermissions(programDir.file(QStringLiteral("DATA")), all);
    QFile::setPermissions(programDir.file(QStringLiteral("BMPS")), all);
    QFile::setPermissions(dbPath, all);
    QFile::setPermissions(ParameterDbPath, all);
    const struct {
        const char* name;
        int16_t version;
        const char* expected;
    } cases[] = {{"current", 5, "DB14|"}, {"older", 4, "DB202|"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString source =
            stick + QStringLiteral("/") + QLatin1String(c.name) + QStringLiteral(".mdb");
        QFile::setPermissions(stick, all);
        fillDatabase(source, c.version);
        {
            const Raw raw(source, true);
            raw.exec("DELETE FROM \"1Clients\" WHERE txtLast = 'Brown'");
        }
        QFile::setPermissions(source, readable);
        QFile::setPermissions(stick, folder);
        const QByteArray before = fileBytes(source);
        const QByteArray target = fileBytes(dbPath);
        const ChildAnswer answer = RunWithFileSizeLimit(1LL << 40, [&](QByteArray& out) {
            constexpr uid_t kNobody = 65534;
            if (geteuid() == 0 &&
                (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
                return 3;
            out = messageOf([&] {
                      ChosenDbPath = source;
                      AppendAppraisalDatabase();
                  }).toUtf8();
            return 0;
        });
        ASSERT_TRUE(answer.finished);
        EXPECT_EQ(answer.code, 0);
        const QString text = QString::fromUtf8(answer.text);
        EXPECT_TRUE(text.startsWith(QLatin1String(c.expected))) << text.toStdString();
        EXPECT_EQ(fileBytes(source), before);
        EXPECT_TRUE(
            text.endsWith(QLatin1Char('\r') + (c.version < 5 ? source : QStringLiteral("1"))))
            << text.toStdString();
        if (c.version < 5) {
            EXPECT_EQ(fileBytes(dbPath), target);
        }
    }
}

} // namespace
