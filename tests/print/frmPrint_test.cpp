// The print options dialog on the form stack above a stand-in screen, with a stand-in
// composition of one page and the recording surface as the printer; the preview is the real
// window, closed with Finish once it is ready.
#include "core/MessageCodes.h"
#include "common/modDispatch.h"
#include "common/modInput.h"
#include "core/records.h"
#include "common/modMDIservices.h"
#include "platform/widgets/Dialogs.h"
#include "print/CanvasSurface.h"
#include "print/Composition.h"
#include "print/PrinterSurface.h"
#include "print/RecordingSurface.h"
#include "print/frmPrint.h"
#include "print/modPrint.h"
#include "print/modPrintPreview.h"
#include "tests/print/PreviewDriver.h"
#include "tests/support/FakeScreenServices.h"
#include "tests/support/PdfPages.h"
#include "tests/support/StandIn.h"
#include "common/ScreenNames.h"
#include "tests/support/StandInNames.h"
#include "tests/quillon/ScreenFixture.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

using print::frmPrint;

namespace {

// Each test opens the real dialog over standins::frmBelow, drives it through its own click
// methods, and then reads the program's globals: CurrentJewelry, LastFormOk and StepModified.
// topName() tells whether the dialog closed, because the form below is on top again once it has
// gone.
class PrintDialogTest : public test::QuillonScreenTest {
protected:
    PrintDialogTest() {
        RegisterForm(standins::frmBelow, [] { return new test::StandIn; });
        RegisterForm(screens::frmPrint, [] { return new frmPrint; });
        // The callback captures this, so it must not outlive the fixture; the destructor replaces
        // it with an empty one. It counts its runs first, so that tests can also see that no
        // composition took place.
        print::SetPreviewComposition([this](print::CompositionHost& host) {
            ++compositions;
            host.CancelRequested = 0;
            // A cancelled composition leaves before anything is printed and clears LastFormOk,
            // which is what the cancel test looks for after the dialog has closed.
            if (cancelComposition) {
                host.CancelRequested = kTrue;
                LastFormOk = kFalse;
                return;
            }
            OutputDevice->Print(QStringLiteral("Certificate"));
            EndPage();
            host.Progress = 100;
            LastFormOk = kTrue;
        });
        CurrentJewelry = Jewelry_Rec{};
        CurrentJewelry.txtCertNo = QStringLiteral("A-1007");
        // Parts 0 and 3 start ticked, parts 1 and 2 not. The expectations on chkPrintedComponent
        // in the tests below rest on this pattern.
        CurrentJewelry.numPrinted_Component = {kTrue, 0, 0, kTrue, 0};
        Margins = Margin_Rec{};
        Margins.Num_Copies = 2;
        Margins.Print_G_T_Only = 0;
        Margins.Print_Page_Number = 1;
        SelectedItemCount = 0;
        StepModified = kFalse;
        LastFormOk = kFalse;
        GoToForm(standins::frmBelow);
    }
    ~PrintDialogTest() override {
        // The forms go first, while the composition and the recording printer still exist.
        // OutputDevice is a global pointer and is cleared here because the surfaces held as
        // members are destroyed right after this body.
        UnloadAllForms();
        print::SetPreviewComposition({});
        QCoreApplication::processEvents();
        OutputDevice = nullptr;
        SelectedItemCount = 0;
    }

    frmPrint* open() {
        CallForm(screens::frmPrint, 0);
        QCoreApplication::processEvents();
        // The cast gives null when another form is on top, so a dialog that failed to open shows
        // up as a null pointer.
        return qobject_cast<frmPrint*>(CurrentForm());
    }
    // OK with the preview closed by Finish once ready; the number of previews shown.
    int print(frmPrint* dialog) {
        // The driver has to exist before the click: the preview opens and closes inside
        // cmdOk_Click, so nothing after that call could still reach the window. When the dialog
        // refuses its input, or the composition is cancelled, no preview becomes ready and the
        // count stays 0.
        test::PreviewDriver driver;
        dialog->cmdOk_Click();
        return driver.shown;
    }

