// An appraisal with stored values that their reading refuses (an infinite total, a text in a
// money column: what a flipped bit or another tool leaves) lists in the appraisal program and
// opens: "DB234" names each value by its caption on the screens, the values show empty (or as
// typed, where their typed text is kept), the file keeps them until the appraiser saves, and the
// appraiser types them again and finishes. The walk is the appraiser's, through the program's
// own screens in its shown main window: the client found, the item chosen from the item list,
// the details screen activated, a value typed, Finish; what is stored is what the screen
// computed. The item list and the reports program's list then list the appraisal again.
#include "common/ScreenNames.h"
#include "common/frmMDIMain.h"
#include "common/modDispatch.h"
#include "core/modService.h"
#include "core/records.h"
#include "data/Clients.h"
#include "data/Jewelry.h"
#include "data/ReportRows.h"
#include "data/modDB.h"
#include "platform/widgets/FlexGrid.h"
#include "quillon/frmCertype.h"
#include "quillon/frmClient.h"
#include "quillon/frmClients.h"
#include "quillon/frmDetails.h"
#include "quillon/frmJPhotos.h"
#include "quillon/frmJewelry.h"
#include "quillon/frmJewelrys.h"
#include "quillon/frmMain.h"
#include "quillon/modGemCatalogue.h"
#include "quillon/modReturn.h"
#include "tests/quillon/ScreenFixture.h"
#include "tests/support/FileQuery.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QPixmap>
#include <cstdlib>

namespace {

using quillon::frmJewelrys;

class RefusedValueOpen : public test::QuillonScreenTest {
protected:
    RefusedValueOpen() {
        folder.folder = programDir.path();
        QDir().mkpath(programDir.file(QStringLiteral("DATA")));
        QDir().mkpath(programDir.file(QStringLiteral("BMPS")));
        DatabaseSelector = 0;
        dbPath = programDir.file(QStringLiteral("DATA/DUDIVERU.MDB"));
        data::CreateAppraisalDatabase(dbPath, 5);
        OpenAppraisalDatabase(dbPath);
        CertNoPrefix = QStringLiteral("AB-");
        CertNoSuffix = QStringLiteral("/26");
        CurrencySymbol = QStringLiteral("$");
        ThousandsSeparator = QStringLiteral(",");
        DecimalSeparator = QStringLiteral(".");
        Factors.Value_Display_Factor = -2;
        JewelryTypeNames = {"Bracelet", "Brooch", "Earrings", "Gems",
                            "Necklace", "Ring",   "Watch",    "other..."};
        SelectedItems.assign(1, Jewelry_Rec{});
        SelectedItemCount = 0;
        LoadGemCatalogue();

        // The program's own screens, registered as it registers them, in its main window
        // shown as it shows it: each screen is activated once it is shown.
        main_ = new frmMDIMain;
        quillon::RegisterQuillonForms();
        main_->show();
        GoToForm(screens::frmMain);
        QCoreApplication::processEvents();
        CurrentClient = Client_Rec{};
        CurrentClient.numClient_Id = -1;
        CurrentClient.txtFirst = QStringLiteral("Ada");
        CurrentClient.txtLast = QStringLiteral("Lovelace");
        AddClientRecord();
        storeItem("Ring", "AB-1/26", QString());
        storeItem("Brooch", "AB-2/26", QStringLiteral("250"));
        ResetJewelryRecord();
    }
    ~RefusedValueOpen() override {
        UnloadAllForms();
        delete main_;
        JewelryList.close();
        ClientList.close();
        auto& engine = platform::dao::DBEngine();
        while (engine.transactionLevel() > 0)
            engine.rollback();
        CloseAppraisalDatabase();
        QCoreApplication::processEvents();
    }

