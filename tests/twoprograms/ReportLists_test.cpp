// Two reports programs on one data folder, as two workstations run them: each list shows,
// marks and deletes the rows it found, whatever the other finds meanwhile; Done that meets the
// other program's lock keeps the list and its marks; a program stopped dead leaves nothing in
// the file, and the rows that earlier versions kept in the file go at the next start.
#include "tests/reports/ReportListFixture.h"
#include "tests/twoprograms/OtherProgramsLock.h"

#include <QDir>
#include <QProcess>

using namespace test;

namespace {

class ReportListsTest : public ReportListTest {
protected:
    // The other reports program: finds the clients whose last name begins with `last` and
    // builds its list from them, then ends.
    void otherProgramFinds(const QString& last) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(REPORTS_CHILD), {appraisalDb(), last});
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0);
        EXPECT_TRUE(p.readAll().startsWith("built ")) << "the other list was built";
    }
    // A number that a query of the database file gives, read through a connection of its own,
    // as another tool reads the file.
    int64_t fileNumber(const char* sql) {
        sqlite3* db = nullptr;
        EXPECT_EQ(
            sqlite3_open_v2(appraisalDb().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), SQLITE_OK) << sql;
        const int64_t n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
        sqlite3_finalize(st);
        sqlite3_close(db);
        return n;
    }
    int64_t fileRows() { return fileNumber("SELECT count(*) FROM \"5Reports\""); }
    std::vector<int32_t> addOtherClients(int count) {
        std::vector<int32_t> ids;
        for (int n = 1; n <= count; ++n)
            ids.push_back(
                addItem(addClient(QStringLiteral("M%1").arg(n)), QStringLiteral("D-%1").arg(n)));
        return ids;
    }
};

} // namespace

// A lists its four clients; B finds four others and builds its list; A marks its row 2 and
// presses Done: A's item of row 2 is deleted, and nothing else.
TEST_F(ReportListsTest, DoneDeletesExactlyTheItemsThisListShowedAndMarked) {
    const std::vector<int32_t> ours = addClients(0, 4);
    const std::vector<int32_t> theirs = addOtherClients(4);
    openList(QStringLiteral("L"));
    ASSERT_EQ(list()->grdReports->Rows(), 5);
    otherProgramFinds(QStringLiteral("M"));

    mark(2, false);
    ASSERT_EQ(list()->grdReports->TextMatrix(2, 3), lastName(2));
    box.answerYes();
    list()->cmdCancel_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(box.questions(), QStringList({QStringLiteral("Rpt3")}));
    ASSERT_EQ(box.codes().last(), QStringLiteral("DB26"));
    EXPECT_TRUE(box.last().text.contains(QStringLiteral(" 4: 1 Jewelry records.")))
        << box.last().text.toStdString();
    for (size_t i = 0; i < ours.size(); ++i)
        EXPECT_EQ(itemExists(ours[i]), i != 1) << "our item of row " << i + 1;
    for (size_t i = 0; i < theirs.size(); ++i)
        EXPECT_TRUE(itemExists(theirs[i])) << "the other program's item " << i + 1;
}

