// The metal attributes screen through the form stack, over a stand-in metal hub that opened
// it with the manual step's return code: the checks on OK in their order, the gold frame, the
// purity, the store and the change test.
#include "quillon/sections/metal/frmMetal.h"

#include "common/modDispatch.h"
#include "common/modInput.h"
#include "core/records.h"
#include "tests/quillon/ScreenFixture.h"
#include "tests/support/FakeServices.h"
#include "tests/support/StandIn.h"
#include "common/ScreenNames.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <functional>

using quillon::frmMetal;
using test::StandIn;

namespace {

// The tests work the metal screen through its real widgets and judge it from outside. A test may
// first fill the global CurrentMetal, then open() puts the screen over the hub, clicks and typed
// text follow, and OK or Cancel ends the visit. The outcome is read from three places: the message
// codes held by box, the return seen by the hub, and CurrentMetal together with StepModified.
// Because the record is global, values meant to be loaded have to be in place before open().
const QString kHub = screens::frmMets;
const QString kScreen = screens::frmMetal;
const QString kInstruments = screens::frmInstruments;

class MetalTest : public test::QuillonScreenTest {
protected:
    // GoogleTest builds a new fixture object for each test, so both names are registered again
    // before any form is opened. The factory makes a screen on demand, so no widget exists until
    // open() calls for it.
    MetalTest() {
        registerCaller(kHub);
        RegisterForm(kScreen, [] { return new frmMetal; });
    }
    // The hub has to be current before the call, so that the screen has a form to return to. The 1
    // passed here is the value closedOk() later expects in hubSaw. The cast gives null if another
    // form ended up on top, which is why some tests assert on the result.
    frmMetal* open() {
        GoToForm(kHub);
        CallForm(kScreen, 1);
        QCoreApplication::processEvents();
        return qobject_cast<frmMetal*>(CurrentForm());
    }
    // Both parts are needed: after Cancel hubSaw is 1 as well, and only hubSawOk tells the two
    // ways of closing apart.
    bool closedOk() const { return hubSaw == 1 && hubSawOk; }
    // With nothing focused this gives an empty string, so a lost focus shows up as a failed
    // comparison and not as a null dereference.
    static QString focusName(frmMetal* s) {
        return s->focusWidget() ? s->focusWidget()->objectName() : QString();
    }
    // A stored metal: gold and platinum, stamped, white 18K, high polish.
    static void storedGold() {
        // Each number is paired with the same text that the screen writes for that choice, as
        // PurityAndChoicesAreStored shows. If a pair disagreed, an untouched OK could no longer be
        // expected to leave the record equal to its copy.
        Metal_Rec& m = CurrentMetal;
        m.PreciousMetals[0] = {kTrue, QStringLiteral("Gold")};
        m.PreciousMetals[1] = {kTrue, QStringLiteral("Platinum")};
        m.numTested_Stamped = 1;
        m.txtTested_Stamped = QStringLiteral("Stamped");
        m.numColor = 1;
        m.txtColor = QStringLiteral("White");
        m.numPurity = 18;
        m.txtPurity = QStringLiteral("18K");
        m.numFinish = 0;
        m.txtFinish = QStringLiteral("High polish");
    }
};

// ---- The checks on OK, in their order ---------------------------------------------------------

struct CheckCase {
    const char* name;
    // Runs after the screen has opened and before OK is clicked, so it works on live widgets.
    std::function<void(frmMetal*)> enter;
    const char* code;  // "" accepted
    // Ignored when code is empty, because an accepted entry closes the screen.
    const char* focus; // the culprit
};

// GoogleTest finds this overload by argument type and prints the case name; without it a failure
// would show the struct as raw bytes.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

// A click toggles, so naming a box that is already ticked unticks it. Several tests below use that
// to take a metal away again.
void tick(frmMetal* s, std::initializer_list<int> boxes) {
    for (int i : boxes)
        s->chkMetal[size_t(i)]->click();
}

// GoogleTest wants one fixture class per test suite, so the parameterised tests get their own
// class and the plain tests keep MetalTest.
class MetalChecks : public MetalTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(MetalChecks, FirstFailureWarnsAndFocusesItsField) {
    const CheckCase& c = GetParam();
    frmMetal* s = open();
    ASSERT_NE(s, nullptr);
    c.enter(s);
    s->cmdOk->click();
    // An accepted case must raise no message at all and must return to the hub with OK; the codes
    // are printed to tell which check objected.
    if (*c.code == '\0') {
        EXPECT_TRUE(box.codes().isEmpty()) << box.codes().join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(closedOk());
        return;
    }
    // The whole list is compared, so a second message after the first failure would also fail the
    // test.
    EXPECT_EQ(box.codes(), QStringList{QString::fromLatin1(c.code)});
    EXPECT_EQ(CurrentForm(), s) << "the screen stays open";
    EXPECT_EQ(focusName(s), QString::fromLatin1(c.focus));
    // A refused OK must leave the step unmarked, or the caller would take it for a changed one.
    EXPECT_EQ(StepModified, kFalse);
}

// The rows follow the order of the checks. To reach a later check, a row first satisfies the
// earlier ones, for example with a metal and a tested or stamped choice before the condition. A
// new check placed in between would need the rows after it to satisfy it too.
INSTANTIATE_TEST_SUITE_P(
    InOrder, MetalChecks,
    ::testing::Values(CheckCase{"nothing_ticked", [](frmMetal*) {}, "Met1", "chkMetal_0"},
                      CheckCase{"four_metals",
                                [](frmMetal* s) {
                                    // Four boxes are one over the limit, and the next row shows
                                    // that three pass. Neither row ticks box 0 or 5, so the colour
                                    // demanded for gold cannot interfere.
                                    tick(s, {1, 2, 3, 4});
                                    s->btnTestedStamped[0]->click();
                                },
                                "Met2", "chkMetal_0"},
                      CheckCase{"three_metals",
                                [](frmMetal* s) {
                                    // Colour, condition, finish and method all stay unchosen here
                                    // and OK is still accepted, so those groups are optional for
                                    // metals other than gold.
                                    tick(s, {1, 2, 3});
                                    s->btnTestedStamped[0]->click();
                                },
                                "", ""},
                      CheckCase{"blank_other_metal",
                                [](frmMetal* s) {
                                    // No tested or stamped choice is made, yet Met3 is expected
                                    // alone, which places the check of the other metal's text
                                    // before Stm1. Three spaces count as blank.
                                    tick(s, {8});
                                    s->txtMetal->setText(QStringLiteral("   "));
                                },
                                "Met3", "txtMetal"},
                      CheckCase{"no_tested_stamped_before_colour",
                                [](frmMetal* s) { tick(s, {0}); }, "Stm1", "chkMetal_0"},
                      CheckCase{"gold_without_colour",
                                [](frmMetal* s) {
                                    tick(s, {0});
                                    s->btnTestedStamped[1]->click();
                                },
                                "Clr1", "chkMetal_0"},
                      CheckCase{"blank_other_colour",
                                [](frmMetal* s) {
                                    // Box 5 demands a colour just as box 0 does, so choosing the
                                    // other colour satisfies Clr1 and leaves the empty text box as
                                    // the failure.
                                    tick(s, {5});
                                    s->btnTestedStamped[1]->click();
                                    s->btnColor[frmMetal::kColorOther]->click();
                                },
                                "Clr2", "txtColor"},
                      CheckCase{"blank_other_condition",
                                [](frmMetal* s) {
                                    // Box 1 needs no colour, so the row gets past the colour
                                    // checks without choosing one. The finish and method rows do
                                    // the same.
                                    tick(s, {1});
                                    s->btnTestedStamped[0]->click();
                                    s->btnCondition[frmMetal::kConditionOther]->click();
                                },
                                "Con2", "txtCondition"},
                      CheckCase{"blank_other_finish",
                                [](frmMetal* s) {
                                    tick(s, {1});
                                    s->btnTestedStamped[0]->click();
                                    s->btnFinish[frmMetal::kFinishOther]->click();
                                },
                                "Fin2", "txtFinish"},
                      CheckCase{"blank_other_method",
                                [](frmMetal* s) {
                                    tick(s, {1});
                                    s->btnTestedStamped[0]->click();
                                    s->btnMethod[frmMetal::kMethodOther]->click();
                                    s->txtMethod->setText(QStringLiteral(" "));
                                },
                                "Meh2", "txtMethod"}),
    [](const auto& info) { return std::string(info.param.name); });

// Gold is ticked with neither a colour nor a tested or stamped choice, but the count is checked
// first and its message is the only one.
TEST_F(MetalTest, TooManyMetalsNamesTheLimit) {
    frmMetal* s = open();
    tick(s, {0, 1, 2, 3});
    s->cmdOk->click();
    ASSERT_EQ(box.codes(), QStringList{"Met2"});
    // The leading space keeps a limit such as 13 from matching the same ending.
    EXPECT_TRUE(box.last().text.endsWith(QStringLiteral(" 3."))) << box.last().text.toStdString();
}

// ---- The gold frame ---------------------------------------------------------------------------

struct GoldCase {
    const char* name;
    // Clicked in this order, so an index that appears twice ends up unticked.
    std::vector<int> ticked;
    bool shown;
};

void PrintTo(const GoldCase& c, std::ostream* os) { *os << c.name; }

class MetalGold : public MetalTest, public ::testing::WithParamInterface<GoldCase> {};

TEST_P(MetalGold, ShownWhileAGoldBoxIsTicked) {
    const GoldCase& c = GetParam();
    frmMetal* s = open();
    // Checked before the first click, so a frame that is visible from the start cannot pass for
    // one shown by a tick.
    EXPECT_FALSE(s->fraGold->isVisible());
    for (int i : c.ticked)
        s->chkMetal[size_t(i)]->click();
    EXPECT_EQ(s->fraGold->isVisible(), c.shown);
}

// The frame depends on either of boxes 0 and 5, not on the last click. For {0, 5, 0} box 0 is off
// again but 5 is still on, so the frame stays; a fourth click on 5 leaves neither and hides it.
// The two plated boxes do not count as gold.
INSTANTIATE_TEST_SUITE_P(Boxes, MetalGold,
                         ::testing::Values(GoldCase{"gold", {0}, true},
                                           GoldCase{"gold_filled", {5}, true},
                                           GoldCase{"both", {0, 5}, true},
                                           GoldCase{"both_then_gold_off", {0, 5, 0}, true},
                                           GoldCase{"both_off_again", {0, 5, 0, 5}, false},
                                           GoldCase{"neither", {1, 4}, false},
                                           GoldCase{"gold_plated", {6}, false},
                                           GoldCase{"rhodium_plated", {7}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Purity, store and change test ------------------------------------------------------------

TEST_F(MetalTest, NewMetalOpensEmptyAt14K) {
    frmMetal* s = open();
    EXPECT_EQ(s->windowTitle(), "QUILLON - Metal");
    EXPECT_EQ(s->helpTopic(), 800);
    // A new metal starts at 14, inside the range of 9 to 24 checked below, and not at the minimum.
    EXPECT_EQ(s->HScrollPurity->value(), 14);
    EXPECT_EQ(s->lblPurity->text(), "14K");
    EXPECT_EQ(s->HScrollPurity->minimum(), 9);
    EXPECT_EQ(s->HScrollPurity->maximum(), 24);
    EXPECT_EQ(s->HScrollPurity->pageStep(), 2);
    for (QCheckBox* b : s->chkMetal)
        EXPECT_FALSE(b->isChecked());
    EXPECT_FALSE(s->txtMetal->isVisible());
    // Minus one is the group's value for nothing chosen, and the record uses the same number for
    // an unset choice.
    EXPECT_EQ(s->testedStampedGroup->selected(), -1);
    // "Stamped" stands left of "Tested".
    EXPECT_LT(s->btnTestedStamped[1]->x(), s->btnTestedStamped[0]->x());
    EXPECT_EQ(s->btnTestedStamped[1]->text(), "Stamped");
    EXPECT_EQ(s->chkMetal[5]->property("Tag").toString(), "gold");
    EXPECT_EQ(s->chkMetal[8]->property("Tag").toString(), "other");
}

TEST_F(MetalTest, PurityAndChoicesAreStored) {
    frmMetal* s = open();
    tick(s, {0, 1});
    s->btnTestedStamped[1]->click();
    s->btnColor[1]->click();
    // Setting the value in code has to update the label as well, since the text stored as
    // txtPurity is expected to match it.
    s->HScrollPurity->setValue(18);
    EXPECT_EQ(s->lblPurity->text(), "18K");
    s->btnFinish[0]->click();
    s->cmdOk->click();
    ASSERT_TRUE(closedOk()) << box.codes().join(QLatin1Char(' ')).toStdString();
    const Metal_Rec& m = CurrentMetal;
    EXPECT_EQ(StepModified, kTrue);
    EXPECT_EQ(m.numPurity, 18);
    EXPECT_EQ(m.txtPurity, "18K");
    EXPECT_EQ(m.numColor, 1);
    EXPECT_EQ(m.txtColor, "White");
    EXPECT_EQ(m.numTested_Stamped, 1);
    EXPECT_EQ(m.txtTested_Stamped, "Stamped");
    EXPECT_EQ(m.PreciousMetals[0], (Flag_Rec{kTrue, "Gold"}));
    EXPECT_EQ(m.PreciousMetals[1], (Flag_Rec{kTrue, "Platinum"}));
    // An unticked box is stored as kFalse with an empty text, so the record holds no metal name
    // for it.
    EXPECT_EQ(m.PreciousMetals[2], (Flag_Rec{kFalse, ""}));
    EXPECT_EQ(m.numFinish, 0);
    EXPECT_EQ(m.txtFinish, "High polish");
    // A group left alone is stored as -1 with an empty text, unlike the finish above, where 0 is a
    // real choice.
    EXPECT_EQ(m.numCondition, -1);
    EXPECT_EQ(m.txtCondition, "");
}

TEST_F(MetalTest, StoredMetalLoadsAndUntouchedOkStoresNothing) {
    storedGold();
    StepModified = kFalse;
    // Copied before the screen opens, so a change made while loading would be caught as well as
    // one made by OK.
    const Metal_Rec before = CurrentMetal;
    frmMetal* s = open();
    EXPECT_TRUE(s->fraGold->isVisible());
    EXPECT_TRUE(s->btnColor[1]->isChecked());
    EXPECT_TRUE(s->btnTestedStamped[1]->isChecked());
    EXPECT_EQ(s->lblPurity->text(), "18K");
    s->cmdOk->click();
    EXPECT_TRUE(closedOk());
    // OK closes with success even without a change; only StepModified tells the caller that
    // nothing was stored.
    EXPECT_EQ(StepModified, kFalse);
    EXPECT_EQ(CurrentMetal, before);
    EXPECT_TRUE(box.calls.empty());
}

TEST_F(MetalTest, UntickingBothGoldBoxesClearsColourAndPurity) {
    storedGold();
    // The record now holds boxes 0 and 5, both gold, and platinum is cleared so that they are the
    // only metals.
    CurrentMetal.PreciousMetals[5] = {kTrue, QStringLiteral("Gold Filled")};
    CurrentMetal.PreciousMetals[1] = {};
    frmMetal* s = open();
    // Boxes 0 and 5 were loaded as ticked, so these clicks untick them, while 2 gets ticked.
    // Without box 2 the OK would stop at Met1.
    tick(s, {0, 5, 2});
    EXPECT_FALSE(s->fraGold->isVisible());
    s->cmdOk->click();
    ASSERT_TRUE(closedOk()) << box.codes().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(CurrentMetal.numColor, -1);
    EXPECT_EQ(CurrentMetal.txtColor, "");
    // The stored 18 must not survive in the hidden frame: with no gold left, purity goes back to
    // -1 although a scroll bar always holds some value.
    EXPECT_EQ(CurrentMetal.numPurity, -1);
    EXPECT_EQ(CurrentMetal.txtPurity, "");
}

TEST_F(MetalTest, UntickedOtherMetalStoresNothingOfItsText) {
    frmMetal* s = open();
    tick(s, {8});
    EXPECT_TRUE(s->txtMetal->isVisible());
    EXPECT_EQ(focusName(s), "txtMetal");
    s->txtMetal->setText(QStringLiteral("Palladium"));
    // Box 8 is unticked by its second click, and box 1 gives OK a metal to accept.
    tick(s, {8, 1});
    EXPECT_FALSE(s->txtMetal->isVisible());
    s->btnTestedStamped[0]->click();
    s->cmdOk->click();
    ASSERT_TRUE(closedOk());
    // The typed text was hidden with its box and must not reach the record, or an unticked metal
    // would keep a name.
    EXPECT_EQ(CurrentMetal.PreciousMetals[8], (Flag_Rec{kFalse, ""}));
}

TEST_F(MetalTest, OtherMetalTextIsStoredAsTyped) {
    frmMetal* s = open();
    tick(s, {8});
    // The leading space is kept in the record. Spaces matter only to the blank check, where a text
    // made of nothing else gives Met3.
    s->txtMetal->setText(QStringLiteral(" Palladium"));
    s->btnTestedStamped[0]->click();
    s->cmdOk->click();
    ASSERT_TRUE(closedOk());
    EXPECT_EQ(CurrentMetal.PreciousMetals[8], (Flag_Rec{kTrue, " Palladium"}));
}

TEST_F(MetalTest, ChosenConditionClearsOnSecondClickWhileTestedStampedStays) {
    frmMetal* s = open();
    s->btnCondition[2]->click();
    EXPECT_EQ(s->conditionGroup->selected(), 2);
    // A second click on the chosen condition clears it, so an optional choice can be taken back.
    s->btnCondition[2]->click();
    EXPECT_EQ(s->conditionGroup->selected(), -1);
    EXPECT_FALSE(s->btnCondition[2]->isChecked());
    s->btnCondition[frmMetal::kConditionOther]->click();
    // The double click is passed to the group directly. It clears the choice and also has to hide
    // the text box that the other condition had opened.
    s->conditionGroup->optionDoubleClicked(frmMetal::kConditionOther);
    EXPECT_EQ(s->conditionGroup->selected(), -1);
    EXPECT_FALSE(s->txtCondition->isVisible());

    s->btnTestedStamped[0]->click();
    // The same second click leaves this group alone, because OK requires an answer here. The
    // choice can only move to the other button.
    s->btnTestedStamped[0]->click();
    EXPECT_EQ(s->testedStampedGroup->selected(), 0);
    EXPECT_TRUE(s->btnTestedStamped[0]->isChecked());
    s->testedStampedGroup->optionDoubleClicked(0);
    EXPECT_EQ(s->testedStampedGroup->selected(), 0);
    s->btnTestedStamped[1]->click();
    EXPECT_EQ(s->testedStampedGroup->selected(), 1);
    EXPECT_FALSE(s->btnTestedStamped[0]->isChecked());
}

TEST_F(MetalTest, StoredNumbersTheGroupsDoNotOfferLoadAsNothingChosen) {
    storedGold();
    // None of these three numbers has a button in its group. Each must load as -1 and not be used
    // as an index into the buttons.
    CurrentMetal.numColor = 9;
    CurrentMetal.numCondition = 12;
    CurrentMetal.numTested_Stamped = 4;
    frmMetal* s = open();
    EXPECT_EQ(s->colorGroup->selected(), -1);
    EXPECT_EQ(s->conditionGroup->selected(), -1);
    EXPECT_EQ(s->testedStampedGroup->selected(), -1);
}

TEST_F(MetalTest, CancelWithoutAChangeClosesAtOnce) {
    frmMetal* s = open();
    s->cmdCancel->click();
    // The hub still receives the return code on Cancel, so it can tell which call came back.
    EXPECT_EQ(hubSaw, 1);
    EXPECT_FALSE(hubSawOk);
    EXPECT_TRUE(box.calls.empty());
}

TEST_F(MetalTest, CancelAfterAChangeAsksFirst) {
    frmMetal* s = open();
    tick(s, {1});
    // The answer is set before the click because the question is put and answered while the click
    // is being handled.
    box.answerNo();
    s->cmdCancel->click();
    EXPECT_EQ(box.questions(), QStringList{"17"});
    EXPECT_EQ(CurrentForm(), s);
    box.answerYes();
    s->cmdCancel->click();
    EXPECT_FALSE(hubSawOk);
    // The tick lived only in the widget; after a confirmed Cancel the record still has the metal
    // unticked.
    EXPECT_EQ(CurrentMetal.PreciousMetals[1].numChecked, kFalse);
}

TEST_F(MetalTest, ChangedDescriptionAsksTheSpellCheck) {
    frmMetal* s = open();
    tick(s, {1});
    s->btnTestedStamped[0]->click();
    s->txtDesc->setPlainText(QStringLiteral("Bright wite"));
    // Only words listed here count as misspelt, so the question comes from this one word.
    speller.unknownWords = {QStringLiteral("wite")};
    box.answerNo();
    s->cmdOk->click();
    EXPECT_EQ(box.questions(), QStringList{"28"});
    EXPECT_EQ(CurrentForm(), s);
    // Yes accepts the unknown word, and the text is stored as typed.
    box.answerYes();
    s->cmdOk->click();
    ASSERT_TRUE(closedOk());
    EXPECT_EQ(CurrentMetal.txtDesc, "Bright wite");
}

TEST_F(MetalTest, InstrumentsButtonWaitsForItsScreen) {
    frmMetal* s = open();
    // The instruments form is not registered in this test, so the button has nothing to open and
    // stays disabled.
    EXPECT_FALSE(s->cmdInstrument->isEnabled());
}

TEST_F(MetalTest, InstrumentsOpenOverTheScreenAndLeaveItAsItWas) {
    // Registered before open(), so that the name is already known when the screen sets up its
    // button.
    RegisterForm(kInstruments, [] { return new StandIn; });
    frmMetal* s = open();
    ASSERT_TRUE(s->cmdInstrument->isEnabled());
    tick(s, {1});
    s->cmdInstrument->click();
    ASSERT_NE(CurrentForm(), nullptr);
    EXPECT_EQ(CurrentForm()->objectName(), kInstruments);
    EXPECT_FALSE(s->isVisible());
    CloseFormOk();
    QCoreApplication::processEvents();
    // The same object must come back, not a new screen, because the tick made before the visit has
    // not been stored yet.
    EXPECT_EQ(CurrentForm(), s);
    EXPECT_TRUE(s->isVisible());
    EXPECT_TRUE(s->chkMetal[1]->isChecked());
    EXPECT_EQ(StepModified, kFalse);
}

} // namespace