    void storeItem(const char* kind, const char* certNo, const QString& additional) {
        ResetJewelryRecord();
        CurrentJewelry.numAppraisal_Type = 3;
        CurrentJewelry.txtAppraisal_Type = QStringLiteral("Insurance Appraisal");
        CurrentJewelry.numPrinted_Component = {kTrue, kTrue, kTrue, kTrue, 0};
        CurrentJewelry.txtJewelry = QString::fromLatin1(kind);
        CurrentJewelry.numJewelry = 5;
        CurrentJewelry.txtCertNo = QString::fromLatin1(certNo);
        CurrentJewelry.txtDesc = QStringLiteral("A stored piece of jewelry");
        CurrentJewelry.numType_Of_Tax = 0;
        CurrentJewelry.numType_Of_Tax2 = 0;
        CurrentJewelry.numType_Of_Sale = 0;
        CurrentJewelry.txtAdditional_Costs = additional;
        CurrentJewelry.numAdditional_Costs = ParseLocaleAmount(additional);
        CurrentJewelry.numGrand_Total_Value = ParseLocaleAmount(additional);
        SaveNewJewelryItem();
    }
    // Runs `sql` on the file, as another tool would.
    void onFile(const QString& sql) {
        ASSERT_TRUE(test::RunOnFile(dbPath, sql.toUtf8().constData())) << sql.toStdString();
    }
    // The stored values of item AB-2/26, as the file holds them.
    QString storedOnFile() {
        return test::TextOnFile(
            dbPath, "SELECT quote(numGrand_Total_Value) || ' ' || quote(numAdditional_Costs) "
                    "FROM \"2Jewelry\" WHERE txtCertNo = 'AB-2/26'");
    }
    // The items of the client that the reports program's list takes, and those it leaves out.
    std::pair<int32_t, size_t> reportsList() {
        SelectJewelryList(QStringLiteral("numClient_ID = %1").arg(CurrentClient.numClient_Id));
        data::PrepareReportsTable();
        ClearReportsTable();
        std::vector<LeftOutRow> left;
        const int32_t rows = AddReportRowsOfJewelryList(&left);
        CloseRecordset(JewelryList);
        return {rows, left.size()};
    }

    template <class F> F* top() const { return qobject_cast<F*>(CurrentForm()); }
    quillon::frmMain* menu() const { return qobject_cast<quillon::frmMain*>(FormStack[0]); }

