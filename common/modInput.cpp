/*
 * Handles the input that the screens share: option groups, text and number boxes, spell checking,
 * grid set-up and stored choices. Clicks, and choices made from code, meet in
 * OptionGroup::optionClicked, which redraws the buttons, lets HandleOptionClick change the
 * selected index and then tells the screen. A text box gets one helper object as its event filter,
 * which sees keys before the box does and asks AcceptNumericKey about those that type something.
 * The spell check works on a copy of the text and writes it back only when it has changed.
 */
#include "common/modInput.h"

#include "core/MessageCodes.h"
#include "common/frmMDIMain.h"
#include "core/modIniErr.h"
#include "core/modService.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/Form.h"
#include "platform/Services.h"
#include "platform/widgets/SpellDialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <cmath>

namespace {

constexpr int kBackspace = 8;

// The decimal separator in force; "." before the settings have been read.
QString decimalSeparator() {
    return DecimalSeparator.isEmpty() ? QStringLiteral(".") : DecimalSeparator;
}

} // namespace

// ---- Option groups ----------------------------------------------------------------------------

void HandleOptionClick(QAbstractButton* option, int16_t index, bool showOther, QWidget* otherBox,
                       int16_t& selected, bool clearable) {
    // With selected at 2, a click on 2 gives -1 and a click on 3 gives 3. Without clearable, a
    // repeated click just stores the same index again.
    if (index == selected && clearable) {
        selected = -1;
        if (option)
            option->setChecked(false);
    } else {
        selected = index;
    }
    if (!otherBox)
        return;
    if (option && option->property("Tag").toString() == QLatin1String("other")) {
        otherBox->setVisible(showOther);
        // A screen that is still loading is not in view: its focus stays where it is.
        if (showOther && otherBox->isVisible())
            otherBox->setFocus(Qt::OtherFocusReason);
    } else {
        otherBox->setVisible(false);
    }
}

OptionGroup::OptionGroup(QObject* parent) : QObject(parent) {}

void OptionGroup::add(QAbstractButton* option, int16_t index) {
    // Qt keeps one of a set of auto-exclusive buttons checked, so a choice could not be undone.
    // The group keeps its options exclusive itself, in showChosen.
    option->setAutoExclusive(false);
    option->setCheckable(true);
    option->setChecked(false);
    option->installEventFilter(this);
    options_.emplace_back(index, option);
    connect(option, &QAbstractButton::clicked, this, [this, index] { optionClicked(index); });
    updateTabStop();
}

std::vector<QAbstractButton*> OptionGroup::buttons() const {
    std::vector<QAbstractButton*> list;
    // An option deleted since it was added comes back as a null pointer, so callers must test each
    // entry.
    for (const auto& [i, b] : options_)
        list.push_back(b);
    return list;
}

namespace {
// True when the option can take the focus once its screen is shown: enabled, and neither it nor
// a control it lies in (up to its screen) is hidden.
bool canTakeFocus(const QWidget* w) {
    if (!w->isEnabled())
        return false;
    // Asks isHidden at each level, because isVisible is false for every control until the screen
    // is shown. The walk stops at the form, so a form not yet shown does not rule out its options.
    for (; w && !w->isWindow(); w = w->parentWidget()) {
        if (qobject_cast<const platform::Form*>(w))
            break;
        if (w->isHidden())
            return false;
    }
    return true;
}
} // namespace

QAbstractButton* OptionGroup::tabStop() const {
    if (QAbstractButton* chosen = option(selected_); chosen && canTakeFocus(chosen))
        return chosen;
    for (const auto& [i, b] : options_)
        if (b && canTakeFocus(b))
            return b;
    return nullptr;
}

