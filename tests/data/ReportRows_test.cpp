// Rows of the reports program's work table read back into the current client and item.
#include "core/modService.h"
#include "tests/data/DataFixture.h"

#include <sqlite3.h>

using namespace test;

namespace {

// Checks the reading of report rows into the current client and item, and the work table those
// rows live in. A test adds rows through AppraisalDatabase, opens ReportList on them and calls
// ReadReportRecord, which fills the shared CurrentClient and CurrentJewelry from the row the list
// stands on. The later tests cover the table itself: a private one that belongs to the open
// handle, and the removal of rows stored in the file. Since the list and both records are globals,
// each test sets what it depends on before it reads.
class ReportRowsTest : public DataFixture {
protected:
    ReportRowsTest() { openFresh(); }

    // Sets only the columns named in the map; the others stay unset, which is how the tests get
    // null texts. The row goes to whichever table the name 5Reports means for the handle at that
    // moment: the private one once it has been prepared, otherwise the file's.
    void addRow(const QVariantMap& values) {
        auto rs = AppraisalDatabase.openRecordset(QStringLiteral("5Reports"));
        rs.addNew();
        for (auto it = values.begin(); it != values.end(); ++it)
            rs.setValue(it.key(), it.value());
        rs.update();
    }
    // The sort starts with the last name, so Avery comes before Zane whatever order the rows were
    // added in. Rows must be added before this call, as the tests read from the position the list
    // has on opening.
    void openList() {
        ReportList = AppraisalDatabase.openRecordset(
            QStringLiteral("5Reports"), {},
            QStringLiteral("txtLast, txtMI, txtFirst, txtCertNo, txtU_Date"));
    }
};

} // namespace

TEST_F(ReportRowsTest, RowRoundTripsIntoTheCurrentClientAndItem) {
    addRow({{QStringLiteral("numClient_Id"), 12},
            {QStringLiteral("numJewelry_Id"), 40},
            {QStringLiteral("txtFirst"), QStringLiteral("Ann")},
            {QStringLiteral("txtMI"), QStringLiteral("")},
            {QStringLiteral("txtLast"), QStringLiteral("Lee")},
            {QStringLiteral("txtStreet"), QStringLiteral("1 Main St")},
            {QStringLiteral("txtCity"), QStringLiteral("Reno")},
            {QStringLiteral("txtState"), QStringLiteral("NV")},
            {QStringLiteral("txtZip"), QStringLiteral("89501")},
            {QStringLiteral("txtTelephone"), QStringLiteral("555-0100")},
            {QStringLiteral("txtJewelry"), QStringLiteral("Ring")},
            {QStringLiteral("txtDesc"), QStringLiteral("A ring\r\nwith two lines")},
            {QStringLiteral("txtAppraisal_Type"), QStringLiteral("Insurance")},
            {QStringLiteral("txtCertNo"), QStringLiteral("AB 1001")},
            {QStringLiteral("numGrand_Total_Value"), 1234.5f},
            {QStringLiteral("txtU_Date"), QStringLiteral("2026-03-04")},
            {QStringLiteral("txtJewelry_Code"), QStringLiteral("R-7")},
            {QStringLiteral("txtExecutor"), QStringLiteral("Exclude")}});
    // The added row gives no value for these four fields. They are set beforehand to show that a
    // read overwrites just the fields it fills and does not reset the whole records.
    CurrentClient.numPicture = kTrue;
    CurrentClient.txtComments = QStringLiteral("kept");
    CurrentClient.txtDate = QStringLiteral("kept date");
    CurrentJewelry.numAppraisal_Type = 3;
    openList();
    // The bookmark is taken before the read and compared after it, because a caller stepping
    // through the list would skip rows if reading moved it.
    const auto mark = ReportList.bookmark();
    ReadReportRecord();
    EXPECT_EQ(ReportList.bookmark(), mark) << "the list does not move";

    EXPECT_EQ(CurrentClient.numClient_Id, 12);
    // The full name is built from the parts; the empty middle initial must not leave a second
    // blank between "Ann" and "Lee".
    EXPECT_EQ(CurrentClient.txtFull_Name, QStringLiteral("Ann Lee"));
    // The expected text is formatted from the current client as the read left it, so the next
    // check for "Reno" is needed to show that the row's address really arrived.
    EXPECT_EQ(CurrentClient.txtAddress_Line, FormatClientAddress());
    EXPECT_TRUE(CurrentClient.txtAddress_Line.contains(QStringLiteral("Reno")));
    EXPECT_EQ(CurrentClient.txtTelephone, QStringLiteral("555-0100"));
    EXPECT_EQ(CurrentClient.numPicture, kTrue);
    EXPECT_EQ(CurrentClient.txtComments, QStringLiteral("kept"));
    EXPECT_EQ(CurrentClient.txtDate, QStringLiteral("kept date"));

    EXPECT_EQ(CurrentJewelry.numJewelry_Id, 40);
    EXPECT_EQ(CurrentJewelry.txtJewelry, QStringLiteral("Ring"));
    EXPECT_EQ(CurrentJewelry.txtDesc, QStringLiteral("A ring\r\nwith two lines"));
    EXPECT_EQ(CurrentJewelry.txtAppraisal_Type, QStringLiteral("Insurance"));
    EXPECT_EQ(CurrentJewelry.txtCertNo, QStringLiteral("AB 1001"));
    // 1234.5 has an exact float representation, so comparing for equality is sound here.
    EXPECT_EQ(CurrentJewelry.numGrand_Total_Value, 1234.5f);
    EXPECT_EQ(CurrentJewelry.txtGrand_Total_Value, FormatMoney(1234.5f));
    // The row holds the date as year-month-day text, while the record gets it in the short date
    // form: 2026-03-04 must be read as 4 March.
    EXPECT_EQ(CurrentJewelry.txtU_Date, ShortDateText(QDate(2026, 3, 4)));
    EXPECT_EQ(CurrentJewelry.txtJewelry_Code, QStringLiteral("R-7"));
    EXPECT_EQ(CurrentJewelry.txtExecutor, QStringLiteral("Exclude"));
    EXPECT_EQ(CurrentJewelry.numAppraisal_Type, 3);
}

