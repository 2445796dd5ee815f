// One whole appraisal through the program's real screens, registered exactly as the program
// registers them: sign-in, the introduction menu, Appraise, the Client step (search, New,
// the client record, Next), the Jewelry step (appraisal type, description, photos), the
// Details step (manual value, additional costs, two taxes, the instruments used), the Print
// step (print options, the preview of the real composition, Finish) and Finish. Then the
// program's screens are closed, the database is opened again and what was stored is checked
// field by field. Only the message boxes and the dialogs are scripted; no screen is a
// stand-in, and the printer is the recording surface.
//
// As later work adds screens (the component hubs), this walk grows with them: a new stone
// through its wizard on the Details step.
#include "common/frmIconDial.h"
#include "common/frmMDIMain.h"
#include "common/modDispatch.h"
#include "common/modInput.h"
#include "core/records.h"
#include "data/Clients.h"
#include "data/Jewelry.h"
#include "data/ParameterSchema.h"
#include "data/modDB.h"
#include "data/modPM.h"
#include "platform/SingleInstance.h"
#include "quillon/frmCertype.h"
#include "quillon/frmClient.h"
#include "quillon/frmClients.h"
#include "quillon/frmDetails.h"
#include "quillon/frmInstruments.h"
#include "quillon/frmIntro.h"
#include "quillon/frmJPhotos.h"
#include "quillon/frmJewelry.h"
#include "quillon/frmLogin.h"
#include "quillon/frmMain.h"
#include "quillon/modMain.h"
#include "print/RecordingSurface.h"
#include "print/frmPrint.h"
#include "print/modPrint.h"
#include "print/modPrintPreview.h"
#include "tests/print/PreviewDriver.h"
#include "tests/quillon/QuillonWalk.h"
#include "tests/support/FakeServices.h"
#include "tests/support/ProgramRun.h"
#include "common/ScreenNames.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

using namespace test;
using namespace quillon;

namespace {

class AppraisalWalkTest : public QuillonWalkTest {
protected:
    // Lets the program go as if it had ended, keeping its folder.
    void end() { test::EndProgram(); }

