/*
 * Checks the input helpers of the screens: number settings, option groups, number and text boxes,
 * spelling, grids, disk space and the start of other programs. The tests build real Qt widgets,
 * send them key and mouse events directly, and compare the widget state with what the fake box,
 * speller, disk and starter recorded. The separators and the currency symbol are globals shared by
 * the number boxes and PasteNumber, so the base fixture resets them around each test. Focus checks
 * need a shown and active window first.
 */
#include "common/frmMDIMain.h"
#include "common/modInput.h"
#include "core/records.h"
#include "platform/widgets/FlexGrid.h"
#include "tests/support/FakeScreenServices.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <limits>

using namespace test;

namespace {

class InputTest : public InputServicesFixture {
protected:
    // Set before and after each test, because the globals would otherwise carry one test's locale
    // into the next.
    InputTest() { setSeparators(".", ",", "$"); }
    ~InputTest() override { setSeparators(".", ",", "$"); }
    static void setSeparators(const char* decimal, const char* thousands, const char* currency) {
        DecimalSeparator = QString::fromUtf8(decimal);
        ThousandsSeparator = QString::fromUtf8(thousands);
        CurrencySymbol = QString::fromUtf8(currency);
    }
};

// ---- Number settings ----------------------------------------------------------------------------

TEST_F(InputTest, LocaleSettingsTakeFirstCharactersAndDefaultWhenEmpty) {
    // The separators are cut to one character, so ",;" becomes ",", while the currency symbol is
    // kept whole, as CHF shows. A no-break space is a valid separator and must not be taken for an
    // empty one.
    const struct {
        const char *decimal, *thousands, *currency;
        const char *wantDecimal, *wantThousands, *wantCurrency;
    } cases[] = {
        {",", ".", "€", ",", ".", "€"},
        {"", "", "", ".", ",", "$"},
        {",;", "\u00a0", "CHF", ",", "\u00a0", "CHF"},
    };
    for (const auto& c : cases) {
        locale.values = {QString::fromUtf8(c.decimal), QString::fromUtf8(c.thousands),
                         QString::fromUtf8(c.currency)};
        ReadLocaleSettings();
        EXPECT_EQ(DecimalSeparator, QString::fromUtf8(c.wantDecimal)) << c.decimal;
        EXPECT_EQ(ThousandsSeparator, QString::fromUtf8(c.wantThousands)) << c.thousands;
        EXPECT_EQ(CurrencySymbol, QString::fromUtf8(c.wantCurrency)) << c.currency;
    }
}

// ---- Option groups ------------------------------------------------------------------------------

class OptionGroupTest : public InputTest {
protected:
    OptionGroupTest() {
        for (int i = 0; i < 3; ++i) {
            btn[i] = new QRadioButton(QStringLiteral("Option %1").arg(i), &screen);
            btn[i]->move(0, 30 * i);
            group.add(btn[i], int16_t(i));
        }
        // setOtherBox is given no option number, so this tag is what links option 2 to txtOther.
        btn[2]->setProperty("Tag", QStringLiteral("other"));
        txtOther = new QLineEdit(&screen);
        txtOther->move(100, 60);
        elsewhere = new QLineEdit(&screen);
        elsewhere->move(100, 0);
        group.setOtherBox(txtOther);
        // The lists keep the order of the signals, so a test can also see a click that cleared the
        // group or one that came from code.
        QObject::connect(&group, &OptionGroup::Click, [this](int16_t i) { clicks << i; });
        QObject::connect(&group, &OptionGroup::DblClick, [this](int16_t i) { dblClicks << i; });
    }
    void showScreen() {
        screen.show();
        QApplication::setActiveWindow(&screen);
        // The focus starts outside the group, so that a move into txtOther can be told from no
        // move at all.
        elsewhere->setFocus();
    }
    void doubleClick(int i) {
        // A double click reaches a widget as a full click followed by a double click event.
        // Sending the event alone would skip the change that the first click makes.
        btn[i]->click();
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(btn[i], &dbl);
    }
    std::vector<bool> chosen() const {
        return {btn[0]->isChecked(), btn[1]->isChecked(), btn[2]->isChecked()};
    }

