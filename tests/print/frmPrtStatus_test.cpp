// The preview window with a stand-in composition of simple pages ("Page n", numbered from 1 in
// each composition), the recording surface or the PDF back end as the printer, and the
// program folder of the fixture.
#include "core/MessageCodes.h"
#include "core/modIniErr.h"
#include "core/records.h"
#include "print/CanvasSurface.h"
#include "print/PrinterSurface.h"
#include "print/RecordingSurface.h"
#include "print/frmPrtStatus.h"
#include "print/modPrint.h"
#include "print/modPrintPreview.h"
#include "tests/print/PreviewDriver.h"
#include "tests/support/FakeScreenServices.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/PdfPages.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

using print::frmPrtStatus;
using State = print::frmPrtStatus::State;

namespace {

// Each test runs the real preview window from ShowPrintPreview to its closing. The checks on the
// open window are passed to preview() as an action, and what outlives the window, such as
// LastFormOk, the page files and the recorded jobs, is checked after it returns.
class PreviewTest : public test::InputServicesFixture {
protected:
    PreviewTest() {
        CurrentJewelry = Jewelry_Rec{};
        CurrentJewelry.numCopies = 1;
        Margins = Margin_Rec{};
        LastFormOk = kFalse;
        print::SetPreviewComposition([this](print::CompositionHost& host) { compose(host); });
    }
    ~PreviewTest() override {
        // The composition captured this and OutputDevice may still point to a surface, so both are
        // reset before the members are destroyed.
        print::SetPreviewComposition({});
        OutputDevice = nullptr;
    }

    // The stand-in composition: `pages` pages, each "Page <PageNumber>", checked after each.
    void compose(print::CompositionHost& host) {
        ++compositions;
        host.CancelRequested = 0;
        // Numbering restarts with each composition, so a second pass for another copy begins with
        // Page 1 again instead of continuing from the pass before.
        PageNumber = 1;
        for (int i = 1; i <= pages; ++i) {
            // 1440 twips is one inch, so the text starts an inch from the left and top edges. The
            // position is set again for each page.
            OutputDevice->CurrentX = 1440;
            OutputDevice->CurrentY = 1440;
            OutputDevice->Print(QStringLiteral("Page %1").arg(PageNumber));
            EndPage();
            // The share of one page within one pass: with 4 pages and 2 passes each page adds
            // 12.5. With no pages the loop does not run, so the division by zero pages never
            // happens.
            host.Progress += 100.0f / float(pages) / float(host.CopyPassCount);
            host.ProgressChanged();
            // The hook runs after the page is finished and before the cancel test. A cancel made
            // in it for page 2 therefore ends the composition with two pages complete and no third
            // one begun.
            if (onPage)
                onPage(i);
            host.Check();
            if (host.CancelRequested) {
                LastFormOk = kFalse;
                return;
            }
        }
        host.Progress = 100;
        host.ProgressChanged();
        LastFormOk = kTrue;
    }

    // Shows the preview; `whileOpen` runs once it is ready, then Finish closes it.
    int16_t preview(test::PreviewDriver::Action whileOpen = {}) {
        test::PreviewDriver driver(std::move(whileOpen));
        // Returns only when the window has closed, so both the action and Finish have to be in the
        // driver beforehand. The count is read afterwards and is 0 when the window closed before
        // it was ready.
        const int16_t result = print::ShowPrintPreview();
        shown = driver.shown;
        return result;
    }

    QString page(int n) const { return PreviewPagePath(n); }

