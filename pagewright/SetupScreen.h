#pragma once
// The frame of every setup screen. A screen derives from SetupScreen, builds its controls,
// places the frame's buttons with placeFrameButtons, and gives the three steps of its OK:
//   ValidateScreen  the checks, each failure telling the user (on a tabbed screen through
//                   ShowPageBeforeWarning) and returning false;
//   IsScreenChanged true when the controls differ from the in-memory setup;
//   StoreScreen     copies the controls into the in-memory setup.
// The frame gives "&Finish" (the default button) with the picture imgFinish beside it,
// which acts as it, and "&Cancel" (Esc). Finish validates, then, when the screen changed
// something, sets StepModified and stores, and closes with OK; Cancel asks label "17" only
// when the screen changed something, and closes without OK. No setup screen writes a
// database: Finish of the setup menu does.
#include "platform/widgets/Form.h"

#include <cstdint>

class OptionGroup;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace pagewright {

class SetupScreen : public platform::Form {
    Q_OBJECT
public:
    SetupScreen();

    void cmdFinish_Click();
    void cmdCancel_Click();

    QPushButton* cmdFinish;
    QLabel* imgFinish;
    QPushButton* cmdCancel;

protected:
    virtual bool ValidateScreen() { return true; }
    virtual bool IsScreenChanged() = 0;
    virtual void StoreScreen() = 0;

    // Finish at (left, top) with its picture to its left, Cancel beside Finish; twips.
    void placeFrameButtons(int left, int top);

    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The option-group routine of the setup screens: as HandleOptionClick (common/modInput), but
// a second click on the chosen option leaves it chosen. `selected` := index; the option tagged
// "other" shows the box as `showOther` says (and gives it the focus when in view), any other
// option hides it.
void HandleOptionChoice(QAbstractButton* option, int16_t index, bool showOther, QWidget* otherBox,
                        int16_t& selected);
// An option group of a setup screen: its clicks go through HandleOptionChoice, so neither a
// second click nor a double click clears it.
OptionGroup* MakeChoiceGroup(QObject* parent);

// A stored single as a box shows it: its seven-significant-digit reading, without trailing
// zeros, with DecimalSeparator (0.585 * 100 gives "58.5", 8.25 gives "8.25").
QString StoredNumberText(float value);

// Brings the page of a tabbed screen to the front, so that the warning that follows is
// seen beside the control it names.
void ShowPageBeforeWarning(QTabWidget* tabs, QWidget* page);

} // namespace pagewright
