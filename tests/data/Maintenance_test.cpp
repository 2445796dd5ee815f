// Maintenance of the databases: compaction, repair, backup, append and delete-all, on a
// temporary data folder with scripted answers.
#include "data/Maintenance.h"

#include "data/AppraisalSchema.h"
#include "core/modIniErr.h"
#include "data/ParameterSchema.h"
#include "tests/data/DataFixture.h"
#include "tests/support/FileSizeLimit.h"

#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QVariantMap>

#include <filesystem>

using namespace test;
using platform::dao::Database;
using platform::dao::DBEngine;
using platform::dao::Recordset;

namespace {

const QString kClients = QStringLiteral("1Clients");
const QString kJewelry = QStringLiteral("2Jewelry");

class MaintenanceTest : public DataFixture {
protected:
    MaintenanceTest() {
        DatabasePath = dbPath;
        AppraisalDbPath = dbPath;
        ParameterDbPath = programDir.file(QStringLiteral("DATA/pagewright.MDB"));
        data::CreateAppraisalDatabase(dbPath, 5);
        data::CreateParameterDatabase(ParameterDbPath);
        ChosenDbPath.clear();
    }

    // Adds a row with these values to a table of an open database; gives the row's own id
    // (0 for a table without one).
    static int32_t addRow(const Database& db, const QString& table, const QVariantMap& values) {
        Recordset rs = db.openRecordset(table);
        rs.addNew();
        for (auto it = values.begin(); it != values.end(); ++it)
            rs.setValue(it.key(), it.value());
        const auto* counter = data::schema::AppraisalTable(table.toStdString()).counter();
        const int32_t id = counter ? rs.getInt32(QString::fromLatin1(
                                         counter->name.data(), qsizetype(counter->name.size())))
                                   : 0;
        rs.update();
        return id;
    }

    // Rows of every table below the clients, by table name, in the database at `path`.
    static std::map<QString, int> rowsBelowClients(const QString& path) {
        Database db = DBEngine().openDatabase(path);
        std::map<QString, int> out;
        out[kClients] = db.countRows(kClients);
        for (const auto* t : data::schema::TablesBelow(data::schema::AppraisalTable("1Clients")))
            out[QString::fromLatin1(t->name.data(), qsizetype(t->name.size()))] =
                db.countRows(QString::fromLatin1(t->name.data(), qsizetype(t->name.size())));
        DBEngine().closeDatabase(db);
        return out;
    }

    // A source database: three clients (Zip 300, 100, 200), the first with two items, each
    // item with a stone and its enhancement and a metal and its precious metal.
    QString makeSource() {
        const QString path = programDir.file(QStringLiteral("other.mdb"));
        data::CreateAppraisalDatabase(path, 5);
        Database db = DBEngine().openDatabase(path);
        for (int i = 0; i < 5; ++i) // so that the source ids differ from the target's
            addRow(db, kClients, {{"txtLast", "Filler"}});
        db.deleteRows(kClients);
        const int32_t first = addRow(db, kClients,
                                     {{"txtLast", "Adams"},
                                      {"txtZip", "300"},
                                      {"txtDate", "2001-02-03"},
                                      {"txtU_Date", "2002-03-04"},
                                      {"numPicture", -1},
                                      {"txtPicture", "adams.jpg"},
                                      {"picPicture", somePictureBytes(70000, 7)}});
        addRow(db, kClients, {{"txtLast", "Brown"}, {"txtZip", "100"}});
        addRow(db, kClients, {{"txtLast", "Clark"}, {"txtZip", "200"}});
        for (int item = 0; item < 2; ++item) {
            const int32_t jewelry =
                addRow(db, kJewelry,
                       {{"numClient_Id", first},
                        {"txtDate", QStringLiteral("2010-01-0%1").arg(item + 1)},
                        {"txtU_Date", QStringLiteral("2011-01-0%1").arg(item + 1)},
                        {"txtDesc", QStringLiteral("Item %1").arg(item)},
                        {"picPicture2", somePictureBytes(5000, item)}});
            const int32_t gem = addRow(db, QStringLiteral("3GemStones"),
                                       {{"numClient_Id", first},
                                        {"numJewelry_Id", jewelry},
                                        {"numDiamond_Rec", -1},
                                        {"txtStone", "Diamond"}});
            addRow(db, QStringLiteral("4Enhancements"),
                   {{"numClient_Id", first},
                    {"numJewelry_Id", jewelry},
                    {"numDiamond_Rec", -1},
                    {"numGem_Id", gem}});
            const int32_t metal = addRow(db, QStringLiteral("3Metals"),
                                         {{"numClient_Id", first}, {"numJewelry_Id", jewelry}});
            addRow(db, QStringLiteral("4Precious_Metals"),
                   {{"numClient_Id", first}, {"numJewelry_Id", jewelry}, {"numMetal_Id", metal}});
        }
        DBEngine().closeDatabase(db);
        return path;
    }