    print::RecordingSurface printer;
    // Declared after the printer it points to, so it is built later and destroyed earlier, and the
    // override never refers to a dead surface.
    print::PrinterOverride useRecording{&printer};
    int compositions = 0;
    bool cancelComposition = false;
};

TEST_F(PrintDialogTest, OpensAtThePageSetupDefaultsAndTheItemsParts) {
    frmPrint* d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("QUILLON - Print Options"));
    EXPECT_EQ(d->pnlCertNo->text(), QStringLiteral("A-1007"));
    // Plain text keeps a certificate number that happens to contain markup characters from being
    // rendered as rich text.
    EXPECT_EQ(d->pnlCertNo->textFormat(), Qt::PlainText);
    EXPECT_TRUE(d->chkPrintedComponent[0]->isChecked());
    EXPECT_FALSE(d->chkPrintedComponent[1]->isChecked());
    EXPECT_FALSE(d->chkPrintedComponent[2]->isChecked());
    EXPECT_TRUE(d->chkPrintedComponent[3]->isChecked());
    EXPECT_EQ(d->txtCopies->text(), QStringLiteral("2"));
    // Digits only, at most five.
    d->txtCopies->clear();
    // The characters arrive one by one as key presses, as when a user types. The letter, the point
    // and the space are dropped, 1 2 3 4 5 are taken, and 6 and 7 come too late for a box that
    // holds five digits.
    for (const QChar c : QStringLiteral("1a2.3 4567")) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(d->txtCopies, &key);
    }
    EXPECT_EQ(d->txtCopies->text(), QStringLiteral("12345"));
    EXPECT_TRUE(d->btnPrtGrandTotalOnly[0]->isChecked());
    EXPECT_TRUE(d->btnPrtPageNumber[1]->isChecked());
    EXPECT_EQ(d->GrandTotalOnlyChoice, 0);
    EXPECT_EQ(d->PageNumbersChoice, 1);
    EXPECT_EQ(d->cmdOk->text(), QStringLiteral("&Print>>"));
    // The certificate is the third box from the top, the appendix the last.
    EXPECT_LT(d->chkPrintedComponent[1]->y(), d->chkPrintedComponent[3]->y());
    // The order on the screen differs from the order of the indices: box 1 stands above box 3, and
    // box 3 above box 2. Code that goes through the boxes by index therefore does not follow them
    // from top to bottom.
    EXPECT_LT(d->chkPrintedComponent[3]->y(), d->chkPrintedComponent[2]->y());
    // A click on the chosen option keeps it chosen.
    d->pageNumberGroup->optionClicked(1);
    EXPECT_TRUE(d->btnPrtPageNumber[1]->isChecked());
    EXPECT_EQ(d->PageNumbersChoice, 1);
}

// Neither 7 nor -3 is the index of an option, so no button may be checked, and the value must not
// be used as an index either. The choices fall back to 0, and 0 is what reaches the record.
TEST_F(PrintDialogTest, DamagedDefaultsChooseNeitherOptionAndStoreNo) {
    Margins.Print_G_T_Only = 7;
    Margins.Print_Page_Number = -3;
    frmPrint* d = open();
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(d->btnPrtGrandTotalOnly[size_t(i)]->isChecked());
        EXPECT_FALSE(d->btnPrtPageNumber[size_t(i)]->isChecked());
    }
    EXPECT_EQ(d->GrandTotalOnlyChoice, 0);
    EXPECT_EQ(d->PageNumbersChoice, 0);
    // Called directly instead of through OK, so the stored values can be read without a preview.
    d->StorePrintOptions();
    EXPECT_EQ(CurrentJewelry.numGrand_Total_Only, 0);
    EXPECT_EQ(CurrentJewelry.numPage_Numbers, 0);
}

