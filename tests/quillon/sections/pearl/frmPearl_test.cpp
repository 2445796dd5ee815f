// The pearl attributes screen through the form stack, over a stand-in pearl hub: the
// questions and warnings on OK, what is stored for each group, the colour swatches and the
// instruments stand-in.
#include "quillon/sections/pearl/frmPearl.h"

#include "common/modDispatch.h"
#include "common/modInput.h"
#include "core/records.h"
#include "quillon/widgets/ColorSwatch.h"
#include "tests/quillon/ScreenFixture.h"
#include "tests/support/FakeServices.h"
#include "tests/support/StandIn.h"
#include "common/ScreenNames.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

using quillon::frmPearl;
using test::StandIn;

namespace {

// Drives the pearl screen by clicks and typed text, then reads the result from the message box's
// recorded codes, the global CurrentPearl record and what the hub heard. Tests open the form above
// the hub, so a close by OK or Cancel shows in hubSaw and hubSawOk. CurrentPearl and StepModified
// are shared with the screen: a stored pearl has to be filled in before open(), and an answer
// queued before the click that asks for it. Two parameterised suites run one body over a table of
// groups, one for stored values and one for blank "other..." texts.
const QString kHub = screens::frmPers;
const QString kScreen = screens::frmPearl;
const QString kInstruments = screens::frmInstruments;

class PearlTest : public test::QuillonScreenTest {
protected:
    // Registers a factory instead of a form, so a test can set up CurrentPearl before the screen
    // is built. The instruments screen is left out here because one test needs its button to find
    // no such screen.
    PearlTest() {
        registerCaller(kHub);
        RegisterForm(kScreen, [] { return new frmPearl; });
    }
    // Goes to the hub first so that the pearl screen has a caller to return to, then calls it with
    // code 2, the number that comes back in hubSaw. Pending events are run before a test looks at
    // the form. The cast gives null if some other form is on top.
    frmPearl* open() {
        GoToForm(kHub);
        CallForm(kScreen, 2);
        QCoreApplication::processEvents();
        return qobject_cast<frmPearl*>(CurrentForm());
    }
    // Both halves are needed: a Cancel also reports step 2 to the hub, but with hubSawOk false.
    bool closedOk() const { return hubSaw == 2 && hubSawOk; }
    // Uses the form's own focus child, which Qt remembers even while the window is not active, so
    // the result does not hang on the desktop giving it focus. With no focus child the name is
    // empty.
    static QString focusName(frmPearl* s) {
        return s->focusWidget() ? s->focusWidget()->objectName() : QString();
    }
    // The four groups that ask when left empty: round, white, clean, excellent.
    static void graded(frmPearl* s) {
        s->btnShape[0]->click();
        s->btnColor[0]->click();
        s->btnSurface[0]->click();
        // Excellent is index 1 in this group, while the other three picks are index 0.
        s->btnMatching[1]->click();
    }
};

// Yes to a question means go on with the group left empty. All four are answered so, and OK closes
// the screen with the record equal to the copy taken at the start and the step not marked as
// changed.
TEST_F(PearlTest, NewPearlAsksFourQuestionsAndStoresNothing) {
    const Pearl_Rec before = CurrentPearl;
    frmPearl* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->windowTitle(), "QUILLON - Pearl Attributes");
    EXPECT_EQ(s->helpTopic(), 830);
    // Queued up front because the single click on OK asks all four questions before it returns.
    for (int i = 0; i < 4; ++i)
        box.answerYes();
    s->cmdOK->click();
    EXPECT_EQ(box.questions(), (QStringList{"Shp1", "Clr1", "Sur1", "Mat1"}));
    EXPECT_TRUE(closedOk());
    EXPECT_EQ(StepModified, kFalse);
    EXPECT_EQ(CurrentPearl, before);
}

// Yes to the shape question leads on to the colour question, and No there ends the run: Sur1 and
// Mat1 are not asked and the screen stays on top.
TEST_F(PearlTest, NoToAQuestionStays) {
    frmPearl* s = open();
    box.answerYes();
    box.answerNo();
    s->cmdOK->click();
    EXPECT_EQ(box.questions(), (QStringList{"Shp1", "Clr1"}));
    EXPECT_EQ(CurrentForm(), s);
}

