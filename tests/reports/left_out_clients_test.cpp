// A stored value that no screen writes in a client's row (a date part out of range, a text
// where a number belongs, an id beyond 32 bits: what a flipped bit leaves) among sound rows.
// A value the list does not take (the client's dates) leaves the client's appraisals listed;
// a refused id leaves them out, and "DB211" names each by client, certificate number and field.
// The other rows list, print and export as usual, by client and by jewelry. And what the
// appraiser can do about such a value, which DB211 advises.
#include "tests/reports/ReportListFixture.h"

#include "data/Clients.h"
#include "data/Jewelry.h"
#include "data/Maintenance.h"
#include "data/RefusedValues.h"
#include "data/TableFamily.h"
#include "reports/ExportFile.h"
#include "reports/frmJewelry.h"

#include <QBuffer>

using namespace test;

namespace {

class LeftOutClientsTest : public ReportListTest {
protected:
    // Runs `sql` (with "%1" the damaged client's id) on the file, as a damaged disk would.
    void onFile(const QString& sql) {
        closeDb();
        runOnFile(sql.arg(client_).toUtf8().constData());
    }
    // Five clients with one item each; client 3 (F3 L0003) has a second item, C-3b.
    void fixture() {
        addClients(0, 5);
        auto rs = AppraisalDatabase.openRecordset(u"1Clients", u"txtLast = ?", {}, {lastName(3)});
        client_ = rs.getInt32("numClient_ID");
        rs.close();
        addItem(client_, QStringLiteral("C-3b"));
    }
    int32_t client_ = 0;
};

} // namespace

TEST_F(LeftOutClientsTest, ARefusedClientValueListsOrLeavesOutItsAppraisalsAndTheRestList) {
    fixture();
    const QStringList every = {QStringLiteral("C-1"), QStringLiteral("C-2"),
                               QStringLiteral("C-3"), QStringLiteral("C-3b"),
                               QStringLiteral("C-4"), QStringLiteral("C-5")};
    const QStringList sound = {QStringLiteral("C-1"), QStringLiteral("C-2"), QStringLiteral("C-4"),
                               QStringLiteral("C-5")};
    const struct {
        const char* damage; // SQL; %1 the client's id
        const char* undo;
        const char* named; // the field and value DB211 gives; null when the rows are listed
    } cases[] = {
        // The dates, which a report row does not take.
        {"UPDATE \"1Clients\" SET numYear = 70000 WHERE numClient_ID = %1",
         "UPDATE \"1Clients\" SET numYear = 2026 WHERE numClient_ID = %1", nullptr},
        {"UPDATE \"1Clients\" SET numU_Month = 'x' WHERE numClient_ID = %1",
         "UPDATE \"1Clients\" SET numU_Month = 1 WHERE numClient_ID = %1", nullptr},
        {"UPDATE \"1Clients\" SET numDay = -9e999 WHERE numClient_ID = %1",
         "UPDATE \"1Clients\" SET numDay = 1 WHERE numClient_ID = %1", nullptr},
        {"UPDATE \"1Clients\" SET numU_Year = 1e308 WHERE numClient_ID = %1",
         "UPDATE \"1Clients\" SET numU_Year = 2026 WHERE numClient_ID = %1", nullptr},
        {"UPDATE \"1Clients\" SET txtDate = 'twelfth of never' WHERE numClient_ID = %1",
         "UPDATE \"1Clients\" SET txtDate = NULL WHERE numClient_ID = %1", nullptr},
        {"UPDATE \"1Clients\" SET txtU_Date = 1e308 WHERE numClient_ID = %1",
         "UPDATE \"1Clients\" SET txtU_Date = NULL WHERE numClient_ID = %1", nullptr},
        // The id, with the items stored under it.
        {"UPDATE \"1Clients\" SET numClient_ID = %1 + 4294967296 WHERE numClient_ID = %1;"
         "UPDATE \"2Jewelry\" SET numClient_ID = %1 + 4294967296 WHERE numClient_ID = %1",
         "UPDATE \"1Clients\" SET numClient_ID = %1 WHERE numClient_ID = %1 + 4294967296;"
         "UPDATE \"2Jewelry\" SET numClient_ID = %1 WHERE numClient_ID = %1 + 4294967296",
         "Client = "},
    };
    for (const bool byJewelry : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(byJewelry ? "by jewelry, " : "by client, ") + c.damage);
            onFile(QString::fromLatin1(c.damage));
            openEvery(byJewelry);
            if (HasFatalFailure())
                return;
            const QStringList listed = c.named ? sound : every;
            QStringList shown;
            for (int row = 1; row < list()->grdReports->Rows(); ++row)
                for (int col = 0; col < list()->grdReports->Cols(); ++col)
                    if (listed.contains(list()->grdReports->TextMatrix(row, col)))
                        shown << list()->grdReports->TextMatrix(row, col);
            shown.sort();
            EXPECT_EQ(shown, listed);
            EXPECT_EQ(list()->lblCount->text(), QString::number(listed.size()));
            if (c.named) {
                ASSERT_EQ(box.codes(), QStringList({QStringLiteral("DB211")}));
                const QString text = box.last().text;
                EXPECT_EQ(reports::LeftOutRows().size(), 2u);
                for (const QString& named :
                     {QStringLiteral("F3 L0003, ") + GetLabelText(lbl::CertificateNumberShort) +
                          QStringLiteral(" C-3: ") + QLatin1String(c.named) +
                          QString::number(qint64(client_) + 4294967296),
                      QStringLiteral("F3 L0003, ") + GetLabelText(lbl::CertificateNumberShort) +
                          QStringLiteral(" C-3b: ") + QLatin1String(c.named)})
                    EXPECT_TRUE(text.contains(named))
                        << named.toStdString() << " in " << text.toStdString();
            } else {
                EXPECT_TRUE(box.codes().isEmpty()) << box.codes().join(u',').toStdString();
                EXPECT_TRUE(reports::LeftOutRows().empty());
            }
            // Printed: the preview walks the same rows, the client's names with them.
            {
                PreviewStandIn preview;
                list()->cmdPrint_Click();
                EXPECT_EQ(preview.calls, 1);
                EXPECT_EQ(preview.unmarked.size(), listed.size());
                EXPECT_EQ(preview.unmarked.contains(lastName(3)), !c.named);
            }
            // Exported: the header and one line per listed row.
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            ASSERT_TRUE(reports::WriteReportExport(buffer, SelectedItemCount));
            EXPECT_EQ(buffer.data().split('\n').size(), listed.size() + 2);
            for (const QString& cert : listed)
                EXPECT_TRUE(buffer.data().contains(("\"" + cert + "\"").toUtf8()))
                    << cert.toStdString();
            EXPECT_EQ(buffer.data().contains("\"L0003\""), !c.named);
            end();
            box.clear();
            onFile(QString::fromLatin1(c.undo));
        }
    }
}

