// The report work table: built from a client or a jewelry selection, replaced as a whole,
// read back in its order, and left as it was when a build fails.
#include "tests/reports/ReportsFixture.h"

#include "core/modService.h"
#include "data/TableFamily.h"
#include "data/TransactionGuard.h"
#include "reports/JewelrySearch.h"

#include <sqlite3.h>

using namespace test;

namespace {

// Sets up the tests of the two report builders. A builder takes no criteria: it works on the
// client or jewelry list that the matching Select call has just opened, so each build helper runs
// the pair in that order. The constructor opens the database, so a test body can add clients and
// items at once.
class ReportRowsBuildTest : public ReportsTest {
protected:
    ReportRowsBuildTest() { openDb(); }

    // With no criteria every client is selected. The return value is the builder's error code: 0
    // for a finished build, not a number of rows. The rows are counted in SelectedItemCount and
    // rowCount().
    int buildByClient(const QString& criteria = {}) {
        SelectClientList(criteria);
        return reports::BuildReportRowsByClient();
    }
    int buildByJewelry(const QString& criteria = {}) {
        SelectJewelryList(criteria);
        return reports::BuildReportRowsByJewelry();
    }
    int rowCount() { return AppraisalDatabase.countRows(u"5Reports"); }
    // Writes the mark through the program's own connection, one edit and update per row, so a
    // following build can be checked for dropping the marks or a failed one for keeping them.
    void markAll(const QString& mark) {
        auto rs = AppraisalDatabase.openRecordset(u"5Reports");
        for (; !rs.eof(); rs.moveNext()) {
            rs.edit();
            rs.setValue("txtExecutor", mark);
            rs.update();
        }
    }
    // Runs `sql` on the database file itself, as another tool would.
    void onFile(const char* sql) {
        // The program's connection is closed while the statement runs, and openDb() gives the test
        // a new one afterwards. Call this before the build whose rows are to be checked, and hold
        // no open recordset across it.
        closeDb();
        sqlite3* db = nullptr;
        // ASSERT_EQ can only be used in a function that returns void, which is why this helper
        // gives nothing back.
        ASSERT_EQ(sqlite3_open(appraisalDb().toUtf8().constData(), &db), SQLITE_OK);
        char* error = nullptr;
        // sqlite3_exec runs a whole string of statements separated by semicolons, which the copy
        // test relies on. The error text is allocated by SQLite and freed below; on success it
        // stays null, and sqlite3_free accepts null.
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
        openDb();
    }
};

TEST_F(ReportRowsBuildTest, TheRowsBindToTheTable) {
    // An empty list is a pass. On a failure the problems are printed one per line, so one run
    // names them all.
    EXPECT_TRUE(data::ReportRowBindingProblems().isEmpty())
        << data::ReportRowBindingProblems().join(QLatin1Char('\n')).toStdString();
}

// The items go in as A-1, C-1, A-2 but are expected grouped under their clients by last name.
// Baker owns nothing and so gets no row at all, not a row with empty item fields. The last field
// of each expected row is the mark (txtExecutor), which is blank after a build.
TEST_F(ReportRowsBuildTest, ByClientEveryItemOfEverySelectedClientAndNoneForAClientWithout) {
    const int32_t ann = addClient(QStringLiteral("Adams"), QStringLiteral("Ann"));
    const int32_t bob = addClient(QStringLiteral("Baker"), QStringLiteral("Bob"));
    const int32_t cy = addClient(QStringLiteral("Cole"), QStringLiteral("Cy"));
    addItem(ann, QStringLiteral("A-1"));
    addItem(cy, QStringLiteral("C-1"));
    addItem(ann, QStringLiteral("A-2"));
    (void)bob;
    EXPECT_EQ(buildByClient(), 0);
    EXPECT_EQ(reportRows(), QStringList({QStringLiteral("Adams|Ann|%1|A-1|").arg(ann),
                                         QStringLiteral("Adams|Ann|%1|A-2|").arg(ann),
                                         QStringLiteral("Cole|Cy|%1|C-1|").arg(cy)}));
    EXPECT_EQ(SelectedItemCount, 3);
    // The build closes the selection it walked, so the next Select call starts from a closed list.
    // The test of a failing build checks the same for ClientList.
    EXPECT_FALSE(ClientList.isOpen());
    EXPECT_FALSE(JewelryList.isOpen());

    // Only a client without items: an empty table.
    EXPECT_EQ(buildByClient(QStringLiteral("txtLast = 'Baker'")), 0);
    // One client is selected here and the count is still 0, so SelectedItemCount counts rows and
    // not clients. The first build had three clients and three items, so it could not tell the two
    // apart.
    EXPECT_EQ(rowCount(), 0);
    EXPECT_EQ(SelectedItemCount, 0);
}

// The items alternate between the clients (C-1, A-1, C-2, A-2). A build that carried over the
// client of the item before would put a wrong name on a row here, which items added client by
// client could hide.
TEST_F(ReportRowsBuildTest, ByJewelryEachItemCarriesItsOwnClient) {
    const int32_t ann = addClient(QStringLiteral("Adams"), QStringLiteral("Ann"));
    const int32_t cy = addClient(QStringLiteral("Cole"), QStringLiteral("Cy"));
    addItem(cy, QStringLiteral("C-1"));
    addItem(ann, QStringLiteral("A-1"));
    addItem(cy, QStringLiteral("C-2"));
    addItem(ann, QStringLiteral("A-2"));
    EXPECT_EQ(buildByJewelry(), 0);
    EXPECT_EQ(reportRows(), QStringList({QStringLiteral("Adams|Ann|%1|A-1|").arg(ann),
                                         QStringLiteral("Adams|Ann|%1|A-2|").arg(ann),
                                         QStringLiteral("Cole|Cy|%1|C-1|").arg(cy),
                                         QStringLiteral("Cole|Cy|%1|C-2|").arg(cy)}));
    EXPECT_FALSE(JewelryList.isOpen());
}

TEST_F(ReportRowsBuildTest, ANewBuildReplacesTheRowsAndMarksOfTheLastOne) {
    const int32_t ann = addClient(QStringLiteral("Adams"), QStringLiteral("Ann"));
    addItem(ann, QStringLiteral("A-1"));
    ASSERT_EQ(buildByClient(), 0);
    // The mark must be gone after the next build: A-1 is selected again, yet it is expected with
    // an empty last field, so its row is written anew and not kept. The second build goes by
    // jewelry, so one builder also replaces what the other one left.
    markAll(QStringLiteral("DELETE"));
    const int32_t cy = addClient(QStringLiteral("Cole"), QStringLiteral("Cy"));
    addItem(cy, QStringLiteral("C-1"));
    ASSERT_EQ(buildByJewelry(), 0);
    EXPECT_EQ(reportRows(), QStringList({QStringLiteral("Adams|Ann|%1|A-1|").arg(ann),
                                         QStringLiteral("Cole|Cy|%1|C-1|").arg(cy)}));
}

// Each run keeps its list in a work table of its own: the list of another reports program (a
// connection of its own on the same file, building its list as this one does) is never seen,
// never emptied by this run's build, and this run's list is never seen by it; rows that an
// earlier version left in the file's work table are not in the list either.
TEST_F(ReportRowsBuildTest, ANewBuildFindsAndEmptiesThisRunsListAloneWhateverOthersKeep) {
    const int32_t ann = addClient(QStringLiteral("Adams"), QStringLiteral("Ann"));
    addItem(ann, QStringLiteral("A-1"));
    addItem(ann, QStringLiteral("A-2"));
    const QStringList listed = {QStringLiteral("Adams|Ann|%1|A-1|").arg(ann),
                                QStringLiteral("Adams|Ann|%1|A-2|").arg(ann)};
    // Rows in the file's table, as an earlier version left them.
    onFile("INSERT INTO \"5Reports\" (numClient_Id, numJewelry_Id, txtLast, txtExecutor) "
           "VALUES (1, 1, 'Earlier', 'DELETE')");
    // This connection stays open until the end of the test. A temporary table belongs to its
    // connection and goes when that closes, so closing earlier would lose the other list before it
    // could be checked.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(appraisalDb().toUtf8().constData(), &other), SQLITE_OK);
    const auto otherRun = [&](const char* sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
        sqlite3_free(error);
    };
    // The argument is pasted in after FROM, so it may carry a WHERE clause, as the calls below use
    // it. A statement that gives no row returns -1, which cannot be taken for a count of 0.
    const auto otherCount = [&](const char* table) {
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = QByteArray("SELECT count(*) FROM ") + table;
        EXPECT_EQ(sqlite3_prepare_v2(other, sql.constData(), -1, &st, nullptr), SQLITE_OK);
        const int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
        sqlite3_finalize(st);
        return n;
    };
    // The other program's list, marked, in its own work table.
    otherRun("CREATE TEMP TABLE \"5Reports\" AS SELECT * FROM main.\"5Reports\" WHERE 0");
    // WHERE 0 above copied the columns without any row. From then on a plain "5Reports" on this
    // connection means the temporary table, as SQLite looks there first, so the statements name
    // temp or main outright.
    otherRun("INSERT INTO temp.\"5Reports\" (numClient_Id, numJewelry_Id, txtLast, txtExecutor) "
             "VALUES (1, 1, 'Other', 'DELETE'), (1, 2, 'Other', 'Exclude')");
    // The first round builds beside the other list and the row left in the file. The second also
    // meets the rows that markAll has just marked, and must again give the same two rows with
    // blank marks.
    for (int build = 0; build < 2; ++build) {
        SCOPED_TRACE(build);
        ASSERT_EQ(buildByJewelry(), 0);
        EXPECT_EQ(reportRows(), listed);
        markAll(QStringLiteral("DELETE"));
        EXPECT_EQ(otherCount("temp.\"5Reports\" WHERE txtExecutor <> ''"), 2)
            << "the other list and its marks stay";
        // The count of 1 is the 'Earlier' row put in above: the two rows of this build are not
        // added to it, and the build's emptying does not remove it. The next check finds its mark
        // still there too.
        EXPECT_EQ(otherCount("main.\"5Reports\""), 1) << "this run writes nothing to the file";
        EXPECT_EQ(otherCount("main.\"5Reports\" WHERE txtExecutor = 'DELETE'"), 1);
    }
    sqlite3_close(other);
}

// The list of this run's rows comes in its order along its own table's index on the names,
// whatever other runs keep and whatever an earlier version left in the file's table: no run's
// rows lie in the way, and no form of the criteria needs to keep another index out.
TEST_F(ReportRowsBuildTest, TheListIsReadAlongTheNamesIndexOfItsOwnTable) {
    const int32_t ann = addClient(QStringLiteral("Adams"), QStringLiteral("Ann"));
    addItem(ann, QStringLiteral("A-1"));
    addItem(ann, QStringLiteral("A-2"));
    // The order of the columns matters: SQLite can follow an index for a sort only when the sort
    // columns come in the order of the index. Change one without the other and the plan gets a
    // sorting step.
    const QString sort = QStringLiteral("txtLast, txtMI, txtFirst, txtCertNo, txtU_Date");
    const QStringList listed = {QStringLiteral("Adams|Ann|%1|A-1|").arg(ann),
                                QStringLiteral("Adams|Ann|%1|A-2|").arg(ann)};
    // The first round runs with nothing left in the file's table, the second with three rows
    // there. The plan and the list must be the same in both.
    for (const int leftInFile : {0, 3}) {
        SCOPED_TRACE(leftInFile);
        for (int i = 0; i < leftInFile; ++i)
            onFile("INSERT INTO \"5Reports\" (numClient_Id, numJewelry_Id, txtLast) "
                   "VALUES (1, 1, 'Other')");
        ASSERT_EQ(buildByJewelry(), 0);
        // The plan is SQLite's own account of how it would run the query. The first check looks
        // for the index name anywhere in the joined text; the second compares whole lines, and
        // that line stands for a separate sort of the result.
        const QStringList plan = AppraisalDatabase.queryPlan(u"5Reports", {}, sort);
        const QString shown = plan.join(QLatin1Char('\n'));
        EXPECT_TRUE(shown.contains(QLatin1String("USING INDEX 5Reports.PrimaryKey")))
            << shown.toStdString();
        EXPECT_FALSE(plan.contains(QStringLiteral("USE TEMP B-TREE FOR ORDER BY")))
            << shown.toStdString();
        EXPECT_EQ(reportRows(), listed);
    }
}

// Both rows share client and certificate number, so they tie in the index on the names. That index
// is called PrimaryKey but must accept equal values, or the second row would be refused.
TEST_F(ReportRowsBuildTest, RowsWithEqualIndexValuesAreAllKept) {
    const int32_t ann = addClient(QStringLiteral("Adams"), QStringLiteral("Ann"));
    addItem(ann, QStringLiteral("SAME"));
    addItem(ann, QStringLiteral("SAME"));
    ASSERT_EQ(buildByClient(), 0);
    EXPECT_EQ(rowCount(), 2);
}

// The data separates the possible orders. Ignoring case, the three Adams tie and the middle
// initial decides: A (Bob), B (Zed), C (Amy). Sorting by first name before the initial would start
// with Amy, and a sort by character code would put "Adams" ahead of "adams", that is C before B.
TEST_F(ReportRowsBuildTest, TheListComesBackByLastNameMiddleInitialAndFirstNameIgnoringCase) {
    for (const auto& [last, first, mi] :
         {std::tuple{"baker", "", ""}, std::tuple{"adams", "Zed", "B"},
          std::tuple{"Adams", "Amy", "C"}, std::tuple{"ADAMS", "Bob", "A"}}) {
        const int32_t id = addClient(QString::fromLatin1(last), QString::fromLatin1(first),
                                     QString::fromLatin1(mi));
        addItem(id, QStringLiteral("X"));
    }
    ASSERT_EQ(buildByJewelry(), 0);
    // The rows are read back through SelectReportList and ReadReportRecord, which fills
    // CurrentClient, so the order checked is the one the program's list gets and not the order of
    // the build.
    SelectReportList(QString());
    QStringList order;
    for (; !ReportList.eof(); ReportList.moveNext()) {
        ReadReportRecord();
        order << CurrentClient.txtLast + QLatin1Char('|') + CurrentClient.txtMI + QLatin1Char('|') +
                     CurrentClient.txtFirst;
    }
    EXPECT_EQ(order, QStringList({QStringLiteral("ADAMS|A|Bob"), QStringLiteral("adams|B|Zed"),
                                  QStringLiteral("Adams|C|Amy"), QStringLiteral("baker||")}));
}

TEST_F(ReportRowsBuildTest, TheUpdateDateIsWrittenFromTheItemsDatePartsAndShownAsShortDate) {
    const int32_t ann = addClient(QStringLiteral("Adams"), QStringLiteral("Ann"));
    addItem(ann, QStringLiteral("A-1"));
    // Reads the one item into CurrentJewelry, so the rows added below start from a real record and
    // differ in their date fields alone.
    SelectJewelryList(QString());
    ReadJewelryListRecord();
    CloseRecordset(JewelryList);
    // The last two cases are no calendar dates, 30 February and all zeros. They must be stored as
    // Null, neither moved to a nearby day nor written as text.
    const struct {
        int16_t year, month, day;
        QVariant stored;
    } cases[] = {{2026, 3, 4, QStringLiteral("2026-03-04")},
                 {1999, 12, 31, QStringLiteral("1999-12-31")},
                 {2026, 2, 30, QVariant()},
                 {0, 0, 0, QVariant()}};
    for (const auto& c : cases) {
        ClearReportsTable();
        CurrentJewelry.numU_Year = c.year;
        CurrentJewelry.numU_Month = c.month;
        CurrentJewelry.numU_Day = c.day;
        // The text is nonsense on purpose. A row written from it, and not from the three numbers,
        // would fail in all four cases.
        CurrentJewelry.txtU_Date = QStringLiteral("not a date at all");
        AddReportRecord();
        ReportsTable.close();
        SelectReportList(QString());
        ASSERT_FALSE(ReportList.eof());
        EXPECT_EQ(ReportList.isNull("txtU_Date"), c.stored.isNull()) << c.year << "-" << c.month;
        // An empty QVariant turns into an empty string, so for the two Null cases this line also
        // says that a Null reads as empty text.
        EXPECT_EQ(ReportList.getText("txtU_Date"), c.stored.toString());
        ReadReportRecord();
        // One date has two forms here: 2026, 3, 4 is stored as 2026-03-04, and after
        // ReadReportRecord the same field holds what ShortDateText makes of that day.
        EXPECT_EQ(CurrentJewelry.txtU_Date,
                  c.stored.isNull() ? QString() : ShortDateText(QDate(c.year, c.month, c.day)));
        CloseRecordset(ReportList);
    }
}

// The item without a client is added between two items of Adams, so client fields left over from
// the row before would show up in its row. It keeps the client id stored with the item.
TEST_F(ReportRowsBuildTest, AnItemWhoseClientIsGoneGetsItsOwnClientIdAndEmptyClientTexts) {
    const int32_t ann = addClient(QStringLiteral("Adams"), QStringLiteral("Ann"));
    const int32_t gone = addClient(QStringLiteral("Gone"), QStringLiteral("Gil"));
    addItem(ann, QStringLiteral("A-1"));
    addItem(gone, QStringLiteral("G-1"));
    addItem(ann, QStringLiteral("A-2"));
    // Another tool removed the client row alone.
    AppraisalDatabase.deleteRows(u"1Clients", data::KeyCriteria({{"numClient_ID", gone}}));
    ASSERT_EQ(buildByJewelry(), 0);
    // The empty last name sorts ahead of Adams, so G-1 comes first. That is why the single
    // ReadReportRecord below reaches this row without moving on.
    EXPECT_EQ(reportRows(), QStringList({QStringLiteral("||%1|G-1|").arg(gone),
                                         QStringLiteral("Adams|Ann|%1|A-1|").arg(ann),
                                         QStringLiteral("Adams|Ann|%1|A-2|").arg(ann)}));
    SelectReportList(QString());
    ReadReportRecord();
    EXPECT_EQ(CurrentClient.txtFull_Name, QString());
    EXPECT_EQ(CurrentClient.txtCity, QString()); // not the previous item's client's city
    EXPECT_EQ(CurrentJewelry.txtCertNo, QStringLiteral("G-1"));
}

TEST_F(ReportRowsBuildTest, AFailureInTheMiddleLeavesTheLastRowsAndMarksAsTheyWere) {
    const int32_t ann = addClient(QStringLiteral("Adams"), QStringLiteral("Ann"));
    addItem(ann, QStringLiteral("A-1"));
    ASSERT_EQ(buildByClient(), 0);
    markAll(QStringLiteral("Exclude"));
    const QStringList before = reportRows();
    const int32_t cy = addClient(QStringLiteral("Cole"), QStringLiteral("Cy"));
    addItem(cy, QStringLiteral("C-1"));
    addItem(cy, QStringLiteral("C-2"));
    // The next build fails once it has added the rows of its first client.
    SelectedItemCount = 7;
    // No build in this test would give 7: the table holds one row before, and a finished second
    // build would write three. Finding 7 again afterwards shows that the failed build left the
    // count alone.
    int error = 0;
    {
        // The failure is in force for this block alone. The checks after it read the table, and
        // they must run with the database working as usual.
        const FailingBuild failing;
        error = buildByClient();
    }
    EXPECT_NE(error, 0);
    EXPECT_EQ(reportRows(), before);
    // Checks the snapshot itself. Without this line the comparison above would also pass if the
    // first build or the marking had produced nothing.
    EXPECT_EQ(before, QStringList({QStringLiteral("Adams|Ann|%1|A-1|Exclude").arg(ann)}));
    EXPECT_EQ(SelectedItemCount, 7);
    EXPECT_FALSE(ClientList.isOpen());
    // Level 0 means that the failed build has ended its transaction. One left open would take in
    // the work that follows it.
    EXPECT_EQ(platform::dao::DBEngine().transactionLevel(), 0);

    // The error code that the build returned is passed on to the message, whose text must end in a
    // space and that number.
    reports::ShowReportListFailure(error);
    EXPECT_EQ(box.codes(), QStringList({QStringLiteral("DB36")}));
    EXPECT_TRUE(box.last().text.endsWith(QLatin1Char(' ') + QString::number(error)));
}

TEST_F(ReportRowsBuildTest, AJewelrySelectionBeyondSixteenBitsBuildsAndCountsEveryRow) {
    // This is 32773, six more than the largest signed 16-bit number, 32767. A count held in 16
    // bits would come out as -32763.
    constexpr int kItems = 32768 + 5;
    const int32_t ann = addClient(QStringLiteral("Adams"), QStringLiteral("Ann"));
    {
        // One transaction covers all the inserts. Without it SQLite would commit them one by one,
        // which makes tens of thousands of rows very slow.
        data::TransactionGuard guard;
        OpenJewelryTable();
        ResetJewelryRecord();
        // KeepUpdateDates is shared state, so it is set back to kFalse after the loop. The record
        // is reset once before the loop, and after that only the certificate number changes from
        // item to item.
        KeepUpdateDates = kTrue;
        for (int i = 0; i < kItems; ++i) {
            JewelryTable.addNew();
            CurrentJewelry.txtCertNo = QString::number(i);
            WriteJewelryRecord(JewelryTable);
            JewelryTable.update();
        }
        KeepUpdateDates = kFalse;
        CloseRecordset(JewelryTable);
        guard.commit();
    }
    EXPECT_EQ(buildByJewelry(QStringLiteral("numClient_ID = %1").arg(ann)), 0);
    EXPECT_EQ(SelectedItemCount, kItems);
    EXPECT_EQ(rowCount(), kItems);
}

// The rows that the jewelry build copies in one statement are those that it once wrote one by
// one through recordsets (each item read from the selection, its client looked up, the row
// added): the same stored values, Nulls and order, and the same list shown, on items with
// Nulls, accents, names that differ only in case, ties in every sort and clients gone.
class ReportRowsCopyTest : public ReportRowsBuildTest {
protected:
    // The build as it ran row by row.
    void buildRowByRow(const reports::JewelryCriteria& c) {
        // This is the yardstick for the copy test, so keep it row by row: one client lookup for
        // each item, with the clearing and the adding inside one transaction.
        data::TransactionGuard guard;
        ClearReportsTable();
        OpenReportsTable();
        SelectJewelryList(c.text, c.values);
        for (; !JewelryList.eof(); JewelryList.moveNext()) {
            ReadJewelryListRecord();
            const int32_t clientId = JewelryList.getInt32("numClient_ID");
            SelectClientList(QStringLiteral("numClient_ID = ?"), {clientId});
            if (ClientList.eof()) {
                // The order matters: the reset blanks the client texts, and the id is put in
                // afterwards, so the row still names the client its item belongs to.
                ResetClientRecord();
                CurrentClient.numClient_Id = clientId;
            } else {
                ReadClientListRecord();
            }
            // ClientList is opened anew for each item, so it is closed before the next pass
            // selects again.
            CloseRecordset(ClientList);
            AddReportRecord();
        }
        CloseRecordset(JewelryList);
        ReportsTable.close();
        guard.commit();
    }
    // Every stored value of the work table, by row id.
    QStringList storedRows() {
        QStringList rows;
        auto rs = AppraisalDatabase.openRecordset(u"5Reports");
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                // The type name goes before the value, so a number and a text with the same digits
                // differ. A Null also stays apart from an empty text, which gives "QString:" with
                // nothing after it.
                const QVariant v = rs.value(i);
                cells << (v.isNull()
                              ? QStringLiteral("<null>")
                              : QLatin1String(v.typeName()) + QLatin1Char(':') + v.toString());
            }
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    // The list as the list screen shows it: every row read in the list's order.
    QStringList shownRows() {
        QStringList rows;
        SelectReportList(QString());
        for (; !ReportList.eof(); ReportList.moveNext()) {
            ReadReportRecord();
            // Both names refer to the shared records that ReadReportRecord refills, so the values
            // must be copied into the row before the list moves on.
            const Client_Rec& c = CurrentClient;
            const Jewelry_Rec& j = CurrentJewelry;
            rows << QStringList{QString::number(c.numClient_Id),
                                c.txtFull_Name,
                                c.txtAddress_Line,
                                c.txtTelephone,
                                QString::number(j.numJewelry_Id),
                                j.txtCertNo,
                                j.txtExecutor,
                                j.txtJewelry,
                                j.txtDesc,
                                j.txtAppraisal_Type,
                                j.txtGrand_Total_Value,
                                j.txtU_Date,
                                j.txtJewelry_Code}
                        .join(QLatin1Char('|'));
        }
        CloseRecordset(ReportList);
        return rows;
    }
};

TEST_F(ReportRowsCopyTest, TheCopiedRowsAreThoseThatTheRowByRowBuildWrote) {
    // The clients are chosen for hard comparisons: accented letters, Aaron and aaron differing
    // only in case, and two clients both called Jo Smith, whom only the id tells apart.
    const int32_t avila = addClient(QStringLiteral("Ávila"), QStringLiteral("Ana"));
    const int32_t aaron = addClient(QStringLiteral("Aaron"), QStringLiteral("Émile"), {}, "1");
    const int32_t aaron2 = addClient(QStringLiteral("aaron"), QStringLiteral("émile"));
    const int32_t gone = addClient(QStringLiteral("Baker"), QStringLiteral("Bob"));
    const int32_t smith = addClient(QStringLiteral("Smith"), QStringLiteral("Jo"));
    const int32_t smith2 = addClient(QStringLiteral("Smith"), QStringLiteral("Jo"));
    const struct {
        int32_t client;
        const char* cert;
        float total;
    } items[] = {{smith, "S-1", 100},   {avila, "A-2", 250.5f}, {aaron, "SAME", 100},
                 {aaron2, "same", 300}, {gone, "G-1", 75},      {avila, "A-1", 100},
                 {smith2, "S-1", 100},  {aaron, "SAME", 100},   {smith, "S-2", 9000},
                 {smith, "S-3", 50}};
    for (const auto& item : items)
        addItem(item.client, QString::fromUtf8(item.cert), item.total);
    // The client is deleted after its item is in, which leaves G-1 without one. The updates below
    // then add Nulls, accents and appraisal types that differ only in case. They also store 0.1,
    // which has no exact binary form, so a loss of precision in one of the two ways of building
    // would show.
    AppraisalDatabase.deleteRows(u"1Clients", data::KeyCriteria({{"numClient_ID", gone}}));
    // Values that no writer of the program stores, as another tool may have left them.
    onFile("UPDATE \"1Clients\" SET txtMI = NULL, txtTelephone = NULL, txtCity = 'Zürich' "
           "WHERE txtLast = 'Ávila';"
           "UPDATE \"2Jewelry\" SET txtAppraisal_Type = CASE numJewelry_ID % 3 "
           "WHEN 0 THEN 'Insurance Appraisal' WHEN 1 THEN 'insurance appraisal' "
           "ELSE 'Estate Appraisal' END, txtDate = CASE WHEN numJewelry_ID % 2 = 0 "
           "THEN '2024-05-01' ELSE '2023-01-0' || (numJewelry_ID % 9 + 1) END, "
           "txtU_Date = CASE WHEN numJewelry_ID % 2 = 0 THEN '2023-06-15' ELSE '2024-03-01' END, "
           "numU_Year = 2020 + numJewelry_ID % 5, numU_Month = 2, numU_Day = numJewelry_ID % 31;"
           "UPDATE \"2Jewelry\" SET numGrand_Total_Value = NULL, txtDesc = NULL, "
           "txtCertNo = NULL, txtJewelry_Code = NULL, numU_Year = NULL WHERE txtCertNo = 'S-3';"
           "UPDATE \"2Jewelry\" SET numGrand_Total_Value = 0.1, txtDesc = 'Ring, \"oval\" ''cut''' "
           "WHERE txtCertNo = 'S-2';");

    // The first search sets no limit. The second writes the appraisal type in a casing that no row
    // uses. The third combines a span of dates with the bounds 90 and 260, and the fourth passes
    // the one letter "s".
    const reports::JewelryCriteria searches[] = {
        reports::JewelrySearchCriteria({}, {}, {}, 0, 0, {}),
        reports::JewelrySearchCriteria(QStringLiteral("INSURANCE appraisal"), {}, {}, 0, 0, {}),
        reports::JewelrySearchCriteria({}, QDate(2023, 1, 1), QDate(2023, 12, 31), 90, 260, {}),
        reports::JewelrySearchCriteria({}, {}, {}, 0, 0, QStringLiteral("s")),
    };
    // Three sorts with four searches make twelve comparisons. The sort index is a shared setting
    // that the selections read, so it is put back to 0 after the loop.
    for (int16_t sortIndex : {0, 1, 2}) {
        Margins.Sort_Index = sortIndex;
        for (const reports::JewelryCriteria& search : searches) {
            SCOPED_TRACE(search.text.toStdString() + " sort " + std::to_string(sortIndex));
            // The row-by-row build runs first, and its rows are copied out as text before the
            // second build, which replaces them in the same table.
            buildRowByRow(search);
            const QStringList stored = storedRows();
            const QStringList shown = shownRows();
            ASSERT_FALSE(stored.isEmpty());
            // This selection is opened with SelectJewelryListKeys, while buildByJewelry uses
            // SelectJewelryList. The builder has to work with either.
            SelectJewelryListKeys(search.text, search.values);
            ASSERT_EQ(reports::BuildReportRowsByJewelry(), 0);
            EXPECT_EQ(SelectedItemCount, stored.size());
            // Joined into one string, a mismatch is reported by the test library as a difference
            // line by line, which is far easier to read than two whole lists.
            EXPECT_EQ(storedRows().join(u'\n').toStdString(), stored.join(u'\n').toStdString());
            EXPECT_EQ(shownRows().join(u'\n').toStdString(), shown.join(u'\n').toStdString());
        }
    }
    Margins.Sort_Index = 0;
}

} // namespace
