// The stone price screen: its summary of the stone and the shared price screen over CurrentGem.
#include "quillon/gems/frmGemPrice.h"

#include "common/modDispatch.h"
#include "core/modService.h"
#include "core/records.h"
#include "quillon/modGemCatalogue.h"
#include "tests/quillon/ScreenFixture.h"
#include "tests/support/FakeServices.h"
#include "tests/support/StandIn.h"
#include "common/ScreenNames.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using quillon::frmGemPrice;
using test::StandIn;

namespace {

const QString kBelow = screens::frmGemStone;

class GemPriceTest : public test::QuillonScreenTest {
protected:
    // The catalogue is loaded before GetGemName is asked for the diamond's name, and the program
    // folder is set before the catalogue is loaded. The record is reset first and then filled, so
    // fields not named here hold their reset values.
    GemPriceTest() {
        folder.folder = QStringLiteral(QUILLON_PROGRAM_DIR);
        LoadGemCatalogue();
        RegisterForm(kBelow, [] { return new StandIn; });
        RegisterForm(screens::frmGemPrice, [] { return new frmGemPrice; });
        Factors = Factors_Rec{};
        // Minus two means two decimals in displayed carat weights: 0.625 is shown as "0.63".
        Factors.Carat_Display_Factor = -2;
        ResetGemRecord();
        Gem_Rec& g = CurrentGem;
        g.numStone = kDiamondSpecies;
        g.txtStone = GetGemName(kDiamondSpecies);
        g.numShape = 0;
        g.txtShape = QStringLiteral("Round Brilliant cut");
        g.numType_Of_Weight = 2;
        g.txtType_Of_Weight = QStringLiteral("Computed weight of a single stone (QUILLON est.)");
        g.numStone_Weight = 1.25f;
        g.numTotal_Weight = 1.25f;
        StepModified = kFalse;
    }
    frmGemPrice* open() {
        if (FormStackTop < 0)
            GoToForm(kBelow);
        CallForm(screens::frmGemPrice, 0);
        QCoreApplication::processEvents();
        return qobject_cast<frmGemPrice*>(CurrentForm());
    }
    // Both parts matter: the screen beneath is also on top after a Cancel, and LastFormOk alone
    // does not tell which screen is showing.
    bool closedOk() const {
        return CurrentForm() && CurrentForm()->objectName() == kBelow && LastFormOk == kTrue;
    }
};

// One weighing method with the text expected in the weight panel and whether the separate total is
// visible.
struct WeightPanelCase {
    int16_t weighing;
    const char* weight;
    bool totalShown;
};

class WeightPanels : public GemPriceTest, public ::testing::WithParamInterface<WeightPanelCase> {};

// The stone's text "0.5" and number 0.625 disagree on purpose, so the panel reveals its source.
// Method 0 shows the stored text, method 2 formats the number to "0.63", and the other codes put
// the total "2.50" in the weight panel and hide the total's own panel and label.
TEST_P(WeightPanels, ByWeighingMethod) {
    const WeightPanelCase& c = GetParam();
    Gem_Rec& g = CurrentGem;
    g.numType_Of_Weight = c.weighing;
    g.txtStone_Weight = QStringLiteral("0.5");
    g.numStone_Weight = 0.625f;
    g.txtTotal_Weight = QStringLiteral("2.50");
    g.numTotal_Weight = 2.5f;
    frmGemPrice* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->pnlWeight->text(), c.weight);
    EXPECT_EQ(!s->pnlTotalWeight->isHidden(), c.totalShown);
    EXPECT_EQ(!s->lblTotalWeight->isHidden(), c.totalShown);
    // The total panel is filled even when it is hidden.
    EXPECT_EQ(s->pnlTotalWeight->text(), "2.50");
}

INSTANTIATE_TEST_SUITE_P(Methods, WeightPanels,
                         ::testing::Values(WeightPanelCase{0, "0.5", true},
                                           WeightPanelCase{2, "0.63", true},
                                           WeightPanelCase{1, "2.50", false},
                                           WeightPanelCase{3, "2.50", false},
                                           WeightPanelCase{-1, "2.50", false}));

// The grades and pavilion depth that vary between cases, with the class and percentage expected
// from them.
struct CutClassCase {
    int16_t shape;
    int16_t polish, symmetry;
    float pavilion;
    const char* cls;
    const char* percent;
};

class CutClassPanels : public GemPriceTest, public ::testing::WithParamInterface<CutClassCase> {};

// Table, crown, girdle, pavilion, polish and symmetry all count. The percentages fit six equal
// votes: symmetry 2 leaves 5/6 = 83%, polish 2 as well leaves 4/6 = 67%, and pavilion 45 leaves
// 3/6 = 50%. Full agreement reads 99%, not 100%. Shape 10 gets no estimate, and its percentage
// stays empty.
TEST_P(CutClassPanels, ShowTheEstimate) {
    const CutClassCase& c = GetParam();
    Gem_Rec& g = CurrentGem;
    g.numShape = c.shape;
    g.numStone_Weight = 0.4f;
    g.numTable_Percent = 55;
    g.numCrown_Angle = 34.5f;
    g.txtCrown_Angle = QStringLiteral("34.5");
    g.Girdles[4].numChecked = kTrue;
    g.numPavilion_Depth_Percent = c.pavilion;
    g.numPolish = c.polish;
    g.numSymmetry = c.symmetry;
    frmGemPrice* s = open();
    EXPECT_FALSE(s->picDiamond->isHidden());
    EXPECT_TRUE(s->picGem->isHidden());
    EXPECT_EQ(s->pnlClass->text(), c.cls);
    EXPECT_EQ(s->pnlClassPercent->text(), c.percent);
}

