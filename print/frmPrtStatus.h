#pragma once
// The preview window: where every document of the system is composed, looked at and printed.
// Shown modally and never on the form stack, through `ShowPrintPreview` (the print options
// dialog, the reports program's list).
//
// On its first activation it deletes the page files of any earlier preview and composes the
// document onto the preview canvas; every finished page becomes `<n>.bmp` in the program
// folder. The user then pages through them at 25 % to 200 %, and prints:
//   - Print Draft sends the saved page images: "&This Page" the page shown, "&All Pages" every
//     page in the requested number of copies;
//   - Print HQ composes the document again directly on the printer, once per copy pass.
// Finish cancels the first composition (the window then closes), stops a running job (the
// window stays), or closes the window. When it closes, LastFormOk holds the result of its last
// composition or job: -1 completed, 0 cancelled (Draft This Page leaves it alone).
//
// The window lets events through at every check of a composition and between the pages of a
// job, so Finish takes effect at once; every other control is disabled meanwhile.
//
// Without a printer set up (Qt lists none, or the printer setup chose a file) a job writes a
// PDF file: the one the printer setup chose, else one asked for in a save dialog; a cancelled
// dialog starts no job. A printer that refuses the job shows "Prn1" and the window stays.
#include "platform/widgets/Form.h"
#include "print/Composition.h"

#include <QImage>
#include <array>
#include <cstdint>
#include <functional>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollBar;

namespace print {

class PrintJobError;
class Surface;

// The composition the preview and Print HQ run: ComposeDocument, unless a test or tool puts
// another in its place. An empty function puts ComposeDocument back.
using PreviewComposition = std::function<void(CompositionHost& host)>;
void SetPreviewComposition(PreviewComposition compose);
void RunPreviewComposition(CompositionHost& host);

class frmPrtStatus : public platform::Form {
    Q_OBJECT
public:
    // Loaded: before the first activation. Composing: the first composition runs. Ready: the
    // pages are shown. Printing: a print job runs.
    enum class State { Loaded, Composing, Ready, Printing };

    static constexpr int kMinZoom = 25;
    static constexpr int kMaxZoom = 200;
    static constexpr int kZoomStep = 25;
    static constexpr int kDesignWidth = 10140;
    static constexpr int kDesignHeight = 8055;

    explicit frmPrtStatus(QWidget* parent = nullptr);
    ~frmPrtStatus() override;

    // The preview window while one is open, else nullptr.
    static frmPrtStatus* Current();

    State state() const { return state_; }
    // The window's own composition host: progress, cancel request, copy passes.
    CompositionHost& host();
    // The zoom in percent, as lblZoom shows it.
    int zoom() const { return zoom_; }
    // The window's size as loaded: the smallest the zoom sizing gives it (twips).
    int initialWidth() const { return initialWidth_; }
    int initialHeight() const { return initialHeight_; }

    void hsPages_Change();
    void cmdZoomIn_Click();
    void cmdZoomOut_Click();
    // lblZoom := percent, then the zoom sizing (lblZoom_Change).
    void SetZoom(int percent);
    void hsPage_Change();
    void vsPage_Change();
    void cmdPrintCurrent_Click();
    void cmdPrintAll_Click();
    void cmdPrintHQ_Click();
    void cmdCancel_Click();
    // Shows page n's file in picPage; a missing or unreadable file shows a white page.
    void ShowPreviewPage(int page);

    QLabel* lblStatus;
    QWidget* fraControls;
    // (0) "Page:", (1) "View:", (2) "Print Draft:", (3) "Print HQ:".
    std::array<QGroupBox*, 4> Frame1{};
    QScrollBar* hsPages;
    QLabel* lblPage;
    QLabel* lblPages;
    QLabel* lblZoom;
    QPushButton* cmdZoomIn;
    QPushButton* cmdZoomOut;
    QPushButton* cmdPrintCurrent;
    QPushButton* cmdPrintAll;
    QPushButton* cmdPrintHQ;
    QPushButton* cmdCancel;
    QWidget* picFrame;
    QLabel* picPage;
    QScrollBar* hsPage;
    QScrollBar* vsPage;
    QProgressBar* pbarPrint;

signals:
    // The window has been unloaded.
    void closed();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Host;

    void lblZoom_Change();
    // The first composition onto the canvas and the controls shown after it.
    void composePreview();
    // Enables the controls of the Ready state (none of them while composing or printing).
    void enableControls(bool on);
    void placeProgressBar();
    // The bar shown at 0 / hidden.
    void showBar(bool on);
    void setBar(int value);

    // The common start of a job: the PDF file when one is needed, the copies (when
    // `withCopies`), the orientation and the printer test. False when no job was started.
    bool beginJob(bool withCopies);
    // After a job (ended, killed or failed): the PDF file is forgotten, the window is Ready.
    void finishJob();
    // A job the printer refused: nothing printed, the window ready again, "Prn1" naming the
    // device.
    void failJob(Surface& printer, const PrintJobError& error);
    // A job sent whole: the window ready again, "Prn2".
    void completeJob();
    // The image of page n, or a null image; the file's path in `path`.
    QImage loadPage(int page, QString* path) const;

    std::unique_ptr<Host> host_;
    State state_ = State::Loaded;
    bool composed_ = false;
    bool jobCancelled_ = false;
    bool pdfAsked_ = false;
    int zoom_ = 50;
    int barValue_ = 0;
    int initialWidth_ = kDesignWidth;
    int initialHeight_ = kDesignHeight;
};

// Shows the preview window modally and returns when it has closed: LastFormOk, the result
// of its last composition or job. The caller has loaded the print setup, filled the current
// records, stored the print options and set SelectedItems/SelectedItemCount (the reports
// program: SetupListReport, CompositionMode = ModeListReport, SelectedItemCount = its rows).
int16_t ShowPrintPreview();

} // namespace print
