#pragma once
// The programs' printer as a drawing surface: Qt's printer (`platform::programPrinter`, which
// the printer setup dialog changes), or, when no printer is set up, a PDF file.
//
// Paper and orientation come from the printer; without one, the paper chosen in the printer
// setup, and when none was chosen, Letter under a US locale, else A4. A real printer's origin is
// the corner of its printable area; the PDF has no unprintable border, so its pages match the
// preview. The PDF is written whole: into a temporary file beside the target, moved into place when
// the job ends; a killed job, or one in which nothing was drawn, leaves no file.
#include "print/Surface.h"

#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <memory>

class OutputNote;
class QPrinter;
class QPdfWriter;
namespace platform {
class WholeFile;
}

namespace print {

class PrinterSurface : public PainterSurface {
public:
    // Dots per inch of the PDF file (what DrawWidth counts there).
    static constexpr int kPdfResolution = 600;

    explicit PrinterSurface(QPrinter& printer);
    ~PrinterSurface() override;

    // Asks the system again for its printers (a printer added since is seen), before a print
    // job decides where it goes; the job it opens then asks no more.
    void RefreshPrinters();
    // True when the jobs go to a PDF file: Qt lists no printer, or the printer setup chose
    // a file.
    bool WritesPdf() const;
    // The PDF file of the next jobs; "" = the file the printer setup chose.
    void SetPdfPath(const QString& path) { pdfPath_ = path; }
    QString PdfPath() const;

    double Height() const override;
    double Width() const override;
    QSizeF PaperSize() const override { return paperTwips(); }
    double TwipsPerPixelX() const override;
    double TwipsPerPixelY() const override;
    void SetLandscape(bool landscape) override;
    // The printer keeps what it was asked for when it copies by itself; the PDF keeps 1.
    int SetCopies(int copies) override;

    // The page layout a PDF job gets: the printer's paper when one is set up or the printer
    // setup chose one, else the locale's (Letter in the US, A4 elsewhere); no margins; the
    // current orientation.
    QPageLayout PdfLayout() const;
    // The PDF file that the last job wrote whole; "" when it went to a printer or wrote none.
    const QString& WrittenFile() const { return written_; }

protected:
    bool openDevice() override;
    void beginPage(int index) override;
    void endPage() override {}
    void endDevice(bool drawn) override;
    void killDevice() override;
    QString deviceName() const override;
    QString openFailureReason() const override { return openFailure_; }
    QPainter& painter() override { return painter_; }

private:
    QSizeF paperTwips() const;
    // Whether the system listed a printer when last asked, and one is chosen.
    bool listsPrinter() const;
    // The printer setup chose a file.
    bool fileChosen() const;
    QPageLayout pdfLayout(bool listed) const;
    void closePdf(bool keep);

    QPrinter& printer_;
    QString pdfPath_;
    QPainter painter_;
    bool toPdf_ = false;                  // the running job writes a PDF
    std::unique_ptr<OutputNote> pdfNote_; // while the PDF is being written
    bool refreshed_ = false;              // the printers were asked for the job about to open
    std::unique_ptr<platform::WholeFile> pdfFile_;
    QString written_;
    QString openFailure_; // why the PDF of the last refused job could not be made
    std::unique_ptr<QPdfWriter> pdfWriter_;
};

// Letter under a US locale, else A4.
QPageSize DefaultPaperForLocale(const QLocale& locale);

} // namespace print