    print::RecordingSurface printer;
    // Must stay below the printer, whose address it takes: members are built in this order and
    // destroyed in reverse.
    print::PrinterOverride useRecording{&printer};
    int pages = 4;
    int compositions = 0;
    int shown = 0;
    // Optional hook, called with the number of the page just composed within its pass. The tests
    // use it to press Finish at a chosen page.
    std::function<void(int page)> onPage;
};

TEST_F(PreviewTest, TwentyFivePagesGiveTheirFilesAndAScrollerWithALargeStepOfThree) {
    pages = 25;
    const int16_t result = preview([&](frmPrtStatus& w) {
        for (int n = 1; n <= 25; ++n)
            EXPECT_TRUE(QFile::exists(page(n))) << n;
        // The EndPage after the last page must not leave an empty extra page behind.
        EXPECT_FALSE(QFile::exists(page(26)));
        EXPECT_EQ(PreviewPageCount, 25);
        EXPECT_EQ(w.hsPages->minimum(), 1);
        EXPECT_EQ(w.hsPages->maximum(), 25);
        EXPECT_EQ(w.hsPages->pageStep(), 3);
        EXPECT_EQ(w.lblPages->text(), QStringLiteral("25"));
        EXPECT_EQ(w.lblPage->text(), QStringLiteral("1"));
        EXPECT_EQ(w.lblZoom->text(), QStringLiteral("50"));
        EXPECT_EQ(w.lblStatus->text(), GetLabelText(lbl::PreviewReady));
        EXPECT_TRUE(w.fraControls->isVisible());
        EXPECT_TRUE(w.picFrame->isVisible());
        EXPECT_FALSE(w.pbarPrint->isVisible());
        // Paging shows the page's file.
        w.hsPages->setValue(3);
        EXPECT_EQ(w.lblPage->text(), QStringLiteral("3"));
        // Both pictures are brought to one pixel format first, because images in different formats
        // compare as unequal even when they look the same.
        EXPECT_EQ(w.picPage->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
                  QImage(page(3)).convertToFormat(QImage::Format_RGB32));
    });
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(result, kTrue);
    EXPECT_EQ(frmPrtStatus::Current(), nullptr);
    EXPECT_TRUE(QFile::exists(page(25))) << "the page files stay when the window closes";
}

// A folder in the file's place makes the write fail for any user, also for one whom file
// permissions would not stop.
TEST_F(PreviewTest, APageThatCannotBeWrittenIsToldWithItsFileAndReason) {
    // A folder where the second page's file would go.
    ASSERT_TRUE(QDir().mkpath(page(2)));
    preview([&](frmPrtStatus&) {
        EXPECT_EQ(box.codes(), QStringList({QStringLiteral("Prn6")}));
        EXPECT_TRUE(box.last().text.contains(page(2) + QLatin1Char('\r')))
            << box.last().text.toStdString();
        EXPECT_TRUE(QFile::exists(page(1)));
        // One failed page does not end the composition: page 3 is still written, and the failure
        // is told once.
        EXPECT_TRUE(QFile::exists(page(3)));
    });
    // Removes the folder, so that no folder is left under a page file's name.
    QDir().rmdir(page(2));
}

TEST_F(PreviewTest, OnlyTheOldPageFilesAreDeleted) {
    // The first two names are digits followed by the extension, in either case, and are the only
    // ones to go. Their numbers lie above the four pages of this composition, so they would not be
    // touched by merely overwriting. The others have a letter in the name, no number, or another
    // ending.
    for (const char* name : {"7.bmp", "31.BMP", "logo.bmp", "12a.bmp", "notes.txt", "1.bmp.txt"})
        programDir.write(QString::fromLatin1(name), "old");
    preview([&](frmPrtStatus&) {
        EXPECT_FALSE(QFile::exists(programDir.file(QStringLiteral("7.bmp"))));
        EXPECT_FALSE(QFile::exists(programDir.file(QStringLiteral("31.BMP"))));
        for (const char* name : {"logo.bmp", "12a.bmp", "notes.txt", "1.bmp.txt"})
            EXPECT_TRUE(QFile::exists(programDir.file(QString::fromLatin1(name)))) << name;
        EXPECT_FALSE(QImage(page(4)).isNull());
    });
}

TEST_F(PreviewTest, ZoomRunsFrom25To200AndSizesTheViewportAndTheWindow) {
    preview([&](frmPrtStatus& w) {
        const QSize screen = w.screen()->size();
        // Screen pixels are turned into twips at 15 to the pixel, which is 1440 twips per inch at
        // 96 pixels per inch. Divisions by 15 below go the other way.
        const int screenHeight = screen.height() * 15;
        const int screenWidth = screen.width() * 15;
        // The window opens at 50, so six steps of 25 reach 200 and the seventh has to stay there.
        // On the way down seven steps lead from 200 to 25, and the eighth is the one that must be
        // held.
        for (int i = 0; i < 7; ++i)
            w.cmdZoomIn_Click();
        EXPECT_EQ(w.zoom(), 200);
        EXPECT_EQ(w.lblZoom->text(), QStringLiteral("200"));
        for (int i = 0; i < 8; ++i)
            w.cmdZoomOut_Click();
        EXPECT_EQ(w.zoom(), 25);
        // Each zoom: the vertical bar only past 85 % of the screen, panning the rest.
        for (int zoom = 25; zoom <= 200; zoom += 25) {
            w.SetZoom(zoom);
            // A page is 15840 twips high, which is 11 inches, so 50 % gives 7920 twips or 528
            // pixels.
            const int imageHeight = int(std::lround(zoom / 100.0 * 15840));
            // On a screen 800 pixels high, 85 % is 10200 twips. The page at 50 % has 7920 and
            // fits; at 75 % it has 11880 and needs the bar.
            const bool beyond = 0.85 * screenHeight < imageHeight;
            EXPECT_EQ(w.vsPage->isVisible(), beyond) << zoom;
            EXPECT_EQ(w.picPage->height(), imageHeight / 15) << zoom;
            if (beyond) {
                const int viewport = int(std::lround(0.85 * screenHeight));
                // The bar covers just the hidden part. In the same example that is 11880 - 10200 =
                // 1680 twips, so at its end the picture has moved up by 112 pixels and its lower
                // edge meets that of the frame.
                EXPECT_EQ(w.vsPage->maximum(), imageHeight - viewport) << zoom;
                EXPECT_EQ(w.picFrame->height(), viewport / 15) << zoom;
                w.vsPage->setValue(w.vsPage->maximum());
                EXPECT_EQ(w.picPage->y(), -(w.vsPage->maximum() / 15));
            } else {
                EXPECT_EQ(w.picFrame->height(), imageHeight / 15) << zoom;
            }
            // The same rule for the width: 12240 twips is 8.5 inches.
            const int imageWidth = int(std::lround(zoom / 100.0 * 12240));
            EXPECT_EQ(w.hsPage->isVisible(), 0.85 * screenWidth < imageWidth) << zoom;
            // Never smaller than as loaded.
            EXPECT_GE(w.widthTwips(), w.initialWidth());
            EXPECT_GE(w.heightTwips(), w.initialHeight());
        }
        // At 25 % the window keeps its design size, centred on the screen.
        w.SetZoom(25);
        EXPECT_EQ(w.widthTwips(), frmPrtStatus::kDesignWidth);
        EXPECT_EQ(w.heightTwips(), frmPrtStatus::kDesignHeight);
        // The centring is worked out in twips and turned into pixels last, so the expectation
        // rounds only once, at the final division.
        EXPECT_EQ(w.x(), (screenWidth - frmPrtStatus::kDesignWidth) / 2 / 15);
        EXPECT_EQ(w.y(), (screenHeight - frmPrtStatus::kDesignHeight) / 2 / 15);
    });
}

// Draft All Pages: 4 pages in 3 copies; the printer either copies by itself or keeps 1.
struct DraftCase {
    // How the recording printer treats the request for 3 copies. With 1 the program has to send
    // every page three times; with 0 or 3 it sends the pages once.
    int keepsCopies;
    int pagesSent;
    // The first movement of the progress bar in percent, with the fraction dropped: 100 / 12 gives
    // 8 and 100 / 4 gives 25.
    int step;
};

class DraftAllTest : public PreviewTest, public ::testing::WithParamInterface<DraftCase> {};

TEST_P(DraftAllTest, SendsThePagesInTheCopiesThePrinterDoesNotMake) {
    const DraftCase c = GetParam();
    printer.keepsCopies = c.keepsCopies;
    CurrentJewelry.numCopies = 3;
    QList<int> bar;
    preview([&](frmPrtStatus& w) {
        // Connected only once the window is ready, so the list holds the values of the print job
        // and none of the composition. The list is declared outside the action so that it can be
        // read after the window has closed.
        QObject::connect(w.pbarPrint, &QProgressBar::valueChanged, [&](int v) { bar << v; });
        // The composition left this true. It is cleared so that the true expected below must come
        // from the finished job.
        LastFormOk = kFalse;
        box.clear();
        w.cmdPrintAll_Click();
        EXPECT_EQ(w.state(), State::Ready);
        EXPECT_FALSE(w.pbarPrint->isVisible());
    });
    EXPECT_EQ(printer.JobsEnded(), 1);
    EXPECT_EQ(printer.PagesOfLastJob(), c.pagesSent);
    ASSERT_GE(bar.size(), 3);
    EXPECT_EQ(bar[0], 0);
    EXPECT_EQ(bar[1], c.step);
    EXPECT_EQ(bar[2], 2 * c.step);
    // The bar has to end on 100 whatever was dropped on the way: twelve steps of 8 would stop at
    // 96.
    EXPECT_EQ(bar.last(), 100);
    EXPECT_EQ(LastFormOk, kTrue);
    EXPECT_EQ(box.codes(), QStringList({QStringLiteral("Prn2")}));
    // Each page is the page image over the whole page.
    const auto drawn = printer.DrawnOnPage(1);
    // A draft page is a single picture operation that fills the page, not the text composed again.
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].kind, print::RecordedOp::Picture);
    EXPECT_EQ(drawn[0].rect, QRectF(0, 0, 12240, 15840));
}