    QString photo() const {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = programDir.file(QStringLiteral("ring.png"));
        image.save(path, "PNG");
        return path;
    }
};

TEST_F(AppraisalWalkTest, OneAppraisalFromSignInToFinishIsStoredAsTyped) {
    // Start-up and sign-in: a new appraiser without a password.
    quillon::Main();
    QCoreApplication::processEvents();
    ASSERT_EQ(topName(), screens::frmLogin);
    top<frmLogin>()->txtName->setText(QStringLiteral("Ann Owner, G.G."));
    top<frmLogin>()->txtPassword->setText(QString());
    top<frmLogin>()->cmdAdd_Click();
    ASSERT_EQ(topName(), screens::frmIntro);

    // Appraise: the appraisal menu with only Client and Finish offered.
    top<frmIntro>()->cmdVaradazo_Click();
    ASSERT_EQ(topName(), screens::frmMain);
    EXPECT_TRUE(menu()->cmdClient->isEnabled());
    EXPECT_FALSE(menu()->cmdJewelry->isEnabled());
    EXPECT_FALSE(menu()->cmdCertificate->isEnabled());

    // Client: a search that finds nobody, then New, the record and Next.
    menu()->cmdClient_Click();
    ASSERT_EQ(topName(), screens::frmClients);
    top<frmClients>()->txtLast->setText(QStringLiteral("Lovelace"));
    top<frmClients>()->cmdFind_Click();
    EXPECT_EQ(top<frmClients>()->listedCount(), 0);
    box.clear();
    top<frmClients>()->cmdAdd_Click();
    ASSERT_EQ(topName(), screens::frmClient);
    frmClient* client = top<frmClient>();
    client->txtFirst->setText(QStringLiteral("Ada"));
    client->txtMI->setText(QStringLiteral("K"));
    client->txtLast->setText(QStringLiteral("Lovelace"));
    client->txtStreet->setText(QStringLiteral("12 St James's Square"));
    client->txtCity->setText(QStringLiteral("London"));
    client->txtState->setText(QStringLiteral("LDN"));
    client->txtZip->setText(QStringLiteral("SW1Y 4JH"));
    client->txtTelephone->setText(QStringLiteral("555-0199"));
    client->txtComments->setPlainText(QStringLiteral("Prefers mornings\nCalls ahead"));
    client->cmdOk_Click();
    ASSERT_EQ(topName(), screens::frmMain);
    EXPECT_EQ(box.codes(), QStringList({"DB4"}));
    const int32_t clientId = CurrentClient.numClient_Id;
    EXPECT_GE(clientId, 0);
    ASSERT_TRUE(menu()->cmdJewelry->isEnabled());

    // Jewelry: a new item, its appraisal type, its description and one photo.
    box.clear();
    menu()->cmdJewelry_Click();
    ASSERT_EQ(topName(), screens::frmCertype);
    frmCertype* type = top<frmCertype>();
    type->typeGroup->optionClicked(3);
    const QString certNo = type->txtCertNo->text();
    EXPECT_FALSE(certNo.isEmpty());
    type->txtAppraisalReference->setText(QStringLiteral("Receipt 77"));
    type->cmdOk_Click();
    ASSERT_EQ(topName(), screens::frmJewelry);
    top<frmJewelry>()->pnlJewel_Click(5);
    top<frmJewelry>()->txtDesc->setPlainText(QStringLiteral("Gold ring\nwith a sapphire"));
    top<frmJewelry>()->cmdOk_Click();
    ASSERT_EQ(topName(), screens::frmJPhotos);
    frmJPhotos* photos = top<frmJPhotos>();
    photos->chkPicture[0]->setChecked(true);
    ASSERT_TRUE(photos->cmdPicture[0]->isEnabled());
    photos->cmdPicture_Click(0);
    ASSERT_EQ(topName(), screens::frmIconDial);
    const QString photoPath = photo();
    top<frmIconDial>()->setPicturePath(photoPath);
    top<frmIconDial>()->cmdOk_Click();
    ASSERT_EQ(topName(), screens::frmJPhotos);
    photos->cmdOk_Click();
    ASSERT_EQ(topName(), screens::frmMain);
    EXPECT_EQ(box.codes(), QStringList({"DB2"}));
    const int32_t itemId = CurrentJewelry.numJewelry_Id;
    ASSERT_TRUE(menu()->cmdDetails->isEnabled());

    // Details: a manual value, additional costs and two taxes on the same base.
    box.clear();
    menu()->cmdDetails_Click();
    ASSERT_EQ(topName(), screens::frmDetails);
    QCoreApplication::processEvents(); // the screen's load and activation
    frmDetails* details = top<frmDetails>();
    details->txtJewelryManualValue->setText(QStringLiteral("1500"));
    details->txtAdditionalCosts->setText(QStringLiteral("100"));
    details->btnTaxGroup->optionClicked(1);
    details->txtTaxPercent->setText(QStringLiteral("8"));
    details->btnTax2Group->optionClicked(1);
    details->txtTaxPercent2->setText(QStringLiteral("2"));
    EXPECT_FLOAT_EQ(details->BeforeTaxValue, 1600);
    EXPECT_FLOAT_EQ(details->TaxAmount, 128);
    EXPECT_FLOAT_EQ(details->Tax2Amount, 32);
    EXPECT_FLOAT_EQ(details->GrandTotalValue, 1760);
    // The instruments used: three boxes ticked, Next, back on the details.
    ASSERT_TRUE(details->cmdInstrument->isEnabled());
    details->cmdInstrument_Click();
    ASSERT_EQ(topName(), screens::frmInstruments);
    frmInstruments* instruments = top<frmInstruments>();
    for (int i : {0, 1, 12})
        instruments->chkInstrument[size_t(i)]->setChecked(true);
    instruments->cmdOk_Click();
    QCoreApplication::processEvents();
    ASSERT_EQ(topName(), screens::frmDetails);
    EXPECT_TRUE(box.codes().isEmpty());
    details->cmdOK_Click();
    ASSERT_EQ(topName(), screens::frmMain);
    EXPECT_EQ(box.codes(), QStringList({"DB2"}));
    EXPECT_NE(CurrentJewelry.numJewelry_Id, itemId) << "the item is written anew";

    // Print: the print options, the preview of the whole document, Finish.
    ASSERT_TRUE(menu()->cmdCertificate->isEnabled());
    EXPECT_EQ(menu()->pointerStep(), StepPrint);
    box.clear();
    print::RecordingSurface printer;
    print::PrinterOverride usePrinter(&printer);
    menu()->cmdCertificate_Click();
    ASSERT_EQ(topName(), screens::frmPrint);
    auto* options = top<print::frmPrint>();
    EXPECT_EQ(options->pnlCertNo->text(), certNo);
    {
        test::PreviewDriver preview([&](print::frmPrtStatus& window) {
            EXPECT_GE(PreviewPageCount, 1);
            EXPECT_EQ(window.lblPage->text(), QStringLiteral("1"));
            EXPECT_EQ(window.lblPages->text(), QString::number(PreviewPageCount));
            EXPECT_EQ(window.zoom(), 50);
            EXPECT_TRUE(QFile::exists(PreviewPagePath(1)));
            if (PreviewPageCount > 1)
                window.hsPages->setValue(2);
            window.cmdZoomIn_Click();
            EXPECT_EQ(window.zoom(), 75);
        });
        options->cmdOk_Click();
        EXPECT_EQ(preview.shown, 1);
    }
    QCoreApplication::processEvents();
    ASSERT_EQ(topName(), screens::frmMain);
    EXPECT_EQ(LastFormOk, kTrue);
    EXPECT_EQ(CertificatePrinted, kTrue);
    EXPECT_EQ(menu()->cmdCertificate->text().replace(QStringLiteral("&&"), QStringLiteral("&")),
              certNo);
    EXPECT_EQ(menu()->pointerStep(), 5) << "the pointer stands at Finish";
    EXPECT_TRUE(box.calls.empty());
    EXPECT_TRUE(printer.Ops().empty()) << "nothing is printed from the preview alone";

    // Finish: label "2", then back on the introduction menu with the database closed and
    // the preview pages gone.
    box.clear();
    box.answerYes();
    menu()->cmdNext_Click();
    EXPECT_EQ(box.questions(), QStringList({"2"}));
    EXPECT_EQ(topName(), screens::frmIntro);
    EXPECT_FALSE(AppraisalDatabase.isOpen());
    EXPECT_FALSE(QFile::exists(PreviewPagePath(1)));

    // The program's screens closed; the database opened again and read back.
    end();
    DatabaseSelector = 0;
    OpenAppraisalDatabase(programDir.file(QStringLiteral("DATA/DUDIVERU.MDB")));
    CurrentClient = Client_Rec{};
    CurrentClient.numClient_Id = clientId;
    SelectClientList(ClientKeyCriteria());
    ASSERT_FALSE(ClientList.eof());
    ReadClientListRecord();
    ASSERT_TRUE(ReadClientPictureAndComments());
    CloseRecordset(ClientList);
    const Client_Rec& c = CurrentClient;
    EXPECT_EQ(c.numClient_Id, clientId);
    EXPECT_EQ(c.txtFirst, QStringLiteral("Ada"));
    EXPECT_EQ(c.txtMI, QStringLiteral("K"));
    EXPECT_EQ(c.txtLast, QStringLiteral("Lovelace"));
    EXPECT_EQ(c.txtStreet, QStringLiteral("12 St James's Square"));
    EXPECT_EQ(c.txtCity, QStringLiteral("London"));
    EXPECT_EQ(c.txtState, QStringLiteral("LDN"));
    EXPECT_EQ(c.txtZip, QStringLiteral("SW1Y 4JH"));
    EXPECT_EQ(c.txtTelephone, QStringLiteral("555-0199"));
    EXPECT_EQ(c.txtComments, QStringLiteral("Prefers mornings\r\nCalls ahead"));

    std::vector<Jewelry_Rec> items;
    SelectJewelryList(QStringLiteral("numClient_ID = %1").arg(clientId));
    while (!JewelryList.eof()) {
        ReadJewelryListRecord();
        items.push_back(CurrentJewelry);
        JewelryList.moveNext();
    }
    CloseRecordset(JewelryList);
    ASSERT_EQ(items.size(), 1u);
    CurrentJewelry = items[0];
    ASSERT_TRUE(LoadJewelryItem());
    const Jewelry_Rec& j = CurrentJewelry;
    EXPECT_EQ(j.numAppraisal_Type, 3);
    EXPECT_EQ(j.txtAppraisal_Type, QStringLiteral("Insurance Appraisal"));
    EXPECT_EQ(j.txtCertNo, certNo);
    EXPECT_EQ(j.txtAppraisal_Reference, QStringLiteral("Receipt 77"));
    EXPECT_EQ(j.numJewelry, 5);
    EXPECT_EQ(j.txtDesc, QStringLiteral("Gold ring\r\nwith a sapphire"));
    EXPECT_EQ(j.numPicture, kTrue);
    EXPECT_EQ(j.txtJewelry_Manual_Value, QStringLiteral("1500"));
    EXPECT_EQ(j.txtAdditional_Costs, QStringLiteral("100"));
    EXPECT_EQ(j.numType_Of_Tax, 1);
    EXPECT_EQ(j.txtTax_Percent, QStringLiteral("8"));
    EXPECT_EQ(j.numType_Of_Tax2, 1);
    EXPECT_EQ(j.txtTax_Percent2, QStringLiteral("2"));
    EXPECT_FLOAT_EQ(j.numBefore_Tax_Value, 1600);
    EXPECT_FLOAT_EQ(j.numTax, 128);
    EXPECT_FLOAT_EQ(j.numTax2, 32);
    EXPECT_FLOAT_EQ(j.numGrand_Total_Value, 1760);
    QStringList used;
    for (const Flag_Rec& f : j.Instruments)
        if (f.numChecked)
            used << f.txtOption;
    EXPECT_EQ(used, QStringList({"Binocular Microscope", "10x Loupe", "Refractometer"}));
}

} // namespace
