// The colored-stone attributes screen through the form stack, over a stand-in hub that opened
// it with the Attributes code; the treatments and instrument screens are stand-ins.
#include "quillon/gems/frmColored.h"

#include "common/modDispatch.h"
#include "common/modInput.h"
#include "core/modService.h"
#include "core/records.h"
#include "quillon/gems/GradeScale.h"
#include "quillon/modGemCatalogue.h"
#include "quillon/widgets/ColorSwatch.h"
#include "tests/quillon/ScreenFixture.h"
#include "tests/support/FakeServices.h"
#include "tests/support/StandIn.h"
#include "common/ScreenNames.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using quillon::frmColored;
using test::StandIn;

namespace {

const QString kHub = screens::frmGemStone;

class ColoredTest : public test::QuillonScreenTest {
protected:
    ColoredTest() {
        RegisterForm(kHub, [] { return new StandIn(true); });
        RegisterReturnHandler(kHub, [](platform::Form*, int16_t) { ShowCurrentForm(); });
        RegisterForm(screens::frmColored, [] { return new frmColored; });
        RegisterForm(screens::frmEnhance, [] { return new StandIn; });
        RegisterForm(screens::frmInstruments, [] { return new StandIn; });
        Factors.Grading_Index = 0;
        Factors.Grading_System = QStringLiteral("QUILLON-GIA");
        // The item starts without a grading system, while Factors names system 0. A stored 0
        // therefore shows that Next wrote it.
        CurrentJewelry.numGrading_System = -1;
        CurrentGem.numStone = 56;
        CurrentGem.txtStone = QStringLiteral("Sapphire");
        CurrentGem.numShape = 12;
        CurrentGem.txtShape = QStringLiteral("Oval");
    }

    // Enters the hub only when the stack is empty, so a loop can close the screen and open a new
    // one above the same hub.
    frmColored* open() {
        if (FormStackTop < 0)
            GoToForm(kHub);
        CallForm(screens::frmColored, 9);
        QCoreApplication::processEvents();
        return qobject_cast<frmColored*>(CurrentForm());
    }
    // Nature, colour and clarity chosen, so that Next asks nothing.
    static void complete(frmColored* s) {
        // The handlers are called directly with nature 0, colour 1 and clarity cell 2, the three
        // choices whose absence raises a question.
        s->natureGroup->optionClicked(0);
        s->colorGroup->optionClicked(1);
        s->lblClarity_Click(2);
    }
};

TEST_F(ColoredTest, NewStoneNextAsksThreeQuestionsAndStoresNothing) {
    frmColored* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->windowTitle(), "QUILLON - Colored GemStone Attributes");
    EXPECT_EQ(s->helpTopic(), 390);
    EXPECT_EQ(s->lblStone->text(), "Sapphire");
    // Nine cells serve five bands: the even cells 0 to 8 are the grades, and the odd ones lie
    // between two neighbours.
    EXPECT_EQ(s->fraClarity->cellCount(), 9);
    EXPECT_EQ(s->fraClarity->bandCount(), 5);
    EXPECT_EQ(s->fraClarity->band(4)->text(), "Excessive Inclusion");
    EXPECT_EQ(s->ClarityCell(), -1);
    // Copies of both records, to compare with after Next.
    const Gem_Rec before = CurrentGem;
    const Jewelry_Rec item = CurrentJewelry;
    // One Yes for each question, queued beforehand because all three are asked within the single
    // call to cmdOk_Click().
    box.answerYes();
    box.answerYes();
    box.answerYes();
    s->cmdOk_Click();
    EXPECT_EQ(box.questions(), QStringList({"Nat1", "Clr1", "Cla1"}));
    EXPECT_EQ(topName(), screens::frmEnhance);
    // Yes to all three lets the user go on, but with nothing chosen there is no change, so neither
    // record is written.
    EXPECT_EQ(StepModified, kFalse);
    EXPECT_EQ(CurrentGem, before);
    EXPECT_EQ(CurrentJewelry.numGrading_System, item.numGrading_System) << "no stamp";
}

TEST_F(ColoredTest, AQuestionAnsweredNoKeepsTheScreen) {
    // Each round answers Yes to the first questions and No to the next. With no = 1 the answers
    // are Yes, No, so two questions are asked and the third is not reached.
    for (int no = 0; no < 3; ++no) {
        frmColored* s = open();
        ASSERT_NE(s, nullptr);
        for (int k = 0; k < no; ++k)
            box.answerYes();
        box.answerNo();
        // Drops the questions recorded in the round before. The answers just queued must survive
        // this call, or the count below would not follow the round.
        box.clear();
        s->cmdOk_Click();
        EXPECT_EQ(box.questions().size(), no + 1);
        EXPECT_EQ(topName(), screens::frmColored);
        CloseFormCancel();
        QCoreApplication::processEvents();
    }
}