INSTANTIATE_TEST_SUITE_P(Copies, DraftAllTest,
                         ::testing::Values(DraftCase{1, 12, 8}, DraftCase{0, 4, 25},
                                           DraftCase{3, 4, 25}));

TEST_F(PreviewTest, PrintHqComposesOncePerPassEachNumberedFromOne) {
    // The printer keeps a single copy, so two copies have to be made by composing twice within one
    // job.
    printer.keepsCopies = 1;
    CurrentJewelry.numCopies = 2;
    preview([&](frmPrtStatus& w) {
        box.clear();
        w.cmdPrintHQ_Click();
    });
    EXPECT_EQ(compositions, 3); // the preview, then two passes
    EXPECT_EQ(printer.JobsEnded(), 1);
    EXPECT_EQ(printer.PagesOfLastJob(), 8) << "no trailing empty page";
    const QStringList pass = {"Page 1", "Page 2", "Page 3", "Page 4"};
    // The copies come out one complete set after the other, not as each page twice.
    EXPECT_EQ(printer.Texts(), pass + pass);
    EXPECT_EQ(LastFormOk, kTrue);
    EXPECT_EQ(box.codes(), QStringList({QStringLiteral("Prn2")}));
    // During the job the output goes to the printer; afterwards it must be back on the preview's
    // canvas, or later composing would still go to the printer.
    EXPECT_EQ(OutputDevice, &PreviewCanvas());
}