TEST_F(PearlTest, ColoursStandInScreenOrder) {
    frmPearl* s = open();
    // Swatch indices from top to bottom. Brown has index 11 but stands between 6 and 7, so an
    // index must not be taken for a row.
    const int16_t order[] = {0, 1, 2, 3, 4, 5, 6, 11, 7, 8, 9, 10};
    // Compares neighbours, starting at 1 because order[k - 1] needs a predecessor. At k = 7 swatch
    // 6 must lie above swatch 11, and at k = 8 swatch 11 above swatch 7.
    for (size_t k = 1; k < std::size(order); ++k)
        EXPECT_LT(s->lblColor[size_t(order[k - 1])]->y(), s->lblColor[size_t(order[k])]->y());
    EXPECT_EQ(s->lblColor[11]->text(), "Brown");
    EXPECT_EQ(s->lblColor[11]->textColor(), QColor(Qt::white));
    EXPECT_EQ(s->lblColor[5]->fill(), QColor(0xFF, 0xC0, 0x80));
    // The "other..." swatch is index 10, last on the screen although Brown has the higher number.
    EXPECT_TRUE(s->lblColor[10]->isOther());
    // The caption stands on the swatch, so the radio button beside it carries no text of its own.
    EXPECT_TRUE(s->btnColor[0]->text().isEmpty());
    EXPECT_LT(s->btnNacre[6]->y(), s->btnNacre[0]->y()) << "Chalky above Thin";
    EXPECT_LT(s->btnShape[7]->y(), s->btnShape[6]->y()) << "Button above Drop";
}

// ---- What is stored ---------------------------------------------------------------------------

struct StoreCase {
    // Also becomes the last part of the test's name, so it must be unique in the table and use
    // only letters, digits and underscores.
    const char* name;
    // Runs after graded(), so it either replaces one of those four picks or adds to them.
    std::function<void(frmPearl*)> enter;
    std::function<void(const Pearl_Rec&)> expect;
};

// GoogleTest finds this by the argument's namespace, so it has to stay beside the struct. It makes
// a failure show the case's name instead of raw bytes.
void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.name; }

// PearlTest already brings in the GoogleTest base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class PearlStore : public PearlTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(PearlStore, StoresTheIndexAndItsText) {
    const StoreCase& c = GetParam();
    frmPearl* s = open();
    // The four asking groups are filled before the case's own clicks, so OK has no question to put
    // and any code in the box points to the group under test. The "brown" case, for example, first
    // gets colour 0 and then replaces it with 11.
    graded(s);
    c.enter(s);
    s->cmdOK->click();
    // Stops here if the screen did not close, since the record would then say nothing about the
    // case. The codes in the message name what held it up.
    ASSERT_TRUE(closedOk()) << box.codes().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(StepModified, kTrue);
    c.expect(CurrentPearl);
}