    // Declared before group, so it is destroyed after it: the buttons, which are children of the
    // screen, still exist when the group goes.
    QWidget screen;
    QRadioButton* btn[3];
    QLineEdit* txtOther;
    QLineEdit* elsewhere;
    OptionGroup group;
    QList<int16_t> clicks, dblClicks;
};

TEST_F(OptionGroupTest, ClickOnTheChosenOptionClearsTheGroup) {
    showScreen();
    btn[0]->click();
    EXPECT_EQ(group.selected(), 0);
    EXPECT_EQ(chosen(), std::vector<bool>({true, false, false}));
    btn[1]->click();
    EXPECT_EQ(group.selected(), 1);
    EXPECT_EQ(chosen(), std::vector<bool>({false, true, false}));
    // A radio button alone stays checked when clicked again, so clearing is the work of the group.
    // The clearing click is reported too, which is why 1 appears twice in the list below.
    btn[1]->click();
    EXPECT_EQ(group.selected(), -1);
    EXPECT_EQ(chosen(), std::vector<bool>({false, false, false}));
    EXPECT_EQ(clicks, QList<int16_t>({0, 1, 1}));
}

TEST_F(OptionGroupTest, OtherShowsItsBoxWithTheFocusAndAnotherOptionHidesItKeepingTheText) {
    showScreen();
    btn[2]->click();
    EXPECT_EQ(group.selected(), 2);
    EXPECT_TRUE(txtOther->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), txtOther);
    txtOther->setText(QStringLiteral("hand-made"));
    btn[0]->click();
    EXPECT_FALSE(txtOther->isVisible());
    EXPECT_EQ(txtOther->text(), QStringLiteral("hand-made"));
}

TEST_F(OptionGroupTest, DoubleClickLeavesTheGroupEmptyWhetherTheOptionWasChosenOrNot) {
    showScreen();
    // Option 1 was not chosen: the first click chooses it and the double click event must then
    // clear it.
    doubleClick(1);
    EXPECT_EQ(group.selected(), -1);
    EXPECT_EQ(chosen(), std::vector<bool>({false, false, false}));
    btn[2]->click();
    // Here the first click already clears option 2, so the double click event must leave the group
    // empty and not choose the option again.
    doubleClick(2); // on the chosen option
    EXPECT_EQ(group.selected(), -1);
    EXPECT_EQ(chosen(), std::vector<bool>({false, false, false}));
    EXPECT_FALSE(txtOther->isVisible());
    EXPECT_EQ(dblClicks, QList<int16_t>({1, 2}));
}

TEST_F(OptionGroupTest, ChoosingFromCodeRunsTheClickButLoadingNeverMovesTheFocus) {
    // The screen is still loading (not in view).
    group.choose(2);
    EXPECT_EQ(group.selected(), 2);
    EXPECT_TRUE(btn[2]->isChecked());
    // isVisible would be false for any child of a hidden screen; isVisibleTo asks whether the box
    // would show together with it.
    EXPECT_TRUE(txtOther->isVisibleTo(&screen));
    EXPECT_EQ(clicks, QList<int16_t>({2}));
    showScreen();
    // Option 2 was chosen before the screen was in view, so its box must not have claimed the
    // focus, neither then nor when the screen appears.
    EXPECT_EQ(QApplication::focusWidget(), elsewhere);
    // Choosing the chosen option again from code keeps it chosen.
    group.choose(2);
    EXPECT_EQ(group.selected(), 2);
    // -1 is the value for no choice, the same one that selected() returns for an empty group.
    group.choose(-1);
    EXPECT_EQ(group.selected(), -1);
    EXPECT_EQ(chosen(), std::vector<bool>({false, false, false}));
}