void OptionGroup::updateTabStop() {
    const QAbstractButton* stop = tabStop();
    for (const auto& [i, b] : options_)
        if (b)
            b->setFocusPolicy(b == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

// Steps through the options in the order they were added, whatever their indexes, and wraps round
// with a modulus. With n = 4 and the focus at position 0, Up tries (0 + 4 - 1) % 4 = 3 first, then
// 2, then 1.
bool OptionGroup::moveFocus(QAbstractButton* from, int key) {
    const bool back = key == Qt::Key_Up || key == Qt::Key_Left;
    const int n = int(options_.size());
    int at = 0;
    while (at < n && options_[size_t(at)].second != from)
        ++at;
    if (at == n)
        return false;
    for (int step = 1; step < n; ++step) {
        const auto& [index, candidate] = options_[size_t((at + (back ? n - step : step)) % n)];
        if (!candidate || !canTakeFocus(candidate))
            continue;
        candidate->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        // The choice follows the focus (its "other" box then takes the focus in turn).
        if (selected_ >= 0)
            optionClicked(index);
        return true;
    }
    // The key counts as taken even when no other option can have the focus; otherwise the button
    // would handle the arrow itself and could move the focus out of the group.
    return true;
}

void OptionGroup::setOtherBox(QWidget* box) {
    // The group does not own the box and keeps a plain pointer to it. The box is hidden at once,
    // so set it before calling choose: an earlier choice does not bring it back into view.
    otherBox_ = box;
    if (box)
        box->setVisible(false);
}

QAbstractButton* OptionGroup::option(int16_t index) const {
    for (const auto& [i, b] : options_)
        if (i == index)
            return b;
    return nullptr;
}

void OptionGroup::showChosen(int16_t index) {
    for (const auto& [i, b] : options_)
        if (b)
            b->setChecked(i == index);
    updateTabStop();
}

void OptionGroup::optionClicked(int16_t index) {
    // A click leaves its option chosen before the handler runs.
    showChosen(index);
    // On a real click Qt has already toggled the button, and showChosen has checked it again. This
    // call records the index or, for a repeated click, unchecks the button and sets selected_ to
    // -1.
    HandleOptionClick(option(index), index, true, otherBox_, selected_, clearable_);
    // showChosen worked out the tab stop from the old selected_, so it is done again before the
    // screen's handler runs.
    updateTabStop();
    emit Click(index);
}

void OptionGroup::optionDoubleClicked(int16_t index) {
    // The click before it has chosen or cleared the option; the double click always leaves
    // the group empty (a group that must never be empty keeps its choice).
    if (clearable_) {
        selected_ = -1;
        showChosen(-1);
        if (otherBox_)
            otherBox_->setVisible(false);
    }
    emit DblClick(index);
}

void OptionGroup::choose(int16_t index) {
    if (index < 0 || !option(index)) {
        selected_ = -1;
        showChosen(-1);
        if (otherBox_)
            otherBox_->setVisible(false);
        return;
    }
    // Without the reset, choosing the index already selected would look like a repeated click and
    // clear a clearable group: choose(2) with selected_ at 2 would end at -1.
    selected_ = -1;
    optionClicked(index);
}

bool OptionGroup::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::EnabledChange:
        updateTabStop();
        break;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Arrows from the number pad carry the keypad modifier, so it is ignored; with Shift, Ctrl
        // or Alt held the key goes on to the button.
        if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
            (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down || key->key() == Qt::Key_Left ||
             key->key() == Qt::Key_Right))
            if (auto* b = qobject_cast<QAbstractButton*>(watched); b && moveFocus(b, key->key()))
                return true;
        break;
    }
    default:
        break;
    }
    // The button would take this event as another press and emit clicked again, choosing what
    // optionDoubleClicked has just cleared.
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (const auto& [i, b] : options_)
            if (b == watched) {
                optionDoubleClicked(i);
                return true; // not a second click
            }
    }
    return QObject::eventFilter(watched, event);
}

// ---- Text and number boxes ----------------------------------------------------------------------

QString TextBoxText(const QWidget* box) {
    if (const auto* line = qobject_cast<const QLineEdit*>(box))
        return line->text();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(box))
        return plain->toPlainText();
    if (const auto* rich = qobject_cast<const QTextEdit*>(box))
        return rich->toPlainText();
    return {};
}

void SetTextBoxText(QWidget* box, const QString& text) {
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        plain->setPlainText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(box))
        rich->setPlainText(text);
}

void SelectAllText(QWidget* box) {
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->selectAll();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        plain->selectAll();
    else if (auto* rich = qobject_cast<QTextEdit*>(box))
        rich->selectAll();
}