INSTANTIATE_TEST_SUITE_P(
    Groups, PearlStore,
    ::testing::Values(StoreCase{"brown", [](frmPearl* s) { s->btnColor[11]->click(); },
                                [](const Pearl_Rec& p) {
                                    EXPECT_EQ(p.numColor, 11);
                                    EXPECT_EQ(p.txtColor, "Brown");
                                }},
                      StoreCase{"other_colour",
                                [](frmPearl* s) {
                                    // Choosing index 10 brings the text box into play, and the
                                    // stored text is what was typed there, not a caption.
                                    s->btnColor[10]->click();
                                    s->txtColor->setText(QStringLiteral("Lavender"));
                                },
                                [](const Pearl_Rec& p) {
                                    EXPECT_EQ(p.numColor, 10);
                                    EXPECT_EQ(p.txtColor, "Lavender");
                                }},
                      StoreCase{"nacre_no_comment", [](frmPearl* s) { s->btnNacre[4]->click(); },
                                [](const Pearl_Rec& p) {
                                    EXPECT_EQ(p.numNacre, 4);
                                    EXPECT_EQ(p.txtNacre, "No Comment (N/C)");
                                }},
                      StoreCase{"nacre_thin", [](frmPearl* s) { s->btnNacre[0]->click(); },
                                [](const Pearl_Rec& p) {
                                    // Index 0 is a real choice and must be stored as such; nothing
                                    // chosen is -1, as the last case checks for this same group.
                                    EXPECT_EQ(p.numNacre, 0);
                                    EXPECT_EQ(p.txtNacre, "Thin");
                                }},
                      StoreCase{"dyeing", [](frmPearl* s) { s->chkEnhancement[0]->click(); },
                                [](const Pearl_Rec& p) {
                                    EXPECT_EQ(p.Enhancements[0], (Flag_Rec{kTrue, "Dyeing"}));
                                    EXPECT_EQ(p.Enhancements[2], (Flag_Rec{kFalse, ""}));
                                }},
                      StoreCase{"other_enhancement_unticked",
                                [](frmPearl* s) {
                                    // Ticks, types and unticks again. The text left in the box
                                    // must not reach the record: the flag ends false with an empty
                                    // text.
                                    s->chkEnhancement[2]->click();
                                    s->txtEnhancement->setText(QStringLiteral("Bleached"));
                                    s->chkEnhancement[2]->click();
                                },
                                [](const Pearl_Rec& p) {
                                    EXPECT_EQ(p.Enhancements[2], (Flag_Rec{kFalse, ""}));
                                }},
                      StoreCase{"other_enhancement",
                                [](frmPearl* s) {
                                    s->chkEnhancement[2]->click();
                                    s->txtEnhancement->setText(QStringLiteral("Bleached"));
                                },
                                [](const Pearl_Rec& p) {
                                    EXPECT_EQ(p.Enhancements[2], (Flag_Rec{kTrue, "Bleached"}));
                                }},
                      StoreCase{"shape_text_with_its_blank",
                                [](frmPearl* s) {
                                    s->btnShape[8]->click();
                                    // The leading blank must survive into the record. Blanks count
                                    // as empty only when there is nothing else, which the blank
                                    // cases further down check.
                                    s->txtShape->setText(QStringLiteral(" x"));
                                },
                                [](const Pearl_Rec& p) {
                                    EXPECT_EQ(p.numShape, 8);
                                    EXPECT_EQ(p.txtShape, " x");
                                }},
                      StoreCase{"circled_and_the_rest",
                                [](frmPearl* s) {
                                    // Circled is a flag of its own beside the shape: ticking it
                                    // leaves shape 0, Round, in place.
                                    s->chkCircled->click();
                                    s->btnLuster[0]->click();
                                    s->btnOrient[0]->click();
                                },
                                [](const Pearl_Rec& p) {
                                    EXPECT_EQ(p.numCircled, kTrue);
                                    EXPECT_EQ(p.numShape, 0);
                                    EXPECT_EQ(p.txtShape, "Round");
                                    EXPECT_EQ(p.txtColor, "White");
                                    EXPECT_EQ(p.numSurface, 0);
                                    EXPECT_EQ(p.txtSurface, "Clean (Cl)");
                                    EXPECT_EQ(p.numMatching, 1);
                                    EXPECT_EQ(p.txtMatching, "Excellent (E)");
                                    EXPECT_EQ(p.txtLuster, "Excellent (E)");
                                    EXPECT_EQ(p.txtOrient, "Yes");
                                    // Nacre was not touched, so it keeps -1 and an empty text. OK
                                    // closed without a question about it, unlike the four groups
                                    // filled by graded().
                                    EXPECT_EQ(p.numNacre, -1);
                                    EXPECT_EQ(p.txtNacre, "");
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Blank "other..." texts --------------------------------------------------------------------

struct BlankCase {
    const char* name;
    std::function<QLineEdit*(frmPearl*)> choose; // chooses "other..." and gives its box
    // The one code expected in the box; a second message of any kind fails the comparison.
    const char* code;
};

void PrintTo(const BlankCase& c, std::ostream* os) { *os << c.name; }

class PearlBlanks : public PearlTest, public ::testing::WithParamInterface<BlankCase> {};

// A choice of "other..." with only blanks typed must hold the screen open, give a single warning
// and put the focus in the box that needs the text.
TEST_P(PearlBlanks, WarnAndFocusTheBox) {
    const BlankCase& c = GetParam();
    frmPearl* s = open();
    graded(s);
    // Has to follow graded(). For shape, colour, blemish and matching it replaces the first pick,
    // such as shape 0 by shape 8; for the other groups it adds a choice.
    QLineEdit* other = c.choose(s);
    other->setText(QStringLiteral("   "));
    s->cmdOK->click();
    EXPECT_EQ(box.codes(), QStringList{QString::fromLatin1(c.code)});
    EXPECT_EQ(focusName(s), other->objectName());
    EXPECT_EQ(CurrentForm(), s);
}

INSTANTIATE_TEST_SUITE_P(Groups, PearlBlanks,
                         ::testing::Values(BlankCase{"shape",
                                                     [](frmPearl* s) {
                                                         s->btnShape[8]->click();
                                                         return s->txtShape;
                                                     },
                                                     "Shp2"},
                                           BlankCase{"colour",
                                                     [](frmPearl* s) {
                                                         s->btnColor[10]->click();
                                                         return s->txtColor;
                                                     },
                                                     "Clr2"},
                                           BlankCase{"luster",
                                                     [](frmPearl* s) {
                                                         s->btnLuster[5]->click();
                                                         return s->txtLuster;
                                                     },
                                                     "Lus2"},
                                           BlankCase{"blemish",
                                                     [](frmPearl* s) {
                                                         s->btnSurface[4]->click();
                                                         return s->txtSurface;
                                                     },
                                                     "Sur2"},
                                           BlankCase{"nacre",
                                                     [](frmPearl* s) {
                                                         s->btnNacre[3]->click();
                                                         return s->txtNacre;
                                                     },
                                                     "Nac2"},
                                           BlankCase{"matching",
                                                     [](frmPearl* s) {
                                                         s->btnMatching[4]->click();
                                                         return s->txtMatching;
                                                     },
                                                     "Mat2"},
                                           BlankCase{"orient",
                                                     [](frmPearl* s) {
                                                         s->btnOrient[2]->click();
                                                         return s->txtOrient;
                                                     },
                                                     "Ori2"},
                                           BlankCase{"enhancement",
                                                     [](frmPearl* s) {
                                                         // The only group here made of check boxes, and its
                                                         // warning ends in 1 where the other seven end in 2.
                                                         s->chkEnhancement[2]->click();
                                                         return s->txtEnhancement;
                                                     },
                                                     "Enh1"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Swatches ---------------------------------------------------------------------------------

TEST_F(PearlTest, SwatchClickChoosesClickAgainClearsDoubleClickLeavesCleared) {
    frmPearl* s = open();
    // The group's number and the button's checked state are both looked at after each click,
    // because a swatch has to keep the two in step.
    s->lblColor[5]->click();
    EXPECT_EQ(s->colorGroup->selected(), 5);
    EXPECT_TRUE(s->btnColor[5]->isChecked());
    // Clicking the chosen swatch again takes the group back to -1 and must uncheck the button as
    // well.
    s->lblColor[5]->click();
    EXPECT_EQ(s->colorGroup->selected(), -1);
    EXPECT_FALSE(s->btnColor[5]->isChecked());

    s->lblColor[10]->click();
    EXPECT_EQ(s->colorGroup->selected(), 10);
    EXPECT_TRUE(s->txtColor->isVisible());
    EXPECT_EQ(focusName(s), "txtColor");
    // This click already clears the choice of 10. The double click that follows must leave it
    // cleared, with the text box hidden again, and not choose it anew.
    s->lblColor[10]->click();
    s->lblColor[10]->doubleClick();
    EXPECT_EQ(s->colorGroup->selected(), -1);
    EXPECT_FALSE(s->btnColor[10]->isChecked());
    EXPECT_FALSE(s->txtColor->isVisible());
}

// ---- Load, description and instruments -------------------------------------------------------

TEST_F(PearlTest, StoredPearlLoadsAndUntouchedOkStoresNothing) {
    // A reference to the global record, so these values are what the screen loads. The four groups
    // that would ask are all filled, which lets OK close without a question.
    Pearl_Rec& p = CurrentPearl;
    p.numShape = 0;
    p.txtShape = QStringLiteral("Round");
    p.numCircled = kTrue;
    p.numColor = 10;
    p.txtColor = QStringLiteral("Lavender");
    p.numSurface = 0;
    p.txtSurface = QStringLiteral("Clean (Cl)");
    p.numNacre = 2;
    p.txtNacre = QStringLiteral("Thick");
    p.numMatching = 1;
    p.txtMatching = QStringLiteral("Excellent (E)");
    p.Enhancements[2] = {kTrue, QStringLiteral("Bleached")};
    p.txtDesc = QStringLiteral("Fine strand");
    StepModified = kFalse;
    // A real copy, taken before the screen opens, so a change made by loading would show as well
    // as one made by OK.
    const Pearl_Rec before = p;
    frmPearl* s = open();
    EXPECT_TRUE(s->chkCircled->isChecked());
    EXPECT_EQ(s->txtColor->text(), "Lavender");
    EXPECT_TRUE(s->txtColor->isVisible());
    EXPECT_TRUE(s->txtEnhancement->isVisible());
    EXPECT_EQ(s->txtEnhancement->text(), "Bleached");
    EXPECT_FALSE(s->IsPearlChanged());
    s->cmdOK->click();
    EXPECT_TRUE(closedOk());
    EXPECT_TRUE(box.calls.empty());
    EXPECT_TRUE(speller.checked.isEmpty()) << "an unchanged description is not checked";
    EXPECT_EQ(StepModified, kFalse);
    EXPECT_EQ(CurrentPearl, before);
}

TEST_F(PearlTest, ChangedDescriptionAsksTheSpellCheck) {
    frmPearl* s = open();
    // Silences the four questions about empty groups, so that 28 is the only one left to ask.
    graded(s);
    s->txtDesc->setPlainText(QStringLiteral("Fine strnd"));
    speller.unknownWords = {QStringLiteral("strnd")};
    // No to the spelling question keeps the screen open with the text as typed.
    box.answerNo();
    s->cmdOK->click();
    EXPECT_EQ(speller.checked, QStringList{"Fine strnd"});
    EXPECT_EQ(box.questions(), QStringList{"28"});
    EXPECT_EQ(CurrentForm(), s);
}

TEST_F(PearlTest, NumbersTheGroupsDoNotOfferLoadAsNothingChosen) {
    // Each number is one past the highest index used in these tests: 11 for colour, 8 for shape, 2
    // for orient. Loading must give -1 and not reach for a button that does not exist.
    CurrentPearl.numColor = 12;
    CurrentPearl.numShape = 9;
    CurrentPearl.numOrient = 3;
    frmPearl* s = open();
    EXPECT_EQ(s->colorGroup->selected(), -1);
    EXPECT_EQ(s->shapeGroup->selected(), -1);
    EXPECT_EQ(s->orientGroup->selected(), -1);
}

TEST_F(PearlTest, InstrumentsLeaveTheEntriesAsTheyWere) {
    // Done before open() so that the instruments button is enabled when the screen comes up.
    RegisterForm(kInstruments, [] { return new StandIn; });
    frmPearl* s = open();
    ASSERT_TRUE(s->cmdInstrument->isEnabled());
    graded(s);
    s->btnNacre[2]->click();
    s->cmdInstrument->click();
    ASSERT_NE(CurrentForm(), nullptr);
    EXPECT_EQ(CurrentForm()->objectName(), kInstruments);
    CloseFormCancel();
    QCoreApplication::processEvents();
    ASSERT_EQ(CurrentForm(), s);
    EXPECT_EQ(s->nacreGroup->selected(), 2);
    EXPECT_EQ(s->shapeGroup->selected(), 0);
    EXPECT_TRUE(s->btnNacre[2]->isChecked());
    EXPECT_EQ(StepModified, kFalse);
}

// No instruments screen is registered in this test, and the button must be disabled for that
// reason alone.
TEST_F(PearlTest, InstrumentsButtonWaitsForItsScreen) {
    frmPearl* s = open();
    EXPECT_FALSE(s->cmdInstrument->isEnabled());
}

TEST_F(PearlTest, CancelAfterAChangeAsksFirst) {
    frmPearl* s = open();
    s->chkCircled->click();
    // No to the question keeps the screen and its tick, so the second Cancel asks again and needs
    // its own answer. Yes then returns to the hub as not OK, and the tick is dropped.
    box.answerNo();
    s->cmdCancel->click();
    EXPECT_EQ(box.questions(), QStringList{"17"});
    EXPECT_EQ(CurrentForm(), s);
    box.answerYes();
    s->cmdCancel->click();
    EXPECT_EQ(hubSaw, 2);
    EXPECT_FALSE(hubSawOk);
    EXPECT_EQ(CurrentPearl.numCircled, 0);
}

} // namespace