// Done while another program holds the database: the wait ends without the lock, the cause is
// named in words, and the list stays with its marks; Done once the lock is gone deletes them.
TEST_F(ReportListsTest, DoneUnderAnotherProgramsLockKeepsTheMarksAndTheListUntilDoneAgain) {
    const std::vector<int32_t> ids = addClients(0, 3);
    openList();
    mark(1, false);
    mark(3, false);
    {
        const OtherProgramsLock lock(appraisalDb());
        list()->cmdCancel_Click();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(box.codes(), QStringList({QStringLiteral("DB37")}));
    EXPECT_TRUE(box.last().text.contains(GetLabelText(lbl::CauseInUse)))
        << box.last().text.toStdString();
    EXPECT_TRUE(box.questions().join(QString()).isEmpty());
    ASSERT_NE(list(), nullptr) << "the list stays open";
    for (int row : {1, 3})
        EXPECT_EQ(list()->grdReports->TextMatrix(row, 2), QStringLiteral("DELETE"));
    EXPECT_EQ(itemCount(), 3);

    box.clear();
    box.answerYes();
    list()->cmdCancel_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(box.questions(), QStringList({QStringLiteral("Rpt3")}));
    EXPECT_EQ(box.codes().last(), QStringLiteral("DB26"));
    EXPECT_EQ(topName(), screens::frmClient);
    EXPECT_FALSE(itemExists(ids[0]));
    EXPECT_TRUE(itemExists(ids[1]));
    EXPECT_FALSE(itemExists(ids[2]));
}

// At a start, the rows that earlier versions kept in the file's work table go: those of a table
// without an owner column, and, in a table that has one, those of every run, ended or not, of
// this machine or another. No item is touched, and the table keeps its layout.
TEST_F(ReportListsTest, RowsThatEarlierVersionsKeptInTheFileGoAtTheNextStart) {
    addClients(0, 2);
    closeDb();
    runOnFile("INSERT INTO \"5Reports\" (numClient_Id, numJewelry_Id, txtLast) "
              "VALUES (1, 1, 'Left by an earlier version')");
    ASSERT_TRUE(start());
    end();
    EXPECT_EQ(fileRows(), 0);
    EXPECT_EQ(itemCount(), 2);

    closeDb();
    runOnFile("ALTER TABLE \"5Reports\" ADD COLUMN txtReport_Owner VARCHAR(100);"
              "CREATE INDEX \"5Reports.ReportOwner\" ON \"5Reports\" (txtReport_Owner);"
              "INSERT INTO \"5Reports\" (numClient_Id, numJewelry_Id, txtLast, txtExecutor, "
              "txtReport_Owner) VALUES (1, 1, 'no owner', 'DELETE', NULL), "
              "(1, 1, 'ended process', '', 'a-b-999999999-1'), "
              "(1, 1, 'another machine', 'Exclude', '0123456789abcdef-0-1-2')");
    const int64_t columns = fileNumber("SELECT count(*) FROM pragma_table_info('5Reports')");
    ASSERT_TRUE(start());
    end();
    EXPECT_EQ(fileRows(), 0);
    EXPECT_EQ(fileNumber("SELECT count(*) FROM pragma_table_info('5Reports')"), columns);
    EXPECT_EQ(itemCount(), 2);
}

// Another reports program builds its list and is stopped dead while it shows it, as a
// workstation that crashes (on this machine or any other: its list never was in the file).
// Meanwhile and after, the file holds no row of it and has not grown, no file is left beside
// it, and this program's next list is built and shown as it is alone.
TEST_F(ReportListsTest, AListStoppedDeadLeavesNothingThatSlowsTheNextList) {
    constexpr int kOthers = 100;
    const std::vector<int32_t> ours = addClients(0, 4);
    addOtherClients(kOthers);
    closeDb();
    const QStringList before = QDir(programDir.file(QStringLiteral("DATA"))).entryList(QDir::Files);
    const int64_t pages = fileNumber("PRAGMA page_count");

    QProcess other;
    other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    other.start(QStringLiteral(REPORTS_CHILD),
                {appraisalDb(), QStringLiteral("M"), QStringLiteral("hold")});
    ASSERT_TRUE(other.waitForReadyRead(60000));
    EXPECT_EQ(other.readLine().trimmed(), QByteArray("built ") + QByteArray::number(kOthers));
    EXPECT_EQ(fileRows(), 0) << "the other list is not in the file";

    openList(QStringLiteral("L"));
    EXPECT_EQ(list()->grdReports->Rows(), int(ours.size()) + 1);
    for (int row = 1; row <= int(ours.size()); ++row)
        EXPECT_EQ(list()->grdReports->TextMatrix(row, 3), lastName(row));
    end();

    other.kill();
    ASSERT_TRUE(other.waitForFinished(60000));
    EXPECT_EQ(fileRows(), 0);
    EXPECT_EQ(fileNumber("PRAGMA page_count"), pages) << "the file has not grown";
    EXPECT_EQ(QDir(programDir.file(QStringLiteral("DATA"))).entryList(QDir::Files), before);
    // The next list, in a program started after the crash, finds its own rows alone.
    openList(QStringLiteral("L"));
    EXPECT_EQ(list()->grdReports->Rows(), int(ours.size()) + 1);
    EXPECT_EQ(list()->lblCount->text(), QString::number(ours.size()));
    EXPECT_TRUE(box.codes().isEmpty()) << box.codes().join(u',').toStdString();
}