TEST_F(PrintDialogTest, NoPartTickedGivesPrt1AndTheDialogStays) {
    frmPrint* d = open();
    // The loop variable hides the fixture's message recorder of the same name; after the loop, box
    // means the recorder again.
    for (QCheckBox* box : d->chkPrintedComponent)
        box->setChecked(false);
    EXPECT_EQ(print(d), 0);
    EXPECT_EQ(box.codes(), QStringList({"Prt1"}));
    EXPECT_EQ(topName(), screens::frmPrint);
}

TEST_F(PrintDialogTest, CopiesOutsideOneTo32767GiveCpy1WithTheFocusOnTheBox) {
    // The values lie on both sides of the range and outside numbers altogether: 0 is just below
    // it, 32768 is one past the largest 16-bit signed value, and the empty and blank texts hold no
    // number.
    for (const char* typed : {"0", "", "   ", "40000", "32768"}) {
        frmPrint* d = open();
        d->txtCopies->setText(QString::fromLatin1(typed));
        box.clear();
        EXPECT_EQ(print(d), 0) << typed;
        EXPECT_EQ(box.codes(), QStringList({"Cpy1"})) << typed;
        EXPECT_EQ(d->focusWidget(), d->txtCopies) << typed;
        EXPECT_EQ(topName(), screens::frmPrint);
        // The refused dialog is still open, so it is closed here and the next round starts with a
        // fresh one.
        d->cmdCancel_Click();
    }
    // The number of copies is checked before the preview is started, so a refused value costs no
    // composition.
    EXPECT_EQ(compositions, 0);
}

TEST_F(PrintDialogTest, PrintStoresTheChoicesShowsThePreviewAndClosesWithItsResult) {
    frmPrint* d = open();
    // Leading zeros are accepted and the text is stored as a number: 007 becomes 7.
    d->txtCopies->setText(QStringLiteral("007"));
    d->chkPrintedComponent[2]->setChecked(true);
    d->grandTotalGroup->optionClicked(1);
    d->pageNumberGroup->optionClicked(0);
    EXPECT_EQ(print(d), 1);
    EXPECT_EQ(topName(), standins::frmBelow);
    EXPECT_EQ(LastFormOk, kTrue);
    EXPECT_EQ(CurrentJewelry.numCopies, 7);
    EXPECT_EQ(CurrentJewelry.numGrand_Total_Only, kTrue);
    EXPECT_EQ(CurrentJewelry.numPage_Numbers, 0);
    // The fixture ticked parts 0 and 3 and this test added part 2, so only part 1 is stored as 0.
    EXPECT_EQ(CurrentJewelry.numPrinted_Component[0], kTrue);
    EXPECT_EQ(CurrentJewelry.numPrinted_Component[1], 0);
    EXPECT_EQ(CurrentJewelry.numPrinted_Component[2], kTrue);
    EXPECT_EQ(CurrentJewelry.numPrinted_Component[3], kTrue);

    // Reopened: the page setup's defaults again, the item's parts as stored.
    d = open();
    EXPECT_TRUE(d->btnPrtGrandTotalOnly[0]->isChecked());
    EXPECT_FALSE(d->btnPrtGrandTotalOnly[1]->isChecked());
    EXPECT_TRUE(d->btnPrtPageNumber[1]->isChecked());
    // The record now holds 7 copies, yet the box shows 2 again: the copies and the two options are
    // taken from Margins at each opening, while the ticked parts come from the record.
    EXPECT_EQ(d->txtCopies->text(), QStringLiteral("2"));
    EXPECT_TRUE(d->chkPrintedComponent[2]->isChecked());
    EXPECT_FALSE(d->chkPrintedComponent[1]->isChecked());
}