    void addTargetClient() {
        Database db = DBEngine().openDatabase(dbPath);
        addRow(db, kClients, {{"txtLast", "Zeta"}});
        DBEngine().closeDatabase(db);
    }

    // `count` clients (each with a photo of `photoBytes` random bytes, where that is not 0),
    // then a page of the rows just added overwritten (the pages of the tables' definitions come
    // first): a damaged file whose most rows can still be read.
    void damageWithRows(int count = 2000, int photoBytes = 0) {
        Database db = DBEngine().openDatabase(dbPath);
        DBEngine().beginTrans();
        Recordset rs = db.openRecordset(kClients);
        QByteArray photo(photoBytes, '\0');
        uint32_t x = 1;
        for (int i = 0; i < count; ++i) {
            for (char& c : photo)
                c = char((x = x * 1664525u + 1013904223u) >> 24);
            rs.addNew();
            rs.setValue("txtLast", QStringLiteral("Client %1").arg(i));
            if (photoBytes)
                rs.setValue("picPicture", photo);
            rs.update();
        }
        rs.close();
        DBEngine().commitTrans();
        DBEngine().closeDatabase(db);
        QFile f(dbPath);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek((f.size() / 4096 - 2) * 4096);
        f.write(QByteArray(4096, '\xff'));
    }

    // The same path written another way: through "." and "..".
    QString otherSpelling(const QString& path) const {
        const QFileInfo fi(path);
        return fi.absolutePath() + QStringLiteral("/./../") + fi.dir().dirName() +
               QStringLiteral("//") + fi.fileName();
    }

