// One drawing sequence on every back end: the recording surface, the preview canvas with its
// page files, and the PDF file of the printer back end.
#include "platform/widgets/Dialogs.h"
#include "print/CanvasSurface.h"
#include "print/PrinterSurface.h"
#include "print/RecordingSurface.h"
#include "print/modPrint.h"
#include "print/modPrintPreview.h"
#include "tests/support/FakeScreenServices.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/PdfPages.h"

#include "platform/widgets/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QFontMetricsF>
#include <QPrinter>
#include <QPainter>

using print::RecordedOp;

namespace {

// A picture of one colour keeps that colour in its middle however far it is stretched, so a single
// pixel can prove that it was drawn.
QImage solid(int w, int h, QColor color) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Two pages; the job ends right after the second page is closed.
void drawSample(print::Surface& s) {
    // Positions are in twips, 1440 to the inch, so the text starts one inch from the left and the
    // top. Colours hold red in the lowest byte: 0x000000FF is red and 0x00FF0000 is blue.
    s.FontName = QStringLiteral("Arial");
    s.FontSize = 14;
    s.ForeColor = 0x000000FF;
    s.CurrentX = 1440;
    s.CurrentY = 1440;
    s.Print(QStringLiteral("Page one"));
    s.DrawWidth = 2;
    s.Line(1440, 2000, 6000, 2000, 0);
    s.Box(1440, 2400, 4000, 4000, 0x00FF0000);
    s.PaintPicture(solid(20, 10, Qt::green), 5000, 2400, 3000, 1500);
    s.NewPage();
    s.CurrentX = 1440;
    s.CurrentY = 1440;
    s.FontBold = true;
    s.Print(QStringLiteral("Page two"));
    // This closes page two and leaves nothing drawn after it. The tests expect two pages, so the
    // empty page that follows must not be counted or written.
    s.NewPage();
    s.EndDoc();
}

class Backends : public test::ServicesFixture {
protected:
    // The PDF format lets the printer back end run without a real printer. PreviewPageCount is a
    // global that outlives each test, so it starts again from zero.
    Backends() {
        pdfPrinter.setOutputFormat(QPrinter::PdfFormat);
        PreviewPageCount = 0;
    }
    // Lists the whole folder by name, so that a comparison with the expected names also catches a
    // partial or temporary file left beside the result.
    QStringList filesIn(const QString& folder) const {
        return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    }
    test::TempFolder pdfDir;
    QPrinter pdfPrinter;
};

// Each back end is judged by what it leaves behind: the recording by its operations, the canvas by
// its numbered page files, the printer by the PDF.
TEST_F(Backends, OneSequenceGivesTheSamePagesEverywhere) {
    print::RecordingSurface recording;
    drawSample(recording);
    EXPECT_EQ(recording.PagesOfLastJob(), 2);
    EXPECT_EQ(recording.JobsEnded(), 1);
    EXPECT_EQ(recording.TextsOnPage(1), QStringList{"Page one"});
    EXPECT_EQ(recording.TextsOnPage(2), QStringList{"Page two"});

    print::CanvasSurface& canvas = PreviewCanvas();
    canvas.SetPaperSize(12240, 15840);
    drawSample(canvas);
    EXPECT_EQ(PreviewPageCount, 2);
    EXPECT_TRUE(QFile::exists(PreviewPagePath(1)));
    EXPECT_TRUE(QFile::exists(PreviewPagePath(2)));
    EXPECT_FALSE(QFile::exists(PreviewPagePath(3)));
    const QImage page1(PreviewPagePath(1));
    // A pixel is 15 twips, 96 to the inch, so the Letter page of 12240 by 15840 twips gives 816 by
    // 1056 pixels.
    EXPECT_EQ(page1.size(), QSize(816, 1056));
    // The picture's middle is green.
    EXPECT_EQ(page1.pixelColor((5000 + 1500) / 15, (2400 + 750) / 15), QColor(Qt::green));

    print::PrinterSurface pdf(pdfPrinter);
    ASSERT_TRUE(pdf.WritesPdf());
    pdf.SetPdfPath(pdfDir.file(QStringLiteral("out.pdf")));
    drawSample(pdf);
    EXPECT_EQ(filesIn(pdfDir.path()), QStringList{"out.pdf"});
    EXPECT_EQ(test::PdfPageCount(pdfDir.file(QStringLiteral("out.pdf"))), 2);
}

TEST_F(Backends, KilledOrEmptyJobLeavesNoPdf) {
    print::PrinterSurface pdf(pdfPrinter);
    pdf.SetPdfPath(pdfDir.file(QStringLiteral("out.pdf")));

    // Print needs no OpenJob before it. The job has something drawn when it is killed, and still
    // no file may remain.
    pdf.Print(QStringLiteral("drawn"));
    pdf.KillDoc();
    EXPECT_TRUE(filesIn(pdfDir.path()).isEmpty());

    // Here the job is opened and a page is closed, but nothing was drawn, so ending it must not
    // produce a PDF of blank pages.
    ASSERT_TRUE(pdf.OpenJob());
    pdf.NewPage();
    pdf.EndDoc();
    EXPECT_TRUE(filesIn(pdfDir.path()).isEmpty());

    pdf.EndDoc(); // no job at all
    EXPECT_TRUE(filesIn(pdfDir.path()).isEmpty());
}

// A PDF that cannot be made at all is refused with the system's reason, as one cut short is:
// a missing folder, a file where the folder should be, a folder the user may not write.
TEST_F(Backends, PdfThatCannotBeMadeIsRefusedWithItsReason) {
    pdfDir.write(QStringLiteral("plain"), "a file, not a folder");
    QDir().mkpath(pdfDir.file(QStringLiteral("locked")));
    test::MakeReadOnlyFor(pdfDir.path(), pdfDir.file(QStringLiteral("locked")));
    // Each path fails for a different cause, and the reason expected is the system's own message
    // for that cause.
    const struct {
        const char* path;
        const char* reason;
    } cases[] = {
        {"no/such/folder/out.pdf", "No such file or directory"},
        {"plain/out.pdf", "Not a directory"},
        {"locked/out.pdf", "Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const QString path = pdfDir.file(QLatin1String(c.path));
        // Permissions do not stop the superuser, so the attempt runs in a child process as a user
        // whom they bind. The child's result comes back as an exit code: 1 means the job opened, 2
        // that Print raised nothing, 4 that the error was not marked as a file failure, and 0 is
        // the wanted outcome.
        const test::ChildAnswer answer = test::RunAsBoundUser([&](QByteArray& out) {
            print::PrinterSurface pdf(pdfPrinter);
            pdf.SetPdfPath(path);
            if (pdf.OpenJob())
                return 1;
            // OpenJob reports the refusal by returning false. Print, which has no result to
            // return, must raise the error that carries the path and the reason.
            try {
                pdf.Print(QStringLiteral("x"));
                return 2;
            } catch (const print::PrintJobError& e) {
                out = (e.detail() + QLatin1Char('|') + e.reason()).toUtf8();
                return e.fileFailed() ? 0 : 4;
            }
        });
        ASSERT_TRUE(answer.finished);
        EXPECT_EQ(answer.code, 0);
        EXPECT_EQ(QString::fromUtf8(answer.text),
                  path + QLatin1Char('|') + QLatin1String(c.reason));
    }
    // The folder gets its parent's permissions back before it is listed, so that an empty list
    // means no file was made and not that the folder could not be read.
    QFile::setPermissions(pdfDir.file(QStringLiteral("locked")), QFile::permissions(pdfDir.path()));
    EXPECT_EQ(filesIn(pdfDir.file(QStringLiteral("locked"))), QStringList());
}

// The disk fills while the PDF and the preview pages are written: neither is left cut short,
// and the error names the file and the reason.
TEST_F(Backends, FilesCutShortAreRefusedWithTheirReason) {
    const QString pdfPath = pdfDir.file(QStringLiteral("out.pdf"));
    // A file from an earlier job stands at the target path. The failed job must leave it as it
    // was, which is checked at the end by reading "earlier" back.
    QFile earlier(pdfPath);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    // Writing past 4096 bytes fails in the child process with "File too large". The limit is set
    // there so that it does not bind the test process itself.
    const test::ChildAnswer answer = test::RunWithFileSizeLimit(4096, [&](QByteArray& out) {
        print::PrinterSurface pdf(pdfPrinter);
        pdf.SetPdfPath(pdfPath);
        try {
            drawSample(pdf);
        } catch (const print::PrintJobError& e) {
            out = (e.detail() + QLatin1Char('|') + e.reason()).toUtf8();
        }
        print::CanvasSurface& canvas = PreviewCanvas();
        canvas.SetPaperSize(12240, 15840);
        // The preview has its own try block, so it runs and reports its own error after the PDF
        // has failed.
        try {
            drawSample(canvas);
        } catch (const print::PrintJobError& e) {
            out += '\n' + (e.detail() + QLatin1Char('|') + e.reason()).toUtf8();
        }
        out += '\n' + PreviewPagePath(1).toUtf8(); // the page file of the writing process
        return 0;
    });
    ASSERT_TRUE(answer.finished);
    const QList<QByteArray> lines = answer.text.split('\n');
    // The lines are the PDF's error, the preview's error and the child's page path. Had the
    // preview raised nothing, there would be only two; had the PDF raised nothing, the first would
    // be empty and the next comparison would fail.
    ASSERT_EQ(lines.size(), 3) << answer.text.toStdString();
    // Both errors must name their file in full, followed by the reason. The preview's path is
    // taken from the child's third line.
    EXPECT_EQ(lines[0] + '\n' + lines[1], (pdfPath + QStringLiteral("|File too large\n")).toUtf8() +
                                              lines[2] + QByteArray("|File too large"));
    EXPECT_EQ(filesIn(pdfDir.path()), QStringList{"out.pdf"});
    QFile kept(pdfPath);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("earlier"));
    EXPECT_FALSE(QFile::exists(PreviewPagePath(1)));
}

// The printers the system lists, as a test sets them, counting the times it is asked.
class CountingPrinterList : public platform::IPrinterList {
public:
    QStringList names() override {
        ++asks;
        return listed;
    }
    QStringList listed;
    int asks = 0;
};

TEST_F(Backends, PrintersAreAskedForAgainAtEachPrintDialogAndEachJob) {
    CountingPrinterList system;
    const platform::ServiceOverride<platform::IPrinterList> useList{&system};
    test::FakeDialogs dialogs;
    const platform::ServiceOverride<platform::IDialogs> useDialogs{&dialogs};
    platform::CommonDialog dialog;
    // A file chosen in the printer setup: the jobs never reach a printer of this machine.
    QPrinter toFile;
    toFile.setOutputFormat(QPrinter::PdfFormat);
    toFile.setOutputFileName(pdfDir.file(QStringLiteral("job.pdf")));
    print::PrinterSurface pdf(toFile);

    // The dialog is cancelled, and the list is asked for all the same: the query belongs to
    // showing the dialog, not to accepting it.
    dialogs.answerPrinter(false);
    dialog.ShowPrinter();
    EXPECT_EQ(system.asks, 1);
    EXPECT_FALSE(platform::PrintersListed());
    EXPECT_TRUE(pdf.WritesPdf());
    (void)pdf.Width();
    EXPECT_EQ(system.asks, 1) << "measuring and asking where a job goes ask the system nothing";

    // A printer added while the program runs is seen by the next print dialog.
    system.listed = {QStringLiteral("Office")};
    // PrintersListed answers from the last query, so the printer just added stays unseen until the
    // next dialog asks.
    EXPECT_FALSE(platform::PrintersListed());
    dialogs.answerPrinter(false);
    dialog.ShowPrinter();
    EXPECT_EQ(system.asks, 2);
    EXPECT_TRUE(platform::PrintersListed());

    // ... and one taken away by the next print job, which asks once.
    system.listed.clear();
    // The whole sample is one job, so its many drawing calls raise the count only from 2 to 3.
    // That one query also notices that the printer is gone.
    drawSample(pdf);
    EXPECT_EQ(system.asks, 3);
    EXPECT_FALSE(platform::PrintersListed());
    system.listed = {QStringLiteral("Office")};
    // The refresh raises the count from 3 to 4, and the job that follows uses its answer. A job
    // that asked once more would make it 5.
    pdf.RefreshPrinters();
    drawSample(pdf);
    EXPECT_EQ(system.asks, 4) << "the job opened right after its print job asked asks again";
    EXPECT_TRUE(platform::PrintersListed());
}

TEST_F(Backends, ReplayedRecordingEqualsDrawingDirectly) {
    print::RecordingSurface recording;
    drawSample(recording);

    print::RecordingSurface again;
    recording.ReplayOn(again);
    // The sizes are asserted first, because the loop reads both lists with the same index.
    ASSERT_EQ(again.Ops().size(), recording.Ops().size());
    for (size_t i = 0; i < again.Ops().size(); ++i) {
        const RecordedOp& a = again.Ops()[i];
        const RecordedOp& b = recording.Ops()[i];
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.page, b.page);
        // The rectangles only carry four numbers for one comparison: x2 and y2 stand where a width
        // and a height would be. Qt compares them with a small tolerance.
        EXPECT_EQ(QRectF(a.x, a.y, a.x2, a.y2), QRectF(b.x, b.y, b.x2, b.y2));
        EXPECT_EQ(a.text, b.text);
        EXPECT_EQ(a.font, b.font);
        EXPECT_EQ(a.color, b.color);
        EXPECT_EQ(a.drawWidth, b.drawWidth);
    }

