// The stone hub: its steps and guided pass with stand-ins for the step screens, then the
// whole Details -> New -> species -> shape walk under the program's own registrations.
#include "quillon/gems/frmGemStone.h"

#include "common/modDispatch.h"
#include "core/modService.h"
#include "core/records.h"
#include "platform/widgets/FlexGrid.h"
#include "quillon/frmDetails.h"
#include "quillon/frmJewelry.h"
#include "quillon/frmMain.h"
#include "quillon/gems/ShapeScreen.h"
#include "quillon/gems/frmGemPrice.h"
#include "quillon/gems/frmGemWeight.h"
#include "quillon/modCalc.h"
#include "quillon/gems/frmStone.h"
#include "quillon/modGemCatalogue.h"
#include "quillon/modReturn.h"
#include "tests/quillon/ScreenFixture.h"
#include "tests/support/FakeServices.h"
#include "tests/support/StandIn.h"
#include "common/ScreenNames.h"
#include "tests/support/StandInNames.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

using quillon::frmGemStone;
using test::StandIn;

namespace {

const QString kHub = screens::frmGemStone;
const QString kBelow = standins::frmBelow;
const char* const kStepScreens[] = {
    screens::frmStone,   screens::frmShapeDiamond, screens::frmShapeGemstone, screens::frmGemWeight,
    screens::frmDiamond, screens::frmColored,      screens::frmGemPrice};

class StoneHubTest : public test::QuillonScreenTest {
protected:
    StoneHubTest() {
        folder.folder = QStringLiteral(QUILLON_PROGRAM_DIR); // the catalogue's pictures
        LoadGemCatalogue();
        RegisterForm(kBelow, [] { return new StandIn; });
        RegisterForm(kHub, [] { return new frmGemStone; });
        // Without this handler a closing step would not reach the hub's logic, and no later step
        // would be opened.
        RegisterReturnHandler(kHub, quillon::OnGemStoneChildClosed);
        for (const char* name : kStepScreens)
            RegisterForm(QString::fromLatin1(name), [] { return new StandIn; });
        StepModified = kFalse;
    }

    // Prepares CurrentGem as the details screen does and opens the hub with return code 0.
    void openHub(bool diamond, int16_t editMode) {
        // The reset comes first, since it would wipe the kind and species set below.
        ResetGemRecord();
        CurrentGem.numDiamond_Rec = toFlag(diamond);
        if (diamond) {
            CurrentGem.numStone = kDiamondSpecies;
            CurrentGem.txtStone = GetGemName(kDiamondSpecies);
        } else if (editMode == 1) {
            // A new colored stone gets no species here, as choosing one is its first step. An
            // existing one starts as a sapphire, species 56, with the oval shape 12.
            CurrentGem.numStone = 56;
            CurrentGem.txtStone = QStringLiteral("Sapphire");
        }
        if (editMode == 1) {
            CurrentGem.numShape = 12;
            CurrentGem.txtShape = QStringLiteral("Oval");
        }
        if (FormStackTop < 0)
            GoToForm(kBelow);
        // Set before the call, because the hub decides by it while opening: 0 starts the guided
        // pass at once, 1 shows the hub and its steps. Once the hub is on top, EditMode reads 1 in
        // either case.
        EditMode = editMode;
        CallForm(kHub, 0);
        QCoreApplication::processEvents();
    }
    void closeTop(bool ok, int16_t stepModified) {
        // Must be set before closing, since the hub's return handling runs on the close and treats
        // an OK with a change differently from one without.
        StepModified = stepModified;
        if (ok)
            CloseFormOk();
        else
            CloseFormCancel();
        QCoreApplication::processEvents();
    }
    // Runs words: "ok", "ok*" (OK that stored a change), "cancel", or a step's name (its
    // button is clicked).
    void run(const QString& script) {
        // The order has to match the hub's step numbers, as the position in this list is passed to
        // cmdStep_Click.
        const QStringList steps = {"Stone", "Shape", "Weight", "Attributes", "Price"};
        for (const QString& word : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (word == QLatin1String("ok"))
                closeTop(true, kFalse);
            else if (word == QLatin1String("ok*"))
                closeTop(true, kTrue);
            else if (word == QLatin1String("cancel"))
                closeTop(false, kFalse);
            else {
                // A misspelt word fails the test but leaves only this helper; the calling test
                // goes on with its checks.
                ASSERT_TRUE(steps.contains(word)) << word.toStdString();
                hub()->cmdStep_Click(int(steps.indexOf(word)));
            }
        }
    }

