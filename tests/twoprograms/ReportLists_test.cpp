// Two reports programs on one data folder, as two workstations run them: each list shows,
// marks and deletes the rows it found, whatever the other finds meanwhile; Done that meets the
// other program's lock keeps the list and its marks; the rows of a program that has ended go
// at the next start.
#include "tests/reports/ReportListFixture.h"
#include "tests/twoprograms/OtherProgramsLock.h"

#include <QProcess>
#include <QSet>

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
    // The owners of the work table's rows, each once.
    QSet<QString> owners() {
        openDb();
        QSet<QString> out;
        auto rs = AppraisalDatabase.openRecordset(u"5Reports");
        for (; !rs.eof(); rs.moveNext())
            out.insert(rs.isNull(data::kReportOwnerColumn) ? QStringLiteral("(null)")
                                                           : rs.getText(data::kReportOwnerColumn));
        return out;
    }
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

// At a start, the work table of an earlier layout (no owner column) loses its rows and gets the
// column; rows of runs that have ended on this machine, and rows that name no run, go; rows of
// this run and of runs on other machines stay. No item is touched.
TEST_F(ReportListsTest, RowsOfEndedRunsAndOfAnEarlierLayoutGoAtTheNextStart) {
    addClients(0, 2);
    closeDb();
    runOnFile("INSERT INTO \"5Reports\" (numClient_Id, numJewelry_Id, txtLast) "
              "VALUES (1, 1, 'Left by an earlier version')");
    ASSERT_TRUE(start());
    end();
    EXPECT_TRUE(owners().isEmpty());
    EXPECT_EQ(itemCount(), 2);

    const QStringList own = data::ReportRowsOwner().split(QLatin1Char('-'));
    ASSERT_EQ(own.size(), 4);
    const struct {
        const char* name;
        QString owner; // "" for Null
        bool stays;
    } rows[] = {
        {"no owner", QString(), false},
        {"empty owner", QStringLiteral("''"), false},
        {"ended process", own[0] + QStringLiteral("-") + own[1] + QStringLiteral("-999999999-1"),
         false},
        {"before the machine started again", own[0] + QStringLiteral("-0000000000000000-1-2"),
         false},
        {"another machine", QStringLiteral("0123456789abcdef-") + own[1] + QStringLiteral("-1-2"),
         true},
        {"this run", data::ReportRowsOwner(), true},
    };
    closeDb();
    for (const auto& r : rows) {
        const QString owner = r.owner.isNull() ? QStringLiteral("NULL")
                              : r.owner.startsWith(QLatin1Char('\''))
                                  ? r.owner
                                  : QLatin1Char('\'') + r.owner + QLatin1Char('\'');
        runOnFile(QStringLiteral("INSERT INTO \"5Reports\" (numClient_Id, numJewelry_Id, txtLast, "
                                 "txtReport_Owner) VALUES (1, 1, '%1', %2)")
                      .arg(QLatin1String(r.name), owner)
                      .toUtf8()
                      .constData());
    }
    ASSERT_TRUE(start());
    end();
    QSet<QString> expected;
    for (const auto& r : rows)
        if (r.stays)
            expected.insert(r.owner);
    EXPECT_EQ(owners(), expected);
    EXPECT_EQ(itemCount(), 2);
}