// Two rows are read one after the other into the same globals. The second lacks a first name,
// city, description and executor, so anything left over from the first row would show up in it.
TEST_F(ReportRowsTest, NullTextsReadEmptyAndTheNamesBelongToTheRowRead) {
    addRow({{QStringLiteral("numClient_Id"), 1},
            {QStringLiteral("numJewelry_Id"), 2},
            {QStringLiteral("txtFirst"), QStringLiteral("Bo")},
            {QStringLiteral("txtLast"), QStringLiteral("Avery")},
            {QStringLiteral("txtCity"), QStringLiteral("Elko")},
            {QStringLiteral("numGrand_Total_Value"), 0.0f},
            {QStringLiteral("txtU_Date"), QStringLiteral("2026-01-01")}});
    addRow({{QStringLiteral("numClient_Id"), 3},
            {QStringLiteral("numJewelry_Id"), 4},
            {QStringLiteral("txtLast"), QStringLiteral("Zane")},
            {QStringLiteral("numGrand_Total_Value"), 5.0f},
            {QStringLiteral("txtU_Date"), QStringLiteral("2026-01-02")}});
    openList();
    ReadReportRecord();
    EXPECT_EQ(CurrentClient.txtFull_Name, QStringLiteral("Bo Avery"));
    ReportList.moveNext();
    // Moving the list changes nothing in the records; they follow only when the row is read again.
    ReadReportRecord();
    EXPECT_EQ(CurrentClient.numClient_Id, 3);
    EXPECT_EQ(CurrentClient.txtFirst, QString());
    EXPECT_EQ(CurrentClient.txtMI, QString());
    EXPECT_EQ(CurrentClient.txtCity, QString()) << "no address of the previous row";
    EXPECT_EQ(CurrentClient.txtFull_Name, FormatClientName());
    // The check above compares with a name formatted from the same record, so it would also pass
    // if the old first name had stayed; this one rules that out.
    EXPECT_FALSE(CurrentClient.txtFull_Name.contains(QStringLiteral("Bo")));
    EXPECT_EQ(CurrentJewelry.txtExecutor, QString());
    EXPECT_EQ(CurrentJewelry.txtDesc, QString());
}