TEST_F(PrintDialogTest, ACancelledCompositionClosesTheDialogWithTheFlagCleared) {
    cancelComposition = true;
    // Set to true beforehand, so that the false expected at the end can only come from the
    // cancelled run.
    LastFormOk = kTrue;
    frmPrint* d = open();
    EXPECT_EQ(print(d), 0);
    EXPECT_EQ(compositions, 1);
    EXPECT_EQ(LastFormOk, kFalse);
    EXPECT_EQ(topName(), standins::frmBelow);
}

TEST_F(PrintDialogTest, CancelAfterChangingEverythingStoresAndAsksNothing) {
    // A copy taken before the dialog opens, against which the record is compared field by field
    // after Cancel.
    const Jewelry_Rec before = CurrentJewelry;
    frmPrint* d = open();
    for (QCheckBox* box : d->chkPrintedComponent)
        box->setChecked(!box->isChecked());
    d->txtCopies->setText(QStringLiteral("9"));
    d->grandTotalGroup->optionClicked(1);
    d->pageNumberGroup->optionClicked(0);
    LastFormOk = kTrue;
    d->cmdCancel_Click();
    EXPECT_EQ(topName(), standins::frmBelow);
    EXPECT_EQ(LastFormOk, kFalse);
    // No question is asked here, as the printer setup was not used; the next test shows the one
    // that follows its use.
    EXPECT_TRUE(box.calls.empty());
    EXPECT_EQ(CurrentJewelry.numPrinted_Component, before.numPrinted_Component);
    EXPECT_EQ(CurrentJewelry.numCopies, before.numCopies);
    EXPECT_EQ(CurrentJewelry.numGrand_Total_Only, before.numGrand_Total_Only);
    EXPECT_EQ(CurrentJewelry.numPage_Numbers, before.numPage_Numbers);
    EXPECT_EQ(StepModified, kFalse);
    EXPECT_EQ(compositions, 0);
}

TEST_F(PrintDialogTest, NoToKeepingThePrinterSetupOpensItAgain) {
    for (bool keep : {false, true}) {
        dialogs.printerRequests.clear();
        box.calls.clear();
        frmPrint* d = open();
        // Answers are queued before the click that needs them, because the printer dialog opens
        // and returns within that call.
        dialogs.answerPrinter(true);
        d->cmdPrinterSetup_Click();
        EXPECT_TRUE(d->PrinterSetupUsed);
        box.answer(keep);
        // Only No brings the printer dialog up a second time, so only then is a second answer
        // queued. This gives two requests for No and one for Yes.
        if (!keep)
            dialogs.answerPrinter(true);
        d->cmdCancel_Click();
        QCoreApplication::processEvents();
        EXPECT_EQ(box.questions(), QStringList({"6"}));
        EXPECT_EQ(dialogs.printerRequests.size(), keep ? 1u : 2u);
    }
}

