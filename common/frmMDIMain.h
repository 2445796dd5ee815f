#pragma once
// The main window of every program: the work area that hosts the screens, the status bar
// with its clock and key states, the progress bar, the row marker of the lists, the common
// dialog and the spell check of text boxes. It is the progress display of core/Progress.h:
// it shows the bar and drops the user's input while long work runs.
#include "core/Progress.h"
#include "platform/widgets/Dialogs.h"

#include <QMainWindow>
#include <QPixmap>
#include <cstdint>
#include <memory>

class QLabel;
class QMdiArea;
class QProgressBar;
class QStatusBar;
class QTimer;

class frmMDIMain : public QMainWindow, private core::Progress {
    Q_OBJECT
public:
    frmMDIMain();
    ~frmMDIMain() override;

    static frmMDIMain* instance();

    // Geometry in twips, as the screens' centring needs it.
    int outerHeightTwips() const;
    int innerWidthTwips() const;
    int statusBarHeightTwips() const;
    // The status bar's top, measured from the top of the work area.
    int statusBarTopTwips() const;

    QMdiArea* workArea() const { return mdiArea_; }
    QStatusBar* StatPanel() const { return statPanel_; }
    QWidget* picProgress() const { return picProgress_; }
    QProgressBar* pnlProgress() const { return pnlProgress_; }
    // The row marker that lists put into the first cell of their current row.
    QPixmap imgPointR() const { return rowMarker_; }
    QLabel* statusPanel(int index) const { return panels_[index]; }
    // The open, save, printer and font dialogs.
    platform::CommonDialog& CMNDialog1() { return cmnDialog1_; }
    // The spell check of a text box: the user's corrections go into the box; the number of
    // unknown words left to report, 0 when nothing is left.
    int16_t MDISpellCheck(QWidget* textBox);

    // Closes the window as the close box does: asks label "3" when more than one screen is
    // open; True when the window closed.
    bool requestClose();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // F1 that no screen took (no control has the focus, as after a message box closed or
    // before a menu's first button has it) opens the help of the screen on top of the stack.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The progress display.
    void showBar() override;
    void hideBar() override;
    void setBarValue(int percent) override;
    void showNote(const QString& text) override;
    void blockInput(bool on) override;

    void Form_Load();
    void updateClock();
    void updateKeyPanels();

    QMdiArea* mdiArea_;
    QStatusBar* statPanel_;
    QWidget* picProgress_;
    QProgressBar* pnlProgress_;
    QLabel* panels_[6];
    QTimer* clockTimer_;
    QPixmap rowMarker_;
    platform::CommonDialog cmnDialog1_;
    bool insertOn_ = true;
    bool capsOn_ = false;
    bool numOn_ = false;
    bool scrollOn_ = false;
    bool closing_ = false;
    std::unique_ptr<QObject> inputDropper_;
};
