#pragma once
// The base class of every screen. It gives a screen:
// - Form_Load when the screen is loaded, Form_Unload when it is unloaded;
// - Form_Activate after each showing, queued so that it runs once the handler that showed
//   the screen (the return handler of the screen below, say) has finished;
// - Enter presses the focused button or else the default button, Esc the cancel button;
// - F1 opens the screen's help topic;
// - Tab reaches the screen's fields before its default and cancel buttons (they are put at
//   the end of its Tab order once it has loaded), and the screen opens with the focus on its
//   first field in Tab order (on its first focusable control when it has no field).
// Inside a main window a screen lives in a sub-window of the main window's work area;
// geometry is in twips.
#include "platform/Hourglass.h"

#include <QAbstractButton>
#include <QMdiSubWindow>
#include <QPointer>
#include <QString>
#include <QWidget>

class QMdiArea;

namespace platform {

// The frame that the designed outer sizes count: a border of 3 pixels on each side and a
// title bar of 19 pixels (with the border below it), in twips.
inline constexpr int kFrameWidthTwips = 90;
inline constexpr int kFrameHeightTwips = 375;

// A field: a control that takes input by Tab (a text or number box, a list, a check box, the
// Tab stop of an option group, a scroll bar that sets a value), enabled and shown; command
// buttons and tab bars are not fields.
bool IsField(const QWidget* w);

class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);

    // Runs Form_Load once.
    void load();
    // Runs Form_Unload, hides the screen and releases it once control returns to the
    // event loop. The screen must not be used after this.
    void unload();
    bool isLoaded() const { return loaded_ && !unloaded_; }

    void setDefaultButton(QAbstractButton* button) { default_ = button; }
    void setCancelButton(QAbstractButton* button) { cancel_ = button; }
    QAbstractButton* defaultButton() const { return default_; }
    QAbstractButton* cancelButton() const { return cancel_; }
    // Switches the default button off, for example while a multi-line box has the focus.
    void setDefaultEnabled(bool on) { defaultEnabled_ = on; }
    bool defaultEnabled() const { return defaultEnabled_; }

    void setHelpTopic(int topic) { helpTopic_ = topic; }
    int helpTopic() const { return helpTopic_; }
    void showHelp();

    // Sizes in twips are outer sizes, as the screens were designed: they count a window frame
    // of a fixed size (kFrameWidthTwips, kFrameHeightTwips), so that the inside of the screen
    // is the outer size less that frame, whatever title bar and border the toolkit draws
    // around it. The sub-window takes the toolkit's own frame around that inside.
    void setSizeTwips(int width, int height);
    int widthTwips() const;
    int heightTwips() const;
    // The smallest outer size the user may give the screen by dragging its border.
    void setMinimumSizeTwips(int width, int height);
    // The position of the frame in the work area.
    int leftTwips() const;
    int topTwips() const;
    void moveTwips(int left, int top);
    // The inside of the screen as the toolkit sizes it: the form itself.
    QSize sizeHint() const override { return size(); }

    // The widget that frames the screen: its sub-window when hosted, else itself.
    QWidget* frame() const;

    void setVisible(bool visible) override;

    // How many times Form_Activate has run (for tests and diagnostics).
    int activationCount() const { return activations_; }

    // The work area that hosts screens; set by the main window.
    static void setHost(QMdiArea* host);
    static QMdiArea* host();

protected:
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Unload() {}

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void runActivate();
    // Default and cancel buttons after every other control of the screen in Tab order.
    void putButtonsLast();
    // The focus onto the first field when it is not on a field of this screen.
    void focusFirstField();
    void attachToHost();
    // Gives the sub-window the size that holds the screen's inside in the toolkit's frame.
    void fitFrame();

    bool loaded_ = false;
    bool unloaded_ = false;
    bool activatePending_ = false;
    bool defaultEnabled_ = true;
    int activations_ = 0;
    int helpTopic_ = 0;
    int widthTwips_ = 0;
    int heightTwips_ = 0;
    QPointer<QAbstractButton> default_;
    QPointer<QAbstractButton> cancel_;
    QPointer<QMdiSubWindow> sub_;
};

// The help file that F1 opens.
void setHelpFilePath(const QString& path);
QString helpFilePath();

} // namespace platform
