// The treatments screen through the form stack, over a stand-in grading screen that opened
// it with return code -1 as the attributes chain does; the inclusion chart is a stand-in.
#include "quillon/gems/frmEnhance.h"

#include "common/modDispatch.h"
#include "common/modInput.h"
#include "core/modService.h"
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
#include <QPushButton>
#include <QRadioButton>

using quillon::frmEnhance;
using test::StandIn;

namespace {

const QString kHub = screens::frmGemStone;
const QString kGrading = screens::frmDiamond;
const QString kChart = screens::frmInclusions;

// GoogleTest accepts only letters, digits and underscores in a case name, so "two stones" becomes
// "two_stones". Names within one suite must still differ after this replacement.
std::string caseName(const char* name) {
    std::string n = name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
}

class EnhanceTest : public test::QuillonScreenTest {
protected:
    EnhanceTest() {
        registerCaller(kHub);
        RegisterForm(kGrading, [] { return new StandIn; });
        RegisterForm(screens::frmEnhance, [] { return new frmEnhance; });
        RegisterForm(kChart, [] { return new StandIn; });
    }

    // A stone as the earlier steps leave it: species, shape, one stone, faceted.
    static void stone(bool diamond, int16_t shape) {
        // The reset comes first and wipes the whole gem record, so a test must set its own fields
        // after calling stone().
        ResetGemRecord();
        CurrentGem.numStone = diamond ? kDiamondSpecies : 56;
        CurrentGem.numShape = shape;
        CurrentGem.numCutMethod = 0;
        // One faceted stone can lead on to the chart. Tests that want OK to end at the hub set the
        // quantity to 2 afterwards.
        CurrentGem.numQuantity = 1;
    }
    // Hub, then the grading stand-in, then this screen with -1.
    frmEnhance* open() {
        GoToForm(kHub);
        // The code 7 is what the hub must see at the end, while -1 makes the grading step close
        // together with this screen.
        CallForm(kGrading, 7);
        CallForm(screens::frmEnhance, -1);
        QCoreApplication::processEvents();
        return qobject_cast<frmEnhance*>(CurrentForm());
    }
    static void tick(frmEnhance* s, int16_t i, bool on) {
        // In Qt, setChecked does not emit clicked, so the handler is called by hand. The box is
        // set first so that the handler sees its new state.
        s->chkEnhancement[size_t(i)]->setChecked(on);
        s->chkEnhancement_Click(i);
    }
};

// ---- Which groups a stone sees ----------------------------------------------------------------

struct GroupsCase {
    const char* name;
    bool diamond;
    int16_t shape;
    // 0 closes the colour group and -1 leaves it open.
    int16_t colorEnhancible;
    bool bowTie, phenomena, color;
    int topic;
};

void PrintTo(const GroupsCase& c, std::ostream* os) { *os << c.name; }

class EnhanceGroups : public EnhanceTest, public ::testing::WithParamInterface<GroupsCase> {};

// The bow tie group is hidden for a round diamond only, phenomena for any diamond, and colour when
// the grading step closed it. Shapes 0, 3 and 18 count as round here; shape 9 does not. The help
// topic is 360 for diamonds and 361 for other stones.
TEST_P(EnhanceGroups, ShownAsTheStoneAllows) {
    const GroupsCase& c = GetParam();
    stone(c.diamond, c.shape);
    // Must follow stone(), whose reset would otherwise wipe it.
    CurrentGem.numColor_Enhancible = c.colorEnhancible;
    frmEnhance* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->fraBowTie->isVisible(), c.bowTie);
    EXPECT_EQ(s->fraPhenomena->isVisible(), c.phenomena);
    EXPECT_TRUE(s->fraEnhancement->isVisible());
    EXPECT_EQ(s->fraColor->isVisible(), c.color);
    EXPECT_EQ(s->helpTopic(), c.topic);
    EXPECT_TRUE(s->cmdOk->isEnabled());
    EXPECT_TRUE(s->cmdCancel->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Stones, EnhanceGroups,
    ::testing::Values(
        GroupsCase{"round diamond", true, 0, -1, false, false, true, 360},
        GroupsCase{"other round diamond", true, 18, -1, false, false, true, 360},
        GroupsCase{"round diamond colour closed", true, 3, 0, false, false, false, 360},
        GroupsCase{"diamond of shape 9", true, 9, -1, true, false, true, 360},
        GroupsCase{"colored stone", false, 12, -1, true, true, true, 361},
        GroupsCase{"colored stone colour closed", false, 12, 0, true, true, false, 361}),
    [](const auto& info) { return caseName(info.param.name); });

TEST_F(EnhanceTest, ScreenOrderOfTreatmentsAndPhenomena) {
    stone(false, 12);
    frmEnhance* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->windowTitle(), "QUILLON - Enhancements/Phenomena");
    // None, Dyed, then 0..8 from the top.
    const int16_t order[] = {9, 10, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    // Comparing each box with the one before it is enough to prove the whole order. The loop
    // starts at 1 because the first box has none above it.
    for (size_t k = 1; k < std::size(order); ++k)
        EXPECT_LT(s->chkEnhancement[size_t(order[k - 1])]->y(),
                  s->chkEnhancement[size_t(order[k])]->y());
    EXPECT_EQ(s->chkEnhancement[9]->text(), "None");
    EXPECT_EQ(s->chkEnhancement[8]->text(), "other...");
    EXPECT_LT(s->btnPhenomena[7]->y(), s->btnPhenomena[6]->y()) << "Spangling above other...";
    EXPECT_EQ(s->lblColor[10]->text(), "Purple");
    EXPECT_TRUE(s->lblColor[12]->isOther());
}

// ---- Loading stored choices -------------------------------------------------------------------

TEST_F(EnhanceTest, StoredBowTieLoadsChosenAndOkStoresNothing) {
    stone(false, 12);
    CurrentGem.numBowTie = 4;
    CurrentGem.txtBowTie = QStringLiteral("Strong");
    CurrentGem.numPhenomena = 6;
    CurrentGem.txtPhenomena = QStringLiteral("Play of colour");
    // Slot 8 is the "other..." treatment, whose text is typed by the user.
    CurrentGem.Enhancements[8] = {kTrue, QStringLiteral("Glass filled")};
    CurrentGem.numColor_Enhance = 12;
    CurrentGem.txtColor_Enhance = QStringLiteral("Teal");
    // A full copy taken before loading, so the checks at the end compare with what was stored and
    // not with repeated literals.
    const Gem_Rec before = CurrentGem;
    frmEnhance* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->bowTieGroup->selected(), 4);
    EXPECT_TRUE(s->btnBowTie[4]->isChecked());
    EXPECT_EQ(s->phenomenaGroup->selected(), 6);
    EXPECT_TRUE(s->txtPhenomena->isVisible());
    EXPECT_EQ(s->txtPhenomena->text(), "Play of colour");
    EXPECT_TRUE(s->txtEnhancement->isVisible());
    EXPECT_EQ(s->txtEnhancement->text(), "Glass filled");
    EXPECT_EQ(s->txtColor->text(), "Teal");
    s->cmdOk_Click();
    QCoreApplication::processEvents();
    // Loading must give back exactly what was stored, typed texts included; a difference in one
    // group would set this flag on an untouched screen.
    EXPECT_EQ(StepModified, kFalse);
    EXPECT_EQ(CurrentGem.txtBowTie, before.txtBowTie);
    EXPECT_EQ(CurrentGem.Enhancements, before.Enhancements);
}

