// The Print step of the appraisal menu under the program's own registrations: the program
// started, signed in and Appraise clicked; a client with stored items chosen through the
// Client step, a multi-item selection made on the Jewelry step, then the print options
// dialog and the preview of the real composition, with the recording surface as printer.
#include "common/modDispatch.h"
#include "common/modInput.h"
#include "core/records.h"
#include "data/Clients.h"
#include "data/Jewelry.h"
#include "data/ParameterSchema.h"
#include "data/modDB.h"
#include "platform/widgets/FlexGrid.h"
#include "print/RecordingSurface.h"
#include "print/frmPrint.h"
#include "print/modPrint.h"
#include "print/modPrintPreview.h"
#include "quillon/frmCertype.h"
#include "quillon/frmClient.h"
#include "quillon/frmClients.h"
#include "quillon/frmIntro.h"
#include "quillon/frmJewelrys.h"
#include "quillon/frmLogin.h"
#include "quillon/frmMain.h"
#include "quillon/modMain.h"
#include "tests/print/PreviewDriver.h"
#include "tests/quillon/QuillonWalk.h"
#include "tests/support/FakeServices.h"
#include "tests/support/ProgramRun.h"
#include "common/ScreenNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QToolButton>

using namespace test;
using namespace quillon;

namespace {

// Walks the appraisal program from sign-in to the print dialog and checks what the menu shows
// afterwards. The helpers have to run in the order appraise, chooseClient, chooseBothItems, since
// each one leaves the main menu on top and the next starts from there. State passes between them
// through the program's globals and stored records, not through arguments or results. The helpers
// assert inside themselves, and a fatal assertion leaves only the helper, so the tests wrap each
// call in ASSERT_NO_FATAL_FAILURE to stop there as well. One test lets the preview appear, the
// other cancels its composition.
class PrintStepTest : public QuillonWalkTest {
protected:
    // Start-up, sign-in of a new appraiser, Appraise; a client with two stored items.
    void appraise() {
        quillon::Main();
        QCoreApplication::processEvents();
        ASSERT_EQ(topName(), screens::frmLogin);
        top<frmLogin>()->txtName->setText(QStringLiteral("Ann Owner, G.G."));
        top<frmLogin>()->cmdAdd_Click();
        ASSERT_EQ(topName(), screens::frmIntro);
        top<frmIntro>()->cmdVaradazo_Click();
        ASSERT_EQ(topName(), screens::frmMain);

        // The client is stored before the items. The records are filled directly in the globals,
        // so the walk through the screens starts only with finding them.
        CurrentClient = Client_Rec{};
        CurrentClient.numClient_Id = -1;
        CurrentClient.txtFirst = QStringLiteral("Ada");
        CurrentClient.txtLast = QStringLiteral("Lovelace");
        AddClientRecord();
        const char* kinds[] = {"Ring", "Brooch"};
        for (int i = 0; i < 2; ++i) {
            ResetJewelryRecord();
            CurrentJewelry.numAppraisal_Type = 3;
            CurrentJewelry.txtAppraisal_Type = QStringLiteral("Insurance Appraisal");
            CurrentJewelry.numPrinted_Component = {0, 0, 0, kTrue, 0};
            CurrentJewelry.txtJewelry = QString::fromLatin1(kinds[i]);
            CurrentJewelry.numJewelry = 5;
            CurrentJewelry.txtCertNo = QStringLiteral("C-%1").arg(i + 1);
            CurrentJewelry.txtDesc =
                QStringLiteral("A stored %1").arg(QString::fromLatin1(kinds[i]));
            // The two items get different numbers and totals: i = 0 stores C-1 with 100, i = 1
            // stores C-2 with 200.
            CurrentJewelry.numGrand_Total_Value = 100.0f * float(i + 1);
            SaveNewJewelryItem();
        }
        // Both records are emptied so that the client and items used later come from the choices
        // on the screens, not from what was left here.
        ResetClientRecord();
        ResetJewelryRecord();
    }

    // The Client step: the client found and taken over unchanged.
    void chooseClient() {
        menu()->cmdClient_Click();
        ASSERT_EQ(topName(), screens::frmClients);
        top<frmClients>()->txtLast->setText(QStringLiteral("Lovelace"));
        top<frmClients>()->cmdFind_Click();
        ASSERT_EQ(top<frmClients>()->listedCount(), 1);
        // The count checked above makes row 1 the one client found. The row is set first because
        // the button's handler is called directly, with no click on the grid.
        top<frmClients>()->grdClients->setRow(1);
        top<frmClients>()->cmdUpdate_Click();
        ASSERT_EQ(topName(), screens::frmClient);
        top<frmClient>()->cmdOk_Click();
        ASSERT_EQ(topName(), screens::frmMain);
    }