    frmGemStone* hub() const { return qobject_cast<frmGemStone*>(FindLoadedForm(kHub)); }
    // The code is read from the hub's own stack entry, so it can be checked while a step covers
    // the hub. -99 means the hub is not on the stack.
    int16_t hubCode() const {
        const int16_t at = FindFormInStack(kHub);
        return at >= 0 ? FormStackEntries[size_t(at)].ReturnCode : -99;
    }
    // "SHWAPF" with "-" for each disabled step.
    QString enabled() const {
        // One letter per step, the last being Finish. A "?" marks a step whose button and label
        // disagree, which matches no expected string and so fails the comparison. For example,
        // "SHW---" means the stone, shape and weight steps are open and the rest closed.
        const QString letters = QStringLiteral("SHWAPF");
        QString s;
        for (int step = 0; step <= hub()->finishIndex(); ++step) {
            const bool on = hub()->stepButton(step)->isEnabled();
            s += on != hub()->stepLabel(step)->isEnabled() ? QChar('?')
                 : on                                      ? letters[step]
                                                           : QChar('-');
        }
        return s;
    }
    // The pointer is given as the button's object name, or "none" for a negative step, so that a
    // failure names the button.
    QString pointer() const {
        const int step = hub()->pointerStep();
        return step < 0 ? QStringLiteral("none") : hub()->stepButton(step)->objectName();
    }
    QString focused() const {
        // Asks for the focus widget inside the hub's window, which Qt remembers even when that
        // window is not the active one.
        QWidget* w = hub()->focusWidget();
        return w ? w->objectName() : QString();
    }
};

// A starting stone, a script and the state expected after it. The code counts only while a step is
// on top, and focus and mark only while the hub is; an empty focus is not checked. In the guided
// pass the first two steps carry codes 6 and 7, six above their step numbers 0 and 1.
struct Scenario {
    const char* name;
    bool diamond;
    int16_t editMode;
    const char* script;
    const char* top; // the screen on top afterwards
    int16_t code;    // the hub's return code while a step is open on top
    const char* enabled;
    const char* pointer;
    const char* focus; // when the hub is on top
    bool marked;       // HubModified, when the hub is on top
};

// GoogleTest finds this overload by argument lookup and prints the scenario's name in failure
// messages instead of its raw bytes.
void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

class StoneHubScenario : public StoneHubTest, public ::testing::WithParamInterface<Scenario> {};

// The cases turn on what an OK means. "Shape ok*" on an existing stone closes the steps after
// Weight ("SHW---"), while "Shape ok" leaves all open and only moves the pointer on. A new stone's
// completed pass counts as changed even when no step reported a change, and a cancelled step ends
// the pass with the pointer on that step.
TEST_P(StoneHubScenario, Runs) {
    const Scenario& s = GetParam();
    openHub(s.diamond, s.editMode);
    run(QString::fromLatin1(s.script));
    EXPECT_EQ(topName(), QString::fromLatin1(s.top));
    EXPECT_EQ(enabled(), QString::fromLatin1(s.enabled));
    EXPECT_EQ(pointer(), QString::fromLatin1(s.pointer));
    if (topName() == kHub) {
        EXPECT_EQ(EditMode, 1);
        if (*s.focus) {
            EXPECT_EQ(focused(), QString::fromLatin1(s.focus));
        }
        EXPECT_EQ(hub()->hubModified(), s.marked);
    } else {
        EXPECT_TRUE(hub()->isHidden());
        EXPECT_EQ(hubCode(), s.code);
        // The one activation is the opening itself. A second would mean the hub flashed up between
        // two steps of the pass.
        EXPECT_EQ(hub()->activationCount(), 1); // the hub never showed in between
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(EdgeCases, StoneHubScenario, ::testing::Values(
    Scenario{"NewDiamondOpensIntoItsShapeScreen", true, 0, "",
             screens::frmShapeDiamond, 7, "-H----", "cmdShape", "", false},
    Scenario{"NewDiamondPassNeverOpensStone", true, 0, "ok ok ok ok",
             screens::frmGemStone, 0, "-HWAPF", "cmdNext", "cmdNext", true},
    Scenario{"NewColoredStoneOpensIntoThePicker", false, 0, "",
             screens::frmStone, 6, "S-----", "cmdStone", "", false},
    Scenario{"PickerOkOpensTheShapeScreenAtOnce", false, 0, "ok*",
             screens::frmShapeGemstone, 7, "SH----", "cmdShape", "", false},
    Scenario{"WeightCancelledInThePass", false, 0, "ok* ok* cancel",
             screens::frmGemStone, 0, "SHW---", "cmdWeight", "cmdWeight", true},
    Scenario{"AfterThePassStepsOpenInOrder", false, 0, "ok* ok* cancel Weight ok",
             screens::frmGemStone, 0, "SHWA--", "cmdAttributes", "cmdAttributes", true},
    Scenario{"AfterThePassFinishOpensLast", false, 0,
             "ok* ok* cancel Weight ok Attributes ok Price ok",
             screens::frmGemStone, 0, "SHWAPF", "cmdNext", "cmdNext", true},
    Scenario{"CompletedPassMarksTheStone", false, 0, "ok ok ok ok ok",
             screens::frmGemStone, 0, "SHWAPF", "cmdNext", "cmdNext", true},
    Scenario{"PriceCancelledAtTheEndOfThePass", false, 0, "ok ok ok ok cancel",
             screens::frmGemStone, 0, "SHWAP-", "cmdPrice", "cmdPrice", true},
    Scenario{"ExistingShapeChanged", false, 1, "Shape ok*",
             screens::frmGemStone, 0, "SHW---", "cmdWeight", "cmdWeight", true},
    Scenario{"ExistingShapeUnchanged", false, 1, "Shape ok",
             screens::frmGemStone, 0, "SHWAPF", "cmdWeight", "cmdWeight", false},
    Scenario{"ExistingDiamondHasNoStoneStep", true, 1, "",
             screens::frmGemStone, 0, "-HWAPF", "cmdShape", "", false},
    Scenario{"ExistingDiamondShapeChanged", true, 1, "Shape ok*",
             screens::frmGemStone, 0, "-HW---", "cmdWeight", "cmdWeight", true},
    Scenario{"ExistingSpeciesChangedKeepsStoneOpen", false, 1, "Stone ok*",
             screens::frmGemStone, 0, "SH----", "cmdShape", "cmdShape", true},
    Scenario{"ExistingStepCancelledChangesNothing", false, 1, "Attributes cancel",
             screens::frmGemStone, 0, "SHWAPF", "cmdStone", "cmdStone", false},
    Scenario{"PickerCancelledLeavesOnlyStoneUnmarked", false, 0, "cancel",
             screens::frmGemStone, 0, "S-----", "cmdStone", "cmdStone", false},
    Scenario{"NewDiamondShapeCancelledLeavesOnlyShapeUnmarked", true, 0, "cancel",
             screens::frmGemStone, 0, "-H----", "cmdShape", "cmdShape", false}));
// clang-format on

TEST_F(StoneHubTest, ScreensByKindOfStone) {
    openHub(true, 1);
    run("Shape");
    EXPECT_EQ(topName(), screens::frmShapeDiamond);
    EXPECT_EQ(hubCode(), quillon::StepShape);
    run("ok Attributes");
    EXPECT_EQ(topName(), screens::frmDiamond);
    EXPECT_EQ(hubCode(), quillon::StepAttributes);
    run("ok Price");
    EXPECT_EQ(topName(), screens::frmGemPrice);
    EXPECT_EQ(hubCode(), quillon::StepPrice);
    run("cancel");
    hub()->cmdCancel_Click();

    openHub(false, 1);
    run("Shape");
    EXPECT_EQ(topName(), screens::frmShapeGemstone);
    run("ok Weight");
    EXPECT_EQ(topName(), screens::frmGemWeight);
    EXPECT_EQ(hubCode(), quillon::StepWeight);
    run("ok Attributes");
    EXPECT_EQ(topName(), screens::frmColored);
}

TEST_F(StoneHubTest, FinishAndCancelResults) {
    // Steps opened and closed without a change: Finish reports no change.
    openHub(false, 1);
    // One step ends with OK and one with Cancel, neither with a change, so Finish must return OK
    // with StepModified false.
    run("Shape ok Weight cancel");
    hub()->cmdNext_Click();
    EXPECT_EQ(topName(), kBelow);
    EXPECT_EQ(LastFormOk, kTrue);
    EXPECT_EQ(StepModified, kFalse);

    // Nothing changed: Cancel closes without a question.
    openHub(true, 1);
    hub()->cmdCancel_Click();
    EXPECT_EQ(topName(), kBelow);
    EXPECT_EQ(LastFormOk, kFalse);

    // The cancelled picker of a new stone: Cancel closes without a question too.
    openHub(false, 0);
    run("cancel");
    hub()->cmdCancel_Click();
    EXPECT_EQ(topName(), kBelow);
    // Covers the cancels of both stones above, the untouched diamond and the new stone without a
    // species.
    EXPECT_TRUE(box.questions().isEmpty());

    // A completed pass: Finish hands the stone over as changed.
    openHub(true, 0);
    // Four steps are enough for a diamond, whose pass starts at the shape. None of them reports a
    // change, yet Finish does, because the stone itself is new.
    run("ok ok ok ok");
    hub()->cmdNext_Click();
    EXPECT_EQ(LastFormOk, kTrue);
    EXPECT_EQ(StepModified, kTrue);
}

// When the next screen cannot be opened, the pass must end on a visible hub rather than leave it
// hidden. The weight step stays disabled although the pointer stands on it, and the changes made
// so far still count.
TEST_F(StoneHubTest, WeightScreenMissingEndsThePassThere) {
    UnregisterForm(screens::frmGemWeight);
    openHub(false, 0);
    run("ok* ok*");
    EXPECT_EQ(topName(), kHub);
    EXPECT_EQ(enabled(), "SH----");
    EXPECT_EQ(pointer(), "cmdWeight");
    EXPECT_EQ(EditMode, 1);
    EXPECT_TRUE(hub()->hubModified());
    // This calls the step's handler directly, past the disabled button, so the handler itself has
    // to cope with a screen that is not registered.
    run("Weight");
    EXPECT_EQ(topName(), kHub);
}

TEST_F(StoneHubTest, HelpTopicByKindOfStone) {
    openHub(true, 1);
    EXPECT_EQ(hub()->helpTopic(), 300);
    hub()->cmdCancel_Click();
    openHub(false, 1);
    EXPECT_EQ(hub()->helpTopic(), 301);
}

// The hub opens straight into the picker, so its buttons are first read while it is hidden. The
// record is then filled in the picker's place.
TEST_F(StoneHubTest, StoneAndShapeButtonsShowTheRecord) {
    openHub(false, 0);
    const QToolButton* stone = hub()->cmdStone;
    EXPECT_FALSE(stone->icon().isNull()); // the design picture while no species is known
    EXPECT_TRUE(stone->text().isEmpty());
    CurrentGem.numStone = 56;
    // The ampersand checks the escaping: Qt takes a single one in a button's text as a shortcut
    // mark, so the hub has to double it to show it.
    CurrentGem.txtStone = QStringLiteral("Sap&phire");
    CurrentGem.numShape = 12;
    CurrentGem.txtShape = QStringLiteral("Oval");
    // The picker's OK leads on to the shape screen; cancelling that brings the hub to the front
    // with its buttons refreshed from the record.
    run("ok* cancel");
    EXPECT_EQ(stone->text(), "Sap&&phire");
    EXPECT_FALSE(stone->icon().isNull());
    EXPECT_EQ(hub()->cmdShape->text(), "Oval");
    EXPECT_FALSE(hub()->cmdShape->icon().isNull());

    // A code outside the catalogue shows no picture.
    CurrentGem.numStone = 200;
    run("Stone ok");
    EXPECT_TRUE(stone->icon().isNull());
}

// ---- Under the program's own registrations ---------------------------------------------

class StoneWizardTest : public test::QuillonScreenTest {
protected:
    // Each test starts on the details screen, reached through the main menu as a user would.
    // Records, factors and flags are global, so they are set before any screen opens and reads
    // them.
    StoneWizardTest() {
        folder.folder = QStringLiteral(QUILLON_PROGRAM_DIR);
        LoadGemCatalogue();
        ResetJewelryRecord();
        CurrentJewelry.numType_Of_Tax = -1;
        CurrentJewelry.numType_Of_Tax2 = -1;
        CurrentJewelry.numType_Of_Sale = -1;
        Factors = Factors_Rec{};
        Factors.Value_Display_Factor = -2;
        ShapeNames.clear();
        StepModified = ItemModified = EditMode = 0;
        quillon::RegisterQuillonForms();
        // The clean-up at exit would delete files of the program folder.
        SetFormStackHooks({quillon::CreateFormByName, quillon::DispatchChildClosed, {}});
        GoToForm(screens::frmMain);
        menu()->cmdDetails_Click();
        QCoreApplication::processEvents();
    }
    void standInsForLaterSteps() {
        for (const char* name : {screens::frmGemWeight, screens::frmDiamond, screens::frmColored,
                                 screens::frmGemPrice})
            RegisterForm(QString::fromLatin1(name), [] { return new StandIn; });
    }

    // Lets the queued activations run, each of which may show the next screen.
    static void settle() {
        // One round may not be enough, since handling one activation can queue another, as when a
        // closing step leads to the next screen.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    quillon::frmMain* menu() const { return qobject_cast<quillon::frmMain*>(FormStack[0]); }
    template <class F> F* top() const { return qobject_cast<F*>(CurrentForm()); }

    // New on the Gems tab, Sapphire on the picker, Oval and Faceted on the shape screen.
    void newSapphire() {
        // A failed assertion in here returns only from this helper, so callers check the screen on
        // top themselves before using it.
        auto* details = top<quillon::frmDetails>();
        ASSERT_NE(details, nullptr);
        details->cmdTab->setCurrentIndex(kTabColoredStones);
        details->cmdAdd_Click();
        settle();
        auto* picker = top<quillon::frmStone>();
        ASSERT_NE(picker, nullptr);
        EXPECT_FALSE(picker->cmdStone[0]->icon().isNull()); // the species icons
        picker->cmdTab->setCurrentIndex(2);
        // The button is looked up by species code, so the walk does not depend on where Sapphire
        // sits on the tab. If no button carries 56, the -1 remains and the assertion stops before
        // it is used as an index.
        int sapphire = -1;
        for (int i = 0; i < quillon::frmStone::kButtonCount; ++i)
            if (picker->buttonSpecies(i) == 56)
                sapphire = i;
        ASSERT_GE(sapphire, 0);
        EXPECT_EQ(picker->cmdStone[size_t(sapphire)]->text(), "Sapphire");
        picker->cmdStone[size_t(sapphire)]->click();
        settle();
        auto* shape = top<quillon::frmShapeGemstone>();
        ASSERT_NE(shape, nullptr);
        shape->cmdShape[12]->click();
        shape->cmdCutMethod[0]->click();
        shape->cmdOk->click();
        settle();
    }
};

// New on the diamonds tab skips the picker, as the species is already settled, and lands on the
// shape screen.
TEST_F(StoneWizardTest, NewAndSelectAreOpenForStones) {
    auto* details = top<quillon::frmDetails>();
    ASSERT_NE(details, nullptr);
    for (int16_t tab : {kTabDiamonds, kTabColoredStones}) {
        details->cmdTab->setCurrentIndex(tab);
        EXPECT_TRUE(details->cmdAdd->isEnabled()) << tab;
        EXPECT_TRUE(details->cmdUpdate->isEnabled()) << tab;
    }
    details->cmdTab->setCurrentIndex(kTabDiamonds);
    details->cmdAdd_Click();
    settle();
    EXPECT_EQ(topName(), screens::frmShapeDiamond);
}

// The same rule as for a missing weight screen, now reached through real screens: the steps
// already passed stay open, and the pointer waits on step 3, Attributes, which is disabled.
TEST_F(StoneWizardTest, WithoutTheAttributesScreenThePassStopsAfterWeight) {
    UnregisterForm(screens::frmColored);
    // Two decimals, so the given weight of 2.15 is kept as entered.
    Factors.Carat_Rounding_Factor = -2;
    newSapphire();
    auto* weight = top<quillon::frmGemWeight>();
    ASSERT_NE(weight, nullptr);
    weight->btnMountedUnmounted[0]->click();
    weight->btnWeight[0]->click();
    weight->txtGivenStoneWeight->setText(QStringLiteral("2.15"));
    weight->btnActualEstimated[0]->click();
    weight->cmdOk->click();
    settle();
    auto* hub = top<frmGemStone>();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(CurrentGem.numStone, 56);
    EXPECT_EQ(CurrentGem.txtShape, "Oval");
    EXPECT_EQ(CurrentGem.txtCutMethod, "Faceted");
    EXPECT_FLOAT_EQ(CurrentGem.numTotal_Weight, 2.15f);
    EXPECT_TRUE(hub->cmdStone->isEnabled());
    EXPECT_TRUE(hub->cmdShape->isEnabled());
    EXPECT_TRUE(hub->cmdWeight->isEnabled());
    EXPECT_FALSE(hub->cmdAttributes->isEnabled());
    EXPECT_FALSE(hub->cmdPrice->isEnabled());
    EXPECT_FALSE(hub->cmdNext->isEnabled());
    EXPECT_EQ(hub->pointerStep(), 3);
    EXPECT_EQ(hub->cmdStone->text(), "Sapphire");
    EXPECT_EQ(hub->cmdShape->text(), "Oval");
}

TEST_F(StoneWizardTest, FinishAddsTheStoneAndSelectReopensIt) {
    standInsForLaterSteps();
    newSapphire();
    // The screens must come up in this order by themselves; each OK here stands for the user
    // finishing that step.
    for (const char* screen : {screens::frmGemWeight, screens::frmColored, screens::frmGemPrice}) {
        ASSERT_EQ(topName(), screen);
        CurrentGem.numRetail_Price = 300;
        StepModified = kTrue;
        CloseFormOk();
        settle();
    }
    auto* hub = top<frmGemStone>();
    ASSERT_NE(hub, nullptr);
    // hasFocus() needs an active window, which a test run may not have, so the hub's remembered
    // focus widget is accepted as well.
    EXPECT_TRUE(hub->cmdNext->hasFocus() || hub->focusWidget() == hub->cmdNext);
    hub->cmdNext_Click();
    settle();

    auto* details = top<quillon::frmDetails>();
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->EntryCount(kTabColoredStones), 1);
    EXPECT_EQ(details->cmdTab->tabText(kTabColoredStones), "Gems (1)");
    EXPECT_EQ(details->grdTab[kTabColoredStones]->TextMatrix(1, 1), "Sapphire");

    // Select acts on the current grid row, so the stone's row is chosen first.
    details->grdTab[kTabColoredStones]->setRow(1);
    details->cmdUpdate_Click();
    settle();
    hub = top<frmGemStone>();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(EditMode, 1);
    // A stored stone has passed all its steps, so they are all open, Finish included.
    for (int step = 0; step <= hub->finishIndex(); ++step)
        EXPECT_TRUE(hub->stepButton(step)->isEnabled()) << step;
    EXPECT_EQ(hub->cmdShape->text(), "Oval");
}

// A diamond from New to Finish through the real weight and price screens (a stand-in grades
// it), then reshaped: the later steps are passed again and the row and total follow.
TEST_F(StoneWizardTest, ComputedDiamondPricedByWeightFollowsAShapeChange) {
    // The computed weight depends on these tables, and the factors round carats to two decimals
    // and money to whole dollars.
    InitWeightFactorTables();
    Factors.Carat_Rounding_Factor = -2;
    Factors.Carat_Display_Factor = -2;
    Factors.Value_Rounding_Factor = 0;
    Factors.Value_Display_Factor = 0;
    RegisterForm(screens::frmDiamond, [] { return new StandIn; });
    auto* details = top<quillon::frmDetails>();
    ASSERT_NE(details, nullptr);
    // Kept so that the later checks measure what this stone adds, whatever the total started from.
    const float totalBefore = details->GrandTotalValue;
    details->cmdTab->setCurrentIndex(kTabDiamonds);
    details->cmdAdd_Click();
    settle();
    auto* shape = top<quillon::frmShapeDiamond>();
    ASSERT_NE(shape, nullptr);
    shape->cmdShape[0]->click();
    shape->cmdOk->click();
    settle();

    auto* weight = top<quillon::frmGemWeight>();
    ASSERT_NE(weight, nullptr);
    weight->btnMountedUnmounted[0]->click();
    weight->btnWeight[2]->click();
    weight->txtLength->setText(QStringLiteral("6.5"));
    weight->txtWidth->setText(QStringLiteral("6.5"));
    weight->txtDepth->setText(QStringLiteral("4.0"));
    weight->btnVisible[0]->click();
    weight->cmdCompute->click();
    EXPECT_EQ(weight->txtComputedWeight->text(), "1.03");
    weight->cmdOk->click();
    settle();
    ASSERT_EQ(topName(), screens::frmDiamond);
    CloseFormOk();
    settle();

    auto* price = top<quillon::frmGemPrice>();
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->pnlTotalWeight->text(), "1.03");
    price->btnPrice[0]->click();
    price->txtCostPrice->setText(QStringLiteral("1500"));
    price->txtMarkup->setText(QStringLiteral("100"));
    // 1500 times 1.03 carats is 1545, and the 100% markup doubles it to 3090.
    EXPECT_EQ(price->pnlRetailPrice->text(), "$3,090");
    price->cmdOk->click();
    settle();
    auto* hub = top<frmGemStone>();
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(hub->cmdNext->isEnabled());
    hub->cmdNext_Click();
    settle();

    details = top<quillon::frmDetails>();
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->EntryCount(kTabDiamonds), 1);
    EXPECT_FLOAT_EQ(details->DiamondsValue, 3090);
    EXPECT_FLOAT_EQ(details->GrandTotalValue, totalBefore + 3090);

    // Reopened and reshaped as a heart.
    details->grdTab[kTabDiamonds]->setRow(1);
    details->cmdUpdate_Click();
    settle();
    hub = top<frmGemStone>();
    ASSERT_NE(hub, nullptr);
    hub->cmdShape->click();
    settle();
    shape = top<quillon::frmShapeDiamond>();
    ASSERT_NE(shape, nullptr);
    // The heart has a weight factor of its own, so the same measurements no longer give 1.03
    // carats and the steps after Weight are closed again.
    shape->cmdShape[10]->click();
    shape->cmdOk->click();
    settle();
    hub = top<frmGemStone>();
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(hub->cmdWeight->isEnabled());
    EXPECT_FALSE(hub->cmdAttributes->isEnabled());
    EXPECT_FALSE(hub->cmdPrice->isEnabled());
    EXPECT_FALSE(hub->cmdNext->isEnabled());

    hub->cmdWeight->click();
    settle();
    weight = top<quillon::frmGemWeight>();
    ASSERT_NE(weight, nullptr);
    // OK alone is enough: the weight is worked out afresh for the new shape, 1.00 instead of 1.03,
    // without Compute being clicked.
    weight->cmdOk->click();
    settle();
    EXPECT_FLOAT_EQ(CurrentGem.numStone_Weight, 1.0f);
    EXPECT_FLOAT_EQ(CurrentGem.numTotal_Weight, 1.0f);
    hub = top<frmGemStone>();
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(hub->cmdAttributes->isEnabled());
    // Outside the guided pass each OK opens just the following step, so Price waits until
    // Attributes has been passed.
    EXPECT_FALSE(hub->cmdPrice->isEnabled());
    EXPECT_FALSE(hub->cmdNext->isEnabled());

    hub->cmdAttributes->click();
    settle();
    ASSERT_EQ(topName(), screens::frmDiamond);
    CloseFormOk();
    settle();
    hub = top<frmGemStone>();
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(hub->cmdPrice->isEnabled());
    hub->cmdPrice->click();
    settle();
    price = top<quillon::frmGemPrice>();
    ASSERT_NE(price, nullptr);
    // Nothing is typed this time. The stored 1500 per carat and 100% markup meet the new weight:
    // 1500 times 1.00, doubled, is 3000.
    EXPECT_EQ(price->pnlRetailPrice->text(), "$3,000");
    price->cmdOk->click();
    settle();
    EXPECT_FLOAT_EQ(CurrentGem.numRetail_Price, 3000);
    hub = top<frmGemStone>();
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(hub->cmdNext->isEnabled());
    hub->cmdNext_Click();
    settle();

    details = top<quillon::frmDetails>();
    ASSERT_NE(details, nullptr);
    // Still one entry: the reshaped stone replaces its row, and the total falls from 3090 to 3000
    // above its start instead of growing by both.
    EXPECT_EQ(details->EntryCount(kTabDiamonds), 1);
    EXPECT_FLOAT_EQ(details->DiamondsValue, 3000);
    EXPECT_FLOAT_EQ(details->GrandTotalValue, totalBefore + 3000);
}

// Index 7 is the one kind expected without a picture. The screen is built directly, with neither
// the fixture nor the form stack.
TEST(JewelryKinds, SevenKindsShowTheirPictures) {
    quillon::frmJewelry screen;
    for (int i = 0; i < quillon::frmJewelry::kKindCount; ++i)
        EXPECT_EQ(screen.pnlJewel[i]->icon().isNull(), i == 7) << i;
}

} // namespace