    FakeDiskSpace disk;

private:
    platform::ServiceOverride<platform::IDiskSpace> diskOverride_{&disk};
};

TEST_F(MaintenanceTest, PathsAreComparedAsFiles) {
    const QString link = programDir.file(QStringLiteral("link.mdb"));
    std::filesystem::create_symlink(dbPath.toStdString(), link.toStdString());
    const QString missing = programDir.file(QStringLiteral("DATA/new.mdb"));
    const struct {
        QString a, b;
        bool same;
    } cases[] = {
        {dbPath, dbPath, true},
        {dbPath, otherSpelling(dbPath), true},
        {dbPath, link, true},
        {missing, otherSpelling(missing), true},
        {dbPath, programDir.file(QStringLiteral("DATA/dudiveru.mdb")), false},
        {dbPath, ParameterDbPath, false},
        {dbPath, QString(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(data::SameFilePath(c.a, c.b), c.same)
            << c.a.toStdString() << " " << c.b.toStdString();
}

TEST_F(MaintenanceTest, CompactionShrinksTheFileInPlaceAndKeepsEveryRow) {
    {
        Database db = DBEngine().openDatabase(dbPath);
        for (int i = 0; i < 40; ++i)
            addRow(db, kClients,
                   {{"txtLast", QStringLiteral("C%1").arg(i)},
                    {"picPicture", somePictureBytes(20000, i)}});
        db.deleteRows(kClients, u"txtLast <> 'C7'");
        DBEngine().closeDatabase(db);
    }
    const qint64 before = QFileInfo(dbPath).size();
    const QString tmp = programDir.file(QStringLiteral("DATA/varadazo.tmp"));
    EXPECT_TRUE(CompactDatabaseFile(dbPath));
    EXPECT_LT(QFileInfo(dbPath).size(), before / 4);
    EXPECT_FALSE(QFileInfo::exists(tmp));
    EXPECT_EQ(box.codes(), QStringList{QStringLiteral("DB7")});
    EXPECT_TRUE(box.last().text.endsWith(dbPath));
    Database db = DBEngine().openDatabase(dbPath);
    Recordset rs = db.openRecordset(kClients);
    EXPECT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.getBytes("picPicture"), somePictureBytes(20000, 7));
    rs.close();
    DBEngine().closeDatabase(db);
}

TEST_F(MaintenanceTest, CompactingABusyFileShowsDB9AndGoesOn) {
    Database db = DBEngine().openDatabase(dbPath);
    DBEngine().beginTrans();
    addRow(db, kClients, {{"txtLast", "Busy"}});
    const QByteArray bytes = fileBytes(dbPath);
    EXPECT_FALSE(CompactDatabaseFile(dbPath)); // returns: the program goes on
    EXPECT_EQ(box.codes(), QStringList{QStringLiteral("DB9")});
    EXPECT_EQ(fileBytes(dbPath), bytes);
    DBEngine().commitTrans();
    EXPECT_EQ(db.countRows(kClients), 1);
    DBEngine().closeDatabase(db);
}

TEST_F(MaintenanceTest, RepairReportsDB8AndRebuildsADamagedFileKeepingIt) {
    RepairAppraisalDatabase(dbPath);
    EXPECT_EQ(box.codes(), QStringList{QStringLiteral("DB8")});
    EXPECT_FALSE(QFileInfo::exists(dbPath + QStringLiteral(".damaged")));

    damageWithRows();
    const QByteArray damaged = fileBytes(dbPath);
    box.clear();
    RepairAppraisalDatabase(dbPath);
    EXPECT_EQ(fileBytes(dbPath + QStringLiteral(".damaged")), damaged);
    EXPECT_TRUE(platform::dao::Engine::checkIntegrity(dbPath).isEmpty());
    const int kept = rowsBelowClients(dbPath)[kClients];
    EXPECT_GT(kept, 1800);
    EXPECT_LE(kept, 2000); // the page may have held an index only
    // The user learns that the file was rebuilt, whether rows were left out, and where the
    // damaged copy is.
    EXPECT_EQ(box.codes(), QStringList{QString::fromLatin1(kept == 2000 ? "DB38" : "DB42")});
    EXPECT_TRUE(box.last().text.contains(dbPath + QStringLiteral(".damaged")));

    // A file that is no database at all cannot be repaired: fatal.
    programDir.write(QStringLiteral("DATA/DUDIVERU.MDB"), QByteArray(5000, 'x'));
    EXPECT_THROW(RepairAppraisalDatabase(dbPath), ProcessExited);
    EXPECT_EQ(box.codes().last(), QStringLiteral("DB12"));
}

// The repair is stopped dead at each step of its swap of files; the database file is there
// every time, and the next repair leaves a sound file, the damaged copy and nothing else.
TEST_F(MaintenanceTest, ARepairKilledAtAnyStepOfItsSwapLeavesTheDatabaseFile) {
    damageWithRows();
    const QByteArray damaged = fileBytes(dbPath);
    const QString data = QFileInfo(dbPath).absolutePath();
    const QStringList before = test::FolderEntries(data);
    // In their order: the kept copy begun (while the rows are rebuilt), the repaired copy
    // written, the damaged file kept, the hold ended, the repaired rows in place.
    for (int step : {7, 1, 2, 4, 3}) {
        const test::ChildAnswer answer = test::RunWithFileSizeLimit(1LL << 40, [&](QByteArray&) {
            data::SetRepairSwapHook([step](int at) {
                if (at == step)
                    ::raise(SIGKILL);
            });
            RepairAppraisalDatabase(dbPath);
            return 0;
        });
        EXPECT_FALSE(answer.finished) << "killed at step " << step;
        ASSERT_TRUE(QFileInfo::exists(dbPath)) << "no database file after a kill at step " << step;
        const bool sound = platform::dao::Engine::checkIntegrity(dbPath).isEmpty();
        EXPECT_EQ(sound, step == 3) << step;
        if (!sound) {
            EXPECT_EQ(fileBytes(dbPath), damaged) << step;
        }
        // The next start, then the repair again.
        RemoveLeftoverFiles(true);
        EXPECT_FALSE(QFileInfo::exists(dbPath + QStringLiteral(".repairing"))) << step;
        box.clear();
        RepairAppraisalDatabase(dbPath);
        EXPECT_EQ(box.codes(), QStringList{sound ? QStringLiteral("DB8") : QStringLiteral("DB38")});
        EXPECT_TRUE(platform::dao::Engine::checkIntegrity(dbPath).isEmpty()) << step;
        EXPECT_GT(rowsBelowClients(dbPath)[kClients], 1800) << step;
        const QStringList after = test::FolderEntries(data);
        for (const QString& name : after)
            EXPECT_TRUE(before.contains(name) ||
                        name.startsWith(QStringLiteral("DUDIVERU.MDB.damaged")))
                << name.toStdString() << " after a kill at step " << step;
        // Each damaged copy kept holds the damaged bytes.
        for (const QString& name : after.filter(QStringLiteral(".damaged")))
            EXPECT_EQ(fileBytes(data + QLatin1Char('/') + name), damaged) << name.toStdString();
        // The damaged file again for the next step.
        for (const QString& name : after.filter(QStringLiteral(".damaged")))
            QFile::remove(data + QLatin1Char('/') + name);
        QFile::remove(dbPath);
        QFile restored(dbPath);
        ASSERT_TRUE(restored.open(QIODevice::WriteOnly));
        restored.write(damaged);
    }
    data::SetRepairSwapHook({});
}

// The repair is stopped dead while the repaired rows are being written over the file, once
// some of its pages are written over (the file is larger than the page cache of that write, so
// that pages go to the file before the end): every program that opens the file next finds the
// damaged file whole, as its journal gives it back, and the next repair mends it.
TEST_F(MaintenanceTest, ARepairKilledWhileWritingOverTheFileLeavesTheDamagedFileWhole) {
    damageWithRows(3000, 4000);
    const QByteArray damaged = fileBytes(dbPath);
    ASSERT_GT(damaged.size(), 12 << 20);
    // Once the repaired rows are being written, no file may grow past 10 MiB: the write that
    // would is the end of the process.
    const test::ChildAnswer answer = test::RunWithFileSizeLimit(1LL << 40, [&](QByteArray&) {
        data::SetRepairSwapHook([](int at) {
            if (at != 5)
                return;
            std::signal(SIGXFSZ, [](int) { ::raise(SIGKILL); });
            rlimit lim{rlim_t(10) << 20, rlim_t(10) << 20};
            ::setrlimit(RLIMIT_FSIZE, &lim);
        });
        RepairAppraisalDatabase(dbPath);
        return 0;
    });
    EXPECT_FALSE(answer.finished);
    ASSERT_TRUE(QFileInfo::exists(dbPath + QStringLiteral("-journal")));
    EXPECT_NE(fileBytes(dbPath), damaged) << "pages were written over before the stop";
    // Another program opens the file: the engine gives the journal's pages back first.
    EXPECT_FALSE(platform::dao::Engine::checkIntegrity(dbPath).isEmpty());
    EXPECT_EQ(fileBytes(dbPath), damaged);
    EXPECT_FALSE(QFileInfo::exists(dbPath + QStringLiteral("-journal")));
    RemoveLeftoverFiles(true);
    box.clear();
    RepairAppraisalDatabase(dbPath);
    EXPECT_TRUE(box.codes() == QStringList{QStringLiteral("DB38")} ||
                box.codes() == QStringList{QStringLiteral("DB42")})
        << box.codes().join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(platform::dao::Engine::checkIntegrity(dbPath).isEmpty());
    EXPECT_GE(rowsBelowClients(dbPath)[kClients], 2990);
    EXPECT_EQ(fileBytes(dbPath + QStringLiteral(".damaged")), damaged);
}

// A kept copy that cannot be made (here a folder stands where its part is written): the damaged
// file is kept under a second name instead, and the repaired copy takes the file's place.
TEST_F(MaintenanceTest, ARepairThatCannotCopyTheDamagedFileKeepsItUnderASecondName) {
    damageWithRows();
    const QByteArray damaged = fileBytes(dbPath);
    const QString kept = dbPath + QStringLiteral(".damaged");
    ASSERT_TRUE(QDir().mkdir(kept + QStringLiteral(".part")));
    const QStringList before = test::FolderEntries(QFileInfo(dbPath).absolutePath());
    RepairAppraisalDatabase(dbPath);
    ASSERT_EQ(box.codes().size(), 1);
    EXPECT_TRUE(box.codes().first() == QStringLiteral("DB38") ||
                box.codes().first() == QStringLiteral("DB42"))
        << box.codes().first().toStdString();
    EXPECT_TRUE(platform::dao::Engine::checkIntegrity(dbPath).isEmpty());
    EXPECT_EQ(fileBytes(kept), damaged);
    QStringList after = test::FolderEntries(QFileInfo(dbPath).absolutePath());
    after.removeAll(QStringLiteral("DUDIVERU.MDB.damaged"));
    after.removeAll(QStringLiteral("DUDIVERU.MDB.damaged.txt"));
    EXPECT_EQ(after, before);
}

TEST_F(MaintenanceTest, BackupRefusesTheWorkingDatabasesAndDrivesWithoutRoom) {
    const QByteArray original = fileBytes(dbPath);
    const QString size = QString::number(QFileInfo(dbPath).size());
    BackupAppraisalDatabase(otherSpelling(dbPath));
    BackupAppraisalDatabase(ParameterDbPath);
    EXPECT_EQ(box.codes(), (QStringList{QStringLiteral("DB29"), QStringLiteral("DB29")}));

    box.clear();
    disk.available = 100;
    const QString target = programDir.file(QStringLiteral("backup.mdb"));
    BackupAppraisalDatabase(target);
    EXPECT_EQ(box.codes(), QStringList{QStringLiteral("DB30")});
    // The size with thousands separators, e.g. 1,048,576.
    QString grouped = size;
    for (qsizetype at = grouped.size() - 3; at > 0; at -= 3)
        grouped.insert(at, QLatin1Char(','));
    EXPECT_TRUE(box.last().text.endsWith(grouped)) << box.last().text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target));

    BackupAppraisalDatabase(QString());
    EXPECT_EQ(box.codes().size(), 1);
    EXPECT_TRUE(ChosenDbPath.isEmpty());
    EXPECT_EQ(fileBytes(dbPath), original);
}

TEST_F(MaintenanceTest, ABackupIsACopyThatOpensWithTheSameRows) {
    addTargetClient();
    const QString target = programDir.write(QStringLiteral("backup.mdb"), "an older backup");
    BackupAppraisalDatabase(target);
    EXPECT_EQ(box.codes(), QStringList{QStringLiteral("DB27")});
    EXPECT_TRUE(box.last().text.endsWith(target));
    EXPECT_EQ(ChosenDbPath, target);
    EXPECT_TRUE(QFileInfo::exists(dbPath));
    EXPECT_EQ(rowsBelowClients(target), rowsBelowClients(dbPath));
    EXPECT_EQ(rowsBelowClients(target)[kClients], 1);

    box.clear();
    BackupAppraisalDatabase(programDir.file(QStringLiteral("no/such/folder/backup.mdb")));
    EXPECT_EQ(box.codes(), QStringList{QStringLiteral("DB28")});
    EXPECT_TRUE(box.last().text.contains(
        programDir.file(QStringLiteral("no/such/folder/backup.mdb")) + QLatin1Char('\r')));
}

// A disk that fills during the backup: DB28 names the target and the reason, an older backup
// there stays, and no part file is left.
TEST_F(MaintenanceTest, ABackupOntoAFullDiskKeepsTheOlderCopyAndLeavesNoPart) {
    {
        Database db = DBEngine().openDatabase(dbPath);
        DBEngine().beginTrans();
        for (int i = 0; i < 600; ++i)
            addRow(db, kClients, {{"txtLast", QString(200, QLatin1Char('z'))}});
        DBEngine().commitTrans();
        DBEngine().closeDatabase(db);
    }
    const QString target = programDir.write(QStringLiteral("out/backup.mdb"), "an older backup");
    ASSERT_GT(QFileInfo(dbPath).size(), 64 * 1024);
    const test::ChildAnswer answer = test::RunWithFileSizeLimit(64 * 1024, [&](QByteArray& out) {
        BackupAppraisalDatabase(target);
        out = (box.codes().join(QLatin1Char(',')) + QLatin1Char('|') + box.last().text).toUtf8();
        return 0;
    });
    ASSERT_TRUE(answer.finished);
    EXPECT_TRUE(answer.text.startsWith("DB28|")) << answer.text.constData();
    EXPECT_TRUE(answer.text.contains((target + QLatin1Char('\r')).toUtf8()))
        << answer.text.constData();
    EXPECT_EQ(fileBytes(target), QByteArray("an older backup"));
    EXPECT_EQ(test::FolderEntries(programDir.file(QStringLiteral("out"))),
              QStringList{QStringLiteral("backup.mdb")});
    EXPECT_EQ(GetSettingValue(QStringLiteral("Backup"), QStringLiteral("Unfinished")), QString());
}

// A backup killed at any moment: the target is the older copy or the whole new one, and the
// next start leaves no part file.
TEST_F(MaintenanceTest, ABackupKilledAtAnyMomentLeavesTheOlderCopyOrTheWholeNewOne) {
    {
        Database db = DBEngine().openDatabase(dbPath);
        DBEngine().beginTrans();
        for (int i = 0; i < 3000; ++i)
            addRow(db, kClients, {{"txtLast", QString(200, QLatin1Char('z'))}});
        DBEngine().commitTrans();
        DBEngine().closeDatabase(db);
    }
    const int clients = rowsBelowClients(dbPath)[kClients];
    const QString target = programDir.write(QStringLiteral("out/backup.mdb"), "an older backup");
    // How long one backup takes here, so that the kills fall inside it.
    QElapsedTimer timer;
    timer.start();
    BackupAppraisalDatabase(target);
    const int micros = std::max<int>(1000, int(timer.nsecsElapsed() / 1000));
    QFile::remove(target);
    programDir.write(QStringLiteral("out/backup.mdb"), "an older backup");
    int killed = 0, older = 0, whole = 0;
    for (int k = 0; k < 25; ++k) {
        // The moments spread over twice one backup's time.
        killed += test::RunAndKillAfter(micros * k / 12, [&] { BackupAppraisalDatabase(target); });
        if (fileBytes(target) == QByteArray("an older backup")) {
            ++older;
        } else {
            EXPECT_TRUE(platform::dao::Engine::checkIntegrity(target).isEmpty()) << k;
            EXPECT_EQ(rowsBelowClients(target)[kClients], clients) << k;
            ++whole;
            QFile::remove(target);
            programDir.write(QStringLiteral("out/backup.mdb"), "an older backup");
        }
        RemoveLeftoverFiles(true);
        EXPECT_EQ(test::FolderEntries(programDir.file(QStringLiteral("out"))),
                  QStringList{QStringLiteral("backup.mdb")})
            << k;
    }
    std::printf("backup: %d kills, older copy kept %d, whole new copy %d\n", killed, older, whole);
    EXPECT_GT(killed, 0);
    EXPECT_GT(older, 0);
}

// What operations stopped dead leave is removed at the next start; nothing else is touched.
TEST_F(MaintenanceTest, TheNextStartRemovesLeftoversOfOurOwnAndNothingElse) {
    const QString data = QFileInfo(dbPath).absolutePath();
    // A backup stopped dead: its part files beside the target, the target noted.
    const QString target = programDir.write(QStringLiteral("out/backup.mdb"), "an older backup");
    programDir.write(QStringLiteral("out/backup.mdb.part"), "part");
    programDir.write(QStringLiteral("out/backup.mdb.part-journal"), "journal");
    programDir.write(QStringLiteral("out/backup.mdb.partial"), "the user's");
    ASSERT_TRUE(WriteSettingValue(QStringLiteral("Backup"), QStringLiteral("Unfinished"), target));
    // Super-journals: one of a finished transaction, one that a journal still names (a commit
    // under way in another program), and files that only look alike.
    const QString finished = QStringLiteral("DUDIVERU.MDB-mj0A1B2C3D");
    const QString live = QStringLiteral("DUDIVERU.MDB-mj11111111");
    programDir.write(QStringLiteral("DATA/") + finished,
                     (data + QStringLiteral("/DUDIVERU.MDB-journal")).toUtf8() + '\0');
    programDir.write(QStringLiteral("DATA/") + live,
                     (data + QStringLiteral("/pagewright.MDB-journal")).toUtf8() + '\0');
    programDir.write(QStringLiteral("DATA/pagewright.MDB-journal"),
                     QByteArray(512, 'j') + live.toUtf8() + QByteArray(8, '\0'));
    for (const char* other : {"DUDIVERU.MDB-mjnothex1", "other.MDB-mj0A1B2C3D", "notes.txt"})
        programDir.write(QStringLiteral("DATA/") + QLatin1String(other), "keep");
    // Conversion folders: of a process that has ended, of this running one, and another name.
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    const QString temp = QDir::tempPath();
    const QString endedRun = temp + QStringLiteral("/quillon-convert-%1-Ab12Cd").arg(ended);
    const QString runningRun = temp + QStringLiteral("/quillon-convert-%1-Ab12Cd").arg(::getpid());
    const QString otherName = temp + QStringLiteral("/quillon-convert-%1-notours").arg(ended);
    for (const QString& folder : {endedRun, runningRun, otherName}) {
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile photo(folder + QStringLiteral("/C1.cmp"));
        ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
    }
    // Temporary files of whole-file writers: of the ended process (removed), of this running
    // one, and names that only look alike, a link and a folder of such a name.
    const QString tail = QStringLiteral(".quillon-%1-0.tmp").arg(ended);
    const QString running = QStringLiteral(".quillon-%1-0.tmp").arg(::getpid());
    const QStringList deadWriters = {QStringLiteral("varadazo.ini") + tail,
                                     QStringLiteral("BMPS/jewelry1.jpg") + tail,
                                     QStringLiteral("DATA/DUDIVERU.MDB") + tail};
    for (const QString& name : deadWriters)
        programDir.write(name, "half");
    const QStringList keptNames = {
        QStringLiteral("userdic.txt") + running,
        QStringLiteral("1.bmp") + tail + QStringLiteral(".bak"),
        tail,
        QStringLiteral("BMPS/logo.bmp.quillon-x1-0.tmp"),
        QStringLiteral("BMPS/logo.bmp.quillon-%1.tmp").arg(ended),
        QStringLiteral("DATA/notes") + tail + QStringLiteral("/inside"),
    };
    for (const QString& name : keptNames)
        programDir.write(name, "keep");
    ASSERT_TRUE(QFile::link(programDir.file(QStringLiteral("varadazo.ini")),
                            programDir.file(QStringLiteral("BMPS/link") + tail)));
    for (const QString& name : deadWriters)
        ASSERT_TRUE(QFileInfo::exists(programDir.file(name))) << name.toStdString();
    QStringList dataBefore = test::FolderEntries(data);
    dataBefore.removeOne(QStringLiteral("DUDIVERU.MDB") + tail);

    RemoveLeftoverFiles(true);

    for (const QString& name : deadWriters)
        EXPECT_FALSE(QFileInfo::exists(programDir.file(name))) << name.toStdString();
    for (const QString& name : keptNames)
        EXPECT_TRUE(QFileInfo::exists(programDir.file(name))) << name.toStdString();
    EXPECT_TRUE(QFileInfo(programDir.file(QStringLiteral("BMPS/link") + tail)).isSymLink());

    EXPECT_EQ(test::FolderEntries(programDir.file(QStringLiteral("out"))),
              (QStringList{QStringLiteral("backup.mdb"), QStringLiteral("backup.mdb.partial")}));
    EXPECT_EQ(fileBytes(target), QByteArray("an older backup"));
    EXPECT_EQ(GetSettingValue(QStringLiteral("Backup"), QStringLiteral("Unfinished")), QString());
    QStringList dataAfter = dataBefore;
    dataAfter.removeOne(finished);
    EXPECT_EQ(test::FolderEntries(data), dataAfter);
    EXPECT_FALSE(QFileInfo::exists(endedRun));
    EXPECT_TRUE(QFileInfo::exists(runningRun + QStringLiteral("/C1.cmp")));
    EXPECT_TRUE(QFileInfo::exists(otherName + QStringLiteral("/C1.cmp")));
    QDir(runningRun).removeRecursively();
    QDir(otherName).removeRecursively();
}

TEST_F(MaintenanceTest, AppendCopiesEveryClientWithItsItemsUnderNewIds) {
    addTargetClient();
    ChosenDbPath = makeSource();
    const auto sourceRows = rowsBelowClients(ChosenDbPath);
    KeepUpdateDates = kTrue;
    AppendAppraisalDatabase();
    KeepUpdateDates = kFalse;
    EXPECT_EQ(box.codes(), QStringList{QStringLiteral("DB14")});
    EXPECT_TRUE(box.last().text.endsWith(QStringLiteral("\r3")));
    EXPECT_FALSE(AppraisalDatabase.isOpen());
    EXPECT_FALSE(AppendSourceDatabase.isOpen());

    auto rows = rowsBelowClients(dbPath);
    for (const auto& [table, count] : sourceRows)
        EXPECT_EQ(rows[table], count + (table == kClients ? 1 : 0)) << table.toStdString();
    EXPECT_EQ(rows[QStringLiteral("4Enhancements")], 2);
    EXPECT_EQ(rows[QStringLiteral("4Precious_Metals")], 2);

    Database db = DBEngine().openDatabase(dbPath);
    // Clients in zip order after the target's own, each with a new id.
    Recordset clients = db.openRecordset(kClients, {}, u"numClient_ID");
    QStringList names;
    std::vector<int32_t> ids;
    for (; !clients.eof(); clients.moveNext()) {
        names << clients.getText("txtLast");
        ids.push_back(clients.getInt32("numClient_ID"));
    }
    EXPECT_EQ(names, (QStringList{"Zeta", "Brown", "Clark", "Adams"}));
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3, 4}));
    clients.moveLast();
    EXPECT_EQ(clients.getText("txtDate"), QStringLiteral("2001-02-03"));
    EXPECT_EQ(clients.getText("txtU_Date"), QStringLiteral("2002-03-04"));
    EXPECT_EQ(clients.getText("txtPicture"), QStringLiteral("adams.jpg"));
    EXPECT_EQ(clients.getBytes("picPicture"), somePictureBytes(70000, 7));
    clients.close();

    Recordset items = db.openRecordset(kJewelry, {}, u"numJewelry_ID");
    for (int item = 0; item < 2; ++item, items.moveNext()) {
        EXPECT_EQ(items.getInt32("numClient_Id"), 4);
        EXPECT_EQ(items.getInt32("numJewelry_ID"), item + 1);
        EXPECT_EQ(items.getText("txtDate"), QStringLiteral("2010-01-0%1").arg(item + 1));
        EXPECT_EQ(items.getText("txtU_Date"), QStringLiteral("2011-01-0%1").arg(item + 1));
        EXPECT_EQ(items.getBytes("picPicture2"), somePictureBytes(5000, item));
        // Every row below the item carries the item's new keys, and the enhancement its
        // stone's new id.
        const QString item_ =
            QStringLiteral("numClient_Id = 4 AND numJewelry_Id = %1").arg(item + 1);
        EXPECT_EQ(db.countRows(u"3GemStones", item_), 1);
        Recordset gem = db.openRecordset(u"3GemStones", item_);
        EXPECT_EQ(
            db.countRows(u"4Enhancements",
                         item_ + QStringLiteral(" AND numDiamond_Rec = True AND numGem_Id = %1")
                                     .arg(gem.getInt32("numGem_Id"))),
            1);
        Recordset metal = db.openRecordset(u"3Metals", item_);
        EXPECT_EQ(
            db.countRows(
                u"4Precious_Metals",
                item_ + QStringLiteral(" AND numMetal_Id = %1").arg(metal.getInt32("numMetal_Id"))),
            1);
    }
    items.close();
    DBEngine().closeDatabase(db);

    // A second append gives every client twice; the source is left as it was.
    box.clear();
    AppendAppraisalDatabase();
    EXPECT_EQ(rowsBelowClients(dbPath)[kClients], 7);
    EXPECT_EQ(rowsBelowClients(dbPath)[kJewelry], 4);
    EXPECT_EQ(rowsBelowClients(ChosenDbPath), sourceRows);
}

