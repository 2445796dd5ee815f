// The stone weight screen: layout by weighing method, the checks on OK, the store, the change
// test, and the weights kept fresh after a shape or cut change.
#include "quillon/gems/frmGemWeight.h"

#include "common/modDispatch.h"
#include "core/modService.h"
#include "core/records.h"
#include "platform/widgets/Twips.h"
#include "quillon/modCalc.h"
#include "quillon/modGemCatalogue.h"
#include "tests/quillon/ScreenFixture.h"
#include "tests/support/FakeServices.h"
#include "tests/support/StandIn.h"
#include "common/ScreenNames.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <functional>

using quillon::frmGemWeight;
using test::StandIn;

namespace {

const QString kBelow = screens::frmGemStone;
constexpr int16_t kSapphire = 56;

class GemWeightTest : public test::QuillonScreenTest {
protected:
    GemWeightTest() {
        folder.folder = QStringLiteral(QUILLON_PROGRAM_DIR);
        LoadGemCatalogue();
        InitWeightFactorTables();
        RegisterForm(kBelow, [] { return new StandIn; });
        RegisterForm(screens::frmGemWeight, [] { return new frmGemWeight; });
        // Starts from a blank set of factors. The two factors of -2 keep weights at two decimals,
        // as in the 1.03 of the compute tests, and the depth factor turns a diameter into a depth:
        // 6.5 x 0.593 = 3.85, shown as 3.9.
        Factors = Factors_Rec{};
        Factors.Carat_Rounding_Factor = -2;
        Factors.Carat_Display_Factor = -2;
        Factors.Depth_Factor = 0.593f;
        // The captions are a global list whose order matters. The expected length and width
        // captions in the WeightLoad rows are copies of these strings, so a change here must be
        // repeated there.
        ScreenLabels = {"Measurements:",
                        "Max. Diameter:",
                        "Min. Diameter:",
                        "Length:",
                        "Width:",
                        "Depth:",
                        "mm",
                        "Width 1:",
                        "Width 2:",
                        ""};
        // The default stone is a round diamond. A test that needs another one calls diamond() or
        // colored() again before open(). StepModified is cleared last, so a later kTrue comes from
        // what the test itself did.
        diamond(0);
        StepModified = kFalse;
    }
    // Resets the whole record first, so whatever a test wants to preset must be set after this
    // call. The diamond flag keeps the value the reset gives it, whereas colored() has to switch
    // it off.
    static void diamond(int16_t shape) {
        ResetGemRecord();
        CurrentGem.numStone = kDiamondSpecies;
        CurrentGem.txtStone = QStringLiteral("Diamond");
        CurrentGem.numShape = shape;
        CurrentGem.txtShape = GetShapeDefaultName(shape);
    }
    // Also wipes the record first. The cut decides which frames appear: the tests use 0 for a
    // stone with neither special cut, 1 for a cabochon and 2 for a carved stone.
    static void colored(int16_t shape, int16_t cut) {
        ResetGemRecord();
        CurrentGem.numDiamond_Rec = kFalse;
        CurrentGem.numStone = kSapphire;
        CurrentGem.txtStone = QStringLiteral("Sapphire");
        CurrentGem.numShape = shape;
        CurrentGem.txtShape = GetShapeDefaultName(shape);
        CurrentGem.numCutMethod = cut;
    }
    frmGemWeight* open() {
        if (FormStackTop < 0)
            GoToForm(kBelow);
        CallForm(screens::frmGemWeight, 0);
        QCoreApplication::processEvents();
        return qobject_cast<frmGemWeight*>(CurrentForm());
    }
    // Both parts are needed: Cancel also returns to the form below, so the name alone would not
    // show that the screen was left through OK.
    bool closedOk() const {
        return CurrentForm() && CurrentForm()->objectName() == kBelow && LastFormOk == kTrue;
    }
    // A mounted round diamond of 6.5 x 6.5 x 4.0 mm with a computed weight, girdle not visible.
    static void fillComputedDiamond(frmGemWeight* s) {
        s->btnMountedUnmounted[0]->click();
        s->btnWeight[2]->click();
        s->txtLength->setText(QStringLiteral("6.5"));
        s->txtWidth->setText(QStringLiteral("6.5"));
        s->txtDepth->setText(QStringLiteral("4.0"));
        s->btnVisible[0]->click();
        // Compute reads the boxes as they stand, so the click has to follow the measurements. For
        // 6.5 x 6.5 x 4.0 the tests expect 1.03.
        s->cmdCompute->click();
    }
};

// ---- Layout by weighing method ------------------------------------------------------------

struct LayoutCase {
    // Index into btnWeight: 0 is the given weight of a single stone, 1 a given total, 2 a computed
    // weight and 3 no weight.
    int16_t method;
    const char* shown; // object names, blank-separated
    const char* hidden;
    const char* focus; // "" unchanged
};

// GoogleTest finds this overload through the type's namespace and prints its text when a row
// fails, instead of the raw bytes of the struct. It must stay in the same namespace as the struct.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << "method " << c.method; }

class WeightLayout : public GemWeightTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(WeightLayout, ShowsTheBoxesOfTheMethod) {
    const LayoutCase& c = GetParam();
    // A colored stone is needed because a diamond has the fourth method disabled, and click() does
    // nothing on a disabled button.
    colored(12, 0);
    frmGemWeight* s = open();
    ASSERT_NE(s, nullptr);
    // Puts the focus on a box that no method selects, so a row with an empty focus proves that the
    // click left the focus alone.
    s->txtReference->setFocus();
    s->btnWeight[size_t(c.method)]->click();
    for (const QString& name :
         QString::fromLatin1(c.shown).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        auto* w = s->findChild<QWidget*>(name);
        ASSERT_NE(w, nullptr) << name.toStdString();
        // isHidden() looks at the widget's own state and not at that of its parents, so a box
        // inside a hidden frame does not count as hidden by itself.
        EXPECT_FALSE(w->isHidden()) << name.toStdString();
    }
    for (const QString& name :
         QString::fromLatin1(c.hidden).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        auto* w = s->findChild<QWidget*>(name);
        ASSERT_NE(w, nullptr) << name.toStdString();
        EXPECT_TRUE(w->isHidden()) << name.toStdString();
    }
    const QString focus = QString::fromLatin1(c.focus);
    EXPECT_EQ(s->focusWidget()->objectName(), focus.isEmpty() ? "txtReference" : focus);
    // The buttons sit a third of their height below the frame, or below its top when hidden.
    const int frameTop = s->fraSpecs->y();
    // QRect::bottom() is the last pixel row inside the frame, hence the + 1. The 9 pixels are a
    // third of a 28-pixel button (420 twips at 15 per pixel). A frame at y = 100 with height 50
    // has its bottom at 149, so the buttons go to 159, or to 109 when the frame is hidden.
    const int expectedTop =
        s->fraSpecs->isHidden() ? frameTop + 9 : s->fraSpecs->geometry().bottom() + 1 + 9;
    EXPECT_EQ(s->cmdOk->y(), expectedTop);
    EXPECT_EQ(s->cmdCancel->y(), expectedTop);
    // Two button heights and a third below the buttons' top (to the pixel).
    EXPECT_NEAR(s->heightTwips(), platform::toTwips(expectedTop) + 2 * 420 + 140, 15);
}

// The total box shows for methods 0 and 2, where the total follows from the weight of one stone
// and the quantity; with method 1 the user types the total. Method 1 is also the row that hides
// fraSpecs and so exercises the other button position.
INSTANTIATE_TEST_SUITE_P(
    Methods, WeightLayout,
    ::testing::Values(
        LayoutCase{0,
                   "txtGivenStoneWeight fraActualEstimated txtTotalWeight lblTotalWeight fraSpecs "
                   "lblWeight",
                   "txtGivenTotalWeight txtComputedWeight cmdCompute", "txtGivenStoneWeight"},
        LayoutCase{1, "txtGivenTotalWeight fraActualEstimated lblWeight",
                   "txtTotalWeight lblTotalWeight txtGivenStoneWeight txtComputedWeight cmdCompute "
                   "fraSpecs",
                   "txtGivenTotalWeight"},
        LayoutCase{2, "txtComputedWeight txtTotalWeight cmdCompute fraSpecs lblWeight",
                   "fraActualEstimated txtGivenStoneWeight txtGivenTotalWeight", "txtLength"},
        LayoutCase{3, "fraSpecs",
                   "txtGivenStoneWeight txtGivenTotalWeight txtComputedWeight fraActualEstimated "
                   "txtTotalWeight lblTotalWeight cmdCompute lblWeight",
                   ""}));

// One frame serves both given methods and moves with the choice: it lines up by its bottom edge
// with the single weight box and by its top edge with the total box.
TEST_F(GemWeightTest, ActualEstimatedSitsBesideTheGivenBox) {
    frmGemWeight* s = open();
    s->btnWeight[0]->click();
    EXPECT_EQ(s->fraActualEstimated->geometry().bottom(),
              s->txtGivenStoneWeight->geometry().bottom());
    s->btnWeight[1]->click();
    EXPECT_EQ(s->fraActualEstimated->y(), s->txtGivenTotalWeight->y());
}

struct LoadCase {
    const char* name;
    bool diamondStone;
    int16_t shape;
    // Used for colored stones; the diamond rows carry -1 and diamond() never reads it.
    int16_t cut;
    // The method as the record holds it before the screen opens, which may be one the stone does
    // not allow or one that does not exist.
    int16_t storedMethod;
    bool option2, option3;
    // The method the screen ends up with after loading; -1 means no option is chosen.
    int16_t method;
    const char* lengthCaption;
    const char* widthCaption;
    bool width2Shown, depthButton, girdle, bulge, curvature, proportions;
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class WeightLoad : public GemWeightTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(WeightLoad, ByStoneShapeAndCut) {
    const LoadCase& c = GetParam();
    if (c.diamondStone)
        diamond(c.shape);
    else
        colored(c.shape, c.cut);
    // Must come after diamond() or colored(), which reset the record, and before open(), which
    // loads it.
    CurrentGem.numType_Of_Weight = c.storedMethod;
    frmGemWeight* s = open();
    EXPECT_EQ(s->btnWeight[2]->isEnabled(), c.option2);
    EXPECT_EQ(s->btnWeight[3]->isEnabled(), c.option3);
    EXPECT_EQ(s->WeighingMethod, c.method);
    EXPECT_EQ(s->lblLength->text(), c.lengthCaption);
    EXPECT_EQ(s->lblWidth->text(), c.widthCaption);
    EXPECT_EQ(!s->txtWidth2->isHidden(), c.width2Shown);
    EXPECT_EQ(!s->cmdDepth->isHidden(), c.depthButton);
    EXPECT_EQ(!s->fraGirdle->isHidden(), c.girdle);
    EXPECT_EQ(!s->fraBulge->isHidden(), c.bulge);
    EXPECT_EQ(!s->fraCurvature->isHidden(), c.curvature);
    EXPECT_EQ(!s->fraProportions->isHidden(), c.proportions);
    // The help page depends on the kind of stone alone, not on its shape or cut.
    EXPECT_EQ(s->helpTopic(), c.diamondStone ? 340 : 341);
}

// A stored method survives only if its option is enabled. Method 2 stays for the tapered diamond,
// but falls back to -1 for shape 18 and for the carved stone, where no estimate is offered; the
// unknown method 9 also becomes -1. Option 3 is open to the colored stones and closed to the
// diamonds, and the curvature frame appears for the cabochon alone.
INSTANTIATE_TEST_SUITE_P(
    Stones, WeightLoad,
    ::testing::Values(LoadCase{"RoundDiamond", true, 0, -1, -1, true, false, -1, "Max. Diameter:",
                               "Min. Diameter:", false, true, true, false, false, true},
                      LoadCase{"TaperedDiamond", true, 7, -1, 2, true, false, 2,
                               "Length:", "Width 1:", true, false, true, false, false, true},
                      LoadCase{"OtherRoundShapeClearsAComputedWeight", true, 18, -1, 2, false,
                               false, -1, "Max. Diameter:", "Min. Diameter:", false, true, true,
                               false, false, true},
                      LoadCase{"OvalCabochon", false, 12, 1, 0, true, true, 0,
                               "Length:", "Width:", false, false, false, true, true, false},
                      LoadCase{"CarvedStone", false, 12, 2, 2, false, true, -1,
                               "Length:", "Width:", false, false, false, true, false, false},
                      LoadCase{"UnknownStoredMethod", false, 12, 0, 9, true, true, -1,
                               "Length:", "Width:", false, false, false, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Checks on OK -------------------------------------------------------------------------

struct CheckCase {
    const char* name;
    bool diamondStone;
    int16_t shape;
    // Runs after the mounting has been chosen and should leave one fault for the row to prove.
    // Where it leaves more, the row also shows which check comes first.
    std::function<void(frmGemWeight*)> fill;
    const char* code;  // the warning or question label
    const char* focus; // "" unchanged
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class WeightChecks : public GemWeightTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(WeightChecks, FirstFailureWarnsAndKeepsTheScreen) {
    const CheckCase& c = GetParam();
    if (c.diamondStone)
        diamond(c.shape);
    else
        colored(c.shape, 0);
    frmGemWeight* s = open();
    // Chosen for every row, because a missing mounting would stop OK before the later checks. The
    // NoMounting row clicks the same option again, which clears the group.
    s->btnMountedUnmounted[0]->click();
    // A check that asks instead of warning gets a No, so the screen stays open in those rows too.
    box.answerNo();
    c.fill(s);
    // Gives the focus a known place, so a row with an empty focus can be checked against cmdOk.
    s->cmdOk->setFocus();
    s->cmdOk_Click();
    QStringList seen = box.codes();
    // Blank entries are dropped and the questions appended, so one list covers both kinds of
    // message. Comparing it with a single code also proves that OK stopped at the first failure.
    seen.removeAll(QString());
    seen << box.questions();
    EXPECT_EQ(seen, QStringList{QString::fromLatin1(c.code)});
    EXPECT_EQ(CurrentForm(), s);
    EXPECT_EQ(s->focusWidget()->objectName(), c.focus[0] ? c.focus : "cmdOk");
    // A row that ends in a plain warning may leave the queued No unused, so it is dropped here.
    box.answers.clear();
}

// Returns a filler that completes what a given single weight needs: method, weight, Actual, and
// girdle not visible. A row then adds its one fault on top. The weight is captured as a pointer,
// so pass a string literal. The options toggle: calling this when one of them is already chosen
// would clear it.
const auto given = [](const char* weight) {
    return [=](frmGemWeight* s) {
        s->btnWeight[0]->click();
        s->txtGivenStoneWeight->setText(QString::fromLatin1(weight));
        s->btnActualEstimated[0]->click();
        s->btnVisible[0]->click();
    };
};

// Some rows also fix the order of the checks. QuantityZero and NoMounting have no weighing method
// either, yet report Qty1 and Mnt1, so both checks come before Wgt2. An empty weight stops a
// diamond with a warning but only raises question 22 for a colored stone.
INSTANTIATE_TEST_SUITE_P(
    Cases, WeightChecks,
    ::testing::Values(
        CheckCase{"QuantityZero", true, 0, [](frmGemWeight* s) { s->txtQuantity->setText("0"); },
                  "Qty1", "txtQuantity"},
        CheckCase{"NoMounting", true, 0,
                  [](frmGemWeight* s) { s->btnMountedUnmounted[0]->click(); }, "Mnt1",
                  "txtQuantity"},
        CheckCase{"NoMethod", true, 0, [](frmGemWeight*) {}, "Wgt2", "txtQuantity"},
        CheckCase{"DiamondWithoutWeight", true, 0, given(""), "Wgt1", "txtGivenStoneWeight"},
        CheckCase{"DiamondTooHeavy", true, 0, given("100"), "Wgt1", "txtGivenStoneWeight"},
        CheckCase{"ColoredWithoutWeightAsked", false, 12, given(""), "22", ""},
        CheckCase{"NoActualOrEstimated", true, 0,
                  [](frmGemWeight* s) {
                      // Neither Actual nor Estimated is chosen, and the girdle visibility is
                      // missing as well; Act1 alone shows that the girdle is checked later.
                      s->btnWeight[0]->click();
                      s->txtGivenStoneWeight->setText("0.5");
                  },
                  "Act1", "txtQuantity"},
        CheckCase{"LengthOutOfRange", true, 10,
                  [](frmGemWeight* s) {
                      given("0.5")(s);
                      s->txtLength->setText("0.05");
                  },
                  "Len1", "txtLength"},
        CheckCase{"SecondWidthOutOfRange", true, 7,
                  [](frmGemWeight* s) {
                      given("0.5")(s);
                      s->txtWidth2->setText("120");
                  },
                  "Wid1", "txtWidth2"},
        CheckCase{"TableAsked", true, 0,
                  [](frmGemWeight* s) {
                      given("0.5")(s);
                      s->txtTablePercent->setText("85");
                  },
                  "Tbl1", "txtTablePercent"},
        CheckCase{"CrownAsked", true, 0,
                  [](frmGemWeight* s) {
                      given("0.5")(s);
                      s->txtCrownAngle->setText("45");
                  },
                  "Crn1", "txtCrownAngle"},
        CheckCase{"NoGirdleVisibility", true, 0,
                  [](frmGemWeight* s) {
                      given("0.5")(s);
                      s->btnVisible[0]->click(); // the chosen option again clears the group
                  },
                  "Grd4", "HScrollGirdle"},
        CheckCase{"OtherGirdleWithoutText", true, 0,
                  [](frmGemWeight* s) {
                      given("0.5")(s);
                      s->btnVisible[1]->click();
                      // The last description takes free text, and a text of blanks counts as
                      // missing.
                      s->btnGirdle2[4]->click();
                      s->txtGirdle2->setText("  ");
                  },
                  "Grd2", "txtGirdle2"},
        CheckCase{"ThreeThicknesses", true, 0,
                  [](frmGemWeight* s) {
                      given("0.5")(s);
                      // Two thicknesses are accepted as a range, as the store test with Thin and
                      // Slightly Thick shows; the third one fails. The focus goes to the first
                      // check box, not to one of those checked.
                      s->btnVisible[1]->click();
                      for (int i : {2, 3, 4})
                          s->chkGirdle[size_t(i)]->setChecked(true);
                  },
                  "Grd3", "chkGirdle_0"},
        CheckCase{"RoundEstimateWithoutDiameter", true, 0,
                  [](frmGemWeight* s) {
                      // For a round stone one diameter is enough, so Len2 needs both boxes empty.
                      // The depth is filled in to leave the diameter as the missing value.
                      s->btnWeight[2]->click();
                      s->btnVisible[0]->click();
                      s->txtDepth->setText("4");
                  },
                  "Len2", "txtLength"},
        CheckCase{"FancyEstimateWithoutWidth", true, 10,
                  [](frmGemWeight* s) {
                      // A fancy shape needs its own width: the length does not stand in for it as
                      // it does for a round stone. The code is the same Wid1 that reports a width
                      // out of range.
                      s->btnWeight[2]->click();
                      s->btnVisible[0]->click();
                      s->txtLength->setText("7");
                      s->txtDepth->setText("4");
                  },
                  "Wid1", "txtWidth"},
        CheckCase{"EstimateWithoutDepth", false, 12,
                  [](frmGemWeight* s) {
                      // No girdle choice is needed here, since the girdle frame is not shown for a
                      // colored stone.
                      s->btnWeight[2]->click();
                      s->txtLength->setText("7");
                      s->txtWidth->setText("5");
                  },
                  "Dep1", "txtDepth"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Store --------------------------------------------------------------------------------

TEST_F(GemWeightTest, GivenSingleWeightTimesQuantity) {
    frmGemWeight* s = open();
    s->txtQuantity->setText(QStringLiteral("3"));
    s->btnMountedUnmounted[1]->click();
    s->btnWeight[0]->click();
    s->txtGivenStoneWeight->setText(QStringLiteral("0.25"));
    // The total follows the typing at once: 3 x 0.25 = 0.75.
    EXPECT_EQ(s->txtTotalWeight->text(), "0.75");
    s->btnActualEstimated[0]->click();
    s->btnVisible[0]->click();
    // Entered smaller first on purpose, so that the stored 7 and 5 prove the swap.
    s->txtLength->setText(QStringLiteral("5"));
    s->txtWidth->setText(QStringLiteral("7"));
    s->cmdOk_Click();
    ASSERT_TRUE(closedOk());
    const Gem_Rec& g = CurrentGem;
    EXPECT_EQ(StepModified, kTrue);
    EXPECT_EQ(g.numQuantity, 3);
    EXPECT_EQ(g.txtMounted_Unmounted, "Unmounted");
    EXPECT_EQ(g.txtType_Of_Weight, "Given weight of a single stone");
    EXPECT_EQ(g.txtStone_Weight, "0.25");
    EXPECT_FLOAT_EQ(g.numStone_Weight, 0.25f);
    EXPECT_FLOAT_EQ(g.numTotal_Weight, 0.75f);
    // A total worked out from the quantity is stored as a number, with its text left empty; the
    // next test shows the text filled when the total itself was typed.
    EXPECT_EQ(g.txtTotal_Weight, "");
    EXPECT_EQ(g.txtActual_Estimated, "Actual");
    // The round stone's diameters are ordered.
    EXPECT_EQ(g.txtLength, "7");
    EXPECT_EQ(g.txtWidth, "5");
    EXPECT_EQ(g.numGirdleVisible, 0);
    EXPECT_EQ(g.numGirdle, 0);
    // Bulge and curvature do not apply to this diamond, so they are stored as -1 rather than as
    // the positions of their scroll bars.
    EXPECT_EQ(g.numBulgePresent, -1);
    EXPECT_EQ(g.numCurvature, -1);
}

// The record starts with measurements, a reference and a girdle thickness, because the point is
// that storing a given total wipes them. The reference g stays tied to CurrentGem, so after OK it
// shows the stored values.
TEST_F(GemWeightTest, GivenTotalStoresNoMeasurements) {
    Gem_Rec& g = CurrentGem;
    g.txtLength = QStringLiteral("7");
    g.txtTable_Percent = QStringLiteral("57");
    g.txtReference = QStringLiteral("Lab report 12");
    g.numGirdleVisible = 1;
    g.Girdles[3] = Flag_Rec{kTrue, QStringLiteral("Thin")};
    frmGemWeight* s = open();
    s->btnMountedUnmounted[0]->click();
    s->btnWeight[1]->click();
    s->txtGivenTotalWeight->setText(QStringLiteral("2.5"));
    s->btnActualEstimated[1]->click();
    s->cmdOk_Click();
    ASSERT_TRUE(closedOk());
    EXPECT_FLOAT_EQ(g.numTotal_Weight, 2.5f);
    // A total for the lot says nothing about one stone, so the single weight becomes 0.
    EXPECT_FLOAT_EQ(g.numStone_Weight, 0);
    EXPECT_EQ(g.txtTotal_Weight, "2.5");
    for (const QString* t :
         {&g.txtLength, &g.txtTable_Percent, &g.txtReference, &g.txtGirdleVisible})
        EXPECT_TRUE(t->isEmpty());
    // An empty measurement is stored as -1 in the numeric field, which keeps it apart from a real
    // 0.
    EXPECT_FLOAT_EQ(g.numLength, -1);
    EXPECT_EQ(g.numTable_Percent, -1);
    EXPECT_EQ(g.numGirdle, -1);
    EXPECT_EQ(g.Girdles[3].numChecked, 0);
    // Unchanged now: OK stores nothing more.
    StepModified = kFalse;
    // The second visit loads what the first one stored. OK still closes the screen as accepted,
    // but finds no difference and leaves StepModified alone.
    open()->cmdOk_Click();
    EXPECT_TRUE(closedOk());
    EXPECT_EQ(StepModified, kFalse);
}

TEST_F(GemWeightTest, ColoredWithoutWeightStoresAnEstimatedZero) {
    colored(12, 0);
    frmGemWeight* s = open();
    s->btnMountedUnmounted[0]->click();
    s->btnWeight[0]->click();
    // The answer must be queued before OK, which asks question 22 about the missing weight.
    box.answerYes();
    s->cmdOk_Click();
    ASSERT_TRUE(closedOk());
    const Gem_Rec& g = CurrentGem;
    EXPECT_EQ(box.questions(), QStringList{"22"});
    EXPECT_EQ(g.txtStone_Weight, "");
    EXPECT_FLOAT_EQ(g.numStone_Weight, 0);
    EXPECT_FLOAT_EQ(g.numTotal_Weight, 0);
    // Neither option was clicked: going on without a weight makes the screen store Estimated by
    // itself.
    EXPECT_EQ(g.numActual_Estimated, 1);
    EXPECT_EQ(g.txtActual_Estimated, "Estimated");
    EXPECT_EQ(g.numBulgePresent, 0); // a colored stone without a stored presence: "Not Visible"
    EXPECT_EQ(g.txtBulgePresent, "Not Visible");
}

// The screen opens with a visible girdle and a checked thickness. Choosing Not Visible hides the
// detail panel, and OK must then clear the stored description and flags even though the user never
// unchecked the box.
TEST_F(GemWeightTest, NotVisibleGirdleClearsTheThicknesses) {
    CurrentGem.numGirdleVisible = 1;
    CurrentGem.numGirdle2 = 1;
    CurrentGem.Girdles[2] = Flag_Rec{kTrue, QStringLiteral("Slightly Thin")};
    frmGemWeight* s = open();
    EXPECT_TRUE(s->chkGirdle[2]->isChecked());
    EXPECT_FALSE(s->pnlGirdleDetail->isHidden());
    given("0.5")(s);
    s->btnMountedUnmounted[0]->click();
    EXPECT_TRUE(s->pnlGirdleDetail->isHidden());
    s->cmdOk_Click();
    ASSERT_TRUE(closedOk());
    EXPECT_EQ(CurrentGem.numGirdle2, -1);
    EXPECT_EQ(CurrentGem.Girdles[2].numChecked, 0);
    EXPECT_EQ(CurrentGem.txtGirdleVisible, "Not Visible");
}

TEST_F(GemWeightTest, VisibleGirdleStoresDescriptionAndRange) {
    frmGemWeight* s = open();
    given("0.5")(s);
    s->btnMountedUnmounted[0]->click();
    // given() has just chosen Not Visible. This click is on the other option, so it switches the
    // choice instead of clearing it.
    s->btnVisible[1]->click();
    s->btnGirdle2[4]->click();
    s->txtGirdle2->setText(QStringLiteral("Bearded"));
    s->chkGirdle[3]->setChecked(true);
    s->chkGirdle[5]->setChecked(true);
    s->HScrollGirdle->setValue(3);
    EXPECT_EQ(s->lblGirdle->text(), "(+3%)");
    s->cmdOk_Click();
    ASSERT_TRUE(closedOk());
    const Gem_Rec& g = CurrentGem;
    EXPECT_EQ(g.numGirdle2, 4);
    EXPECT_EQ(g.txtGirdle2, "Bearded");
    EXPECT_EQ(g.numGirdle, 3);
    // The stored text is the name that belongs to the thickness index; an unchecked thickness such
    // as index 4 is stored as 0 with an empty text.
    EXPECT_EQ(g.Girdles[3], (Flag_Rec{kTrue, "Thin"}));
    EXPECT_EQ(g.Girdles[5], (Flag_Rec{kTrue, "Slightly Thick"}));
    EXPECT_EQ(g.Girdles[4], (Flag_Rec{0, ""}));
}

TEST_F(GemWeightTest, DepthAndEstimateFromOneDiameter) {
    frmGemWeight* s = open();
    s->txtWidth->setText(QStringLiteral("6.5"));
    s->cmdDepth->click();
    EXPECT_EQ(s->txtDepth->text(), "3.9");
    // Replaces the suggested 3.9, so the estimate below rests on a typed depth and not on the
    // rounded suggestion.
    s->txtDepth->setText(QStringLiteral("4.0"));
    // A round stone with only the width: the width serves as the length.
    EXPECT_FLOAT_EQ(s->EstimateWeightFromScreen(),
                    EstimateStoneWeight(kDiamondSpecies, 0, 6.5f, 6.5f, 0, 4.0f, 0, 0, -1, 26));
    s->txtWidth->clear();
    s->txtLength->setText(QStringLiteral("6"));
    s->txtDepth->clear();
    s->cmdDepth->click();
    EXPECT_EQ(s->txtDepth->text(), "3.6"); // 3.558
}

TEST_F(GemWeightTest, ComputeShowsTheEstimateAndAScrollDoesNotRefreshIt) {
    frmGemWeight* s = open();
    fillComputedDiamond(s);
    EXPECT_EQ(s->txtComputedWeight->text(), "1.03");
    EXPECT_EQ(s->txtTotalWeight->text(), "1.03");
    // The girdle allowance enters the estimate, but moving the bar leaves the shown weight as it
    // was until something else recalculates.
    s->HScrollGirdle->setValue(5);
    EXPECT_EQ(s->txtComputedWeight->text(), "1.03");
    s->txtQuantity->setText(QStringLiteral("2"));
    // The quantity refreshes the total with the girdle allowance now set.
    EXPECT_EQ(s->txtTotalWeight->text(),
              FormatByDisplayFactor(RoundByFactor(2 * s->EstimateWeightFromScreen(), -2), -2));
    // 2.06 would be twice the shown 1.03. The total instead comes from a new estimate that
    // includes the girdle, is multiplied by the quantity and only then rounded.
    EXPECT_NE(s->txtTotalWeight->text(), "2.06");
    s->txtLength->clear();
    s->txtWidth->clear();
    s->txtDepth->clear();
    s->cmdCompute->click();
    EXPECT_EQ(box.codes(), QStringList{"Cmp1"});
    EXPECT_EQ(s->focusWidget(), s->txtLength);
}

// ---- Change test and stale weights ----------------------------------------------------------

TEST_F(GemWeightTest, AShapeChangedSinceStoresTheFreshEstimate) {
    frmGemWeight* s = open();
    fillComputedDiamond(s);
    s->cmdOk_Click();
    ASSERT_TRUE(closedOk());
    EXPECT_FLOAT_EQ(CurrentGem.numStone_Weight, 1.03f);
    EXPECT_FLOAT_EQ(CurrentGem.numTotal_Weight, 1.03f);

    // Unchanged: nothing stored.
    StepModified = kFalse;
    // A full copy, so the comparison after OK covers the whole record and not just the weights.
    const Gem_Rec before = CurrentGem;
    s = open();
    EXPECT_FALSE(s->IsWeightScreenChangedForStore());
    s->cmdOk_Click();
    EXPECT_EQ(StepModified, kFalse);
    EXPECT_EQ(CurrentGem, before);

    // The shape became a heart.
    CurrentGem.numShape = 10;
    CurrentGem.txtShape = QStringLiteral("Heart");
    s = open();
    EXPECT_FALSE(s->IsWeightScreenChanged()); // Cancel would ask nothing
    // OK looks further than the Cancel test does: the user touched nothing, but the same 6.5 x 6.5
    // x 4.0 mm gives 1.00 for a heart instead of 1.03 for a round stone, so the record must be
    // stored again.
    s->cmdOk_Click();
    ASSERT_TRUE(closedOk());
    EXPECT_EQ(StepModified, kTrue);
    EXPECT_FLOAT_EQ(CurrentGem.numStone_Weight, 1.0f);
    EXPECT_FLOAT_EQ(CurrentGem.numTotal_Weight, 1.0f);
}

TEST_F(GemWeightTest, ACurvatureSetAfterTheCutBecameACabochonIsStored) {
    colored(12, 0);
    frmGemWeight* s = open();
    s->btnMountedUnmounted[0]->click();
    s->btnWeight[0]->click();
    s->txtGivenStoneWeight->setText(QStringLiteral("2"));
    s->btnActualEstimated[0]->click();
    s->btnPresent[0]->click();
    s->cmdOk_Click();
    ASSERT_TRUE(closedOk());
    // The frame was hidden for this cut, so no curvature was stored. That -1 is the starting point
    // for the second half of the test.
    EXPECT_EQ(CurrentGem.numCurvature, -1);

    CurrentGem.numCutMethod = 1; // cabochon
    StepModified = kFalse;
    s = open();
    EXPECT_FALSE(s->fraCurvature->isHidden());
    s->HScrollCurvature->setValue(28);
    // The bar holds whole numbers and the label shows them in ten-thousandths without a leading
    // zero: 28 becomes .0028. The record keeps the 28.
    EXPECT_EQ(s->lblCurvature->text(), ".0028");
    s->cmdOk_Click();
    ASSERT_TRUE(closedOk());
    EXPECT_EQ(StepModified, kTrue);
    EXPECT_EQ(CurrentGem.numCurvature, 28);
}

// The record has no bulge presence (-1), while the screen shows Not Visible for it. That
// difference counts as a change before the user does anything, so Cancel asks and OK stores the 0.
TEST_F(GemWeightTest, ColoredWithoutStoredBulgePresenceCountsAsChanged) {
    colored(12, 0);
    Gem_Rec& g = CurrentGem;
    g.numMounted_Unmounted = 0;
    g.txtMounted_Unmounted = QStringLiteral("Mounted");
    g.numType_Of_Weight = 3;
    g.numActual_Estimated = 1;
    g.numStone_Weight = g.numTotal_Weight = 0;
    g.numGirdle = 0;
    frmGemWeight* s = open();
    EXPECT_TRUE(s->IsWeightScreenChanged());
    // Answering No to question 17 keeps the screen open, which is why OK can be pressed next on
    // the same s.
    box.answerNo();
    s->cmdCancel_Click();
    EXPECT_EQ(box.questions(), QStringList{"17"});
    s->cmdOk_Click();
    ASSERT_TRUE(closedOk());
    EXPECT_EQ(g.numBulgePresent, 0);
    EXPECT_EQ(g.txtBulgePresent, "Not Visible");
}

// A stone stored without girdle, bulge or curvature values (-1): opening and cancelling
// without a touch asks nothing, although the scroll bars show their defaults.
TEST_F(GemWeightTest, CancelAsksNothingForScrollValuesNeverStored) {
    for (const bool isDiamond : {true, false}) {
        SCOPED_TRACE(isDiamond ? "diamond" : "colored cabochon");
        // Removes the forms of the previous pass, so each stone starts with a new screen.
        UnloadAllForms();
        if (isDiamond) {
            diamond(0);
            CurrentGem.numType_Of_Weight = 0;
            CurrentGem.txtStone_Weight = QStringLiteral("1");
            CurrentGem.numActual_Estimated = 0;
            CurrentGem.numGirdleVisible = 0;
        } else {
            colored(12, 1);
            CurrentGem.numType_Of_Weight = 3;
            CurrentGem.numActual_Estimated = 1;
            // A stored presence is needed here: without one the screen would count as changed, as
            // the previous test shows, and Cancel would ask.
            CurrentGem.numBulgePresent = 1;
        }
        Gem_Rec& g = CurrentGem;
        g.numMounted_Unmounted = 0;
        // Set after diamond() or colored(), which would reset these fields. The bars cannot show
        // -1, so the change test must not take their default positions for an entry.
        g.numGirdle = g.numBulge = g.numCurvature = -1;
        frmGemWeight* s = open();
        EXPECT_FALSE(s->IsWeightScreenChanged());
        s->cmdCancel_Click();
        EXPECT_TRUE(box.questions().isEmpty());
        EXPECT_EQ(CurrentForm()->objectName(), kBelow);
    }
}

TEST_F(GemWeightTest, NewDiamondOffersNoNoWeightAndAsksMountingFirst) {
    frmGemWeight* s = open();
    EXPECT_FALSE(s->btnWeight[3]->isEnabled());
    EXPECT_EQ(s->WeighingMethod, -1);
    // The casts give the list one element type; the four widgets have different classes, and the
    // compiler could not deduce a common one.
    for (QWidget* w :
         {static_cast<QWidget*>(s->txtGivenStoneWeight), static_cast<QWidget*>(s->txtTotalWeight),
          static_cast<QWidget*>(s->cmdCompute), static_cast<QWidget*>(s->fraActualEstimated)})
        EXPECT_TRUE(w->isHidden());
    EXPECT_FALSE(s->fraSpecs->isHidden());
    s->cmdOk_Click();
    EXPECT_EQ(box.codes(), QStringList{"Mnt1"});
    s->btnMountedUnmounted[0]->click();
    s->cmdOk_Click();
    // The box keeps its earlier codes, so the list grows: Mnt1 from the first OK, then Wgt2 once
    // the mounting is chosen.
    EXPECT_EQ(box.codes(), (QStringList{"Mnt1", "Wgt2"}));
    // Cancel after a change asks label "17".
    box.answerYes();
    s->cmdCancel_Click();
    EXPECT_EQ(box.questions(), QStringList{"17"});
    EXPECT_EQ(CurrentForm()->objectName(), kBelow);
    // The click on Mounted stayed on the screen: the record is written on OK, so leaving through
    // Cancel keeps the stored -1.
    EXPECT_EQ(CurrentGem.numMounted_Unmounted, -1);
}

} // namespace
