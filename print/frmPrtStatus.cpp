/*
 * Runs a modal window that composes the document into page images, shows them with paging, zoom
 * and panning, and sends them to the printer. Composition draws on whatever OutputDevice points
 * to: the preview canvas, or the printer during an HQ job, which composes again, while a Draft job
 * sends the saved page images. The state moves from Composing to Ready and, for the longer jobs,
 * to Printing and back; it decides what keys and buttons do. Finish closes a ready window but
 * otherwise only raises cancel flags, which the running work sees because it processes events as
 * it goes.
 */
#include "print/frmPrtStatus.h"

#include <optional>

#include "common/HelpTopics.h"
#include "common/ScreenNames.h"
#include "common/WindowHelpers.h"
#include "core/MessageCodes.h"
#include "common/ScreenParts.h"
#include "core/modIniErr.h"
#include "common/modInit.h"
#include "common/modMDIservices.h"
#include "core/modService.h"
#include "core/records.h"
#include "platform/widgets/Twips.h"
#include "print/CanvasSurface.h"
#include "print/PrinterSurface.h"
#include "print/modPrint.h"
#include "print/modPrintPreview.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QMdiArea>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <optional>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <algorithm>

namespace print {
namespace {

// A static inside the function is built on first use, so a composition can be set at any moment of
// start-up. It is empty until then, and RunPreviewComposition falls back to ComposeDocument.
PreviewComposition& composition() {
    static PreviewComposition compose;
    return compose;
}

// Turns null by itself if the window is destroyed, so Current() does not hand out a dangling
// pointer.
QPointer<frmPrtStatus> gOpenWindow;

using platform::toPixels;
using platform::toTwips;

// In twips. The page view begins at 1620, the 1500 of the control column plus a margin of 120.
constexpr int kMargin = 120;
constexpr int kColumnWidth = 1500;
constexpr int kFrameLeft = 1620;
constexpr int kFrameTop = 600;
constexpr int kBarHeight = 300;

// The thickness of a scroll bar in twips.
int scrollBarTwips() {
    return toTwips(QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

// To the nearest whole number, halves to the even one.
int whole(double value) { return int(RoundHalfEven(value)); }

// Page files are written as the canvas finishes each page; one that cannot be written is
// counted all the same and shows as a white page (a Draft job then refuses it). The first
// such page is told when the preview is ready.
std::optional<PrintJobError> gPageFailure;
void savePageKeepingOn(const QImage& page) {
    try {
        SavePreviewPage(page);
    } catch (const PrintJobError& e) {
        // Later failures are dropped, so one full disk does not bring a message for each page.
        if (!gPageFailure)
            gPageFailure = e;
    }
}
// The page handler while no preview window is loaded: here a page that cannot be written throws to
// whoever is composing.
void savePage(const QImage& page) { SavePreviewPage(page); }

QLabel* frameLabel(QWidget* parent, const QString& caption, const char* name, int left, int top,
                   int width) {
    QLabel* label = makeLabel(parent, caption, name);
    place(label, left, top, width, 255);
    return label;
}

QPushButton* frameButton(QWidget* parent, const char* name, const QString& caption, int top) {
    QPushButton* button = makeButton(parent, name, caption);
    place(button, 90, top, 1260, 375);
    return button;
}

} // namespace

void SetPreviewComposition(PreviewComposition compose) { composition() = std::move(compose); }

// Serves both the preview and the HQ job; the caller chooses the target beforehand through
// OutputDevice.
void RunPreviewComposition(CompositionHost& host) {
    if (composition())
        composition()(host);
    else
        ComposeDocument(host);
}

// The window's host: the events go through at every check, so that Finish reaches a running
// composition, and the bar follows the progress.
class frmPrtStatus::Host : public CompositionHost {
public:
    explicit Host(frmPrtStatus* window) : window_(window) {}
    // Clicks and key presses are handled while the composition is still on the call stack.
    // Handlers must therefore test state_ and must not unload the window during a composition.
    void Check() override { QCoreApplication::processEvents(); }
    void ProgressChanged() override { window_->setBar(whole(Progress)); }

private:
    frmPrtStatus* window_;
};

frmPrtStatus::frmPrtStatus(QWidget* parent)
    : platform::Form(parent), host_(std::make_unique<Host>(this)) {
    setObjectName(screens::frmPrtStatus);
    // A fixed window without minimise, maximise or close box, above the program's windows.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Blocks input to the program's other windows. Events are processed during a composition, and
    // without this they could reach the screen that opened the preview.
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("QUILLON - Preview"));
    setHelpTopic(HelpTopicFor(screens::frmPrtStatus));

    lblStatus = makeLabel(this, QString(), "lblStatus");
    // The design width includes the window frame, so the frame and both margins are taken off.
    place(lblStatus, kMargin, kMargin, kDesignWidth - platform::kFrameWidthTwips - 2 * kMargin,
          255);

    fraControls = new QWidget(this);
    fraControls->setObjectName(QStringLiteral("fraControls"));
    place(fraControls, 0, 540, kColumnWidth, 4380);

    // The three arrays run in parallel and need an entry for each element of Frame1. The frames
    // leave gaps of 60: Page ends at 900, View runs from 960 to 2460, Draft from 2520 to 3600, and
    // HQ from 3660 to 4350, inside the column's 4380.
    const char* const titles[] = {"Page:", "View:", "Print Draft:", "Print HQ:"};
    const int tops[] = {0, 960, 2520, 3660};
    const int heights[] = {900, 1500, 1080, 690};
    for (size_t i = 0; i < Frame1.size(); ++i) {
        Frame1[i] = new QGroupBox(QString::fromLatin1(titles[i]), fraControls);
        Frame1[i]->setObjectName(QStringLiteral("Frame1_%1").arg(i));
        place(Frame1[i], 60, tops[i], kColumnWidth - 60, heights[i]);
    }

    hsPages = new QScrollBar(Qt::Horizontal, Frame1[0]);
    hsPages->setObjectName(QStringLiteral("hsPages"));
    hsPages->setRange(1, 1);
    place(hsPages, 90, 300, 1260, 255);
    lblPage = frameLabel(Frame1[0], QStringLiteral("0"), "lblPage", 90, 600, 450);
    lblPage->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    frameLabel(Frame1[0], QStringLiteral("Of:"), "lblOf", 600, 600, 300);
    lblPages = frameLabel(Frame1[0], QStringLiteral("0"), "lblPages", 915, 600, 435);

    frameLabel(Frame1[1], QStringLiteral("Size:"), "lblSize", 90, 330, 450);
    lblZoom = makeLabel(Frame1[1], QStringLiteral("50"), "lblZoom");
    lblZoom->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblZoom->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(lblZoom, 570, 300, 525, 315);
    frameLabel(Frame1[1], QStringLiteral("%"), "lblPercent", 1140, 330, 210);
    cmdZoomIn = frameButton(Frame1[1], "cmdZoomIn", QStringLiteral("Zoom &In"), 660);
    cmdZoomOut = frameButton(Frame1[1], "cmdZoomOut", QStringLiteral("Zoom &Out"), 1065);

    cmdPrintCurrent = frameButton(Frame1[2], "cmdPrintCurrent", QStringLiteral("&This Page"), 270);
    cmdPrintAll = frameButton(Frame1[2], "cmdPrintAll", QStringLiteral("&All Pages"), 660);
    cmdPrintHQ = frameButton(Frame1[3], "cmdPrintHQ", QStringLiteral("All &Pages"), 270);

    cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("&Finish"));
    place(cmdCancel, kMargin, 4980, 1380, 420);
    setCancelButton(cmdCancel);