TEST_F(EnhanceTest, StoredNumberTheGroupDoesNotOfferLoadsAsNothing) {
    stone(false, 12);
    CurrentGem.numPhenomena = 9;
    CurrentGem.txtPhenomena = QStringLiteral("Odd");
    frmEnhance* s = open();
    ASSERT_NE(s, nullptr);
    // Number 9 has no button, so nothing is selected. The screen's -1 then differs from the stored
    // 9, and OK writes -1 and an empty text over the old pair.
    EXPECT_EQ(s->phenomenaGroup->selected(), -1);
    s->cmdOk_Click();
    EXPECT_EQ(StepModified, kTrue);
    EXPECT_EQ(CurrentGem.numPhenomena, -1);
    EXPECT_EQ(CurrentGem.txtPhenomena, "");
}

// ---- Validation and storing -------------------------------------------------------------------

struct OkCase {
    const char* name;
    bool diamond;
    int16_t shape;
    const char* ticks; // treatment indices ticked, "9,10"
    const char* other; // text of the "other..." treatment box ("" leaves the box unticked)
    int16_t bowTie;    // option clicked, -1 none
    const char* bowTieText;
    int16_t phenomena;
    const char* phenomenaText;
    int16_t color;
    const char* colorText;
    const char* code;  // warning, "" none
    const char* focus; // object focused after a warning
};