TEST_F(OptionGroupTest, AGroupThatMustNeverBeEmptyKeepsItsChoice) {
    // This turns off both ways of clearing: the second click and the double click on option 1
    // leave it chosen.
    group.setClearable(false);
    showScreen();
    btn[1]->click();
    btn[1]->click();
    doubleClick(1);
    EXPECT_EQ(group.selected(), 1);
    EXPECT_EQ(chosen(), std::vector<bool>({false, true, false}));
}

// ---- Number and text boxes ----------------------------------------------------------------------

void type(QWidget* box, const QString& keys) {
    for (const QChar c : keys) {
        // Qt key codes for digits run on from Key_0, and those for letters equal the upper case
        // character, so the typed character is raised for the code but sent unchanged as the text.
        const int key = c.isDigit() ? Qt::Key_0 + c.digitValue() : c.toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
    }
}

TEST_F(InputTest, NumberBoxTakesOneDecimalSeparatorOfTheLocaleAndRefusesTheRest) {
    setSeparators(",", ".", "$");
    QLineEdit amount, count;
    SetupNumberBox(&amount, true);
    SetupNumberBox(&count, false);
    // The first comma is taken as the decimal separator, and the second is refused with one beep.
    type(&amount, QStringLiteral("1,5,"));
    EXPECT_EQ(amount.text(), QStringLiteral("1,5"));
    EXPECT_EQ(box.beeps, 1);
    // A box set up without decimals refuses even the first separator.
    type(&count, QStringLiteral("2,"));
    EXPECT_EQ(count.text(), QStringLiteral("2"));
    EXPECT_EQ(box.beeps, 2);
    // Five keys, all refused, bring the beeps from 2 to 7. The point is among them because it is
    // the thousands separator in this locale.
    type(&amount, QStringLiteral("a-. x"));
    EXPECT_EQ(amount.text(), QStringLiteral("1,5"));
    EXPECT_EQ(box.beeps, 7);
    // A selected separator would be replaced, but a second one is still refused.
    amount.selectAll();
    type(&amount, QStringLiteral(","));
    EXPECT_EQ(amount.text(), QStringLiteral("1,5"));
    // Backspace arrives as a key with a control character for its text and must get past the
    // filter. The selection is dropped first so that it removes just the 5 and not the whole
    // number.
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    amount.deselect();
    amount.end(false);
    QApplication::sendEvent(&amount, &backspace);
    EXPECT_EQ(amount.text(), QStringLiteral("1,"));
}