TEST_F(MaintenanceTest, AppendingTheWorkingDatabaseItselfGivesDB13AndOpensNothing) {
    addTargetClient();
    ChosenDbPath = otherSpelling(dbPath);
    AppendAppraisalDatabase();
    EXPECT_EQ(box.codes(), QStringList{QStringLiteral("DB13")});
    EXPECT_FALSE(AppraisalDatabase.isOpen());
    EXPECT_FALSE(AppendSourceDatabase.isOpen());
    EXPECT_EQ(rowsBelowClients(dbPath)[kClients], 1);
}

TEST_F(MaintenanceTest, AppendingAFileThatIsNoAppraisalDatabaseGivesDB39AndChangesNothing) {
    addTargetClient();
    const QByteArray target = fileBytes(dbPath);
    const QByteArray parameters = fileBytes(ParameterDbPath);
    const QString text = programDir.write(QStringLiteral("notes.txt"), "Ring, gold, 14k\r\n");
    for (const QString& chosen : {text, ParameterDbPath}) {
        box.clear();
        ChosenDbPath = chosen;
        EXPECT_NO_THROW(AppendAppraisalDatabase()) << chosen.toStdString();
        EXPECT_EQ(box.codes(), QStringList{QStringLiteral("DB39")});
        EXPECT_TRUE(box.last().text.endsWith(chosen));
        EXPECT_FALSE(AppraisalDatabase.isOpen());
        EXPECT_FALSE(AppendSourceDatabase.isOpen());
        EXPECT_TRUE(DBEngine().openDatabases().empty());
        EXPECT_EQ(fileBytes(dbPath), target);
    }
    EXPECT_EQ(fileBytes(ParameterDbPath), parameters);
    EXPECT_EQ(fileBytes(text), QByteArray("Ring, gold, 14k\r\n"));
}