void PrintTo(const OkCase& c, std::ostream* os) { *os << c.name; }

class EnhanceOk : public EnhanceTest, public ::testing::WithParamInterface<OkCase> {};

// The checks run in the order bow tie, phenomena, treatments, colour and stop at the first
// failure. The case with ticks "9,10" and a blank bow tie text therefore reports Bow2, although
// None together with Dyed would give Enh2 by itself.
TEST_P(EnhanceOk, ValidatesInOrderThenStores) {
    const OkCase& c = GetParam();
    stone(c.diamond, c.shape);
    // Two stones never open the chart, so a passing OK has to land on the hub.
    CurrentGem.numQuantity = 2; // the chain ends here
    frmEnhance* s = open();
    ASSERT_NE(s, nullptr);
    for (const QString& t :
         QString::fromLatin1(c.ticks).split(QLatin1Char(','), Qt::SkipEmptyParts))
        tick(s, int16_t(t.toInt()), true);
    if (*c.other) {
        tick(s, frmEnhance::kTreatmentOther, true);
        s->txtEnhancement->setText(QString::fromLatin1(c.other));
    }
    if (c.bowTie >= 0)
        s->bowTieGroup->optionClicked(c.bowTie);
    // The text goes in after the option is clicked, and also when no option is chosen, where it is
    // empty in these cases.
    s->txtBowTie->setText(QString::fromLatin1(c.bowTieText));
    if (c.phenomena >= 0)
        s->phenomenaGroup->optionClicked(c.phenomena);
    s->txtPhenomena->setText(QString::fromLatin1(c.phenomenaText));
    if (c.color >= 0)
        s->lblColor[size_t(c.color)]->click();
    s->txtColor->setText(QString::fromLatin1(c.colorText));
    s->cmdOk_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(box.codes().join(QLatin1Char(' ')), QString::fromLatin1(c.code));
    if (*c.code) {
        EXPECT_EQ(topName(), screens::frmEnhance);
        // Stops the test here if nothing has the focus, since the next line reads through this
        // pointer.
        ASSERT_NE(s->focusWidget(), nullptr);
        EXPECT_EQ(s->focusWidget()->objectName(), QString::fromLatin1(c.focus));
        EXPECT_EQ(StepModified, kFalse);
        // After a warning nothing was stored, so the checks below apply to passing cases only.
        return;
    }
    EXPECT_EQ(topName(), kHub);
    EXPECT_EQ(StepModified, kTrue);
    const Gem_Rec& g = CurrentGem;
    for (const QString& t :
         QString::fromLatin1(c.ticks).split(QLatin1Char(','), Qt::SkipEmptyParts))
        EXPECT_EQ(g.Enhancements[size_t(t.toInt())].numChecked, kTrue) << t.toStdString();
    if (*c.other) {
        EXPECT_EQ(g.Enhancements[8].txtOption, QString::fromLatin1(c.other));
    }
    // A group without a click is expected to hold -1, the same number the case uses for "none".
    EXPECT_EQ(g.numBowTie, c.bowTie);
    EXPECT_EQ(g.numPhenomena, c.phenomena);
    EXPECT_EQ(g.numColor_Enhance, c.color);
}