    frmMDIMain* main_ = nullptr;
    QString dbPath;
};

TEST_F(RefusedValueOpen, TheAppraisalOpensNamesTheValuesAndIsMendedBySaving) {
    onFile(QStringLiteral("UPDATE \"2Jewelry\" SET numGrand_Total_Value = 9e999, "
                          "numAdditional_Costs = 'abc' WHERE txtCertNo = 'AB-2/26'"));
    const QString damaged = storedOnFile();
    ASSERT_EQ(damaged, QStringLiteral("Inf 'abc'"));
    EXPECT_EQ(reportsList(), std::make_pair(int32_t(1), size_t(1))) << "left out of the list";

    // The appraiser finds the client, as every day: Client, Find, Select, OK.
    ResetClientRecord();
    ResetJewelryRecord();
    menu()->cmdClient_Click();
    ASSERT_EQ(topName(), screens::frmClients);
    top<quillon::frmClients>()->txtLast->setText(QStringLiteral("Lovelace"));
    top<quillon::frmClients>()->cmdFind_Click();
    ASSERT_EQ(top<quillon::frmClients>()->listedCount(), 1);
    top<quillon::frmClients>()->cmdUpdate_Click();
    ASSERT_EQ(topName(), screens::frmClient);
    top<quillon::frmClient>()->cmdOk_Click();
    QCoreApplication::processEvents();
    ASSERT_EQ(topName(), screens::frmMain);
    ASSERT_TRUE(menu()->cmdJewelry->isEnabled());

    // The appraisal program lists both items, the damaged total empty.
    menu()->cmdJewelry_Click();
    frmJewelrys* list = top<frmJewelrys>();
    ASSERT_NE(list, nullptr) << topName().toStdString();
    EXPECT_TRUE(box.codes().isEmpty()) << box.codes().join(QLatin1Char(' ')).toStdString();
    ASSERT_EQ(list->itemCount(), 2);
    EXPECT_EQ(list->grdJewelrys->TextMatrix(2, 4), QStringLiteral("AB-2/26"));
    EXPECT_EQ(list->grdJewelrys->TextMatrix(2, 5), QString());
    EXPECT_EQ(list->grdJewelrys->TextMatrix(1, 5), QStringLiteral("$0.00"));

    // Select: the values are named by their captions and open empty; the file keeps them.
    list->grdJewelrys->setRow(2);
    list->grdJewelrys_Click();
    list->cmdUpdate_Click();
    ASSERT_EQ(box.codes(), QStringList({QStringLiteral("DB234")}));
    const QString named = box.last().text;
    EXPECT_TRUE(named.contains(QStringLiteral("\rTotal value"))) << named.toStdString();
    EXPECT_TRUE(named.contains(QStringLiteral("\rAdditional costs (such as labor)")))
        << named.toStdString();
    EXPECT_FALSE(named.contains(QStringLiteral("numGrand"))) << "no column names";
    EXPECT_FALSE(named.contains(QStringLiteral("numAdditional"))) << "no column names";
    if (const char* keep = std::getenv("QUILLON_SCREENSHOT_DIR")) {
        // For a look: the list with the empty value, and the message as a box shows it.
        list->grab().save(QString::fromLocal8Bit(keep) + QStringLiteral("/refused_list.png"));
        QMessageBox shown(QMessageBox::Warning, box.last().title,
                          named.split(QLatin1Char('\r')).join(QLatin1Char('\n')));
        shown.show();
        QCoreApplication::processEvents();
        shown.grab().save(QString::fromLocal8Bit(keep) + QStringLiteral("/refused_message.png"));
    }
    ASSERT_EQ(topName(), screens::frmCertype);
    EXPECT_EQ(CurrentJewelry.txtCertNo, QStringLiteral("AB-2/26"));
    EXPECT_EQ(CurrentJewelry.numGrand_Total_Value, 0.0);
    EXPECT_EQ(CurrentJewelry.numAdditional_Costs, 0.0);
    EXPECT_EQ(storedOnFile(), damaged) << "nothing written on opening";

    // Through the item's screens, then the details: the costs typed again, and Finish.
    box.clear();
    top<quillon::frmCertype>()->cmdOk_Click();
    ASSERT_NE(top<quillon::frmJewelry>(), nullptr) << topName().toStdString();
    top<quillon::frmJewelry>()->cmdOk_Click();
    ASSERT_NE(top<quillon::frmJPhotos>(), nullptr) << topName().toStdString();
    top<quillon::frmJPhotos>()->cmdOk_Click();
    ASSERT_EQ(FormStackTop, 0);
    EXPECT_EQ(storedOnFile(), damaged) << "nothing typed yet, nothing written";
    ASSERT_TRUE(menu()->cmdDetails->isEnabled());
    menu()->cmdDetails_Click();
    QCoreApplication::processEvents();
    auto* details = top<quillon::frmDetails>();
    ASSERT_NE(details, nullptr) << topName().toStdString();
    EXPECT_TRUE(details->cmdOK->isEnabled());
    QCoreApplication::processEvents(); // the screen's activation
    ASSERT_GE(details->activationCount(), 1);
    ASSERT_FALSE(details->Loading());
    // The costs show as they were typed (their typed text is sound), the total as the screen
    // computes it from them.
    EXPECT_EQ(details->txtAdditionalCosts->text(), QStringLiteral("250"));
    EXPECT_EQ(details->pnlGrandTotalValue->text(), QStringLiteral("$250.00"));
    if (const char* keep = std::getenv("QUILLON_SCREENSHOT_DIR"))
        details->grab().save(QString::fromLocal8Bit(keep) + QStringLiteral("/refused_opened.png"));
    details->txtAdditionalCosts->setText(QStringLiteral("275"));
    // What the screen computes from what was typed.
    EXPECT_EQ(details->pnlGrandTotalValue->text(), QStringLiteral("$275.00"));
    if (const char* keep = std::getenv("QUILLON_SCREENSHOT_DIR"))
        details->grab().save(QString::fromLocal8Bit(keep) + QStringLiteral("/refused_details.png"));
    details->cmdOK_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(FormStackTop, 0);
    EXPECT_TRUE(box.codes().contains(QStringLiteral("DB2"))) << "saved";
    EXPECT_EQ(storedOnFile(), QStringLiteral("275.0 275.0")) << "sound values, written";

    // The item list lists it with the total the screens computed, and opens it with nothing
    // named; the reports list lists it again.
    box.clear();
    menu()->cmdJewelry_Click();
    list = top<frmJewelrys>();
    ASSERT_NE(list, nullptr) << topName().toStdString();
    ASSERT_EQ(list->itemCount(), 2);
    EXPECT_EQ(list->grdJewelrys->TextMatrix(2, 4), QStringLiteral("AB-2/26"));
    EXPECT_EQ(list->grdJewelrys->TextMatrix(2, 5), QStringLiteral("$275.00"));
    list->grdJewelrys->setRow(2);
    list->grdJewelrys_Click();
    list->cmdUpdate_Click();
    EXPECT_TRUE(box.codes().isEmpty()) << box.codes().join(QLatin1Char(' ')).toStdString();
    ASSERT_EQ(topName(), screens::frmCertype);
    EXPECT_EQ(CurrentJewelry.numGrand_Total_Value, 275.0);
    EXPECT_EQ(reportsList(), std::make_pair(int32_t(2), size_t(0)));
}

} // namespace