    std::vector<QImage> direct, replayed;
    print::CanvasSurface c1, c2;
    // Each page is copied in full, so the stored images do not depend on what the canvas does with
    // its own image after the handler returns.
    c1.SetPageHandler([&](const QImage& page) { direct.push_back(page.copy()); });
    c2.SetPageHandler([&](const QImage& page) { replayed.push_back(page.copy()); });
    drawSample(c1);
    recording.ReplayOn(c2);
    // Two empty lists would also be equal, so the number of pages is checked before the images are
    // compared.
    ASSERT_EQ(direct.size(), 2u);
    EXPECT_TRUE(direct == replayed);

    // A page painted onto any painter in twip space.
    QImage onPainter(816, 1056, QImage::Format_RGB32);
    onPainter.fill(Qt::white);
    {
        // The inner block destroys the painter, and so finishes the painting, before the pixel is
        // read.
        QPainter painter(&onPainter);
        // Operations are stored in twips, and this scale makes 15 of them one pixel. The picture's
        // middle at 6500, 3150 twips therefore falls on pixel 433, 210.
        painter.scale(1.0 / 15, 1.0 / 15);
        recording.ReplayPage(painter, 1);
    }
    EXPECT_EQ(onPainter.pixelColor((5000 + 1500) / 15, (2400 + 750) / 15), QColor(Qt::green));
}