INSTANTIATE_TEST_SUITE_P(
    Ok, EnhanceOk,
    ::testing::Values(OkCase{"None with Dyed", true, 0, "9,10", "", -1, "", -1, "", -1, "", "Enh2",
                             "chkEnhancement_9"},
                      OkCase{"None alone", true, 0, "9", "", -1, "", -1, "", -1, "", "", ""},
                      OkCase{"Dyed with heat", true, 0, "10,4", "", -1, "", -1, "", -1, "", "", ""},
                      OkCase{"other treatment blank", true, 0, "", "  ", -1, "", -1, "", -1, "",
                             "Enh1", "txtEnhancement"},
                      OkCase{"bow tie other blank first", false, 12, "9,10", "", 5, " ", 6, "", -1,
                             "", "Bow2", "txtBowTie"},
                      OkCase{"phenomena other blank before treatments", false, 12, "9,10", "", -1,
                             "", 6, "", -1, "", "Phe2", "txtPhenomena"},
                      OkCase{"colour other blank last", false, 12, "", "", -1, "", -1, "", 12,
                             "   ", "Clr2", "txtColor"},
                      OkCase{"Spangling", false, 12, "", "", -1, "", 7, "", -1, "", "", ""},
                      OkCase{"everything typed", false, 12, "", "Glass filled", 5, "Faint", 6,
                             "Play", 12, "Teal", "", ""}),
    [](const auto& info) { return caseName(info.param.name); });

// A listed option stores its caption, and the typed option stores the text exactly as entered,
// leading blank included. A treatment left unticked stores an empty text, not its caption.
TEST_F(EnhanceTest, StoredTextsAreCaptionsOrTypedTexts) {
    stone(false, 12);
    CurrentGem.numQuantity = 2;
    frmEnhance* s = open();
    ASSERT_NE(s, nullptr);
    s->phenomenaGroup->optionClicked(7);
    s->bowTieGroup->optionClicked(5);
    s->txtBowTie->setText(QStringLiteral(" faint"));
    s->lblColor[11]->click();
    tick(s, 4, true);
    s->cmdOk_Click();
    EXPECT_EQ(CurrentGem.numPhenomena, 7);
    EXPECT_EQ(CurrentGem.txtPhenomena, "Spangling");
    EXPECT_EQ(CurrentGem.txtBowTie, " faint");
    EXPECT_EQ(CurrentGem.numColor_Enhance, 11);
    EXPECT_EQ(CurrentGem.txtColor_Enhance, "Black");
    EXPECT_EQ(CurrentGem.Enhancements[4].txtOption, "Heat treated");
    EXPECT_EQ(CurrentGem.Enhancements[0].txtOption, "");
}

TEST_F(EnhanceTest, UntickedOtherStoresAnEmptyTextWhateverTheBoxHolds) {
    stone(true, 0);
    CurrentGem.numQuantity = 2;
    CurrentGem.Enhancements[8] = {kTrue, QStringLiteral("Glass filled")};
    frmEnhance* s = open();
    ASSERT_NE(s, nullptr);
    // Unticking hides the box, but the text loaded into it must not find its way back into the
    // record.
    tick(s, frmEnhance::kTreatmentOther, false);
    EXPECT_FALSE(s->txtEnhancement->isVisible());
    s->cmdOk_Click();
    // A null QString compares equal to an empty one, so either form of the stored text passes.
    EXPECT_EQ(CurrentGem.Enhancements[8], Flag_Rec({kFalse, QString()}));
}

// ---- Hidden groups are cleared ------------------------------------------------------------------

struct ClearCase {
    const char* name;
    bool diamond;
    int16_t shape;
    int16_t colorEnhancible;
    bool cancel; // Cancel (answering Yes) instead of OK
};

void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.name; }

class EnhanceHiddenGroups : public EnhanceTest, public ::testing::WithParamInterface<ClearCase> {};

// A value left from an earlier state of the stone may belong to a group that is now hidden. The
// screen treats it as a difference, so Cancel asks about it and OK replaces it with -1 and an
// empty text.
TEST_P(EnhanceHiddenGroups, OldValuesCountAsAChangeAndOkClearsThem) {
    const ClearCase& c = GetParam();
    stone(c.diamond, c.shape);
    CurrentGem.numQuantity = 2;
    CurrentGem.numColor_Enhancible = c.colorEnhancible;
    CurrentGem.numBowTie = 2;
    CurrentGem.txtBowTie = QStringLiteral("Visible");
    CurrentGem.numColor_Enhance = 5;
    CurrentGem.txtColor_Enhance = QStringLiteral("Yellow");
    frmEnhance* s = open();
    ASSERT_NE(s, nullptr);
    if (c.cancel) {
        box.answerYes();
        s->cmdCancel_Click();
        EXPECT_EQ(box.questions(), QStringList({"17"}));
        // Answering Yes leaves the screen without storing, so the hidden value is still in the
        // record.
        EXPECT_EQ(CurrentGem.numBowTie, 2);
        return;
    }
    s->cmdOk_Click();
    EXPECT_EQ(StepModified, kTrue);
    // For the diamond of shape 0 the stored 2 must become -1. For the coloured stone the group is
    // visible and the 2 stays.
    const bool bowTieHidden = c.diamond && IsRoundShape(c.shape);
    EXPECT_EQ(CurrentGem.numBowTie, bowTieHidden ? -1 : 2);
    EXPECT_EQ(CurrentGem.txtBowTie, bowTieHidden ? "" : "Visible");
    // Only 0 clears the colour. In the round diamond case the flag is -1, so the stored 5 survives
    // while the bow tie is cleared.
    EXPECT_EQ(CurrentGem.numColor_Enhance, c.colorEnhancible == 0 ? -1 : 5);
    EXPECT_EQ(CurrentGem.txtColor_Enhance, c.colorEnhancible == 0 ? "" : "Yellow");
}

