/*
 * Builds the main window and serves three parties through it: the screen stack, which places its
 * forms by the geometry reported here; long work, which drives the bar, the note and the input
 * block; and the user, whose close requests and key presses arrive as events. The constructor
 * publishes the window as instance, form host and progress display before Form_Load empties the
 * screen stack, and the destructor withdraws each of these only while it still points to this
 * window. A close request is decided in closeEvent, and closing_ records that it was agreed.
 */
#include "common/frmMDIMain.h"

#include "common/ListGrid.h"
#include "common/ScreenNames.h"
#include "core/MessageCodes.h"
#include "common/modDispatch.h"
#include "core/modIniErr.h"
#include "common/modInput.h"
#include "common/modMDIservices.h"
#include "core/Progress.h"
#include "platform/widgets/Form.h"
#include "platform/Services.h"
#include "platform/SystemServices.h"
#include "platform/widgets/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

using platform::toPixels;
using platform::toTwips;

namespace {
// Set by the constructor and null once that window is destroyed, so users of instance() must
// expect null, as CenterFormInMdi does.
frmMDIMain* gInstance = nullptr;
// Both sizes are in twips and act as the minimum size in Form_Load.
constexpr int kDesignWidth = 9450;
constexpr int kDesignHeight = 6780;

// Drops keyboard and mouse input meant for any window but the message box on top.
class InputDropper : public QObject {
protected:
    // Installed on the application object, this sees the events of every object before they are
    // delivered; returning true discards the event. Types not listed, such as paint and timer
    // events, pass, so windows still redraw during a block.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            break;
        default:
            return false;
        }
        // Input reaches the native window object first and is then sent on to a widget. The first
        // pass is let through here, because only the second one shows which widget is meant.
        if (!watched->isWidgetType())
            return false;
        const QWidget* target = static_cast<QWidget*>(watched);
        const QWidget* modal = QApplication::activeModalWidget();
        // Without a modal window all the listed input is dropped. With one, only input to that
        // window and the widgets inside it passes, so a message shown during long work can still
        // be answered.
        return !(modal && (target->window() == modal || modal->isAncestorOf(target)));
    }
};

} // namespace

frmMDIMain::frmMDIMain() {
    gInstance = this;
    setObjectName(screens::frmMDIMain);
    setWindowTitle(QStringLiteral("Q U I L L O N - The Professional Appraisal System"));

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    mdiArea_ = new QMdiArea(central);
    mdiArea_->setObjectName(QStringLiteral("mdiArea"));
    layout->addWidget(mdiArea_, 1);

    picProgress_ = new QWidget(central);
    picProgress_->setObjectName(QStringLiteral("picProgress"));
    auto* progressLayout = new QVBoxLayout(picProgress_);
    progressLayout->setContentsMargins(0, 0, 0, 0);
    pnlProgress_ = new QProgressBar(picProgress_);
    pnlProgress_->setObjectName(QStringLiteral("pnlProgress"));
    progressLayout->addWidget(pnlProgress_); // takes the picture box's width
    picProgress_->hide();
    layout->addWidget(picProgress_);
    setCentralWidget(central);

    statPanel_ = new QStatusBar(this);
    statPanel_->setObjectName(QStringLiteral("StatPanel"));
    statPanel_->setSizeGripEnabled(false);
    for (int i = 0; i < 6; ++i) {
        panels_[i] = new QLabel(statPanel_);
        panels_[i]->setTextFormat(Qt::PlainText);
        panels_[i]->setFrameShape(QFrame::StyledPanel);
        panels_[i]->setObjectName(QStringLiteral("StatPanel%1").arg(i));
    }
    statPanel_->addWidget(panels_[0]);
    for (int i = 1; i < 5; ++i)
        statPanel_->addWidget(panels_[i]);
    // The stretch factor gives the last panel the width the other five leave over, which the help
    // hint and the progress notes need.
    statPanel_->addWidget(panels_[5], 1);
    panels_[5]->setText(QStringLiteral("Press F1 for help..."));
    setStatusBar(statPanel_);

    rowMarker_ = DrawRowMarker();

    clockTimer_ = new QTimer(this);
    connect(clockTimer_, &QTimer::timeout, this, &frmMDIMain::updateClock);
    clockTimer_->start(1000);
    // The timer first fires after a second; without this call the clock panel would stay blank
    // until then.
    updateClock();
    updateKeyPanels();
    qApp->installEventFilter(this);

    // The host and the progress display have to be in place before a screen is opened or long work
    // starts, so both are set while the window is still being constructed.
    platform::Form::setHost(mdiArea_);
    core::setProgress(this);
    Form_Load();
}

frmMDIMain::~frmMDIMain() {
    // Another object may have become the progress display since; it is then left in place. The
    // host and the instance below are treated the same way.
    if (&core::progress() == this)
        core::setProgress(nullptr);
    blockInput(false);
    qApp->removeEventFilter(this);
    if (platform::Form::host() == mdiArea_)
        platform::Form::setHost(nullptr);
    if (gInstance == this)
        gInstance = nullptr;
}

frmMDIMain* frmMDIMain::instance() { return gInstance; }

void frmMDIMain::showBar() {
    // The range makes setBarValue take a percentage, and the reset keeps the last value of an
    // earlier run from showing.
    pnlProgress_->setRange(0, 100);
    pnlProgress_->setValue(0);
    picProgress_->show();
}