    // The viewport: it clips the page, which hsPage and vsPage move inside it.
    auto* viewport = new QAbstractScrollArea(this);
    // The area's own scroll bars stay off, because hsPage and vsPage lie outside it and do the
    // panning.
    viewport->setFrameShape(QFrame::NoFrame);
    viewport->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    picFrame = viewport;
    picFrame->setObjectName(QStringLiteral("picFrame"));
    place(picFrame, kFrameLeft, kFrameTop, 6000, 7000);
    picPage = new QLabel(viewport->viewport());
    picPage->setObjectName(QStringLiteral("picPage"));
    // The label scales its pixmap to its own size, so a zoom only resizes the label and need not
    // load the page again.
    picPage->setScaledContents(true);
    picPage->setFrameStyle(QFrame::Box | QFrame::Plain);
    picPage->setAutoFillBackground(true);
    QPalette white = picPage->palette();
    white.setColor(QPalette::Window, Qt::white);
    picPage->setPalette(white);
    hsPage = new QScrollBar(Qt::Horizontal, this);
    hsPage->setObjectName(QStringLiteral("hsPage"));
    vsPage = new QScrollBar(Qt::Vertical, this);
    vsPage->setObjectName(QStringLiteral("vsPage"));

    pbarPrint = new QProgressBar(this);
    pbarPrint->setObjectName(QStringLiteral("pbarPrint"));
    pbarPrint->setRange(0, 100);
    pbarPrint->setValue(0);