namespace {

// The behaviour of one text box: select all on focus (when set up) and, for number boxes,
// the key filter.
class TextBoxBehaviour : public QObject {
public:
    explicit TextBoxBehaviour(QWidget* box) : QObject(box), box_(box) {
        setObjectName(QStringLiteral("TextBoxBehaviour"));
    }
    void setNumeric(bool allowDecimal) {
        numeric_ = true;
        allowDecimal_ = allowDecimal;
    }
    void setSelectAllOnFocus() { selectAll_ = true; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::FocusIn: {
            if (!selectAll_)
                return false;
            // Enough for focus that comes by Tab or from code. The delayed call below has the box
            // as its context, so it is dropped if the box is deleted first.
            SelectAllText(box_);
            // A click that gives the focus places the cursor after this; select again.
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
                QTimer::singleShot(0, box_, [box = box_] { SelectAllText(box); });
            return false;
        }
        case QEvent::KeyPress:
            return numeric_ && filterKey(static_cast<QKeyEvent*>(event));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            // The middle button pastes the selection of another program.
            return numeric_ && static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton;
        default:
            return false;
        }
    }

private:
    // True when the key is dropped.
    bool filterKey(QKeyEvent* e) {
        const int key = e->key();
        // Select all types nothing: it lets the user replace the whole number by typing.
        if (e->matches(QKeySequence::SelectAll))
            return false;
        if (e->matches(QKeySequence::Paste)) {
            platform::messageBox().beep();
            return true;
        }
        if (key == Qt::Key_Backspace)
            return !AcceptNumericKey(static_cast<QLineEdit*>(box_), kBackspace, allowDecimal_);
        // Turns the key into a character code: the typed character if there is one, else the
        // control code of a Ctrl+letter. Ctrl+X without text gives 88 - 65 + 1 = 24, which
        // AcceptNumericKey refuses. The DEL character counts as no text, so a plain Delete keeps
        // code 0 and passes.
        int code = 0;
        const QString text = e->text();
        if (!text.isEmpty() && text != QLatin1String("\x7f"))
            code = text.at(0).unicode();
        else if ((e->modifiers() & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
            code = key - Qt::Key_A + 1;
        // Keys that type nothing (moves, Delete, Enter, Esc, Tab, function keys) pass.
        if (code == 0 || code == '\r' || code == '\n' || code == 27 || code == '\t')
            return false;
        return !AcceptNumericKey(static_cast<QLineEdit*>(box_), code, allowDecimal_);
    }

    QWidget* box_;
    bool numeric_ = false;
    bool allowDecimal_ = false;
    bool selectAll_ = false;
};

TextBoxBehaviour* behaviourOf(QWidget* box) {
    // The class has no Q_OBJECT macro, so findChild cannot tell it from other QObject children by
    // type; the name identifies it. Looking first keeps one filter per box, and both set-up
    // functions change that same object.
    auto* b = box->findChild<TextBoxBehaviour*>(QStringLiteral("TextBoxBehaviour"),
                                                Qt::FindDirectChildrenOnly);
    if (!b) {
        b = new TextBoxBehaviour(box);
        box->installEventFilter(b);
    }
    return b;
}

} // namespace

void SetupSelectAllOnFocus(QWidget* box) {
    if (box)
        behaviourOf(box)->setSelectAllOnFocus();
}

bool CheckNoDoubleQuotes(std::initializer_list<NamedBox> boxes) {
    for (const NamedBox& b : boxes) {
        if (b.box->text().contains(QLatin1Char('"'))) {
            ShowWarningMessage(msg::Quo1, QString::fromLatin1(b.name));
            b.box->setFocus();
            return false;
        }
    }
    return true;
}

bool AcceptNumericKey(const QLineEdit* box, int keyCode, bool allowDecimal) {
    if ((keyCode >= '0' && keyCode <= '9') || keyCode == kBackspace)
        return true;
    const QString separator = decimalSeparator();
    // With "." in force, "3" accepts a point and "3.5" refuses a second one. A null box counts as
    // holding no separator.
    if (allowDecimal && keyCode == separator.at(0).unicode() &&
        !(box && box->text().contains(separator)))
        return true;
    platform::messageBox().beep();
    return false;
}

void SetupNumberBox(QLineEdit* box, bool allowDecimal) {
    if (!box)
        return;
    behaviourOf(box)->setNumeric(allowDecimal);
    box->setContextMenuPolicy(Qt::NoContextMenu);
    box->setDragEnabled(false);
    box->setAcceptDrops(false);
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
}

void PasteNumber(QLineEdit* box, bool allowDecimal) {
    const QString clip = QGuiApplication::clipboard()->text();
    const QString separator = decimalSeparator();
    QString kept;
    bool decimalKept = false;
    // With "$", "," and "." as the symbols and decimals allowed, "$1,234.50 net" gives "1234.50",
    // as the space ends the reading. Without decimals the point ends it and leaves "1234". A
    // second separator ends it too: "1.2.3" gives "1.2".
    for (const QChar c : clip) {
        if (c.isDigit() && c.unicode() < 128) {
            kept += c;
        } else if (c == separator.at(0) && allowDecimal && !decimalKept) {
            kept += c;
            decimalKept = true;
        } else if (QString(c) == ThousandsSeparator || QString(c) == CurrencySymbol) {
            continue;
        } else {
            break;
        }
    }
    if (kept.isEmpty()) {
        ShowWarningMessage(msg::Prc3);
        return;
    }
    if (box)
        box->setText(kept);
}

// ---- Spelling -----------------------------------------------------------------------------------

int16_t SpellCheckTextBox(QWidget* box) {
    if (!box)
        return 0;
    QString text = TextBoxText(box);
    const QString before = text;
    // The checker changes text in place, so a difference from before means that there are
    // corrections to write back.
    const int result = platform::spellChecker().check(text);
    if (result == platform::ISpellChecker::kNoDictionary) {
        static bool told = false;
        if (!told) {
            told = true;
            ShowWarningMessage(msg::Spl1);
        }
        // Zero lets CheckSpelling go on, so a missing dictionary does not hold the user on the
        // screen.
        return 0;
    }
    if (text != before)
        SetTextBoxText(box, text);
    // Limited to the range of int16_t: 40000 is reported as 32767 and does not wrap to a negative
    // number.
    return int16_t(std::clamp(result, 0, 32767));
}

bool CheckSpelling(QWidget* box) {
    if (TextBoxText(box).trimmed().isEmpty())
        return true;
    frmMDIMain* main = frmMDIMain::instance();
    const int16_t found = main ? main->MDISpellCheck(box) : SpellCheckTextBox(box);
    if (found == 0)
        return true;
    if (ConfirmLabel(lbl::KeepSpelling))
        return true;
    box->setFocus(Qt::OtherFocusReason);
    return false;
}

// ---- Grids, check boxes and flags ---------------------------------------------------------------

void SetupGrid(platform::FlexGrid* grid, int16_t columns) {
    grid->setCols(columns);
    grid->setRows(2);
    for (int c = 0; c < columns; ++c) {
        grid->setColWidth(c, 10);
        grid->setColAlignment(c, Qt::AlignLeft | Qt::AlignVCenter);
    }
    grid->setRow(0);
    grid->setCol(0);
    grid->setColAlignment(0, Qt::AlignCenter);
    // The height is doubled before the width of column 0 is taken from it: a row 240 high becomes
    // 480, and the column is then 480 wide.
    grid->setRowHeight(0, grid->RowHeight(0) * 2);
    grid->setColWidth(0, grid->RowHeight(0));
}

int FlagToCheckValue(int16_t flag) { return flag != 0 ? 1 : 0; }

bool IsChecked(const QCheckBox* box) { return box && box->checkState() == Qt::Checked; }

bool GroupDiffers(const OptionGroup* group, int16_t other, const QLineEdit* box, int16_t number,
                  const QString& text) {
    const int16_t index = group->selected();
    if (index != number)
        return true;
    // The text counts only while "other" is chosen. Testing index >= 0 keeps a group without such
    // an option (other = -1) from matching the empty choice (-1) and reading a box it may not
    // have.
    return index >= 0 && index == other && box->text() != text;
}

QString GroupText(const OptionGroup* group, int16_t other, const QLineEdit* box) {
    const int16_t index = group->selected();
    if (index < 0)
        return {};
    if (index == other)
        return box->text();
    return group->option(index)->text();
}

bool OtherTextMissing(const OptionGroup* group, int16_t other, const QLineEdit* box) {
    return group->selected() >= 0 && group->selected() == other &&
           TrimBlanks(box->text()).isEmpty();
}

void LoadGroup(OptionGroup* group, int16_t other, QLineEdit* box, int16_t number,
               const QString& text) {
    // choose emits Click before the text below is set, so a handler of that signal still sees the
    // box's earlier text. An index that the group does not offer leaves selected() at -1, and the
    // box is not touched.
    group->choose(number);
    if (number >= 0 && number == other && group->selected() == other)
        box->setText(text);
}