TEST_F(InputTest, NumberBoxRefusesPasteByKeysAndBlocksDragAndTheContextMenu) {
    QLineEdit amount;
    SetupNumberBox(&amount, true);
    QGuiApplication::clipboard()->setText(QStringLiteral("99"));
    // Ctrl+V arrives with character 22, the one refused by the direct call below. Shift+Insert
    // carries no text, so it has to be recognised by its key; each refusal beeps once.
    QKeyEvent ctrlV(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QApplication::sendEvent(&amount, &ctrlV);
    QKeyEvent shiftInsert(QEvent::KeyPress, Qt::Key_Insert, Qt::ShiftModifier);
    QApplication::sendEvent(&amount, &shiftInsert);
    EXPECT_EQ(amount.text(), QString());
    EXPECT_EQ(box.beeps, 2);
    // The context menu, drops and drags are further ways to bring in text without any key press,
    // so the key filter alone would not stop them.
    EXPECT_EQ(amount.contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_FALSE(amount.acceptDrops());
    EXPECT_FALSE(amount.dragEnabled());
    EXPECT_TRUE(AcceptNumericKey(&amount, 8, false));
    EXPECT_FALSE(AcceptNumericKey(&amount, 22, true));
}

// Ctrl+A selects the whole number, so that what is typed next replaces it.
TEST_F(InputTest, SelectAllInANumberBoxLetsTypingReplaceTheNumber) {
    QLineEdit margin;
    SetupNumberBox(&margin, true);
    margin.setText(QStringLiteral("0.75"));
    margin.end(false);
    // Ctrl+A also carries a control character, 1, so the filter must tell it from the refused 22
    // and let it through without a beep.
    QKeyEvent ctrlA(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
    QApplication::sendEvent(&margin, &ctrlA);
    EXPECT_EQ(margin.selectedText(), QStringLiteral("0.75"));
    EXPECT_EQ(box.beeps, 0);
    QKeyEvent five(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    QApplication::sendEvent(&margin, &five);
    EXPECT_EQ(margin.text(), QStringLiteral("5"));
}

TEST_F(InputTest, TextBoxesSelectTheirWholeTextOnFocus) {
    QWidget screen;
    QLineEdit line(&screen);
    QPlainTextEdit multi(&screen);
    line.setText(QStringLiteral("Smith"));
    multi.setPlainText(QStringLiteral("two\nlines"));
    SetupSelectAllOnFocus(&line);
    SetupSelectAllOnFocus(&multi);
    screen.show();
    QApplication::setActiveWindow(&screen);
    line.setFocus(Qt::TabFocusReason);
    EXPECT_EQ(line.selectedText(), QStringLiteral("Smith"));
    multi.setFocus(Qt::TabFocusReason);
    // The length is compared and not the text, because Qt returns a line break in a selection as a
    // paragraph separator: 3 + 1 + 5 = 9.
    EXPECT_EQ(multi.textCursor().selectedText().size(), 9);
}

TEST_F(InputTest, PasteNumberReadsTheNumberAtTheStartOfTheClipboard) {
    // A leading currency symbol and the thousands separators are dropped, then reading stops at
    // the first character that does not fit: 1.2.3 gives 1.2, and without decimals 1,234.56 ends
    // as 1234. A leading blank or minus leaves no number at all.
    const struct {
        const char* clip;
        bool allowDecimal;
        const char* want; // nullptr: warning Prc3 and the box unchanged
    } cases[] = {
        {"$1,234.56", true, "1234.56"},
        {"$1,234.56", false, "1234"},
        {"12 kg", true, "12"},
        {"1.2.3", true, "1.2"},
        {" 12", true, nullptr},
        {"-5", true, nullptr},
        {"", true, nullptr},
    };
    for (const auto& c : cases) {
        QLineEdit target;
        // The starting 7 shows whether a refused paste left the box alone.
        target.setText(QStringLiteral("7"));
        box.clear();
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.clip));
        PasteNumber(&target, c.allowDecimal);
        if (c.want) {
            EXPECT_EQ(target.text(), QString::fromUtf8(c.want)) << c.clip;
            EXPECT_TRUE(box.calls.empty()) << c.clip;
        } else {
            EXPECT_EQ(target.text(), QStringLiteral("7")) << c.clip;
            EXPECT_EQ(box.codes(), QStringList({"Prc3"})) << c.clip;
            EXPECT_EQ(box.last().style, 48) << c.clip;
        }
    }
}

TEST_F(InputTest, PasteNumberFollowsTheLocaleAndNeverMatchesALongCurrencySymbol) {
    setSeparators(",", ".", "CHF");
    QLineEdit target;
    // The points are dropped as thousands separators and the comma is kept, so the result is in
    // the form that the number box of this locale accepts.
    QGuiApplication::clipboard()->setText(QStringLiteral("1.234,5"));
    PasteNumber(&target, true);
    EXPECT_EQ(target.text(), QStringLiteral("1234,5"));
    // A symbol of one character such as $ is skipped, but CHF is not, so reading stops at the C
    // and the paste ends in the warning.
    QGuiApplication::clipboard()->setText(QStringLiteral("CHF12"));
    PasteNumber(&target, true);
    EXPECT_EQ(box.codes(), QStringList({"Prc3"}));
}

// ---- Spelling -----------------------------------------------------------------------------------

TEST_F(InputTest, BlankTextIsNotChecked) {
    QLineEdit description;
    description.setText(QStringLiteral("   "));
    EXPECT_TRUE(CheckSpelling(&description));
    // Nothing reached the speller, so the true above comes from the early way out and not from a
    // check that found no mistakes.
    EXPECT_TRUE(speller.checked.isEmpty());
}

TEST_F(InputTest, MisspeltDescriptionAsksLabel28AndNoKeepsTheUserOnTheBox) {
    QWidget screen;
    QPlainTextEdit description(&screen);
    QLineEdit other(&screen);
    screen.show();
    QApplication::setActiveWindow(&screen);
    other.setFocus();
    description.setPlainText(QStringLiteral("A ring with a recieved stone"));
    // No correction is given for this word, so it is still misspelt after the check and the
    // question follows.
    speller.unknownWords = {QStringLiteral("recieved")};
    box.answerNo();
    EXPECT_FALSE(CheckSpelling(&description));
    EXPECT_EQ(box.questions(), QStringList({"28"}));
    // The focus was on the other box, so No has to move it back to the text that needs work.
    EXPECT_EQ(QApplication::focusWidget(), &description);
    box.answerYes();
    EXPECT_TRUE(CheckSpelling(&description));
    // Yes accepts the text with the unknown word in it, unchanged.
    EXPECT_EQ(description.toPlainText(), QStringLiteral("A ring with a recieved stone"));
}

TEST_F(InputTest, CorrectedWordGoesIntoTheBoxAndNothingIsAsked) {
    frmMDIMain main; // the check runs through the main window's spell check
    QLineEdit description;
    // The word appears twice, and both places have to be corrected.
    description.setText(QStringLiteral("recieved and recieved"));
    speller.unknownWords = {QStringLiteral("recieved")};
    speller.corrections.insert(QStringLiteral("recieved"), QStringLiteral("received"));
    EXPECT_TRUE(CheckSpelling(&description));
    EXPECT_EQ(description.text(), QStringLiteral("received and received"));
    EXPECT_TRUE(box.calls.empty());
}

TEST_F(InputTest, MissingDictionaryWarnsOnceAndLetsTheScreenGoOn) {
    QLineEdit description;
    description.setText(QStringLiteral("anything"));
    speller.noDictionary = true;
    // A missing dictionary must not block the user, so both calls return true. The second one
    // stays silent, leaving a single Spl1 in the list.
    EXPECT_TRUE(CheckSpelling(&description));
    EXPECT_TRUE(CheckSpelling(&description));
    EXPECT_EQ(box.codes(), QStringList({"Spl1"}));
}

// ---- Grids, check boxes and flags ---------------------------------------------------------------

TEST_F(InputTest, SetupGridGivesTheStandardFirstShape) {
    platform::FlexGrid grid;
    // Measured before the setup, so the check for a doubled header does not depend on the font of
    // the machine.
    const int plainHeader = grid.RowHeight(0);
    SetupGrid(&grid, 10);
    EXPECT_EQ(grid.Cols(), 10);
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.Row(), 0);
    EXPECT_EQ(grid.Col(), 0);
    EXPECT_EQ(grid.RowHeight(0), 2 * plainHeader);
    // The first column is as wide as the header is high and is centred, so the loop below starts
    // at column 1.
    EXPECT_EQ(grid.ColWidth(0), grid.RowHeight(0));
    for (int c = 1; c < 10; ++c) {
        EXPECT_EQ(grid.ColWidth(c), 10);
        EXPECT_EQ(grid.ColAlignment(c), Qt::AlignLeft | Qt::AlignVCenter);
    }
    EXPECT_EQ(grid.ColAlignment(0), Qt::AlignCenter);
}

TEST_F(InputTest, FlagsAndCheckBoxes) {
    // Any value other than 0 means checked, including -1, and the result is 1 and not the flag
    // itself.
    for (const auto& [flag, value] : {std::pair{-1, 1}, {5, 1}, {0, 0}, {1, 1}})
        EXPECT_EQ(FlagToCheckValue(int16_t(flag)), value) << flag;
    QCheckBox check;
    check.setTristate(true);
    // The middle state counts as not checked, so a plain test for a value other than 0 would be
    // wrong here.
    const std::pair<Qt::CheckState, bool> states[] = {
        {Qt::Checked, true}, {Qt::PartiallyChecked, false}, {Qt::Unchecked, false}};
    for (const auto& [state, want] : states) {
        check.setCheckState(state);
        EXPECT_EQ(IsChecked(&check), want) << state;
    }
}

// ---- The machine --------------------------------------------------------------------------------

TEST_F(InputTest, FreeSpaceComparesBytesOnTheDiskOfTheNearestExistingFolder) {
    disk.available = 1000;
    const QString missingFile = programDir.file(QStringLiteral("DATA/none/x.mdb"));
    // Exactly the space needed is enough: 1000 of 1000 passes, while 1001 fails below. Neither the
    // file nor its folders exist, so the search climbs up to the program folder.
    EXPECT_TRUE(HasFreeDiskSpace(missingFile, 1000));
    EXPECT_EQ(disk.asked.last(), programDir.path());
    EXPECT_FALSE(HasFreeDiskSpace(programDir.path() + QStringLiteral("/"), 1001));
    disk.asked.clear();
    // A path with a drive letter has no existing folder here to climb to, so the answer is no and
    // the disk is not asked.
    EXPECT_FALSE(HasFreeDiskSpace(QStringLiteral("Q:\\data\\DUDIVERU.MDB"), 1));
    EXPECT_TRUE(disk.asked.isEmpty());
    // When the disk gives no figure the answer is no, even for a single byte.
    disk.available = std::nullopt;
    EXPECT_FALSE(HasFreeDiskSpace(programDir.path(), 1));
}

TEST(FreeSpace, TheSystemQueryAnswersForARealFolder) {
    EXPECT_TRUE(HasFreeDiskSpace(QDir::tempPath(), 1));
    // No real disk has this many bytes free, so this fails if the size is cut to fewer bits on the
    // way.
    EXPECT_FALSE(HasFreeDiskSpace(QDir::tempPath(), std::numeric_limits<int64_t>::max()));
}

TEST_F(InputTest, ExternalProgramIsStartedByItsWholePathOrWarns) {
    // The blank and "-fast" are part of the file name. The path must go to the starter whole and
    // not be split into a program and its arguments.
    const QString guide =
        programDir.write(QStringLiteral("Price Guide/guide -fast"), "#!/bin/sh\n");
    RunExternalProgram(guide);
    EXPECT_EQ(starter.started, QStringList({guide}));
    EXPECT_TRUE(box.calls.empty());
    // Stored paths may come from Windows, in another case.
    RunExternalProgram(programDir.path() + QStringLiteral("\\Price Guide\\GUIDE -fast"));
    // The starter is given the name as it stands on disk, not in the case that was asked for.
    EXPECT_EQ(starter.started.last(), guide);
    const QString missing = programDir.file(QStringLiteral("nothing.exe"));
    RunExternalProgram(missing);
    EXPECT_EQ(box.codes(), QStringList({"Prc4"}));
    EXPECT_TRUE(box.last().text.endsWith(missing));
    // The file exists but cannot be started, which is a different warning from the one for a
    // missing file.
    starter.ok = false;
    RunExternalProgram(guide);
    EXPECT_EQ(box.codes(), QStringList({"Prc4", "Prc5"}));
    EXPECT_TRUE(box.last().text.endsWith(guide));
    // The failed start counts, since the starter was asked; the missing program never reached it.
    EXPECT_EQ(starter.started.size(), 3);
    // No program chosen: a warning that says so rather than one naming an empty path.
    for (const QString& none : {QString(), QStringLiteral("  ")}) {
        RunExternalProgram(none);
        EXPECT_EQ(box.codes().last(), QStringLiteral("Prc6"));
        // A text ending in a colon would announce a path and then show none.
        EXPECT_FALSE(box.last().text.trimmed().endsWith(QLatin1Char(':')));
    }
    EXPECT_EQ(starter.started.size(), 3);
}

} // namespace