    // The controls and the page stay hidden until composePreview has pages to show; until then the
    // window holds the status text, the progress bar and Finish.
    fraControls->hide();
    picFrame->hide();
    hsPage->hide();
    vsPage->hide();
    pbarPrint->hide();

    setSizeTwips(kDesignWidth, kDesignHeight);
    // Placed here as well as in resizeEvent, because Qt can hold back the resize event of a window
    // that is not yet shown.
    placeProgressBar();

    connect(hsPages, &QScrollBar::valueChanged, this, &frmPrtStatus::hsPages_Change);
    connect(cmdZoomIn, &QPushButton::clicked, this, &frmPrtStatus::cmdZoomIn_Click);
    connect(cmdZoomOut, &QPushButton::clicked, this, &frmPrtStatus::cmdZoomOut_Click);
    connect(hsPage, &QScrollBar::valueChanged, this, &frmPrtStatus::hsPage_Change);
    connect(vsPage, &QScrollBar::valueChanged, this, &frmPrtStatus::vsPage_Change);
    connect(cmdPrintCurrent, &QPushButton::clicked, this, &frmPrtStatus::cmdPrintCurrent_Click);
    connect(cmdPrintAll, &QPushButton::clicked, this, &frmPrtStatus::cmdPrintAll_Click);
    connect(cmdPrintHQ, &QPushButton::clicked, this, &frmPrtStatus::cmdPrintHQ_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPrtStatus::cmdCancel_Click);

