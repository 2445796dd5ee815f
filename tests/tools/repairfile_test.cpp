// The repair tool on copies of an appraisal file: a sound one is found in order, a damaged one
// is rebuilt in place with the damaged file kept beside it, and the report's counts, the rows
// left out and the kept copy are printed; the exit code says whether the repair ran to its end.
#include "data/AppraisalSchema.h"
#include "data/ParameterSchema.h"
#include "data/modDB.h"
#include "tests/support/TempFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

struct ToolRun {
    int code = -1;
    QString out;
};

ToolRun repairfile(const QStringList& args) {
    QProcess tool;
    tool.start(QStringLiteral(QUILLON_REPAIRFILE), args);
    EXPECT_TRUE(tool.waitForFinished(60000));
    ToolRun run;
    run.code = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    run.out = QString::fromUtf8(tool.readAllStandardOutput());
    return run;
}

// An appraisal file with two clients, the first with an item whose photo lies on overflow
// pages of its own; the pages of that photo, in the order of its bytes.
std::vector<qint64> makeFile(const QString& path) {
    data::CreateAppraisalDatabase(path, 5);
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db,
                           "INSERT INTO \"1Clients\" (txtLast) VALUES ('Adams'), ('Brown');"
                           "INSERT INTO \"2Jewelry\" (numClient_Id, txtDesc, picPicture) VALUES "
                           "(1, 'Ring', randomblob(30000))",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    std::vector<qint64> pages;
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT pageno FROM dbstat WHERE name = '2Jewelry' AND "
                                 "pagetype = 'overflow' ORDER BY path",
                                 -1, &st, nullptr),
              SQLITE_OK);
    while (sqlite3_step(st) == SQLITE_ROW)
        pages.push_back(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return pages;
}

bool sound(const QString& path) {
    sqlite3* db = nullptr;
    bool ok = false;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            ok = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return ok;
}

} // namespace

TEST(RepairFile, ASoundFileIsInOrderAndADamagedOneIsRebuiltBesideItsKeptCopy) {
    test::TempFolder temp;
    const QString file = temp.file(QStringLiteral("DUDIVERU.MDB"));
    const auto photo = makeFile(file);
    ASSERT_GE(photo.size(), size_t(4));

    const ToolRun inOrder = repairfile({file});
    EXPECT_EQ(inOrder.code, 0) << inOrder.out.toStdString();
    EXPECT_TRUE(inOrder.out.startsWith(QStringLiteral("DB8: "))) << inOrder.out.toStdString();
    EXPECT_TRUE(inOrder.out.contains(QStringLiteral("is in order"))) << "the message's text";
    EXPECT_TRUE(inOrder.out.contains(file));
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".damaged")));

    // The last page of the photo overwritten, as a failing disk returns it.
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek((photo.back() - 1) * 4096);
        f.write(QByteArray(4096, '\x5a'));
    }
    const QByteArray damaged = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const ToolRun rebuilt = repairfile({file});
    EXPECT_EQ(rebuilt.code, 0) << rebuilt.out.toStdString();
    // The report's message with what was left out, the appraisal it touches, the kept copy and
    // the list beside it, which names the row.
    EXPECT_TRUE(rebuilt.out.contains(QStringLiteral("DB42: "))) << rebuilt.out.toStdString();
    EXPECT_TRUE(rebuilt.out.contains(QStringLiteral("Adams, item 1"))) << rebuilt.out.toStdString();
    EXPECT_TRUE(rebuilt.out.contains(file + QStringLiteral(".damaged")));
    const QString listed = file + QStringLiteral(".damaged.txt");
    EXPECT_TRUE(rebuilt.out.contains(listed)) << rebuilt.out.toStdString();
    QFile list(listed);
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_TRUE(list.readAll().contains("2Jewelry 1"));
    EXPECT_TRUE(sound(file));
    QFile kept(file + QStringLiteral(".damaged"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged) << "the damaged file is kept as it was";
}

TEST(RepairFile, AFileThatIsNotThereIsAnErrorOfTheCommandLine) {
    test::TempFolder temp;
    const ToolRun run = repairfile({temp.file(QStringLiteral("none.mdb"))});
    EXPECT_EQ(run.code, 2);
}

// DATA/pagewright.MDB is repaired as the parameter file: its lost factors row is put back from
// the program's defaults and named, and a second run finds it in order.
TEST(RepairFile, TheParameterFileIsRepairedFromTheProgramsDefinitions) {
    test::TempFolder temp;
    const QString file = temp.file(QStringLiteral("pagewright.MDB"));
    data::CreateParameterDatabase(file);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "DELETE FROM \"2Factors\"", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    const ToolRun run = repairfile({file});
    EXPECT_EQ(run.code, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("DB220: "))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Factors"))) << run.out.toStdString();
    EXPECT_TRUE(sound(file));
    const ToolRun again = repairfile({file});
    EXPECT_TRUE(again.out.startsWith(QStringLiteral("DB8: "))) << again.out.toStdString();
}