INSTANTIATE_TEST_SUITE_P(Votes, CutClassPanels,
                         ::testing::Values(CutClassCase{0, 0, 0, 43, "1", "99%"},
                                           CutClassCase{0, 0, 2, 43, "1", "83%"},
                                           CutClassCase{0, 2, 2, 43, "1", "67%"},
                                           CutClassCase{0, 2, 2, 45, "1", "50%"},
                                           CutClassCase{10, 0, 0, 43, "UNDETERMINED", ""}));

TEST_F(GemPriceTest, AColoredStoneShowsItsNatureAndHelp) {
    Gem_Rec& g = CurrentGem;
    g.numStone = 56;
    g.txtStone = QStringLiteral("Sapphire");
    g.txtNature = QStringLiteral("Natural");
    g.txtClarity = QStringLiteral("Eye clean");
    g.txtColor = QStringLiteral("Blue");
    g.txtQuantity = QStringLiteral("3");
    frmGemPrice* s = open();
    EXPECT_TRUE(s->picDiamond->isHidden());
    EXPECT_FALSE(s->picGem->isHidden());
    EXPECT_EQ(s->pnlNature->text(), "Natural");
    EXPECT_EQ(s->pnlClarity->text(), "Eye clean");
    EXPECT_EQ(s->pnlColor->text(), "Blue");
    EXPECT_EQ(s->pnlQuantity->text(), "3");
    EXPECT_EQ(s->lblStone->text(), "Sapphire");
    EXPECT_EQ(s->helpTopic(), 401);
}

// 1500 per carat times 1.25 carats is a cost of 1875. The 10% discount takes off 187.50, leaving
// 1687.50; the 100% markup adds the same again, giving 3375.
TEST_F(GemPriceTest, ByWeightWorkedExample) {
    frmGemPrice* s = open();
    EXPECT_EQ(s->helpTopic(), 400);
    s->btnPrice[0]->click();
    EXPECT_TRUE(s->cmdPrice->isEnabled());
    EXPECT_EQ(s->lblCostPrice->text(), "(per carat):");
    s->txtCostPrice->setText(QStringLiteral("1500"));
    s->txtDiscount->setText(QStringLiteral("10"));
    s->txtMarkup->setText(QStringLiteral("100"));
    EXPECT_EQ(s->pnlRetailPrice->text(), "$3,375");
    s->cmdOk_Click();
    EXPECT_TRUE(closedOk());
    const Gem_Rec& g = CurrentGem;
    // The record holds amounts for the whole weight, not the percentages or the price per carat;
    // the cost text alone keeps the 1500 as typed.
    EXPECT_FLOAT_EQ(g.numCost_Price, 1875);
    EXPECT_FLOAT_EQ(g.numDiscount, 187.5f);
    EXPECT_FLOAT_EQ(g.numMarkup, 1687.5f);
    EXPECT_FLOAT_EQ(g.numRetail_Price, 3375);
    EXPECT_EQ(g.txtCost_Price, "1500");
}

TEST_F(GemPriceTest, ATotalWeightChangedSinceStoresTheFreshCostOnOk) {
    frmGemPrice* s = open();
    s->btnPrice[0]->click();
    s->txtCostPrice->setText(QStringLiteral("1500"));
    s->cmdOk_Click();
    EXPECT_FLOAT_EQ(CurrentGem.numCost_Price, 1875);
    // The new weight makes the stored cost stale: 1500 times 1.5 is 2250, no longer 1875.
    // StepModified is cleared so that a true value afterwards can come only from the second visit,
    // in which nothing is typed.
    CurrentGem.numTotal_Weight = 1.5f;
    StepModified = kFalse;
    s = open();
    s->cmdOk_Click();
    EXPECT_TRUE(closedOk());
    EXPECT_EQ(StepModified, kTrue);
    EXPECT_FLOAT_EQ(CurrentGem.numCost_Price, 2250);
    EXPECT_FLOAT_EQ(CurrentGem.numRetail_Price, 2250);
}

// Pricing by weight needs a total above zero. With 0 or -1 its button is disabled, and loading the
// screen already writes -1 over the stored method in CurrentGem.
TEST_F(GemPriceTest, WithoutAWeightByWeightIsOffAndAStoredMethodStaysCleared) {
    Gem_Rec& g = CurrentGem;
    g.numType_Of_Price = 0;
    g.txtCost_Price = QStringLiteral("1500");
    for (float weight : {0.0f, -1.0f}) {
        // Set again on each round, because the previous opening left -1 here.
        g.numType_Of_Price = 0;
        g.numTotal_Weight = weight;
        frmGemPrice* s = open();
        EXPECT_FALSE(s->btnPrice[0]->isEnabled());
        EXPECT_TRUE(s->btnPrice[1]->isEnabled());
        EXPECT_EQ(g.numType_Of_Price, -1);
        EXPECT_EQ(s->PriceMethod, -1);
        s->cmdOk_Click();
        EXPECT_EQ(box.codes().back(), "Prc1");
        // Cancel asks nothing, the cleared method stays.
        s->cmdCancel_Click();
        EXPECT_TRUE(box.questions().isEmpty());
        EXPECT_EQ(g.numType_Of_Price, -1);
    }
}

// Method 7 has no button, so it must load as -1 with nothing checked rather than be used as an
// index.
TEST_F(GemPriceTest, AStoredMethodNotOfferedLoadsAsNone) {
    CurrentGem.numType_Of_Price = 7;
    frmGemPrice* s = open();
    EXPECT_EQ(s->PriceMethod, -1);
    for (QRadioButton* b : s->btnPrice)
        EXPECT_FALSE(b->isChecked());
}

} // namespace