TEST_F(PreviewTest, FinishDuringTheFirstCompositionClosesTheWindowCancelled) {
    pages = 6;
    onPage = [](int page) {
        // The window is not ready yet and no action has received it, so it is reached through
        // Current().
        if (page == 2)
            frmPrtStatus::Current()->cmdCancel_Click();
    };
    EXPECT_EQ(preview(), kFalse);
    EXPECT_EQ(shown, 0);
    // The page during which Finish was pressed is still counted, and nothing after it.
    EXPECT_EQ(PreviewPageCount, 2);
    EXPECT_EQ(frmPrtStatus::Current(), nullptr);
}

TEST_F(PreviewTest, FinishDuringAJobKillsItAndASecondFinishCloses) {
    printer.keepsCopies = 1;
    CurrentJewelry.numCopies = 2;
    preview([&](frmPrtStatus& w) {
        box.clear();
        // Draft All: Finish arrives with the first page's events.
        QTimer::singleShot(0, &w, [&w] { w.cmdCancel_Click(); });
        // The click returns only when the job is over. The zero timer set before it fires while
        // the job lets events through, so Finish arrives in the middle of the job.
        w.cmdPrintAll_Click();
        EXPECT_EQ(printer.JobsKilled(), 1);
        EXPECT_EQ(printer.JobsEnded(), 0);
        EXPECT_EQ(LastFormOk, kFalse);
        EXPECT_EQ(frmPrtStatus::Current(), &w) << "the window stays";
        EXPECT_EQ(w.state(), State::Ready);
        EXPECT_TRUE(w.cmdPrintHQ->isEnabled());

        // Print HQ: Finish during the second pass.
        LastFormOk = kTrue;
        onPage = [&](int page) {
            // The compositions so far are the preview, then the first and second pass of this job,
            // so the count 3 means the second pass. The draft job composes nothing and does not
            // count.
            if (compositions == 3 && page == 1)
                w.cmdCancel_Click();
        };
        w.cmdPrintHQ_Click();
        EXPECT_EQ(printer.JobsKilled(), 2);
        EXPECT_EQ(printer.JobsEnded(), 0);
        EXPECT_EQ(LastFormOk, kFalse);
        EXPECT_EQ(frmPrtStatus::Current(), &w);
        EXPECT_TRUE(box.codes().isEmpty()) << "no Prn2";
        // No job runs any more, so the same button that killed the jobs now closes the window.
        w.cmdCancel_Click();
        EXPECT_EQ(frmPrtStatus::Current(), nullptr);
    });
    EXPECT_EQ(LastFormOk, kFalse);
}