TEST_F(MaintenanceTest, AppendCopiesTheItemsOfAClientOldestFirst) {
    const QString path = programDir.file(QStringLiteral("dated.mdb"));
    data::CreateAppraisalDatabase(path, 5);
    {
        Database db = DBEngine().openDatabase(path);
        const int32_t client = addRow(db, kClients, {{"txtLast", "Dated"}});
        for (const char* date : {"2015-05-05", "2003-03-03", "2010-10-10"})
            addRow(db, kJewelry, {{"numClient_Id", client}, {"txtDate", date}, {"txtDesc", date}});
        DBEngine().closeDatabase(db);
    }
    ChosenDbPath = path;
    AppendAppraisalDatabase();
    ASSERT_EQ(box.codes(), QStringList{QStringLiteral("DB14")});
    Database db = DBEngine().openDatabase(dbPath);
    Recordset items = db.openRecordset(kJewelry, {}, u"numJewelry_ID");
    QStringList dates;
    for (; !items.eof(); items.moveNext())
        dates << items.getText("txtDesc");
    items.close();
    DBEngine().closeDatabase(db);
    EXPECT_EQ(dates, QStringList({"2003-03-03", "2010-10-10", "2015-05-05"}));
}

TEST_F(MaintenanceTest, DeleteAllRemovesEveryClientItemAndComponentInOneGo) {
    // The working database gets what the source holds, plus a row of an item whose client
    // is long gone.
    ChosenDbPath = makeSource();
    AppendAppraisalDatabase();
    {
        Database db = DBEngine().openDatabase(dbPath);
        addRow(db, QStringLiteral("3Metals"), {{"numClient_Id", 99}, {"numJewelry_Id", 99}});
        DBEngine().closeDatabase(db);
    }
    box.clear();
    box.answerNo();
    DeleteAllClients();
    EXPECT_EQ(box.questions(), QStringList{QStringLiteral("9")});
    EXPECT_TRUE(
        box.last().text.endsWith(QStringLiteral(" 3 ") + GetLabelText(lbl::DeleteAllCount)));
    EXPECT_EQ(rowsBelowClients(dbPath)[kClients], 3);

    box.clear();
    box.answerYes();
    DeleteAllClients();
    EXPECT_EQ(box.codes(), (QStringList{QString(), QStringLiteral("DB16")}));
    for (const auto& [table, count] : rowsBelowClients(dbPath))
        EXPECT_EQ(count, 0) << table.toStdString();
    EXPECT_FALSE(AppraisalDatabase.isOpen());
}

} // namespace