// Without a printer, Letter and Landscape chosen in the printer setup give a Letter landscape
// PDF and preview, whatever the page setup's orientation; with Yes to keeping them they are
// there after a restart. The dialog opens on what the document would print in.
TEST_F(PrintDialogTest, ThePrinterSetupsPaperAndOrientationPrintAndAreKept) {
    QPrinter& shared = platform::programPrinter();
    // The printer is shared by the whole program, so its format is remembered here and put back at
    // the end, together with the paper-chosen mark.
    const QPrinter::OutputFormat format = shared.outputFormat();
    // A start of the program: nothing chosen in the printer setup yet, then the start-up.
    const auto start = [&shared] {
        platform::setProgramPaperChosen(false);
        // Executive is neither the locale's A4 nor the Letter chosen later, so a paper size left
        // over from before the start would show in the results.
        shared.setPageSize(QPageSize(QPageSize::Executive));
        shared.setPageOrientation(QPageLayout::Portrait);
        RestoreKeptPrinterSettings();
    };
    shared.setOutputFormat(QPrinter::PdfFormat);
    locale.dates = QLocale(QLocale::German, QLocale::Germany); // the locale's paper is A4
    Margins.Print_Orientation = 0;
    print::PrinterSurface pdf(shared);
    // Takes the place of the fixture's recording printer for the rest of this test. Being a local,
    // it goes before the surface it points to.
    print::PrinterOverride usePdf(&pdf);
    test::TempFolder pdfDir;
    // OK, then Print HQ to a PDF file in the preview; the paper of the file and of the preview.
    const auto printPdf = [&](frmPrint* dialog, const char* name) {
        const QString path = pdfDir.file(QString::fromLatin1(name));
        dialogs.answerFile(path);
        // The action runs once the preview is ready, so the file is written before cmdOk_Click
        // returns and can be read below.
        test::PreviewDriver driver([](print::frmPrtStatus& w) { w.cmdPrintHQ_Click(); });
        dialog->cmdOk_Click();
        // The preview's canvas, as every composition sizes it.
        ApplyPrintOrientation();
        SizePreviewCanvas();
        // The canvas measures in twips and the PDF paper in points, 20 twips to a point. Letter
        // landscape is 15840 by 12240 twips, which gives 792x612, the same text as for the file.
        const QString preview = QStringLiteral("%1x%2")
                                    .arg(PreviewCanvas().Width() / 20)
                                    .arg(PreviewCanvas().Height() / 20);
        return std::make_pair(test::PdfPaper(path), preview);
    };
    const auto letterLandscape =
        std::make_pair(QStringLiteral("792x612"), QStringLiteral("792x612"));

    start();
    frmPrint* d = open();
    dialogs.choosePrinterPaper(QPageSize(QPageSize::Letter), QPageLayout::Landscape);
    d->cmdPrinterSetup_Click();
    // It opened on the locale's paper and the page setup's orientation.
    ASSERT_EQ(dialogs.printerShown.size(), 1u);
    EXPECT_EQ(dialogs.printerShown[0].pageSize().id(), QPageSize::A4);
    EXPECT_EQ(dialogs.printerShown[0].orientation(), QPageLayout::Portrait);
    box.answer(true); // keep the printer settings
    EXPECT_EQ(printPdf(d, "chosen.pdf"), letterLandscape);
    EXPECT_EQ(box.questions(), QStringList({"6"}));

    // After a restart: printed, and shown when the printer setup opens again.
    start();
    // The printer setup is not opened in this dialog, so Letter landscape can only come from what
    // start() restored.
    EXPECT_EQ(printPdf(open(), "kept.pdf"), letterLandscape);
    d = open();
    dialogs.answerPrinter(false);
    d->cmdPrinterSetup_Click();
    ASSERT_EQ(dialogs.printerShown.size(), 2u);
    EXPECT_EQ(dialogs.printerShown[1].pageSize().id(), QPageSize::Letter);
    EXPECT_EQ(dialogs.printerShown[1].orientation(), QPageLayout::Landscape);
    box.answer(true);
    d->cmdCancel_Click();
    QCoreApplication::processEvents();

    platform::setProgramPaperChosen(false);
    shared.setOutputFormat(format);
}

// StepModified is set by a change only when exactly one item is selected.
TEST_F(PrintDialogTest, AChangeMarksTheStepOnlyForExactlyOneSelectedItem) {
    const struct {
        int32_t selected;
        bool change;
        int16_t modified;
    } cases[] = {{0, true, kFalse}, {1, true, kTrue}, {2, true, kFalse}, {1, false, kFalse}};
    for (const auto& c : cases) {
        // Both globals are set anew in each round: the second case leaves StepModified true, which
        // would spoil the third if it stayed.
        SelectedItemCount = c.selected;
        StepModified = kFalse;
        frmPrint* d = open();
        // The box opens on the 2 of Margins every time, so 3 is a real change in each round, even
        // after an earlier round has stored 3 in the record.
        if (c.change)
            d->txtCopies->setText(QStringLiteral("3"));
        print(d);
        EXPECT_EQ(StepModified, c.modified) << c.selected << " " << c.change;
        EXPECT_EQ(topName(), standins::frmBelow);
    }
}

} // namespace