TEST_F(Backends, MissingFamilyDrawsWithASubstitute) {
    print::RecordingSurface recording;
    const QString missing = QStringLiteral("Quillon No Such Family");
    recording.FontName = missing;
    recording.Print(QStringLiteral("Hello"));
    ASSERT_EQ(recording.Drawn().size(), 1u);
    const RecordedOp op = recording.Drawn()[0];
    // A recorded operation keeps both names: font.name is the family asked for, and family is the
    // one that was really used. The substitute must not replace the stored name, or a saved layout
    // would lose its own font.
    EXPECT_EQ(op.font.name, missing);
    EXPECT_FALSE(op.family.isEmpty());
    EXPECT_NE(op.family, missing);
    EXPECT_GT(op.x2 - op.x, 0);
    EXPECT_EQ(recording.FontName, missing);

    // Through the engine: the element keeps its stored name.
    OutputDevice = &recording;
    Layout_Rec e;
    e.Value = QStringLiteral("Text");
    e.FontName = missing;
    e.FontSize = 12;
    e.Align = 3;
    PrintElement(e);
    EXPECT_EQ(e.FontName, missing);
    EXPECT_EQ(recording.Drawn().back().font.name, missing);
    // OutputDevice is a global pointer to a local surface, so it is cleared before that surface
    // goes out of scope.
    OutputDevice = nullptr;
}

