#include "print/PrinterSurface.h"

#include "core/AppPaths.h"
#include "platform/widgets/Dialogs.h"
#include "platform/SystemServices.h"
#include "platform/files/WholeFile.h"

#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>

namespace print {

QPageSize DefaultPaperForLocale(const QLocale& locale) {
    return locale.territory() == QLocale::UnitedStates ? QPageSize(QPageSize::Letter)
                                                       : QPageSize(QPageSize::A4);
}

PrinterSurface::PrinterSurface(QPrinter& printer) : printer_(printer) {
    landscape_ = printer_.pageLayout().orientation() == QPageLayout::Landscape;
}

PrinterSurface::~PrinterSurface() {
    if (JobOpen())
        KillDoc();
}

bool PrinterSurface::listsPrinter() const {
    // The printer system is asked for its printers at each print dialog and print job.
    return platform::PrintersListed() && !printer_.printerName().isEmpty();
}

bool PrinterSurface::fileChosen() const {
    return printer_.outputFormat() == QPrinter::PdfFormat || !printer_.outputFileName().isEmpty();
}

bool PrinterSurface::WritesPdf() const { return fileChosen() || !listsPrinter(); }

QString PrinterSurface::PdfPath() const {
    return pdfPath_.isEmpty() ? printer_.outputFileName() : pdfPath_;
}

QPageLayout PrinterSurface::PdfLayout() const { return pdfLayout(listsPrinter()); }

QPageLayout PrinterSurface::pdfLayout(bool listed) const {
    // A printer that Qt lists gives its paper, and so does the printer setup when the user
    // chose one there (with or without a printer); otherwise the locale's.
    const QPageSize size = listed || platform::programPaperChosen()
                               ? printer_.pageLayout().pageSize()
                               : DefaultPaperForLocale(platform::localeSettings().dateLocale());
    return QPageLayout(size, landscape_ ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

QSizeF PrinterSurface::paperTwips() const {
    QSizeF points;
    if (JobOpen() && !toPdf_) {
        points = printer_.pageLayout().fullRect(QPageLayout::Point).size();
    } else {
        // The system is asked once for both questions.
        const bool listed = listsPrinter();
        if (JobOpen() || fileChosen() || !listed)
            points = pdfLayout(listed).fullRect(QPageLayout::Point).size();
        else
            points = printer_.pageLayout().fullRect(QPageLayout::Point).size();
    }
    return points * 20.0;
}

double PrinterSurface::Height() const { return paperTwips().height(); }
double PrinterSurface::Width() const { return paperTwips().width(); }

double PrinterSurface::TwipsPerPixelX() const {
    if (JobOpen() ? toPdf_ : WritesPdf())
        return 1440.0 / kPdfResolution;
    return 1440.0 / std::max(1, printer_.resolution());
}

double PrinterSurface::TwipsPerPixelY() const { return TwipsPerPixelX(); }

void PrinterSurface::SetLandscape(bool landscape) {
    landscape_ = landscape;
    printer_.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

int PrinterSurface::SetCopies(int copies) {
    copies = std::max(1, copies);
    if (!WritesPdf() && printer_.supportsMultipleCopies()) {
        printer_.setCopyCount(copies);
        copies_ = printer_.copyCount();
    } else {
        copies_ = 1;
    }
    return copies_;
}

QString PrinterSurface::deviceName() const {
    return WritesPdf() ? PdfPath() : printer_.printerName();
}

void PrinterSurface::RefreshPrinters() {
    platform::RefreshPrinters(printer_);
    refreshed_ = true;
}

bool PrinterSurface::openDevice() {
    written_.clear();
    openFailure_.clear();
    // Each job asks for the printers again, unless the print job that opens it just did.
    if (!refreshed_)
        platform::RefreshPrinters(printer_);
    refreshed_ = false;
    toPdf_ = WritesPdf();
    if (toPdf_) {
        const QString path = PdfPath();
        if (path.isEmpty())
            return false;
        pdfNote_ = std::make_unique<OutputNote>(path);
        pdfFile_ = std::make_unique<platform::WholeFile>(path);
        if (!pdfFile_->open()) {
            // The writer's reason (a missing or read-only folder, no rights) goes with the
            // refusal, as it does for a file cut short.
            openFailure_ = pdfFile_->reason();
            pdfFile_.reset();
            pdfNote_.reset();
            return false;
        }
        pdfWriter_ = std::make_unique<QPdfWriter>(pdfFile_.get());
        pdfWriter_->setResolution(kPdfResolution);
        pdfWriter_->setPageLayout(PdfLayout());
        pdfWriter_->setCreator(QStringLiteral("Quillon"));
        if (!painter_.begin(pdfWriter_.get())) {
            closePdf(false);
            return false;
        }
    } else {
        printer_.setFullPage(false);
        if (!painter_.begin(&printer_))
            return false;
    }
    const double scale = 1.0 / TwipsPerPixelX();
    painter_.scale(scale, scale);
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    return true;
}

void PrinterSurface::beginPage(int index) {
    // The device began the first page with the job.
    if (index == 0)
        return;
    if (toPdf_)
        pdfWriter_->newPage();
    else
        printer_.newPage();
}

void PrinterSurface::closePdf(bool keep) {
    if (painter_.isActive())
        painter_.end();
    pdfWriter_.reset();
    if (pdfFile_) {
        if (keep) {
            // Every write of the PDF writer, the flush and the sync are checked: a file cut
            // short never takes the place of the earlier one.
            const bool ok = pdfFile_->commit();
            const QString reason = pdfFile_->reason();
            pdfFile_.reset();
            pdfNote_.reset();
            if (!ok)
                throw PrintJobError(PdfPath(), reason);
            written_ = PdfPath();
        } else {
            pdfFile_->cancel();
            pdfFile_.reset();
        }
    }
    pdfNote_.reset();
}

void PrinterSurface::endDevice(bool drawn) {
    if (toPdf_) {
        closePdf(drawn);
        return;
    }
    if (!drawn)
        printer_.abort();
    if (painter_.isActive())
        painter_.end();
}

void PrinterSurface::killDevice() {
    if (toPdf_) {
        closePdf(false);
        return;
    }
    printer_.abort();
    if (painter_.isActive())
        painter_.end();
}

} // namespace print