TEST_F(PreviewTest, WhileAJobRunsOnlyFinishIsEnabled) {
    QList<bool> enabled;
    preview([&](frmPrtStatus& w) {
        QTimer::singleShot(0, &w, [&] {
            // The controls are read from a timer event during the job, as they are enabled again
            // by the time cmdPrintAll_Click returns. The last one, Finish, is the only one that
            // may be on.
            for (QWidget* control :
                 {static_cast<QWidget*>(w.cmdPrintAll), static_cast<QWidget*>(w.cmdPrintHQ),
                  static_cast<QWidget*>(w.cmdPrintCurrent), static_cast<QWidget*>(w.cmdZoomIn),
                  static_cast<QWidget*>(w.hsPages), static_cast<QWidget*>(w.cmdCancel)})
                enabled << control->isEnabled();
        });
        w.cmdPrintAll_Click();
    });
    EXPECT_EQ(enabled, QList<bool>({false, false, false, false, false, true}));
}

TEST_F(PreviewTest, DraftThisPageLeavesTheResultAlone) {
    CurrentJewelry.numCopies = 3;
    preview([&](frmPrtStatus& w) {
        w.hsPages->setValue(2);
        LastFormOk = kFalse;
        box.clear();
        w.cmdPrintCurrent_Click();
        EXPECT_EQ(LastFormOk, kFalse);
        EXPECT_EQ(box.codes(), QStringList({QStringLiteral("Prn2")}));
        // Tried with both values: a single run could not tell a flag left alone from one that is
        // always set to the same value.
        LastFormOk = kTrue;
        w.cmdPrintCurrent_Click();
        EXPECT_EQ(LastFormOk, kTrue);
    });
    EXPECT_EQ(printer.JobsEnded(), 2);
    EXPECT_EQ(printer.PagesOfLastJob(), 1);
    // The record asks for 3 copies, but a single draft page is sent once, and the printer is left
    // at 1.
    EXPECT_EQ(printer.Copies(), 1) << "the copies are not asked for";
    EXPECT_EQ(LastFormOk, kTrue);
}

TEST_F(PreviewTest, ARefusingPrinterShowsPrn1AndTheWindowStays) {
    preview([&](frmPrtStatus& w) {
        printer.refuseOpen = true;
        box.clear();
        for (QPushButton* button : {w.cmdPrintCurrent, w.cmdPrintAll, w.cmdPrintHQ}) {
            // click() does nothing on a disabled button, so the second and third messages also
            // prove that a refused job gives the buttons back.
            button->click();
            EXPECT_EQ(w.state(), State::Ready);
            EXPECT_EQ(frmPrtStatus::Current(), &w);
        }
        ASSERT_EQ(box.codes(), QStringList({"Prn1", "Prn1", "Prn1"}));
        EXPECT_TRUE(box.last().text.endsWith(QStringLiteral("recording")));
        EXPECT_EQ(LastFormOk, kTrue);
    });
    EXPECT_TRUE(printer.Ops().empty());
    // The printer is opened before Print HQ composes, so a refusal leaves only the composition of
    // the preview itself.
    EXPECT_EQ(compositions, 1);
}