struct OtherCase {
    const char* name;
    // The object name of the text box, used to find its group in the table.
    const char* box;
    const char* text;
    const char* warning; // "" passes
};

void PrintTo(const OtherCase& c, std::ostream* os) { *os << c.name; }

class ColoredOther : public ColoredTest, public ::testing::WithParamInterface<OtherCase> {};

// Chooses the free option of one group, types into its box and presses Next. Text of blanks only,
// or none, is refused with the focus on the box; " Glass" passes and is stored with its blank.
TEST_P(ColoredOther, BlankTextIsRefusedAndLeadingBlanksAreKept) {
    const OtherCase& c = GetParam();
    frmColored* s = open();
    ASSERT_NE(s, nullptr);
    // Fills the three expected choices first, so that only the group under test can raise a
    // message.
    complete(s);
    const struct {
        OptionGroup* group;
        int16_t other;
        QLineEdit* box;
        QString* stored;
    } groups[] = {
        {s->natureGroup, frmColored::kNatureOther, s->txtNature, &CurrentGem.txtNature},
        {s->symmetryGroup, frmColored::kSymmetryOther, s->txtSymmetry, &CurrentGem.txtSymmetry},
        {s->colorGroup, frmColored::kColorOther, s->txtColor, &CurrentGem.txtColor},
        {s->color2Group, frmColored::kColor2Other, s->txtColor2, &CurrentGem.txtColor2},
        {s->intensityGroup, frmColored::kIntensityOther, s->txtIntensity, &CurrentGem.txtIntensity},
        {s->transparencyGroup, frmColored::kTransparencyOther, s->txtTransparency,
         &CurrentGem.txtTransparency},
        {s->toneGroup, frmColored::kToneOther, s->txtTone, &CurrentGem.txtTone},
    };
    for (const auto& g : groups) {
        if (g.box->objectName() != QLatin1String(c.box))
            continue;
        g.group->optionClicked(g.other);
        EXPECT_TRUE(g.box->isVisible());
        g.box->setText(QString::fromLatin1(c.text));
        s->cmdOk_Click();
        if (*c.warning) {
            EXPECT_EQ(box.codes(), QStringList({c.warning}));
            EXPECT_EQ(topName(), screens::frmColored);
            // The focus also tells the two colour groups apart, since both use the code "Clr2".
            EXPECT_EQ(s->focusWidget(), g.box);
        } else {
            EXPECT_TRUE(box.calls.empty());
            EXPECT_EQ(topName(), screens::frmEnhance);
            // The pointer leads into CurrentGem, so this reads what Next has just stored.
            EXPECT_EQ(*g.stored, QString::fromLatin1(c.text));
        }
        return;
    }
    // Reached only when a case names a box that is not in the table, so a misspelt name cannot
    // pass unnoticed.
    FAIL() << c.box;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Groups, ColoredOther, ::testing::Values(
    OtherCase{"NatureBlanks", "txtNature", "   ", "Nat2"},
    OtherCase{"NatureLeadingBlank", "txtNature", " Glass", ""},
    OtherCase{"SymmetryEmpty", "txtSymmetry", "", "Sym2"},
    OtherCase{"ColorEmpty", "txtColor", "", "Clr2"},
    OtherCase{"Color2Blank", "txtColor2", " ", "Clr2"},
    OtherCase{"Color2Text", "txtColor2", "Teal", ""},
    OtherCase{"IntensityEmpty", "txtIntensity", "", "Int2"},
    OtherCase{"TransparencyEmpty", "txtTransparency", "", "Tra2"},
    OtherCase{"ToneEmpty", "txtTone", "  ", "Ton2"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(ColoredTest, OptionalGroupsLeftEmptyAskNothing) {
    frmColored* s = open();
    ASSERT_NE(s, nullptr);
    complete(s);
    s->cmdOk_Click();
    EXPECT_TRUE(box.calls.empty());
    EXPECT_EQ(StepModified, kTrue);
    EXPECT_EQ(CurrentGem.numNature, 0);
    EXPECT_EQ(CurrentGem.txtNature, "Natural");
    EXPECT_EQ(CurrentGem.numColor, 1);
    EXPECT_EQ(CurrentGem.txtColor, "Red");
    // An optional group without a choice is stored as -1 and raises no question.
    for (int16_t n : {CurrentGem.numSymmetry, CurrentGem.numColor2, CurrentGem.numIntensity,
                      CurrentGem.numTone, CurrentGem.numTransparency})
        EXPECT_EQ(n, -1);
    EXPECT_EQ(CurrentGem.txtColor2, "");
    EXPECT_EQ(CurrentGem.numColor_Enhancible, kFalse) << "a primary colour closes it";
    // The item started at -1 and now has the index and the name from Factors, because a change was
    // stored.
    EXPECT_EQ(CurrentJewelry.numGrading_System, 0);
    EXPECT_EQ(CurrentJewelry.txtGrading_System, "QUILLON-GIA");
}

TEST_F(ColoredTest, SecondaryColoursStoreTheirSwatchCaptionOr13) {
    frmColored* s = open();
    ASSERT_NE(s, nullptr);
    // The secondary colours have no option 12; their free option is 13, whereas the primary
    // colours use 12 for it.
    EXPECT_TRUE(s->btnColor2[12]->isHidden());
    EXPECT_TRUE(s->btnColor2[13]->isVisible());
    EXPECT_EQ(s->lblColor2->text(), "other...");
    complete(s);
    s->color2Group->optionClicked(1);
    s->cmdOk_Click();
    EXPECT_EQ(CurrentGem.numColor2, 1);
    EXPECT_EQ(CurrentGem.txtColor2, "Red");
    CloseFormCancel();
    QCoreApplication::processEvents();

    // Clicking the caption chooses option 13, just as its button would.
    s->lblColor2->click();
    EXPECT_TRUE(s->btnColor2[13]->isChecked());
    s->txtColor2->setText(QStringLiteral("Teal"));
    s->cmdOk_Click();
    EXPECT_EQ(CurrentGem.numColor2, 13);
    EXPECT_EQ(CurrentGem.txtColor2, "Teal");
}

TEST_F(ColoredTest, SwatchesChooseAndClearThePrimaryColour) {
    frmColored* s = open();
    ASSERT_NE(s, nullptr);
    s->lblColor[5]->click();
    EXPECT_EQ(s->colorGroup->selected(), 5);
    EXPECT_TRUE(s->btnColor[5]->isChecked());
    s->lblColor[12]->click();
    EXPECT_TRUE(s->txtColor->isVisible());
    // A double click takes the choice back, and the text box of the free colour disappears with
    // it.
    s->lblColor[12]->doubleClick();
    EXPECT_EQ(s->colorGroup->selected(), -1);
    EXPECT_TRUE(s->txtColor->isHidden());
    EXPECT_FALSE(s->btnColor[12]->isChecked());
}

TEST_F(ColoredTest, StoredChoicesLoadAndOptionsNotOfferedLoadAsNone) {
    // Same system as in Factors, so the clarity below is dropped for its value and not for its
    // grading system.
    CurrentJewelry.numGrading_System = 0;
    CurrentGem.numNature = frmColored::kNatureOther;
    CurrentGem.txtNature = QStringLiteral("Glass filled");
    CurrentGem.numColor = 9;
    CurrentGem.txtColor = QStringLiteral("Blue");
    // Not an option of the secondary colours, so it loads as none and its text is not used. Tone 6
    // further down is treated the same way.
    CurrentGem.numColor2 = 12;
    CurrentGem.txtColor2 = QStringLiteral("stray");
    CurrentGem.numTone = 6;
    CurrentGem.numClarity = 9;
    frmColored* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->natureGroup->selected(), frmColored::kNatureOther);
    EXPECT_EQ(s->txtNature->text(), "Glass filled");
    EXPECT_TRUE(s->txtNature->isVisible());
    EXPECT_EQ(s->colorGroup->selected(), 9);
    EXPECT_EQ(s->color2Group->selected(), -1);
    EXPECT_EQ(s->toneGroup->selected(), -1);
    EXPECT_EQ(s->ClarityCell(), -1) << "a clarity above 8 is not graded";
    box.answerYes();
    // Nothing was clicked, yet Cancel asks: the values that could not be loaded make the screen
    // differ from the record.
    s->cmdCancel_Click();
    EXPECT_EQ(box.questions(), QStringList({"17"}));
}

TEST_F(ColoredTest, ClarityBetweenTwoGradesAndItsMove) {
    frmColored* s = open();
    ASSERT_NE(s, nullptr);
    s->natureGroup->optionClicked(0);
    s->colorGroup->optionClicked(0);
    // Cell 5 is odd, so it lies between grades 4 and 6. Both neighbours light up with it, and the
    // stored text joins their names, "MI-HI".
    s->lblClarity_Click(5);
    for (int16_t i = 0; i <= 8; ++i)
        EXPECT_EQ(s->fraClarity->highlighted(i), i >= 4 && i <= 6) << i;
    s->cmdOk_Click();
    EXPECT_EQ(CurrentGem.numClarity, 5);
    EXPECT_EQ(CurrentGem.txtClarity, "MI-HI");
    CloseFormCancel();
    QCoreApplication::processEvents();
    // Cell 8 is a grade of its own, so it lights up alone, and the three cells from the earlier
    // choice must go dark.
    s->lblClarity_Click(8);
    for (int16_t i = 0; i <= 8; ++i)
        EXPECT_EQ(s->fraClarity->highlighted(i), i == 8) << i;
    s->cmdOk_Click();
    EXPECT_EQ(CurrentGem.numClarity, 8);
    EXPECT_EQ(CurrentGem.txtClarity, "EI");
}

TEST_F(ColoredTest, ClarityOfAnotherGradingSystemIsRemoved) {
    // The item was graded under system 0 while Factors is set to 2 below, so cell 4 has no agreed
    // meaning there and is not loaded.
    CurrentJewelry.numGrading_System = 0;
    CurrentGem.numNature = 0;
    CurrentGem.txtNature = QStringLiteral("Natural");
    CurrentGem.numColor = 1;
    CurrentGem.txtColor = QStringLiteral("Red");
    CurrentGem.numClarity = 4;
    CurrentGem.txtClarity = QStringLiteral("MI");
    Factors.Grading_Index = 2;
    Factors.Grading_System = QStringLiteral("QUILLON-CIBJO");
    frmColored* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ClarityCell(), -1);
    // No keeps the screen open, so the same s can be used for Next afterwards.
    box.answerNo();
    s->cmdCancel_Click();
    EXPECT_EQ(box.questions(), QStringList({"17"}));
    box.clear();
    box.answerYes();
    // Nature and colour were loaded and only the clarity is asked for. After Yes the old grade is
    // replaced by -1 and an empty text, and the item takes over the new system.
    s->cmdOk_Click();
    EXPECT_EQ(box.questions(), QStringList({"Cla1"}));
    EXPECT_EQ(CurrentGem.numClarity, -1);
    EXPECT_EQ(CurrentGem.txtClarity, "");
    EXPECT_EQ(CurrentJewelry.numGrading_System, 2);
    EXPECT_EQ(CurrentJewelry.txtGrading_System, "QUILLON-CIBJO");
}

TEST_F(ColoredTest, ACustomSpeciesNeedsADescription) {
    // Both species get the same blank description: it is refused for 75, the custom species, and
    // accepted for 56.
    for (int16_t species : {int16_t(75), int16_t(56)}) {
        CurrentGem.numStone = species;
        frmColored* s = open();
        ASSERT_NE(s, nullptr);
        complete(s);
        s->txtDesc->setPlainText(QStringLiteral("  "));
        // Clears what the round before recorded, so that the checks see only this press of Next.
        box.clear();
        s->cmdOk_Click();
        if (species == 75) {
            EXPECT_EQ(box.codes(), QStringList({"Des1"}));
            EXPECT_EQ(s->focusWidget(), s->txtDesc);
            EXPECT_EQ(topName(), screens::frmColored);
            CloseFormCancel();
        } else {
            EXPECT_TRUE(box.calls.empty());
            EXPECT_EQ(topName(), screens::frmEnhance);
            UnloadAllForms();
        }
        QCoreApplication::processEvents();
    }
}

TEST_F(ColoredTest, WithoutAPrimaryColourTheTreatmentsColourStaysOpen) {
    frmColored* s = open();
    ASSERT_NE(s, nullptr);
    // The flag is kTrue from the start, so the last check shows that Next left it open; choosing a
    // primary colour would set it to kFalse.
    ASSERT_EQ(CurrentGem.numColor_Enhancible, kTrue);
    s->natureGroup->optionClicked(1);
    s->lblClarity_Click(0);
    box.answerYes();
    s->cmdOk_Click();
    EXPECT_EQ(box.questions(), QStringList({"Clr1"}));
    EXPECT_EQ(StepModified, kTrue);
    EXPECT_EQ(CurrentGem.numColor_Enhancible, kTrue);
}

TEST_F(ColoredTest, InstrumentsComeBackToTheScreenAsItWas) {
    frmColored* s = open();
    ASSERT_NE(s, nullptr);
    s->toneGroup->optionClicked(3);
    s->cmdInstrument->click();
    EXPECT_EQ(topName(), screens::frmInstruments);
    // The entry just below the top belongs to the attributes screen, which was opened with 9.
    // Calling the instruments sets its return code to 0.
    EXPECT_EQ(FormStackEntries[size_t(FormStackTop - 1)].ReturnCode, 0);
    CloseFormCancel();
    QCoreApplication::processEvents();
    // The same object must come back, not a new one: tone 3 was never stored in CurrentGem, so a
    // rebuilt screen would have lost it.
    ASSERT_EQ(CurrentForm(), s);
    EXPECT_EQ(s->toneGroup->selected(), 3);
}

} // namespace