void frmMDIMain::hideBar() { picProgress_->hide(); }

void frmMDIMain::setBarValue(int percent) { pnlProgress_->setValue(percent); }

void frmMDIMain::showNote(const QString& text) {
    // The last panel, which otherwise offers the help; painted at once, since the work that
    // shows a note handles no event until it ends.
    panels_[5]->setText(text.isEmpty() ? QStringLiteral("Press F1 for help...") : text);
    panels_[5]->repaint();
}

// Repeated calls with the same value do nothing, and blocks are not counted: after two calls with
// true, a single false lets input through again.
void frmMDIMain::blockInput(bool on) {
    if (on && !inputDropper_) {
        inputDropper_ = std::make_unique<InputDropper>();
        // The filter installed last runs first, so an event dropped here does not reach the main
        // window's own eventFilter either.
        qApp->installEventFilter(inputDropper_.get());
    } else if (!on && inputDropper_) {
        qApp->removeEventFilter(inputDropper_.get());
        inputDropper_.reset();
    }
}

// Each side grows by half of what the screen has to spare. With 15000 twips of available height,
// the result is 6780 + (15000 - 6780) / 2 = 10890. A smaller screen, or none, leaves the design
// size.
void frmMDIMain::Form_Load() {
    int width = kDesignWidth;
    int height = kDesignHeight;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        const int screenH = toTwips(avail.height());
        const int screenW = toTwips(avail.width());
        if (screenH > height)
            height += int(std::lround(double(screenH - height))) / 2;
        if (screenW > width)
            width += int(std::lround(double(screenW - width))) / 2;
    }
    resize(toPixels(width), toPixels(height));
    InitFormStack();
}

int frmMDIMain::outerHeightTwips() const { return toTwips(frameGeometry().height()); }
int frmMDIMain::innerWidthTwips() const { return toTwips(mdiArea_->viewport()->width()); }
int frmMDIMain::statusBarHeightTwips() const { return toTwips(statPanel_->height()); }
// Both rectangles are in the main window's coordinates, so their difference is the distance from
// the work area's top, the same origin CenterFormInMdi uses for a form's top.
int frmMDIMain::statusBarTopTwips() const {
    return toTwips(statPanel_->geometry().top() - centralWidget()->geometry().top());
}

int16_t frmMDIMain::MDISpellCheck(QWidget* textBox) { return SpellCheckTextBox(textBox); }

// close() delivers the close event before it returns, so closing_ already holds the decision here.
bool frmMDIMain::requestClose() {
    close();
    return closing_;
}

void frmMDIMain::closeEvent(QCloseEvent* event) {
    // Once closing is agreed, a further close event is accepted without asking or unloading again.
    if (closing_) {
        event->accept();
        return;
    }
    // Work that must not be cut short (a database conversion) is running.
    if (IsUserInputBlocked()) {
        event->ignore();
        return;
    }
    // The question is asked only with two or more screens on the stack; a lone screen closes
    // without it.
    if (IsFormStackDeep() && !ConfirmLabel(lbl::CloseWithScreensOpen)) {
        event->ignore();
        return;
    }
    // Set before the screens unload, so that a close event arriving meanwhile takes the early exit
    // above instead of starting a second unload.
    closing_ = true;
    event->accept();
    UnloadAllForms();
    // The zero timer puts the quit off until control is back in the event loop, after this handler
    // has finished.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

void frmMDIMain::updateClock() {
    panels_[0]->setText(platform::localeSettings().dateLocale().toString(
        platform::clock().now().time(), QLocale::ShortFormat));
}

void frmMDIMain::updateKeyPanels() {
    panels_[1]->setText(insertOn_ ? QStringLiteral("INS") : QString());
    panels_[2]->setText(capsOn_ ? QStringLiteral("CAPS") : QString());
    panels_[3]->setText(numOn_ ? QStringLiteral("NUM") : QString());
    panels_[4]->setText(scrollOn_ ? QStringLiteral("SCRL") : QString());
}

void frmMDIMain::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        if (platform::Form* form = CurrentForm(); form && form->isVisible()) {
            form->showHelp();
            return;
        }
    }
    QMainWindow::keyPressEvent(event);
}

// A key press that a widget does not accept is offered to its parents in turn, and this filter
// sees each offer. Counting it only at the focus widget, and skipping auto-repeat, makes one press
// toggle a state once. The result is false throughout, so the key still does its normal work.
bool frmMDIMain::eventFilter(QObject* watched, QEvent* event) {
    // The toolkit cannot read the lock keys' lights; the panels follow the key presses
    // seen since the program started.
    if (event->type() == QEvent::KeyPress && !static_cast<QKeyEvent*>(event)->isAutoRepeat() &&
        watched->isWidgetType() && static_cast<QWidget*>(watched)->window() != nullptr &&
        QApplication::focusWidget() == watched) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Insert:
            insertOn_ = !insertOn_;
            break;
        case Qt::Key_CapsLock:
            capsOn_ = !capsOn_;
            break;
        case Qt::Key_NumLock:
            numOn_ = !numOn_;
            break;
        case Qt::Key_ScrollLock:
            scrollOn_ = !scrollOn_;
            break;
        default:
            return false;
        }
        updateKeyPanels();
    }
    return false;
}