TEST_F(PreviewTest, APageFileThatCannotBeReadSendsNothing) {
    preview([&](frmPrtStatus& w) {
        // Two ways to be unreadable: page 2 is gone and page 3 exists but holds no picture. Page 1
        // is intact, and still nothing may be printed, so all the pages have to be looked at
        // before a job begins.
        ASSERT_TRUE(QFile::remove(page(2)));
        programDir.write(QFileInfo(page(3)).fileName(), "not a picture");
        box.clear();
        w.cmdPrintAll_Click();
        w.hsPages->setValue(3);
        w.cmdPrintCurrent_Click();
        EXPECT_EQ(box.codes(), QStringList({"Prn3", "Prn3"}));
        EXPECT_TRUE(box.last().text.endsWith(page(3)));
        EXPECT_EQ(LastFormOk, kTrue);
        // The page shows white.
        const QImage shown = w.picPage->pixmap().toImage();
        // The size of the whole page at 96 pixels per inch, 8.5 by 11 inches, although the window
        // shows it at 50 %.
        EXPECT_EQ(shown.size(), QSize(816, 1056));
        EXPECT_EQ(shown.pixelColor(100, 100), QColor(Qt::white));
    });
    EXPECT_TRUE(printer.Ops().empty());
}

TEST_F(PreviewTest, ZeroPagesLeaveNothingToPageOrPrint) {
    pages = 0;
    EXPECT_EQ(preview([&](frmPrtStatus& w) {
                  EXPECT_EQ(w.lblPages->text(), QStringLiteral("0"));
                  EXPECT_FALSE(w.hsPages->isEnabled());
                  EXPECT_FALSE(w.cmdPrintCurrent->isEnabled());
                  EXPECT_FALSE(w.cmdPrintAll->isEnabled());
                  EXPECT_FALSE(w.cmdPrintHQ->isEnabled());
                  EXPECT_FALSE(w.picPage->isVisible());
                  // Called directly, past the disabled button: the method itself must also do
                  // nothing when there is no page. The same goes for zooming without a picture.
                  w.cmdPrintAll_Click();
                  w.cmdZoomIn_Click();
              }),
              kTrue);
    EXPECT_TRUE(printer.Ops().empty());
    EXPECT_TRUE(box.calls.empty());
}

class PreviewPdfTest : public PreviewTest {
protected:
    // The format is set after the surface has been built on this printer, so what counts is the
    // format the printer has when a job starts.
    PreviewPdfTest() { pdfPrinter.setOutputFormat(QPrinter::PdfFormat); }
    QPrinter pdfPrinter;
    print::PrinterSurface pdf{pdfPrinter};
    // Built after the override of the base class, so it takes over from the recording printer, and
    // it is gone again before that one.
    print::PrinterOverride usePdf{&pdf};
    test::TempFolder pdfDir;
};

TEST_F(PreviewPdfTest, WithoutAPrinterEachJobAsksForAPdfFile) {
    CurrentJewelry.numCopies = 3;
    const QString first = pdfDir.file(QStringLiteral("all.pdf"));
    const QString second = pdfDir.file(QStringLiteral("hq.pdf"));
    // The answers are used in this order by the three jobs: draft to the first file, Print HQ
    // cancelled, Print HQ to the second file.
    dialogs.answerFile(first);
    dialogs.cancelFile();
    dialogs.answerFile(second);
    preview([&](frmPrtStatus& w) {
        box.clear();
        w.cmdPrintAll_Click();
        // A job that wrote a file says so and names it.
        EXPECT_EQ(box.codes(), QStringList({"Prn5"}));
        EXPECT_TRUE(box.last().text.endsWith(first)) << box.last().text.toStdString();
        // A cancelled dialog starts nothing and says nothing.
        LastFormOk = kFalse;
        w.cmdPrintHQ_Click();
        EXPECT_EQ(box.codes(), QStringList({"Prn5"}));
        EXPECT_EQ(LastFormOk, kFalse);
        // The file is asked for before composing, so a cancelled dialog leaves the count at the
        // preview's single run.
        EXPECT_EQ(compositions, 1);
        CurrentJewelry.numCopies = 1;
        w.cmdPrintHQ_Click();
    });
    ASSERT_EQ(dialogs.fileRequests.size(), 3u);
    EXPECT_TRUE(dialogs.fileRequests[0].save);
    EXPECT_EQ(dialogs.fileRequests[0].fileName,
              dialogs.home + QStringLiteral("/quillon-20261214-120000.pdf"));
    EXPECT_EQ(test::PdfPageCount(first), 12) << "the PDF keeps one copy: every page three times";
    EXPECT_EQ(test::PdfPageCount(second), 4);
    // Exactly the two files: the cancelled job has left nothing in the folder.
    EXPECT_EQ(QDir(pdfDir.path()).entryList(QDir::Files), QStringList({"all.pdf", "hq.pdf"}));
    EXPECT_EQ(pdf.PdfPath(), QString()) << "the next job asks again";
    EXPECT_EQ(box.codes(), QStringList({"Prn5", "Prn5"}));
    EXPECT_TRUE(box.last().text.endsWith(second));
}