TEST_F(Backends, WindowsColoursAreConvertedWhereDrawn) {
    // The lowest byte is red and the third is blue, the reverse of the usual RRGGBB order. Reading
    // 0x00FF0000 the other way would give red instead of blue.
    EXPECT_EQ(print::WindowsColor(0x000000FF), QColor(Qt::red));
    EXPECT_EQ(print::WindowsColor(0x00FF0000), QColor(Qt::blue));
    EXPECT_EQ(print::WindowsColor(0x0000FF00), QColor(Qt::green));

    QImage page;
    print::CanvasSurface canvas;
    canvas.SetPageHandler([&](const QImage& p) { page = p.copy(); });
    canvas.ForeColor = 0x000000FF;
    canvas.FontSize = 48;
    canvas.CurrentX = 1440;
    canvas.CurrentY = 1440;
    canvas.Print(QStringLiteral("MMMM"));
    canvas.DrawWidth = 4;
    canvas.Line(1440, 6000, 6000, 6000, 0x000000FF);
    canvas.EndDoc();
    ASSERT_FALSE(page.isNull());
    // The line runs from pixel column 96 to 400 on row 400, so column 200 lies well inside it.
    EXPECT_EQ(page.pixelColor(3000 / 15, 6000 / 15), QColor(Qt::red));
    // Letter edges are blended with the background, so no single pixel is sure to be red. The
    // clearly red ones are counted instead, in an area of 150 by 60 pixels that starts where the
    // text was placed.
    int reddish = 0;
    for (int y = 1440 / 15; y < 1440 / 15 + 60; ++y)
        for (int x = 1440 / 15; x < 1440 / 15 + 150; ++x) {
            const QColor c = page.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                ++reddish;
        }
    EXPECT_GT(reddish, 50);
}