// What DB211 may advise: Repair finds the file in order and leaves a refused value as it is,
// and the appraisal program lists the item and opens it with the value empty, named by its
// caption, so that the appraiser types it again and saves. The message sends the appraiser
// there, not to a backup copy (which would lose every appraisal made since).
TEST_F(LeftOutClientsTest, AnAppraisalWithARefusedValueOpensInTheAppraisalProgram) {
    fixture();
    closeDb();
    runOnFile("UPDATE \"2Jewelry\" SET numGrand_Total_Value = 9e999 WHERE txtCertNo "
              "= 'C-3'; UPDATE \"1Clients\" SET numYear = 70000 WHERE txtLast = "
              "'L0004'");
    openDb();
    // The client's items as the appraisal program's item list reads them, and the item's load:
    // the refused total reads as empty and is named by its caption.
    CurrentClient.numClient_Id = client_;
    SelectJewelryList(ClientKeyCriteria());
    bool refused = false;
    for (; !JewelryList.eof(); JewelryList.moveNext()) {
        const data::RefusedValueScope listed;
        ReadJewelryListRecord();
        if (listed.refused().empty())
            continue;
        refused = true;
        EXPECT_EQ(CurrentJewelry.txtCertNo, QStringLiteral("C-3"));
        const data::RefusedValueScope opened;
        ASSERT_TRUE(LoadJewelryItem());
        EXPECT_EQ(opened.captions(), QStringList({QStringLiteral("Total value")}));
        EXPECT_EQ(CurrentJewelry.numGrand_Total_Value, 0.0);
    }
    CloseRecordset(JewelryList);
    EXPECT_TRUE(refused);
    // The client list of the appraisal program reads the client's dates.
    SelectClientList(QStringLiteral("txtLast = 'L0004'"));
    EXPECT_THROW(ReadClientListRecord(), platform::dao::DaoError);
    CloseRecordset(ClientList);
    closeDb();
    // Repair: the file is in order ("DB8"), and the values stay as they were.
    box.clear();
    RepairAppraisalDatabase(appraisalDb());
    EXPECT_EQ(box.codes(), QStringList({QStringLiteral("DB8")}));
    openDb();
    auto rs = AppraisalDatabase.openRecordset(u"2Jewelry", u"txtCertNo = 'C-3'");
    EXPECT_THROW((void)data::ReadAmount(rs, "numGrand_Total_Value"), platform::dao::DaoError);
    rs.close();
    closeDb();
    // So the message sends the appraiser to the appraisal program, not to Repair or a backup.
    ASSERT_TRUE(start());
    const QString advice = GetMessageText(msg::DB211);
    end();
    EXPECT_TRUE(advice.contains(QStringLiteral("Open each in the appraisal program")))
        << advice.toStdString();
    EXPECT_FALSE(advice.contains(QStringLiteral("use Repair"))) << advice.toStdString();
    EXPECT_FALSE(advice.contains(QStringLiteral("backup copy"))) << advice.toStdString();
}