    // The keys of the shown pages, wherever the focus is in the window: Page Up and Page Down
    // the page before and after, Home and End the first and the last page; the arrow keys pan
    // a page that is larger than its view, by the pan bars' steps.
    const auto pageKey = [this](int key) {
        if (state_ != State::Ready)
            return;
        // A pan bar is hidden when the page fits its view, and then its keys have no effect.
        // Clamping makes Page Down on the last page set the value it already has, which raises no
        // change signal.
        const auto move = [](QScrollBar* bar, int to) {
            if (bar->isEnabled() && !bar->isHidden())
                bar->setValue(std::clamp(to, bar->minimum(), bar->maximum()));
        };
        switch (key) {
        case Qt::Key_PageUp:
            move(hsPages, hsPages->value() - 1);
            break;
        case Qt::Key_PageDown:
            move(hsPages, hsPages->value() + 1);
            break;
        case Qt::Key_Home:
            move(hsPages, hsPages->minimum());
            break;
        case Qt::Key_End:
            move(hsPages, hsPages->maximum());
            break;
        case Qt::Key_Left:
            move(hsPage, hsPage->value() - hsPage->singleStep());
            break;
        case Qt::Key_Right:
            move(hsPage, hsPage->value() + hsPage->singleStep());
            break;
        case Qt::Key_Up:
            move(vsPage, vsPage->value() - vsPage->singleStep());
            break;
        case Qt::Key_Down:
            move(vsPage, vsPage->value() + vsPage->singleStep());
            break;
        default:
            break;
        }
    };
    for (const int key : {Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End, Qt::Key_Left,
                          Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}) {
        // Shortcuts, not a key handler, because a focused button or scroll bar would otherwise
        // take the arrow keys for itself.
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        // The key handler is captured by value, since the local lambda is gone once the
        // constructor ends.
        connect(shortcut, &QShortcut::activated, this, [pageKey, key] { pageKey(key); });
    }
}

// Defined here, where Host is a complete type, as the unique_ptr needs in order to delete it.
frmPrtStatus::~frmPrtStatus() = default;

frmPrtStatus* frmPrtStatus::Current() { return gOpenWindow.data(); }

CompositionHost& frmPrtStatus::host() { return *host_; }

void frmPrtStatus::Form_Load() {
    gOpenWindow = this;
    PrepareComposition();
    // From here to Form_Unload a page that cannot be written is noted in gPageFailure and does not
    // break off the composition.
    PreviewCanvas().SetPageHandler(savePageKeepingOn);
    lblStatus->setText(GetLabelText(lbl::PreviewComposing));
    CenterFormOnScreen(this);
    // Kept as the smallest size that lblZoom_Change may give the window.
    initialWidth_ = widthTwips();
    initialHeight_ = heightTwips();
}

void frmPrtStatus::Form_Activate() {
    // Activation comes again whenever the window regains the focus, for example after a message;
    // only the first one composes.
    if (composed_)
        return;
    // Set before the call, because composing processes events and a second activation could arrive
    // in the middle of it.
    composed_ = true;
    composePreview();
}

// Clears what an earlier preview left (page count, files, failure, cancel request) before drawing,
// then either unloads on a cancel or turns the window to Ready. The copy pass count is 1, as the
// preview shows one copy whatever number was ordered.
void frmPrtStatus::composePreview() {
    PreviewPageCount = 0;
    host_->CopyPassCount = 1;
    host_->CancelRequested = 0;
    host_->Progress = 0;
    DeletePreviewPages();
    gPageFailure.reset();
    state_ = State::Composing;
    setBar(0);
    showBar(true);
    OutputDevice = &PreviewCanvas();
    RunPreviewComposition(*host_);
    // A page the composition left unfinished has no file.
    PreviewCanvas().KillDoc();
    // The cancel is acted on here, after the composition has returned and no longer uses the
    // window. Nothing below may run on an unloaded window.
    if (host_->CancelRequested) {
        unload();
        return;
    }
    lblStatus->setText(GetLabelText(lbl::PreviewReady));
    showBar(false);
    const int pages = PreviewPageCount;
    lblPages->setText(QString::number(pages));
    // Blocked so that setting up the bar does not load pages. Page 1 is shown by the direct call
    // further down, which is needed anyway: setting a value the bar already has raises no signal.
    hsPages->blockSignals(true);
    hsPages->setRange(1, std::max(pages, 1));
    // About a tenth of the document and at least one page: 25 pages give 3, 9 pages give 1.
    hsPages->setPageStep(pages / 10 + 1);
    hsPages->setSingleStep(1);
    hsPages->setValue(1);
    hsPages->blockSignals(false);
    fraControls->show();
    picFrame->show();
    state_ = State::Ready;
    enableControls(true);
    SetZoom(50);
    if (pages > 0) {
        hsPages_Change();
    } else {
        // Nothing to show or print.
        lblPage->setText(QStringLiteral("0"));
        picPage->hide();
    }
    // Told last, when the window is ready behind the message. The failure is copied out and
    // cleared first, so it is told once.
    if (gPageFailure) {
        const PrintJobError failure = *gPageFailure;
        gPageFailure.reset();
        ShowWarningMessage(msg::Prn6, FileAndReason(failure.detail(), failure.reason()));
    }
}

// Paging and printing need at least one page, zooming does not. Finish is left out on purpose of
// this list: it stays enabled so that it can cancel a job.
void frmPrtStatus::enableControls(bool on) {
    const bool pages = PreviewPageCount > 0;
    hsPages->setEnabled(on && pages);
    cmdZoomIn->setEnabled(on);
    cmdZoomOut->setEnabled(on);
    hsPage->setEnabled(on);
    vsPage->setEnabled(on);
    cmdPrintCurrent->setEnabled(on && pages);
    cmdPrintAll->setEnabled(on && pages);
    cmdPrintHQ->setEnabled(on && pages);
}

void frmPrtStatus::placeProgressBar() {
    pbarPrint->setGeometry(0, height() - toPixels(kBarHeight), width(), toPixels(kBarHeight));
}

void frmPrtStatus::resizeEvent(QResizeEvent* event) {
    platform::Form::resizeEvent(event);
    placeProgressBar();
}

void frmPrtStatus::showBar(bool on) {
    if (on) {
        placeProgressBar();
        // The bar lies over the lower edge of the window and must be above its sibling widgets to
        // be seen.
        pbarPrint->raise();
    }
    pbarPrint->setVisible(on);
}

void frmPrtStatus::setBar(int value) {
    // The clamped value is remembered because cmdPrintAll_Click adds its steps to it.
    barValue_ = std::clamp(value, 0, 100);
    pbarPrint->setValue(barValue_);
}

// ---- Paging, zoom and panning -----------------------------------------------------------------

void frmPrtStatus::hsPages_Change() {
    lblPage->setText(QString::number(hsPages->value()));
    ShowPreviewPage(hsPages->value());
}

// A page that cannot be loaded is shown as a white image of the canvas's size in pixels. The
// minimum of 1 keeps that image valid, since Qt makes a null image from a zero size.
void frmPrtStatus::ShowPreviewPage(int page) {
    QImage image = LoadPreviewPage(page);
    if (image.isNull()) {
        const CanvasSurface& canvas = PreviewCanvas();
        image = QImage(std::max(1, whole(canvas.Width() / CanvasSurface::kTwipsPerPixel)),
                       std::max(1, whole(canvas.Height() / CanvasSurface::kTwipsPerPixel)),
                       QImage::Format_RGB32);
        image.fill(Qt::white);
    }
    picPage->setPixmap(QPixmap::fromImage(image));
    picPage->show();
}

// A step that would pass the limit is refused, not shortened, so the zoom stays where it was.
void frmPrtStatus::cmdZoomIn_Click() {
    if (zoom_ + kZoomStep <= kMaxZoom)
        SetZoom(zoom_ + kZoomStep);
}

void frmPrtStatus::cmdZoomOut_Click() {
    if (zoom_ - kZoomStep >= kMinZoom)
        SetZoom(zoom_ - kZoomStep);
}

// Takes the percentage unchecked; the zoom buttons test the limits. The layout is called directly
// because a QLabel has no signal for a changed text.
void frmPrtStatus::SetZoom(int percent) {
    zoom_ = percent;
    lblZoom->setText(QString::number(percent));
    lblZoom_Change();
}

// Lays out the page, its view, the pan bars and the window for the current zoom. For example, a
// page of 12240 by 15840 twips at 50 % becomes 6120 by 7920. On a screen 600 pixels high, at 15
// twips to the pixel, the limit is 0.85 * 9000 = 7650, so the view is cut to 7650 and the vertical
// bar runs from 0 to 270.
void frmPrtStatus::lblZoom_Change() {
    const double f = zoom_ / 100.0;
    const CanvasSurface& canvas = PreviewCanvas();
    const int pageWidth = whole(f * canvas.Width());
    const int pageHeight = whole(f * canvas.Height());
    int frameWidth = pageWidth;
    int frameHeight = pageHeight;

    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    const QSize screenPixels = shown ? shown->size() : QSize(800, 600);
    const int screenWidth = toTwips(screenPixels.width());
    const int screenHeight = toTwips(screenPixels.height());
    const int bar = scrollBarTwips();

    // A page taller (wider) than 85 % of the screen is cut to that and panned with a bar.
    const auto panBar = [](QScrollBar* bar, int page, int frame) {
        // Blocked because the page is not yet placed. The bar goes back to 0, in step with the
        // page, which is put at the view's top left corner below.
        bar->blockSignals(true);
        bar->setRange(0, page - frame);
        bar->setPageStep(frame);
        bar->setSingleStep(std::max(1, frame / 10));
        bar->setValue(0);
        bar->blockSignals(false);
    };
    const bool vertical = 0.85 * screenHeight < frameHeight;
    if (vertical) {
        frameHeight = whole(0.85 * screenHeight);
        panBar(vsPage, pageHeight, frameHeight);
    }
    const bool horizontal = 0.85 * screenWidth < frameWidth;
    if (horizontal) {
        frameWidth = whole(0.85 * screenWidth);
        panBar(hsPage, pageWidth, frameWidth);
    }

    // The page keeps its full size; only the frame around it is cut, and clips what lies outside.
    picPage->setGeometry(0, 0, toPixels(pageWidth), toPixels(pageHeight));
    place(picFrame, kFrameLeft, kFrameTop, frameWidth, frameHeight);
    place(vsPage, kFrameLeft + frameWidth, kFrameTop, bar, frameHeight);
    place(hsPage, kFrameLeft, kFrameTop + frameHeight, frameWidth, bar);
    vsPage->setVisible(vertical);
    hsPage->setVisible(horizontal);

    // The window holds the viewport and its bars, with room for the progress bar below; never
    // smaller than as loaded; centred on the screen, at (0, 0) when larger than the screen.
    const int width = std::max(kFrameLeft + frameWidth + (vertical ? bar : 0) + kMargin +
                                   platform::kFrameWidthTwips,
                               initialWidth_);
    const int height = std::max(kFrameTop + frameHeight + (horizontal ? bar : 0) + kMargin +
                                    kBarHeight + kMargin + platform::kFrameHeightTwips,
                                initialHeight_);
    setSizeTwips(width, height);
    move(toPixels(std::max(0, (screenWidth - width) / 2)),
         toPixels(std::max(0, (screenHeight - height) / 2)));
}

// The offset is negative: a bar at 270 moves the page 270 twips to the left, bringing its right
// part into view.
void frmPrtStatus::hsPage_Change() { picPage->move(-toPixels(hsPage->value()), picPage->y()); }

void frmPrtStatus::vsPage_Change() { picPage->move(picPage->x(), -toPixels(vsPage->value())); }

// ---- Print jobs -------------------------------------------------------------------------------

bool frmPrtStatus::beginJob(bool withCopies) {
    // Prepares and opens a job for the three print buttons. On false no job is open and the window
    // is still Ready, so the caller just returns. On true the caller must end through completeJob,
    // failJob or finishJob.
    Surface& printer = Printer();
    // Without a printer the job writes a PDF file: the printer setup's, else one asked for.
    auto* backEnd = dynamic_cast<PrinterSurface*>(&printer);
    // The printer list is refreshed before asking whether the output goes to a PDF file.
    if (backEnd)
        backEnd->RefreshPrinters();
    if (backEnd && backEnd->WritesPdf() && backEnd->PdfPath().isEmpty()) {
        const QString file = ChoosePdfFile();
        if (file.isEmpty())
            return false;
        backEnd->SetPdfPath(file);
        // Remembers that the path was asked for this job alone; finishJob then clears it, and the
        // next job asks again. A path from the printer setup is left in place.
        pdfAsked_ = true;
    }
    if (withCopies) {
        const int16_t requested = CurrentJewelry.numCopies;
        const int kept = SetPrinterCopies(requested);
        // When the printer keeps fewer copies than requested, the job repeats the document
        // instead: 3 requested and 1 kept gives 3 passes, 3 kept gives 1.
        host_->CopyPassCount = kept < requested ? requested : int16_t(1);
    }
    host_->CancelRequested = 0;
    jobCancelled_ = false;
    // The orientation cannot change inside a document: set it before the printer test opens one.
    ApplyPrintOrientation();
    if (!printer.OpenJob()) {
        // Name and reason are read before finishJob, which may clear the PDF path they could
        // depend on.
        const QString device = printer.DeviceName();
        const QString reason = printer.OpenFailureReason();
        finishJob();
        // A file that cannot be made says why; a printer that refused gets the printer's advice.
        if (reason.isEmpty())
            ShowErrorMessage(msg::Prn1, device);
        else
            ShowErrorMessage(msg::Prn4, FileAndReason(device, reason));
        return false;
    }
    return true;
}

// The common way back from a job, whether it finished, failed or was cancelled. OutputDevice
// returns to the canvas, so that later drawing does not go to the printer.
void frmPrtStatus::finishJob() {
    if (pdfAsked_) {
        if (auto* backEnd = dynamic_cast<PrinterSurface*>(&Printer()))
            backEnd->SetPdfPath(QString());
        pdfAsked_ = false;
    }
    OutputDevice = &PreviewCanvas();
    showBar(false);
    state_ = State::Ready;
    enableControls(true);
}

// Drops the open document before the window is made ready, and shows the message last. LastFormOk
// is not touched here, whereas a cancelled job sets it to kFalse.
void frmPrtStatus::failJob(Surface& printer, const PrintJobError& error) {
    printer.KillDoc();
    finishJob();
    if (error.fileFailed())
        ShowErrorMessage(msg::Prn4, FileAndReason(error.detail(), error.reason()));
    else
        ShowErrorMessage(msg::Prn1, error.detail());
}

void frmPrtStatus::completeJob() {
    // A job that wrote a PDF file names it; the printer's path is cleared by finishJob.
    const auto* backEnd = dynamic_cast<const PrinterSurface*>(&Printer());
    const QString file = backEnd ? backEnd->WrittenFile() : QString();
    finishJob();
    if (file.isEmpty())
        ShowInfoNotice(msg::Prn2);
    else
        ShowInfoMessage(msg::Prn5, file);
}

// Sends the saved image of the shown page once, whatever number of copies was ordered. It
// processes no events between pages, so it neither enters Printing nor shows the bar, and it
// leaves LastFormOk as it was.
void frmPrtStatus::cmdPrintCurrent_Click() {
    if (state_ != State::Ready || PreviewPageCount < 1)
        return;
    const int page = hsPages->value();
    // Loaded before the job is opened, so an unreadable page leaves nothing to undo at the
    // printer.
    const QImage image = LoadPreviewPage(page);
    if (image.isNull()) {
        ShowWarningMessage(msg::Prn3, PreviewPagePath(page));
        return;
    }
    if (!beginJob(false))
        return;
    Surface& printer = Printer();
    try {
        PrintPreviewImage(image);
        printer.EndDoc();
    } catch (const PrintJobError& error) {
        failJob(printer, error);
        return;
    }
    completeJob();
}

void frmPrtStatus::cmdPrintAll_Click() {
    if (state_ != State::Ready || PreviewPageCount < 1)
        return;
    const int pages = PreviewPageCount;
    // A page that cannot be read sends nothing at all.
    for (int page = 1; page <= pages; ++page)
        if (!QImageReader(PreviewPagePath(page)).canRead()) {
            ShowWarningMessage(msg::Prn3, PreviewPagePath(page));
            return;
        }
    if (!beginJob(true))
        return;
    // Set before the first events are processed, so that Finish cancels the job and does not
    // unload the window under it.
    state_ = State::Printing;
    enableControls(false);
    setBar(0);
    showBar(true);
    Surface& printer = Printer();
    const int passes = host_->CopyPassCount;
    // The bar's advance for each page. Two passes of 3 pages give 100 / 6, rounded to 17: five
    // pages reach 85, the sixth would make 102 and is skipped, and the bar is set to 100 at the
    // end. With more than 200 pages in total the step rounds to 0 and the bar waits for the end.
    const int step = int(RoundHalfEven(100.0 / (double(passes) * pages)));
    // Pages count from 1, so 0 means that every page so far could be read.
    int unreadPage = 0;
    try {
        for (int pass = 1; pass <= passes && !unreadPage && !jobCancelled_; ++pass) {
            for (int page = 1; page <= pages; ++page) {
                // The pages were tested before the job, but a file can still disappear while it
                // runs.
                if (!PrintPreviewPage(page)) {
                    unreadPage = page;
                    break;
                }
                if (barValue_ + step <= 100)
                    setBar(barValue_ + step);
                printer.NewPage();
                QCoreApplication::processEvents();
                if (jobCancelled_ || host_->CancelRequested)
                    break;
            }
            // Takes over a cancel request made through the host, so that the outer loop ends too.
            jobCancelled_ = jobCancelled_ || host_->CancelRequested;
        }
        // Either reason discards the document, but only a cancel changes LastFormOk. The warning
        // waits until finishJob has made the window ready again.
        if (unreadPage || jobCancelled_) {
            printer.KillDoc();
            if (jobCancelled_)
                LastFormOk = kFalse;
            finishJob();
            if (unreadPage)
                ShowWarningMessage(msg::Prn3, PreviewPagePath(unreadPage));
            return;
        }
        setBar(100);
        printer.EndDoc();
    } catch (const PrintJobError& error) {
        failJob(printer, error);
        return;
    }
    LastFormOk = kTrue;
    completeJob();
}

void frmPrtStatus::cmdPrintHQ_Click() {
    if (state_ != State::Ready || PreviewPageCount < 1)
        return;
    if (!beginJob(true))
        return;
    state_ = State::Printing;
    enableControls(false);
    host_->Progress = 0;
    setBar(0);
    showBar(true);
    Surface& printer = Printer();
    // Redirected only after beginJob has succeeded; finishJob points it back to the canvas on each
    // way out.
    OutputDevice = &printer;
    try {
        // Each pass composes the whole document anew on the printer. A cancel is looked at after
        // the composition returns, so stopping early within a pass depends on the composition
        // heeding CancelRequested.
        for (int pass = 1; pass <= host_->CopyPassCount; ++pass) {
            RunPreviewComposition(*host_);
            if (jobCancelled_ || host_->CancelRequested) {
                jobCancelled_ = true;
                break;
            }
        }
        if (jobCancelled_) {
            printer.KillDoc();
            LastFormOk = kFalse;
            finishJob();
            return;
        }
        setBar(100);
        printer.EndDoc();
    } catch (const PrintJobError& error) {
        failJob(printer, error);
        return;
    }
    LastFormOk = kTrue;
    completeJob();
}

// While work is running this only sets flags, since the code that uses the window is still on the
// call stack; composePreview or the job then ends in its own way. In the Ready state nothing is
// running and the window can be unloaded at once.
void frmPrtStatus::cmdCancel_Click() {
    switch (state_) {
    case State::Composing:
        host_->CancelRequested = kTrue;
        break;
    case State::Printing:
        jobCancelled_ = true;
        host_->CancelRequested = kTrue;
        break;
    default:
        unload();
        break;
    }
}

void frmPrtStatus::closeEvent(QCloseEvent* event) {
    // The window has no close box; a close from elsewhere acts as Finish.
    event->ignore();
    cmdCancel_Click();
}

// Puts back the page handler that throws and gives up the open window pointer, unless another
// window has taken it over. The signal comes last because it releases ShowPrintPreview.
void frmPrtStatus::Form_Unload() {
    PreviewCanvas().SetPageHandler(savePage);
    if (gOpenWindow == this)
        gOpenWindow = nullptr;
    emit closed();
}

// ---- Entry ------------------------------------------------------------------------------------

int16_t ShowPrintPreview() {
    // Owned by the main window when there is one, so that it is never one of its screens.
    QWidget* owner = platform::Form::host() ? platform::Form::host()->window() : nullptr;
    auto* window = new frmPrtStatus(owner);
    // Composing may start while the window is being shown, and a cancel can then close it before
    // the loop runs. Quitting a loop that is not running has no effect, so without this flag the
    // call to exec would wait for a signal that has already come.
    bool closed = false;
    QEventLoop loop;
    QObject::connect(window, &frmPrtStatus::closed, &loop, [&] {
        closed = true;
        loop.quit();
    });
    window->load();
    window->show();
    if (!closed)
        loop.exec();
    return LastFormOk;
}

} // namespace print