TEST_F(Backends, CopiesKeptByEachPrinter) {
    print::RecordingSurface keepsOne;
    keepsOne.keepsCopies = 1;
    print::RecordingSurface keepsAny;
    print::PrinterSurface pdf(pdfPrinter);
    // Three copies are asked of each printer. The first is limited to one, the second has no limit
    // set and keeps three, and the PDF printer keeps one.
    struct Case {
        print::Surface* printer;
        int kept;
    } cases[] = {{&keepsOne, 1}, {&keepsAny, 3}, {&pdf, 1}};
    for (const Case& c : cases) {
        // The override lasts for one pass of the loop, so SetPrinterCopies and Printer() both work
        // on this case's printer.
        print::PrinterOverride use(c.printer);
        // The return value is the number the printer kept, which may be lower than the number
        // asked for, and it must agree with what the printer reports afterwards.
        EXPECT_EQ(SetPrinterCopies(3), c.kept);
        EXPECT_EQ(Printer().Copies(), c.kept);
    }
}

TEST_F(Backends, RefusingRecordingPrinter) {
    print::RecordingSurface printer;
    // A refusal shows in two ways: OpenJob returns false, while Print raises PrintJobError. Once
    // the flag is cleared the same surface opens a job, so an earlier refusal does not stick.
    printer.refuseOpen = true;
    EXPECT_FALSE(printer.OpenJob());
    EXPECT_THROW(printer.Print(QStringLiteral("x")), print::PrintJobError);
    printer.refuseOpen = false;
    EXPECT_TRUE(printer.OpenJob());
}