    // The Jewelry step: both items chosen for one certificate.
    void chooseBothItems() {
        menu()->cmdJewelry_Click();
        ASSERT_EQ(topName(), screens::frmJewelrys);
        frmJewelrys* list = top<frmJewelrys>();
        list->cmdMulti_Click();
        // Each row is made current and then clicked through the handler, as setting the row alone
        // is no click. Rows 1 and 2 are the two stored items.
        for (int row : {1, 2}) {
            list->grdJewelrys->setRow(row);
            list->grdJewelrys_Click();
        }
        list->cmdPrint_Click();
        ASSERT_EQ(topName(), screens::frmCertype);
        top<frmCertype>()->typeGroup->optionClicked(0);
        top<frmCertype>()->cmdOk_Click();
        ASSERT_EQ(topName(), screens::frmMain);
        ASSERT_EQ(SelectedItemCount, 2);
    }

    // The surface is declared before the override that holds its address. Members are destroyed in
    // reverse order, so the override ends while the surface still exists.
    print::RecordingSurface printer;
    print::PrinterOverride usePrinter{&printer};
};

TEST_F(PrintStepTest, AMultiItemSelectionPrintsItsCombinedCertificate) {
    ASSERT_NO_FATAL_FAILURE(appraise());
    ASSERT_NO_FATAL_FAILURE(chooseClient());
    ASSERT_NO_FATAL_FAILURE(chooseBothItems());
    ASSERT_TRUE(menu()->cmdCertificate->isEnabled());
    // A copy taken before printing, so that the caption is compared below with the number as it
    // stood before the dialog ran.
    const QString certNo = CurrentJewelry.txtCertNo;
    menu()->cmdCertificate_Click();
    ASSERT_EQ(topName(), screens::frmPrint);
    {
        // The driver must be in place before OK is clicked, because the preview comes and goes
        // inside that call: its count is read on the very next line.
        PreviewDriver preview([](print::frmPrtStatus&) { EXPECT_GE(PreviewPageCount, 1); });
        top<print::frmPrint>()->cmdOk_Click();
        EXPECT_EQ(preview.shown, 1);
    }
    QCoreApplication::processEvents();
    ASSERT_EQ(topName(), screens::frmMain);
    EXPECT_EQ(LastFormOk, kTrue);
    EXPECT_EQ(CertificatePrinted, kTrue);
    // Qt reads a single ampersand in a button text as a shortcut mark and a doubled one as the
    // character itself. Turning "A&&B" back into "A&B" lets the caption be compared with the plain
    // number.
    EXPECT_EQ(menu()->cmdCertificate->text().replace(QStringLiteral("&&"), QStringLiteral("&")),
              certNo);
    EXPECT_EQ(menu()->pointerStep(), 5);
}

TEST_F(PrintStepTest, CancellingThePreviewsCompositionLeavesTheCertificateUnmarked) {
    ASSERT_NO_FATAL_FAILURE(appraise());
    ASSERT_NO_FATAL_FAILURE(chooseClient());
    ASSERT_NO_FATAL_FAILURE(chooseBothItems());
    menu()->cmdCertificate_Click();
    ASSERT_EQ(topName(), screens::frmPrint);
    {
        // The canceller has to exist before the click, as the composition runs within it. The
        // preview driver stands by as well, so that a preview opening in spite of the cancel would
        // be counted.
        CompositionCanceller finish;
        PreviewDriver preview;
        top<print::frmPrint>()->cmdOk_Click();
        EXPECT_EQ(finish.presses, 1);
        EXPECT_EQ(preview.shown, 0);
    }
    QCoreApplication::processEvents();
    ASSERT_EQ(topName(), screens::frmMain);
    EXPECT_EQ(LastFormOk, kFalse);
    EXPECT_EQ(CertificatePrinted, kFalse);
    // The caption is still the plain step name, with no certificate number in its place.
    EXPECT_EQ(menu()->cmdCertificate->text(), QStringLiteral("&Print"));
    EXPECT_EQ(menu()->pointerStep(), StepPrint);
    // Finish asks no question about a printed certificate.
    box.clear();
    // The recorded messages were cleared just before, so a question found below can only come from
    // this click.
    menu()->cmdNext_Click();
    EXPECT_TRUE(box.questions().isEmpty());
}

} // namespace