// Guards against column positions found for one list being used for the next. The first read goes
// through the normal table, the second through a table whose columns run backwards, so a
// remembered position would fetch the wrong field.
TEST_F(ReportRowsTest, AnotherListInThePlaceOfTheListIsReadByItsOwnColumns) {
    const QVariantMap row = {{QStringLiteral("numClient_Id"), 7},
                             {QStringLiteral("numJewelry_Id"), 8},
                             {QStringLiteral("txtFirst"), QStringLiteral("Cy")},
                             {QStringLiteral("txtLast"), QStringLiteral("Dunn")},
                             {QStringLiteral("txtCity"), QStringLiteral("Ely")},
                             {QStringLiteral("txtCertNo"), QStringLiteral("C 9")},
                             {QStringLiteral("numGrand_Total_Value"), 12.0f},
                             {QStringLiteral("txtU_Date"), QStringLiteral("2024-02-29")},
                             {QStringLiteral("txtExecutor"), QStringLiteral("Delete")}};
    addRow(row);
    openList();
    ReadReportRecord();
    EXPECT_EQ(CurrentClient.txtFull_Name, QStringLiteral("Cy Dunn"));

    // The same columns in the opposite order, in a table of their own.
    platform::dao::TableDef reversed(QStringLiteral("5ReportsReversed"));
    {
        auto rs = AppraisalDatabase.openRecordset(QStringLiteral("5Reports"));
        // Counting down from the last field gives every column a mirrored place: with n columns,
        // position i becomes n - 1 - i. Names and types stay the same, so only the order differs.
        for (int i = rs.fieldCount() - 1; i >= 0; --i)
            reversed.appendField(platform::dao::FieldDef(rs.fieldName(i), rs.fieldType(i)));
    }
    AppraisalDatabase.createTable(reversed);
    {
        auto rs = AppraisalDatabase.openRecordset(reversed.name);
        rs.addNew();
        for (auto it = row.begin(); it != row.end(); ++it)
            rs.setValue(it.key(), it.value());
        // Replaces "Cy" from the shared row, so that the full name tells which of the two tables
        // was read.
        rs.setValue("txtFirst", QStringLiteral("Di"));
        rs.update();
    }
    // Most values are the same in both rows, so the records are cleared first; otherwise what the
    // first read left behind could satisfy the checks.
    CurrentClient = Client_Rec{};
    CurrentJewelry = Jewelry_Rec{};
    ReportList = AppraisalDatabase.openRecordset(reversed.name);
    ReadReportRecord();
    EXPECT_EQ(CurrentClient.numClient_Id, 7);
    EXPECT_EQ(CurrentClient.txtFull_Name, QStringLiteral("Di Dunn"));
    EXPECT_EQ(CurrentClient.txtCity, QStringLiteral("Ely"));
    EXPECT_EQ(CurrentJewelry.numJewelry_Id, 8);
    EXPECT_EQ(CurrentJewelry.txtCertNo, QStringLiteral("C 9"));
    EXPECT_EQ(CurrentJewelry.numGrand_Total_Value, 12.0f);
    EXPECT_EQ(CurrentJewelry.txtU_Date, ShortDateText(QDate(2024, 2, 29)));
    EXPECT_EQ(CurrentJewelry.txtExecutor, QStringLiteral("Delete"));
}