TEST_F(Backends, MeasuringIsAlikeOnEveryBackEnd) {
    // Liberation Sans stands in for Arial with the same widths.
    EXPECT_EQ(print::ResolvedFamily({QStringLiteral("Arial"), 12}),
              QStringLiteral("Liberation Sans"));
    print::RecordingSurface recording;
    print::CanvasSurface canvas;
    print::PrinterSurface pdf(pdfPrinter);
    for (print::Surface* s :
         {static_cast<print::Surface*>(&recording), static_cast<print::Surface*>(&canvas),
          static_cast<print::Surface*>(&pdf)}) {
        s->FontName = QStringLiteral("Arial");
        s->FontSize = 12;
        // H 0.722, e 0.556, l 0.222, l 0.222, o 0.556 of 240 twips
        EXPECT_NEAR(s->TextWidth(QStringLiteral("Hello")), 546.7, 1.5);
        // The expected height is 1.15 times the 240 twips of a 12 point font, with a few twips of
        // tolerance for rounding in the metrics.
        EXPECT_NEAR(s->TextHeight(QStringLiteral("Hello")), 276, 6);
    }
}

TEST_F(Backends, EveryWidthIsTheCurrentFontsAfterEachChangeOfFont) {
    // The same texts in fonts that follow one another and come back: each width is the one
    // that the font's own metrics give.
    print::CanvasSurface canvas;
    // The fonts differ in family, size and style flags, and Arial 12 comes back at the end. The
    // second round starts with that same font, so setting a font that is already current is
    // covered too. A width kept from an earlier font would fail here.
    const print::FontSpec fonts[] = {{QStringLiteral("Arial"), 12},
                                     {QStringLiteral("Times New Roman"), 12},
                                     {QStringLiteral("Arial"), 12, true},
                                     {QStringLiteral("Arial"), 9},
                                     {QStringLiteral("Courier New"), 12, false, true},
                                     {QStringLiteral("Arial"), 12}};
    for (int round = 0; round < 2; ++round)
        for (const print::FontSpec& font : fonts) {
            canvas.SetFont(font);
            // These metrics are built anew for each font and share no state with the canvas, so
            // they can serve as the measure for it.
            const QFontMetricsF metrics(print::TwipFont(font));
            for (const QString& text :
                 {QStringLiteral("Hello"), QStringLiteral("Wide WWW"), QString()}) {
                // Exact equality is meant: the canvas must give the very number of the font's
                // metrics. The empty text is included as an edge case.
                EXPECT_EQ(canvas.TextWidth(text), metrics.horizontalAdvance(text))
                    << font.name.toStdString() << font.size << font.bold << text.toStdString();
                EXPECT_EQ(canvas.CharAdvance(QLatin1Char('W')),
                          metrics.horizontalAdvance(QLatin1Char('W')));
            }
        }
}

TEST_F(Backends, PreviewCanvasTakesThePrintersPaperAndOrientation) {
    print::RecordingSurface printer(12240, 15840);
    printer.SetLandscape(true);
    // SizePreviewCanvas takes no argument, so the printer whose paper it should use has to be in
    // place before the call.
    print::PrinterOverride use(&printer);
    SizePreviewCanvas();
    EXPECT_EQ(PreviewCanvas().Width(), 15840);
    EXPECT_EQ(PreviewCanvas().Height(), 12240);
    // The landscape sheet of 15840 by 12240 twips gives 1056 by 816 pixels, so the image has
    // turned along with the reported width and height.
    EXPECT_EQ(PreviewCanvas().Image().size(), QSize(1056, 816));

    EXPECT_EQ(print::DefaultPaperForLocale(QLocale(QLocale::English, QLocale::UnitedStates)).id(),
              QPageSize::Letter);
    EXPECT_EQ(print::DefaultPaperForLocale(QLocale(QLocale::German, QLocale::Germany)).id(),
              QPageSize::A4);

    print::PrinterSurface pdf(pdfPrinter);
    pdf.SetLandscape(false);
    // The portrait sizes are remembered and expected to change places in landscape, so the check
    // holds whatever paper the PDF printer starts with.
    const double w = pdf.Width(), h = pdf.Height();
    EXPECT_GT(h, w);
    pdf.SetLandscape(true);
    EXPECT_EQ(pdf.Width(), h);
    EXPECT_EQ(pdf.Height(), w);
}

