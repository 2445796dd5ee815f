#pragma once
// The input behaviour that every screen shares: option groups that can be cleared and have
// an "other" choice with a text box of its own; number boxes that take only digits and one
// decimal separator; text boxes that select their whole text on focus; the paste-a-number
// button; the spell check of free text before a screen is left; the first shape of the list
// grids; check boxes and flags. The user's number settings, the free space of a disk and the
// start of the pricing-guide program are in core/Machine.h, which this header brings along.
#include "core/Machine.h"
#include "core/records.h"

#include <QAbstractButton>
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QWidget;

namespace platform {
class FlexGrid;
}

// ---- Option groups ----------------------------------------------------------------------------
// The click handling of one option of a group. When `index` is the group's `selected` index
// (and the group may be cleared), the group is cleared: `selected` := -1 and the option is
// unchosen; otherwise `selected` := index. When the option's Tag (its "Tag" property) is
// exactly "other", the text box becomes visible as `showOther` says and takes the focus when
// it is in view; for any other option the box is hidden. A hidden box keeps its text.
void HandleOptionClick(QAbstractButton* option, int16_t index, bool showOther, QWidget* otherBox,
                       int16_t& selected, bool clearable = true);

// A group of option buttons: a click on the chosen option clears the group, a double click
// clears it, choosing from code runs the same click handling, and a screen that is still
// loading never loses its focus to the "other" box. Groups that must never be empty switch the
// clearing off. After the group's own handling it emits Click / DblClick for the screen's handler
// (`btnPolish_Click`).
// The group is one Tab stop (its chosen option, else its first option that can take the focus);
// the arrow keys move the focus from option to option inside it, Up and Left back, Down and Right
// on, round at the ends, and when the group has a choice the choice moves with the focus. Space
// clicks the focused option as a mouse click does.
class OptionGroup : public QObject {
    Q_OBJECT
public:
    explicit OptionGroup(QObject* parent = nullptr);

    // Adds an option under its index; the option is unchosen.
    void add(QAbstractButton* option, int16_t index);
    // The text box of the option tagged "other"; hidden until that option is chosen.
    void setOtherBox(QWidget* box);
    QWidget* otherBox() const { return otherBox_; }
    void setClearable(bool on) { clearable_ = on; }
    bool clearable() const { return clearable_; }

    // The chosen option's index, -1 when none.
    int16_t selected() const { return selected_; }
    QAbstractButton* option(int16_t index) const;
    // Chooses an option from code as the screens do when they load a stored choice: the
    // selected index is reset first, so the click handling records the index (and shows the
    // "other" box). -1 clears the group without a click.
    void choose(int16_t index);
    // The handlers of the user's actions (public so that tests can run them).
    void optionClicked(int16_t index);
    void optionDoubleClicked(int16_t index);
    // The options in the order they were added.
    std::vector<QAbstractButton*> buttons() const;
    // The option that Tab stops at; nullptr when none can take the focus.
    QAbstractButton* tabStop() const;

signals:
    void Click(int16_t index);
    void DblClick(int16_t index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showChosen(int16_t index);
    // Gives Tab focus to the tab stop only; the other options take the focus by click or arrow.
    void updateTabStop();
    // The arrow keys inside the group; true when the key was taken.
    bool moveFocus(QAbstractButton* from, int key);

    // Guarded: a screen may delete an option's frame before the group.
    std::vector<std::pair<int16_t, QPointer<QAbstractButton>>> options_;
    QWidget* otherBox_ = nullptr;
    int16_t selected_ = -1;
    bool clearable_ = true;
};

// A group with an "other..." option (index `other`; -1 for a group without one) and its
// text box, against the stored number and text of the choice.
// True when the choice (or, for "other...", its text) differs from the stored one.
bool GroupDiffers(const OptionGroup* group, int16_t other, const QLineEdit* box, int16_t number,
                  const QString& text);
// The stored text of the choice: "" for none, the typed text for "other...", else the
// option's caption.
QString GroupText(const OptionGroup* group, int16_t other, const QLineEdit* box);
// True when "other..." is chosen and its text is empty once leading blanks are removed.
bool OtherTextMissing(const OptionGroup* group, int16_t other, const QLineEdit* box);
// Loads a stored choice: an index that the group does not offer loads as nothing chosen; the
// "other..." box gets the stored text.
void LoadGroup(OptionGroup* group, int16_t other, QLineEdit* box, int16_t number,
               const QString& text);

// ---- Text and number boxes ----------------------------------------------------------------------
// Selects the whole text of a text box (a line edit or a multi-line box).
void SelectAllText(QWidget* box);
// Makes the box select its whole text whenever it gets the focus.
void SetupSelectAllOnFocus(QWidget* box);

// Search boxes whose text goes into criteria may not hold a double quote. Gives false after
// "Quo1" with the name of the first box that holds one, the focus put into that box.
struct NamedBox {
    QLineEdit* box;
    const char* name;
};
bool CheckNoDoubleQuotes(std::initializer_list<NamedBox> boxes);

// True when the key (its character code; Backspace 8, Ctrl+V 22) may go into a number box:
// digits, Backspace, and DecimalSeparator when `allowDecimal` and the text holds none yet.
// Otherwise beeps and gives False; the caller drops the key.
bool AcceptNumericKey(const QLineEdit* box, int keyCode, bool allowDecimal);
// Makes a line edit a number box: its typed keys go through AcceptNumericKey; paste (by keys
// or the middle button), drag and drop, input methods and the context menu are blocked, since
// they would bypass the filter; it selects its text on focus.
void SetupNumberBox(QLineEdit* box, bool allowDecimal);

// Puts the number found at the start of the clipboard's text into the box: digits are kept,
// one DecimalSeparator when `allowDecimal`, ThousandsSeparator and a one-character
// CurrencySymbol are skipped, anything else ends the reading. With nothing kept the box is
// left alone and warning "Prc3" is shown.
void PasteNumber(QLineEdit* box, bool allowDecimal);

// The text of a text box (line edit or multi-line box) and setting it; setting runs the
// box's change handlers as typing would.
QString TextBoxText(const QWidget* box);
void SetTextBoxText(QWidget* box, const QString& text);

// ---- Spelling -----------------------------------------------------------------------------------
// The spell check of one text box: the user's corrections go into the box; the number of
// unknown words left to report (0: nothing). Without a dictionary, warning "Spl1" once per
// run and 0. The main window's MDISpellCheck runs this.
int16_t SpellCheckTextBox(QWidget* box);
// True when the screen may go on with the box's text: the text is blank, or the check
// reports nothing, or the user keeps the text as it is (label "28"). Otherwise the box gets
// the focus and the result is False.
bool CheckSpelling(QWidget* box);

// ---- Grids, check boxes and flags ---------------------------------------------------------------
// The first shape of a list grid: `columns` columns and 2 rows; every column 10 twips wide
// and left-centred; the current cell row 0, column 0; column 0 centred; row 0 twice its
// height; column 0 as wide as row 0 is high.
void SetupGrid(platform::FlexGrid* grid, int16_t columns);
// 1 when the flag is not 0, else 0.
int FlagToCheckValue(int16_t flag);
// True when the check box is checked (a grayed box is not).
bool IsChecked(const QCheckBox* box);