// A PDF that cannot be made (a missing folder, a folder the user may not write) gets Prn4 with
// the file and the system's reason, never the printer's advice of Prn1.
TEST_F(PreviewPdfTest, APdfThatCannotBeMadeGivesPrn4WithItsReason) {
    QDir().mkpath(pdfDir.file(QStringLiteral("locked")));
    // A superuser is not held back by file permissions, so the folder is locked for another user
    // and the job below runs as that user.
    test::MakeReadOnlyFor(pdfDir.path(), pdfDir.file(QStringLiteral("locked")));
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {{"gone/cert.pdf", "No such file or directory"},
                 {"locked/cert.pdf", "Permission denied"}};
    preview([&](frmPrtStatus& w) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.file);
            const QString file = pdfDir.file(QLatin1String(c.file));
            const test::ChildAnswer answer = test::RunAsBoundUser([&](QByteArray& out) {
                box.clear();
                dialogs.answerFile(file);
                w.cmdPrintHQ_Click();
                // Code and message leave the callback as one text parted by a bar, and the checks
                // are made on that text after it has returned.
                out = box.codes().join(QLatin1Char(',')).toUtf8() + '|' + box.last().text.toUtf8();
                return 0;
            });
            ASSERT_TRUE(answer.finished);
            EXPECT_TRUE(answer.text.startsWith("Prn4|")) << answer.text.constData();
            EXPECT_TRUE(answer.text.endsWith(
                (QStringLiteral("\r\r") + file + QLatin1Char('\r') + QLatin1String(c.reason))
                    .toUtf8()))
                << answer.text.constData();
        }
    });
    // Gives the folder ordinary permissions again, so that the temporary folder can be cleared
    // away.
    QFile::setPermissions(pdfDir.file(QStringLiteral("locked")), QFile::permissions(pdfDir.path()));
}

// A disk that fills while the PDF is written: the job says why and names the file, and the
// earlier file of that name stays.
TEST_F(PreviewPdfTest, APdfCutShortGivesPrn4AndKeepsTheEarlierFile) {
    // Twelve pages are meant to take the PDF past the 4096 bytes allowed below, so that writing
    // fails partway and not at the opening of the file.
    pages = 12;
    const QString file = pdfDir.file(QStringLiteral("cert.pdf"));
    QFile earlier(file);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("the earlier certificate");
    earlier.close();
    preview([&](frmPrtStatus& w) {
        const test::ChildAnswer answer = test::RunWithFileSizeLimit(4096, [&](QByteArray& out) {
            box.clear();
            dialogs.answerFile(file);
            w.cmdPrintHQ_Click();
            out = box.codes().join(QLatin1Char(',')).toUtf8() + '|' + box.last().text.toUtf8();
            return 0;
        });
        ASSERT_TRUE(answer.finished);
        EXPECT_TRUE(answer.text.startsWith("Prn4|")) << answer.text.constData();
        EXPECT_TRUE(answer.text.endsWith((file + QStringLiteral("\rFile too large")).toUtf8()))
            << answer.text.constData();
    });
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("the earlier certificate"));
    // Hidden files are listed too, so a partly written file left under a hidden name would also be
    // noticed.
    EXPECT_EQ(QDir(pdfDir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"cert.pdf"}));
}

} // namespace