class PrinterSetupPaper : public test::InputServicesFixture {
protected:
    PrinterSetupPaper() {
        // The flag belongs to the whole program and not to the fixture. It is cleared here and
        // again in the destructor, so that a paper chosen in one test does not reach another.
        platform::setProgramPaperChosen(false);
        // No printer: the jobs write a PDF file. The locale's paper is A4.
        printer.setOutputFormat(QPrinter::PdfFormat);
        locale.dates = QLocale(QLocale::German, QLocale::Germany);
    }
    ~PrinterSetupPaper() override { platform::setProgramPaperChosen(false); }
    // Runs a job of one page into the named file and returns the paper size read back from that
    // file. The tests thus compare what was really written, and not only what the surface reports.
    // The path is set before the job is opened.
    QString write(print::PrinterSurface& pdf, const char* name) {
        const QString path = pdfDir.file(QString::fromLatin1(name));
        pdf.SetPdfPath(path);
        EXPECT_TRUE(pdf.OpenJob());
        pdf.CurrentX = 1440;
        pdf.CurrentY = 1440;
        pdf.Print(QStringLiteral("Page one"));
        pdf.NewPage();
        pdf.EndDoc();
        return test::PdfPaper(path);
    }
    test::TempFolder pdfDir;
    QPrinter printer;
};

TEST_F(PrinterSetupPaper, LetterChosenWithoutAPrinterHoldsForThePdfAndThePreview) {
    print::PrinterSurface pdf(printer);
    // Portrait is set outright, so that the widths and heights expected below do not depend on an
    // orientation the printer already had.
    pdf.SetLandscape(false);
    ASSERT_TRUE(pdf.WritesPdf());
    // Nothing chosen: the locale's paper.
    EXPECT_EQ(write(pdf, "a4.pdf"), QStringLiteral("595x842"));
    // Letter chosen in the printer setup; Cancel keeps the choice made before.
    printer.setPageSize(QPageSize(QPageSize::Letter));
    // The printer object already has Letter set while the dialog is answered with Cancel, yet the
    // next file is still A4. A page size counts only once the setup has been accepted.
    dialogs.answerPrinter(false);
    EXPECT_FALSE(platform::CommonDialog().ShowPrinter(platform::CdlFlags::PrintSetup));
    EXPECT_EQ(write(pdf, "cancelled.pdf"), QStringLiteral("595x842"));
    dialogs.answerPrinter(true);
    // Nothing but the answer has changed since the cancelled setup, so accepting it is what makes
    // Letter hold.
    EXPECT_TRUE(platform::CommonDialog().ShowPrinter(platform::CdlFlags::PrintSetup));
    // The preview's paper and the file's.
    EXPECT_EQ(pdf.Width(), 12240);
    EXPECT_EQ(pdf.Height(), 15840);
    // PDF sizes are in points of 20 twips each: 12240 by 15840 twips is 612 by 792 points.
    EXPECT_EQ(write(pdf, "letter.pdf"), QStringLiteral("612x792"));
    pdf.SetLandscape(true);
    EXPECT_EQ(pdf.Width(), 15840);
    // Turning the page swaps the two sizes in the file as well, and the chosen Letter paper stays
    // in force.
    EXPECT_EQ(write(pdf, "landscape.pdf"), QStringLiteral("792x612"));
}

} // namespace