INSTANTIATE_TEST_SUITE_P(
    Hidden, EnhanceHiddenGroups,
    ::testing::Values(ClearCase{"round diamond bow tie asks at cancel", true, 0, -1, true},
                      ClearCase{"round diamond bow tie cleared", true, 0, -1, false},
                      ClearCase{"colour after a primary colour cleared", false, 12, 0, false}),
    [](const auto& info) { return caseName(info.param.name); });

// ---- The chain goes on or ends ------------------------------------------------------------------

struct ChainCase {
    const char* name;
    int16_t quantity;
    int16_t shape;
    int16_t cutMethod;
    bool chart;
};

void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class EnhanceChain : public EnhanceTest, public ::testing::WithParamInterface<ChainCase> {};

// The chart follows for the single stone of shape 0 with cut method 0. A quantity of 2, shapes 18
// and 19, and cut methods 1 and 3 each end the chain at once.
TEST_P(EnhanceChain, GoesOnToTheChartOrEnds) {
    const ChainCase& c = GetParam();
    stone(false, c.shape);
    CurrentGem.numQuantity = c.quantity;
    CurrentGem.numCutMethod = c.cutMethod;
    frmEnhance* s = open();
    ASSERT_NE(s, nullptr);
    s->cmdOk_Click();
    QCoreApplication::processEvents();
    if (c.chart) {
        EXPECT_EQ(topName(), kChart);
        // The chart is called with -1 as well, so its OK closes this screen and the grading step
        // along with it.
        EXPECT_EQ(FormStackEntries[size_t(FormStackTop - 1)].ReturnCode, -1);
        // The chart's OK closes the chain: the hub sees the grading step's code.
        CloseFormOk();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(topName(), kHub);
    // Both routes must end alike: the hub sees the 7 from open(), whether or not the chart came in
    // between.
    EXPECT_EQ(hubSaw, 7);
    EXPECT_TRUE(hubSawOk);
}

INSTANTIATE_TEST_SUITE_P(
    Chain, EnhanceChain,
    ::testing::Values(ChainCase{"single faceted stone of shape 0", 1, 0, 0, true},
                      ChainCase{"two stones", 2, 0, 0, false},
                      ChainCase{"other round shape", 1, 18, 0, false},
                      ChainCase{"other fancy shape", 1, 19, 0, false},
                      ChainCase{"cabochon", 1, 12, 1, false}, ChainCase{"carved", 1, 12, 3, false}),
    [](const auto& info) { return caseName(info.param.name); });

// OK stores the choices before the chart opens. When the chart is cancelled, the screen and the
// record already agree, so leaving raises no question.
TEST_F(EnhanceTest, ChartCancelledShowsThisScreenWithNothingLeftToAsk) {
    stone(true, 0);
    frmEnhance* s = open();
    ASSERT_NE(s, nullptr);
    tick(s, 4, true);
    s->cmdOk_Click();
    QCoreApplication::processEvents();
    ASSERT_EQ(topName(), kChart);
    CloseFormCancel();
    QCoreApplication::processEvents();
    ASSERT_EQ(topName(), screens::frmEnhance);
    EXPECT_TRUE(s->chkEnhancement[4]->isChecked());
    s->cmdCancel_Click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(box.questions().isEmpty());
    EXPECT_EQ(topName(), kGrading);
}

} // namespace