// The work table of a run is the handle's own: made with the columns and the index of the
// file's table, it takes the file table's place for every use of the name through the handle,
// holds what is added to it, and goes when the handle closes; the file's table stays empty and
// as it was.
TEST_F(ReportRowsTest, TheWorkTableIsTheHandlesOwnAndGoesWithIt) {
    // Must be taken before the table is prepared, since afterwards the same name gives the
    // definition of the private table.
    const platform::dao::TableDef stored = AppraisalDatabase.tableDef(u"5Reports");
    EXPECT_FALSE(AppraisalDatabase.hasPrivateTable(u"5Reports"));
    data::PrepareReportsTable();
    data::PrepareReportsTable(); // once is enough
    // The odd capitals are deliberate: the name of a private table is matched without regard to
    // case.
    ASSERT_TRUE(AppraisalDatabase.hasPrivateTable(u"5RePorts"));
    const platform::dao::TableDef own = AppraisalDatabase.tableDef(u"5Reports");
    ASSERT_EQ(own.fields.size(), stored.fields.size());
    // The fields are compared by position, so the private table must also keep the order of the
    // columns.
    for (size_t i = 0; i < own.fields.size(); ++i) {
        EXPECT_EQ(own.fields[i].name, stored.fields[i].name);
        EXPECT_EQ(own.fields[i].type, stored.fields[i].type);
        EXPECT_EQ(own.fields[i].allowZeroLength, stored.fields[i].allowZeroLength);
    }
    ASSERT_EQ(own.indexes.size(), 1u);
    EXPECT_EQ(own.indexes[0].name, QStringLiteral("PrimaryKey"));
    EXPECT_EQ(own.indexes[0].fields, stored.indexes[0].fields);

    addRow({{QStringLiteral("numClient_Id"), 1},
            {QStringLiteral("numJewelry_Id"), 2},
            {QStringLiteral("txtLast"), QStringLiteral("Own")},
            {QStringLiteral("txtExecutor"), QString()}});
    // Through the handle the name now reaches the private table, which holds the one row; the
    // separate connection below must still count none.
    EXPECT_EQ(AppraisalDatabase.countRows(u"5Reports"), 1);
    // Another connection on the file, as another program: the file's table holds nothing.
    const auto fileRows = [&] {
        sqlite3* other = nullptr;
        EXPECT_EQ(sqlite3_open(dbPath.toUtf8().constData(), &other), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(other, "SELECT count(*) FROM \"5Reports\"", -1, &st, nullptr);
        // Gives -1 when the query yields no row, so a failed open or a missing table cannot pass
        // for an empty one.
        const int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
        sqlite3_finalize(st);
        sqlite3_close(other);
        return n;
    };
    EXPECT_EQ(fileRows(), 0);

    // A rollback of the transaction that made it takes it away, and it is made again.
    platform::dao::DBEngine().closeDatabase(AppraisalDatabase);
    // Opening the same file again gives a handle without a private table, so the count that
    // follows is that of the file's own table.
    OpenAppraisalDatabase(dbPath);
    EXPECT_FALSE(AppraisalDatabase.hasPrivateTable(u"5Reports"));
    EXPECT_EQ(AppraisalDatabase.countRows(u"5Reports"), 0);
    // The transaction has to begin before the table is prepared; only then does the rollback undo
    // the making of the table along with its row.
    platform::dao::DBEngine().beginTrans();
    data::PrepareReportsTable();
    addRow({{QStringLiteral("numClient_Id"), 1}, {QStringLiteral("numJewelry_Id"), 2}});
    platform::dao::DBEngine().rollback();
    EXPECT_FALSE(AppraisalDatabase.hasPrivateTable(u"5Reports"));
    // Preparing must go by whether the table is there now, not by having been done once on this
    // handle, because the rollback has taken it away.
    data::PrepareReportsTable();
    EXPECT_EQ(AppraisalDatabase.countRows(u"5Reports"), 0);
    EXPECT_EQ(fileRows(), 0);
}

// At a start, the rows that earlier versions kept in the file's work table go, whatever run or
// machine they name, with their marks; the table keeps its columns (an owner column that an
// earlier version added included) and its indexes, and no other table is touched.
TEST_F(ReportRowsTest, RemovingTheStoredRowsEmptiesTheFilesTableAndKeepsItsLayout) {
    // Both passes work on the same database, so the plain layout has to come first: the column and
    // index added in the second pass stay in the table.
    for (const bool ownerColumn : {false, true}) {
        SCOPED_TRACE(ownerColumn);
        if (ownerColumn) {
            platform::dao::FieldDef owner(QStringLiteral("txtReport_Owner"),
                                          platform::dao::FieldType::Text, 100);
            AppraisalDatabase.appendField(u"5Reports", owner);
            AppraisalDatabase.createIndex(
                u"5Reports",
                {QStringLiteral("ReportOwner"), QStringLiteral("txtReport_Owner"), false, false});
        }
        // Taken after the owner column and its index are added, so that the second pass also
        // proves that these two survive the removal.
        const platform::dao::TableDef before = AppraisalDatabase.tableDef(u"5Reports");
        for (int i = 0; i < 3; ++i) {
            QVariantMap row = {{QStringLiteral("numClient_Id"), 1},
                               {QStringLiteral("numJewelry_Id"), 2},
                               {QStringLiteral("txtExecutor"), QStringLiteral("DELETE")}};
            // The first row has a null owner and the other two name another machine, so a removal
            // that picked rows by their owner would leave some behind.
            if (ownerColumn)
                row.insert(QStringLiteral("txtReport_Owner"),
                           i == 0 ? QVariant() : QVariant(QStringLiteral("another machine")));
            addRow(row);
        }
        data::RemoveStoredReportRows();
        EXPECT_EQ(AppraisalDatabase.countRows(u"5Reports"), 0);
        const platform::dao::TableDef after = AppraisalDatabase.tableDef(u"5Reports");
        EXPECT_EQ(after.fields.size(), before.fields.size());
        EXPECT_EQ(after.indexes.size(), before.indexes.size());
        data::RemoveStoredReportRows(); // nothing to remove: nothing written
    }
}
