// The preview window, which no program registers (it is shown outside the form stack), held
// to the layout rules of the layout check: while it composes, ready at each zoom, and while a
// job runs. The composition is a stand-in of three simple pages.
#include "core/records.h"
#include "platform/widgets/ScreenFont.h"
#include "print/RecordingSurface.h"
#include "print/frmPrtStatus.h"
#include "print/modPrint.h"
#include "tests/print/PreviewDriver.h"
#include "tests/support/FakeServices.h"
#include "tools/screenwalk/ScreenCheck.h"
#include "tools/screenwalk/ScreenWalk.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

// Measures the preview window's layout while the window is in use. The fixture installs a
// three-page composition that checks the window from inside its own loop and leaves the result in
// a member. The test then drives the shown window through its zooms and a print job, and reads the
// stored results once the preview call has returned.
class PreviewLayout : public test::ServicesFixture {
protected:
    PreviewLayout() {
        platform::UseScreenFont();
        CurrentJewelry = Jewelry_Rec{};
        CurrentJewelry.numCopies = 1;
        print::SetPreviewComposition([this](print::CompositionHost& host) {
            host.CancelRequested = 0;
            for (int page = 1; page <= 3; ++page) {
                OutputDevice->CurrentX = 1440;
                OutputDevice->CurrentY = 1440;
                OutputDevice->Print(QStringLiteral("Page %1").arg(page));
                EndPage();
                host.Progress = float(page) * 30;
                host.ProgressChanged();
                // The window is measured only in its composing state; a later page's result
                // replaces an earlier one.
                if (auto* window = print::frmPrtStatus::Current();
                    window && window->state() == print::frmPrtStatus::State::Composing)
                    composing = problems(window);
                host.Check();
            }
            LastFormOk = kTrue;
        });
    }
    ~PreviewLayout() override {
        // The composition captures this fixture, so it must not stay installed after it.
        print::SetPreviewComposition({});
        OutputDevice = nullptr;
    }

    // Empty when no rule is broken.
    static QString problems(QWidget* window) {
        return screenwalk::LayoutProblems(window).join(QStringLiteral("\n  "));
    }

    print::RecordingSurface printer;
    // Declared after the surface it points to, so it is destroyed first.
    print::PrinterOverride usePrinter{&printer};
    // Not empty, so the test fails if the check never ran.
    QString composing = QStringLiteral("not checked");
};

TEST_F(PreviewLayout, NothingClippedAndEveryCaptionReadable) {
    QString whilePrinting = QStringLiteral("not checked");
    test::PreviewDriver driver([&](print::frmPrtStatus& w) {
        for (int zoom : {50, 25, 100, 200}) {
            w.SetZoom(zoom);
            QCoreApplication::processEvents();
            EXPECT_TRUE(problems(&w).isEmpty())
                << "zoom " << zoom << ":\n  " << problems(&w).toStdString();
        }
        // The loop ends at zoom 200.
        w.SetZoom(50);
        // Queued before the click, because a zero timer waits until events are next processed and
        // can so run within the job.
        QTimer::singleShot(0, &w, [&] { whilePrinting = problems(&w); });
        w.cmdPrintAll_Click();
    });
    print::ShowPrintPreview();
    EXPECT_EQ(driver.shown, 1);
    EXPECT_TRUE(composing.isEmpty()) << "composing:\n  " << composing.toStdString();
    EXPECT_TRUE(whilePrinting.isEmpty()) << "printing:\n  " << whilePrinting.toStdString();
}

} // namespace
