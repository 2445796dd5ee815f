// Rows of the reports program's work table read back into the current client and item.
#include "core/modService.h"
#include "tests/data/DataFixture.h"

using namespace test;

namespace {

class ReportRowsTest : public DataFixture {
protected:
    ReportRowsTest() { openFresh(); }

    void addRow(const QVariantMap& values) {
        auto rs = AppraisalDatabase.openRecordset(QStringLiteral("5Reports"));
        rs.addNew();
        for (auto it = values.begin(); it != values.end(); ++it)
            rs.setValue(it.key(), it.value());
        rs.update();
    }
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
    CurrentClient.numPicture = kTrue;
    CurrentClient.txtComments = QStringLiteral("kept");
    CurrentClient.txtDate = QStringLiteral("kept date");
    CurrentJewelry.numAppraisal_Type = 3;
    openList();
    const auto mark = ReportList.bookmark();
    ReadReportRecord();
    EXPECT_EQ(ReportList.bookmark(), mark) << "the list does not move";

    EXPECT_EQ(CurrentClient.numClient_Id, 12);
    EXPECT_EQ(CurrentClient.txtFull_Name, QStringLiteral("Ann Lee"));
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
    EXPECT_EQ(CurrentJewelry.numGrand_Total_Value, 1234.5f);
    EXPECT_EQ(CurrentJewelry.txtGrand_Total_Value, FormatMoney(1234.5f));
    EXPECT_EQ(CurrentJewelry.txtU_Date, ShortDateText(QDate(2026, 3, 4)));
    EXPECT_EQ(CurrentJewelry.txtJewelry_Code, QStringLiteral("R-7"));
    EXPECT_EQ(CurrentJewelry.txtExecutor, QStringLiteral("Exclude"));
    EXPECT_EQ(CurrentJewelry.numAppraisal_Type, 3);
}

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
    ReadReportRecord();
    EXPECT_EQ(CurrentClient.numClient_Id, 3);
    EXPECT_EQ(CurrentClient.txtFirst, QString());
    EXPECT_EQ(CurrentClient.txtMI, QString());
    EXPECT_EQ(CurrentClient.txtCity, QString()) << "no address of the previous row";
    EXPECT_EQ(CurrentClient.txtFull_Name, FormatClientName());
    EXPECT_FALSE(CurrentClient.txtFull_Name.contains(QStringLiteral("Bo")));
    EXPECT_EQ(CurrentJewelry.txtExecutor, QString());
    EXPECT_EQ(CurrentJewelry.txtDesc, QString());
}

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
        for (int i = rs.fieldCount() - 1; i >= 0; --i)
            reversed.appendField(platform::dao::FieldDef(rs.fieldName(i), rs.fieldType(i)));
    }
    AppraisalDatabase.createTable(reversed);
    {
        auto rs = AppraisalDatabase.openRecordset(reversed.name);
        rs.addNew();
        for (auto it = row.begin(); it != row.end(); ++it)
            rs.setValue(it.key(), it.value());
        rs.setValue("txtFirst", QStringLiteral("Di"));
        rs.update();
    }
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

// At a start, the rows of runs that have ended (and rows that name no run) go, whether they are
// every row of the table (which is then emptied whole) or lie beside rows of runs that may still
// be going, which stay with their marks.
TEST_F(ReportRowsTest, TheRowsOfEndedRunsGoWholeOrBesideTheRowsOfLiveRuns) {
    data::PrepareReportsTable();
    const QStringList own = data::ReportRowsOwner().split(QLatin1Char('-'));
    ASSERT_EQ(own.size(), 4);
    const QVariant endedProcess =
        own[0] + QStringLiteral("-") + own[1] + QStringLiteral("-999999999-1");
    const QVariant otherMachine =
        QStringLiteral("0123456789abcdef-") + own[1] + QStringLiteral("-1-2");
    const struct {
        const char* name;
        QVariantList ended, live; // the owners of the rows, a null QVariant for Null
    } cases[] = {
        {"every row ended", {QVariant(), QString(), endedProcess, endedProcess}, {}},
        {"beside this run", {endedProcess, QVariant()}, {data::ReportRowsOwner()}},
        {"beside another machine", {QString()}, {otherMachine, otherMachine}},
        {"nothing ended", {}, {data::ReportRowsOwner(), otherMachine}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppraisalDatabase.deleteRows(u"5Reports");
        for (const QVariantList* owners : {&c.ended, &c.live})
            for (const QVariant& owner : *owners)
                addRow({{QStringLiteral("numClient_Id"), 1},
                        {QStringLiteral("numJewelry_Id"), 2},
                        {QStringLiteral("txtLast"),
                         owners == &c.live ? QStringLiteral("Live") : QStringLiteral("Ended")},
                        {QStringLiteral("txtExecutor"), QStringLiteral("DELETE")},
                        {QString::fromUtf16(data::kReportOwnerColumn), owner}});
        data::RemoveEndedReportRows();
        EXPECT_EQ(AppraisalDatabase.countRows(u"5Reports"), c.live.size());
        EXPECT_EQ(AppraisalDatabase.countRows(u"5Reports",
                                              u"txtLast = 'Live' AND txtExecutor = 'DELETE'"),
                  c.live.size());
    }
}
