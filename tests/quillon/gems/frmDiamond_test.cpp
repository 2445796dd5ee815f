// The diamond attributes screen through the form stack, over a stand-in hub that opened it
// with the Attributes code; the treatments and instrument screens are stand-ins.
#include "quillon/gems/frmDiamond.h"

#include "common/modDispatch.h"
#include "common/modInput.h"
#include "core/modService.h"
#include "core/records.h"
#include "quillon/gems/GradeScale.h"
#include "tests/quillon/ScreenFixture.h"
#include "tests/support/FakeServices.h"
#include "tests/support/StandIn.h"
#include "common/ScreenNames.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using quillon::frmDiamond;
using test::StandIn;

namespace {

// The caller that open() puts under the screen, and the form that must be on top again once the
// chain ends with OK or the screen is cancelled.
const QString kHub = screens::frmGemStone;

// GoogleTest builds a fresh fixture for each test, so the constructor resets the grading globals
// and the stone before each body runs. A test changes those globals or the record first and calls
// open() afterwards, because the screen takes its scales and stored grades from them while it
// loads. Results are then read back from CurrentGem, CurrentJewelry, the form stack and the
// recorded message boxes.
class DiamondTest : public test::QuillonScreenTest {
protected:
    DiamondTest() {
        registerCaller(kHub);
        RegisterForm(screens::frmDiamond, [] { return new frmDiamond; });
        RegisterForm(screens::frmEnhance, [] { return new StandIn; });
        RegisterForm(screens::frmInstruments, [] { return new StandIn; });
        // Index 0 gives the GIA scales: clarity cells 0 to 22 and colour cells 0 to 44.
        Factors.Grading_Index = 0;
        Factors.Grading_System = QStringLiteral("QUILLON-GIA");
        // The value -1 matches no grading index, so the item counts as ungraded until graded() or
        // a test sets its system.
        CurrentJewelry.numGrading_System = -1;
        CurrentGem.numStone = kDiamondSpecies;
        CurrentGem.txtStone = QStringLiteral("Diamond");
        CurrentGem.numShape = 0;
        CurrentGem.txtShape = QStringLiteral("Round");
    }

    frmDiamond* open() {
        // The hub is pushed only onto an empty stack, so a test can close the screen and call
        // open() again over the same hub.
        if (FormStackTop < 0)
            GoToForm(kHub);
        // The code 4 is what the hub must get back when the chain ends with OK. The codes used
        // further down the chain must not reach it.
        CallForm(screens::frmDiamond, 4);
        QCoreApplication::processEvents();
        // The cast gives nullptr when some other form is on top, which is why callers assert the
        // pointer before using it.
        return qobject_cast<frmDiamond*>(CurrentForm());
    }
    // A diamond graded under the current system.
    static void graded(int16_t clarity, int16_t color) {
        // Stored grades are shown only if the item's system equals the current one. The index is
        // read at the time of the call, so a test that switches the system has to do that before
        // calling this.
        CurrentJewelry.numGrading_System = Factors.Grading_Index;
        CurrentGem.numClarity = clarity;
        CurrentGem.numColor = color;
    }
};

// Walks one new stone through the whole screen: refused twice, then accepted, then closed from
// above. Clarity is checked before colour, and nothing reaches the record until both are chosen.
TEST_F(DiamondTest, NewDiamondOpensWithNothingChosenAndAsksForTheGrades) {
    frmDiamond* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->windowTitle(), "QUILLON - Diamond Attributes");
    EXPECT_EQ(s->helpTopic(), 350);
    EXPECT_EQ(s->lblStone->text(), "Diamond");
    EXPECT_EQ(s->lblShape->text(), "Round");
    EXPECT_EQ(s->fraClarity->cellCount(), 23);
    EXPECT_EQ(s->fraColor->cellCount(), 45);
    EXPECT_EQ(s->LastColorCell(), 44);
    // The value -1 means nothing chosen, for the two scales and the four option groups alike.
    for (int16_t v : {s->ClarityCell(), s->ColorCell(), s->CuletIndex(), s->FluorescenceIndex(),
                      s->PolishIndex(), s->SymmetryIndex()})
        EXPECT_EQ(v, -1);
    for (QLineEdit* box : {s->txtCulet, s->txtFluorescence, s->txtPolish, s->txtSymmetry})
        EXPECT_TRUE(box->isHidden());

    // Both grades are missing here, yet a single warning appears, so the check stops at the first
    // one it finds.
    s->cmdOk_Click();
    EXPECT_EQ(box.codes(), QStringList({"Cla1"}));
    s->lblClarity_Click(4);
    // The box keeps the codes it has shown. Without this clear the list would still hold Cla1 and
    // the comparison with Clr1 alone would fail.
    box.clear();
    s->cmdOk_Click();
    EXPECT_EQ(box.codes(), QStringList({"Clr1"}));
    EXPECT_EQ(topName(), screens::frmDiamond);
    EXPECT_EQ(CurrentGem.numClarity, -1) << "a failed check stores nothing";
    EXPECT_EQ(StepModified, kFalse);

    // Graded: Next stores, stamps the item and goes on with -1.
    s->lblColor_Click(2);
    box.clear();
    s->cmdOk_Click();
    EXPECT_TRUE(box.calls.empty());
    EXPECT_EQ(topName(), screens::frmEnhance);
    // The entry just below the top belongs to this screen and holds the code it used to call the
    // treatments screen. Coming back with OK under -1 closes this screen too.
    EXPECT_EQ(FormStackEntries[size_t(FormStackTop - 1)].ReturnCode, -1);
    EXPECT_EQ(StepModified, kTrue);
    EXPECT_EQ(CurrentGem.numClarity, 4);
    EXPECT_EQ(CurrentGem.txtClarity, "VVS1");
    EXPECT_EQ(CurrentGem.numColor, 2);
    EXPECT_EQ(CurrentGem.txtColor, "E");
    EXPECT_EQ(CurrentGem.numColor_Enhancible, kFalse);
    EXPECT_EQ(CurrentJewelry.numGrading_System, 0);
    EXPECT_EQ(CurrentJewelry.txtGrading_System, "QUILLON-GIA");

    // The treatments screen ends the chain with OK: the hub sees its own code.
    CloseFormOk();
    // The diamond screen reacts to the closed treatments screen through the event loop, so the
    // events must run before the hub can be on top.
    QCoreApplication::processEvents();
    EXPECT_EQ(topName(), kHub);
    // The hub gets 4, the code given in open(), and not the -1 used between the two screens.
    EXPECT_EQ(hubSaw, 4);
    EXPECT_TRUE(hubSawOk);
}

// ---- What a chosen cell stores ----------------------------------------------------------------

struct GradeCase {
    const char* name;
    int16_t system;
    // With SI3 left out, the GIA scale keeps its cell numbers and repeats SI2. Cell 16 reads "SI2"
    // instead of "SI3", and cell 15, between cells 14 and 16, reads "SI2-SI2".
    bool noSI3;
    int16_t clarity;
    const char* clarityText;
    int16_t color;
    const char* colorText;
    // The expected flag for the treatments screen's colour group. In these cases it is true for
    // GIA cell 44, AGS cell 40 and CIBJO cell 10; GIA cell 43, one step earlier, still gives
    // false.
    int16_t enhancible;
};

// GoogleTest finds this overload through the namespace of the argument type and prints the case
// name in failures instead of the raw bytes of the struct. It has to stay in the same namespace as
// the struct.
void PrintTo(const GradeCase& c, std::ostream* os) { *os << c.name; }

class DiamondGrades : public DiamondTest, public ::testing::WithParamInterface<GradeCase> {};

// Even cells carry a single grade and odd cells the pair around them: GIA clarity 17 lies between
// 16 and 18 and stores "SI3-I1". AGS colour moves by half a grade every two cells, so cell 40 is
// "10.0" and cell 1 is "0-0.5".
TEST_P(DiamondGrades, StoredTextsAndTheTreatmentsColour) {
    const GradeCase& c = GetParam();
    Factors.Grading_Index = c.system;
    Factors.No_SI3 = c.noSI3 ? kTrue : kFalse;
    // A made-up text for each system, such as "system 2", shows that the stamp on the item is
    // taken from Factors and is not a built-in name.
    Factors.Grading_System = QStringLiteral("system %1").arg(c.system);
    frmDiamond* s = open();
    ASSERT_NE(s, nullptr);
    s->lblClarity_Click(c.clarity);
    s->lblColor_Click(c.color);
    s->cmdOk_Click();
    EXPECT_EQ(CurrentGem.numClarity, c.clarity);
    EXPECT_EQ(CurrentGem.txtClarity, c.clarityText);
    EXPECT_EQ(CurrentGem.numColor, c.color);
    EXPECT_EQ(CurrentGem.txtColor, c.colorText);
    EXPECT_EQ(CurrentGem.numColor_Enhancible, c.enhancible);
    EXPECT_EQ(CurrentJewelry.numGrading_System, c.system);
    EXPECT_EQ(CurrentJewelry.txtGrading_System, Factors.Grading_System);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cells, DiamondGrades, ::testing::Values(
    GradeCase{"GiaSI3", 0, false, 16, "SI3", 43, "Y-Z", kFalse},
    GradeCase{"GiaNoSI3", 0, true, 16, "SI2", 44, "Z", kTrue},
    GradeCase{"GiaNoSI3Between", 0, true, 15, "SI2-SI2", 0, "D", kFalse},
    GradeCase{"GiaBetweenSI3AndI1", 0, false, 17, "SI3-I1", 11, "I-J", kFalse},
    GradeCase{"AgsBlanks", 1, false, 7, " 3- 4", 1, "0-0.5", kFalse},
    GradeCase{"AgsFarEnd", 1, false, 0, " 0", 40, "10.0", kTrue},
    GradeCase{"Cibjo", 2, false, 18, "Pique III", 10, "Tinted color", kTrue},
    GradeCase{"Hrd", 3, false, 11, "SI-P1", 1, "Exceptional white(+)-Exceptional white", kFalse}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(DiamondTest, AgsColourTextsFollowTheDecimalSeparator) {
    DecimalSeparator = QStringLiteral(",");
    Factors.Grading_Index = 1;
    frmDiamond* s = open();
    ASSERT_NE(s, nullptr);
    s->lblClarity_Click(2);
    s->lblColor_Click(3);
    s->cmdOk_Click();
    // Cell 3 lies between 0.5 in cell 2 and 1.0 in cell 4. Both numbers take the comma, while the
    // dash between them stays.
    EXPECT_EQ(CurrentGem.txtColor, "0,5-1,0");
}

TEST_F(DiamondTest, InBetweenCellHighlightsItsNeighboursAndMoves) {
    frmDiamond* s = open();
    ASSERT_NE(s, nullptr);
    // Cell 0 lies outside the cells 2 to 4 that light up below, so its palette gives the ordinary
    // colours to compare with.
    const QColor base = s->fraClarity->cell(0)->palette().color(QPalette::Window);
    const QColor text = s->fraClarity->cell(0)->palette().color(QPalette::WindowText);
    s->lblClarity_Click(3);
    for (int16_t i = 0; i <= 22; ++i)
        EXPECT_EQ(s->fraClarity->highlighted(i), i >= 2 && i <= 4) << i;
    // A highlighted cell swaps its two colours: the window takes the text colour and the text
    // takes the window colour.
    EXPECT_EQ(s->fraClarity->cell(3)->palette().color(QPalette::Window), text);
    EXPECT_EQ(s->fraClarity->cell(3)->palette().color(QPalette::WindowText), base);
    // Moving to an even cell must also put out the neighbours lit before. Cells 2 and 3 go back to
    // the ordinary colours and 4 stays lit alone.
    s->lblClarity_Click(4);
    for (int16_t i = 0; i <= 22; ++i)
        EXPECT_EQ(s->fraClarity->highlighted(i), i == 4) << i;
    EXPECT_EQ(s->fraClarity->cell(3)->palette().color(QPalette::Window), base);
    EXPECT_EQ(s->ClarityCell(), 4);
}

// The scales are fields: Tab reaches them, and the keys move the choice as a scroll bar moves
// its value (the GIA clarity scale: cells 0 to 22); a click still chooses the cell clicked.
TEST_F(DiamondTest, TheScalesTakeTheFocusAndTheKeysMoveTheChoice) {
    frmDiamond* s = open();
    ASSERT_NE(s, nullptr);
    for (const quillon::GradeScale* scale : {s->fraClarity, s->fraColor})
        EXPECT_TRUE(scale->focusPolicy() & Qt::TabFocus) << scale->objectName().toStdString();
    struct KeyCase {
        int16_t from; // -1: nothing chosen yet
        Qt::Key key;
        int16_t to;
    };
    // Arrow keys move by 1 and the page keys by 4, held within 0 to 22: 9 goes to 13 or 5, 20
    // stops at 22 and 2 stops at 0. With nothing chosen, the arrows and Page Down tried here land
    // on 0 whatever their direction, while End goes straight to 22.
    const KeyCase cases[] = {
        {-1, Qt::Key_Right, 0},    {-1, Qt::Key_Left, 0},  {-1, Qt::Key_End, 22},
        {-1, Qt::Key_PageDown, 0}, {0, Qt::Key_Right, 1},  {9, Qt::Key_Down, 10},
        {9, Qt::Key_Left, 8},      {9, Qt::Key_Up, 8},     {9, Qt::Key_PageDown, 13},
        {9, Qt::Key_PageUp, 5},    {2, Qt::Key_PageUp, 0}, {20, Qt::Key_PageDown, 22},
        {22, Qt::Key_Right, 22},   {0, Qt::Key_Left, 0},   {9, Qt::Key_Home, 0},
        {9, Qt::Key_End, 22},
    };
    for (const KeyCase& c : cases) {
        // The starting cell goes in through the record: the old screen is closed and a new one
        // loads the grade, so no earlier key press carries over. A start of -1 loads as nothing
        // chosen.
        graded(c.from, -1);
        CloseFormCancel();
        frmDiamond* fresh = open();
        ASSERT_NE(fresh, nullptr);
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
        QCoreApplication::sendEvent(fresh->fraClarity, &press);
        EXPECT_EQ(fresh->ClarityCell(), c.to) << c.from << " key " << c.key;
        for (int16_t i = 0; i <= 22; ++i)
            EXPECT_EQ(fresh->fraClarity->highlighted(i),
                      i == c.to || (c.to % 2 && (i - c.to == 1 || c.to - i == 1)))
                << c.from << " key " << c.key << " cell " << i;
    }
    // A click: the cell under the mouse, as before.
    frmDiamond* last = qobject_cast<frmDiamond*>(CurrentForm());
    ASSERT_NE(last, nullptr);
    QLabel* cell = last->fraClarity->cell(6);
    // The release is sent straight to the label without a press before it, so this also shows that
    // the release is what chooses the cell.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), cell->mapToGlobal(QPointF(2, 2)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(cell, &release);
    EXPECT_EQ(last->ClarityCell(), 6);
}

// ---- Stored grades and the item's grading system -----------------------------------------------

struct RestoreCase {
    const char* name;
    int16_t current; // Factors.Grading_Index
    int16_t item;    // the item's numGrading_System
    int16_t clarity, color;
    // The cells the screen must show, with -1 where a stored number must not appear.
    int16_t shownClarity, shownColor;
};

void PrintTo(const RestoreCase& c, std::ostream* os) { *os << c.name; }

class DiamondRestore : public DiamondTest, public ::testing::WithParamInterface<RestoreCase> {};

// A grade is shown when the item's system is the current one and the number fits the scale.
// Clarity and colour are judged apart: under AGS, clarity 22 is off the scale while colour 6 still
// shows. The numbers 23 and 45 are each one past the end of the GIA scales.
TEST_P(DiamondRestore, OnlyGradesOfThisScaleAreShown) {
    const RestoreCase& c = GetParam();
    Factors.Grading_Index = c.current;
    Factors.Grading_System = QStringLiteral("now");
    CurrentJewelry.numGrading_System = c.item;
    CurrentGem.numClarity = c.clarity;
    CurrentGem.txtClarity = QStringLiteral("stored clarity");
    CurrentGem.numColor = c.color;
    CurrentGem.txtColor = QStringLiteral("stored colour");
    frmDiamond* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ClarityCell(), c.shownClarity);
    EXPECT_EQ(s->ColorCell(), c.shownColor);
    // Some cases ask about a cell the scale does not have, such as 23 under GIA; highlighted()
    // must answer false there.
    EXPECT_EQ(s->fraClarity->highlighted(c.clarity), c.shownClarity >= 0);
    EXPECT_EQ(CurrentGem.txtClarity, "stored clarity") << "the record keeps its grade";

    // A stored grade that is not shown leaves -1 on the screen against a number in the record.
    // That difference counts as a change.
    const bool differs = c.shownClarity != c.clarity || c.shownColor != c.color;
    if (differs) {
        // Cancel asks although nothing was touched; No keeps the screen.
        box.answerNo();
        s->cmdCancel_Click();
        EXPECT_EQ(box.questions(), QStringList({"17"}));
        EXPECT_EQ(topName(), screens::frmDiamond);
        box.answerYes();
    }
    // The question answered with No is still recorded, so it is cleared to let the size below
    // count this second Cancel alone.
    box.clear();
    s->cmdCancel_Click();
    EXPECT_EQ(box.questions().size(), differs ? 1 : 0);
    EXPECT_EQ(topName(), kHub);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Systems, DiamondRestore, ::testing::Values(
    RestoreCase{"SameSystem", 0, 0, 10, 6, 10, 6},
    RestoreCase{"GiaOpenedUnderAgs", 1, 0, 10, 6, -1, -1},
    RestoreCase{"GiaI3UnderAgsItemAgs", 1, 1, 22, 6, -1, 6},
    RestoreCase{"GiaZUnderCibjoItemCibjo", 2, 2, 2, 44, 2, -1},
    RestoreCase{"DamagedNumbers", 0, 0, 23, 45, -1, -1}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(DiamondTest, GiaGradesRegradedUnderAgsStampTheItemWithAgs) {
    CurrentJewelry.numGrading_System = 0;
    CurrentGem.numClarity = 10;
    CurrentGem.numColor = 6;
    Factors.Grading_Index = 1;
    Factors.Grading_System = QStringLiteral("QUILLON-AGS");
    frmDiamond* s = open();
    ASSERT_NE(s, nullptr);
    // The stored 10 and 6 are GIA cells and are not shown under AGS, so Next asks for the clarity
    // as if the stone were new.
    s->cmdOk_Click();
    EXPECT_EQ(box.codes(), QStringList({"Cla1"}));
    s->lblClarity_Click(5);
    s->lblColor_Click(6);
    s->cmdOk_Click();
    // Cell 5 lies between grade 2 in cell 4 and grade 3 in cell 6. Colour cell 6 is 6 / 4 = 1.5.
    EXPECT_EQ(CurrentGem.txtClarity, " 2- 3");
    EXPECT_EQ(CurrentGem.txtColor, "1.5");
    EXPECT_EQ(CurrentJewelry.numGrading_System, 1);
    EXPECT_EQ(CurrentJewelry.txtGrading_System, "QUILLON-AGS");
}

TEST_F(DiamondTest, UnknownGradingSystemBuildsGiaAndStampsIt) {
    // No scale belongs to index 7, so the screen falls back to index 0. The item's system is
    // compared with that fallback and not with 7, which is why the stored clarity still loads.
    Factors.Grading_Index = 7;
    Factors.Grading_System = QStringLiteral("QUILLON-???");
    CurrentJewelry.numGrading_System = 0;
    CurrentGem.numClarity = 4;
    CurrentGem.numColor = 3;
    frmDiamond* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->fraClarity->cellCount(), 23);
    EXPECT_EQ(s->fraClarity->cell(0)->text(), "FL");
    EXPECT_EQ(s->fraColor->cell(44)->text(), "Z");
    EXPECT_EQ(s->ClarityCell(), 4) << "graded under GIA, the system the screen works under";
    s->lblColor_Click(4);
    s->cmdOk_Click();
    EXPECT_EQ(CurrentJewelry.numGrading_System, 0);
    // The stamp names the scale really used, so the text in Factors is not copied here.
    EXPECT_EQ(CurrentJewelry.txtGrading_System, "QUILLON-GIA");
    EXPECT_EQ(CurrentGem.txtColor, "F");
}

TEST_F(DiamondTest, BandsShowOnlyUnderGia) {
    frmDiamond* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->fraClarity->bandCount(), 5);
    EXPECT_EQ(s->fraColor->bandCount(), 6);
    EXPECT_EQ(s->fraColor->band(1)->text(), "Near Colorless");
    CloseFormCancel();
    Factors.Grading_Index = 3;
    s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->fraClarity->bandCount(), 0);
    EXPECT_EQ(s->fraColor->bandCount(), 0);
    // The sum gives 510 / 15 = 34 pixels.
    EXPECT_EQ(s->fraColor->cell(0)->height(), 2 * 255 / 15);
}

// ---- The option groups ------------------------------------------------------------------------

TEST_F(DiamondTest, StoredOtherCuletLoadsAndAnUnchangedNextStoresNothing) {
    graded(4, 2);
    CurrentGem.numCulet = frmDiamond::kCuletOther;
    CurrentGem.txtCulet = QStringLiteral("Chipped");
    CurrentGem.numPolish = 2;
    CurrentGem.txtPolish = QStringLiteral("Good");
    // An option number the group lacks loads as -1 instead of selecting something else.
    CurrentGem.numFluorescence = 9; // not offered
    CurrentJewelry.txtGrading_System = QStringLiteral("as stored");
    frmDiamond* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->CuletIndex(), frmDiamond::kCuletOther);
    EXPECT_TRUE(s->btnCulet[8]->isChecked());
    EXPECT_TRUE(s->txtCulet->isVisible());
    EXPECT_EQ(s->txtCulet->text(), "Chipped");
    EXPECT_EQ(s->PolishIndex(), 2);
    EXPECT_EQ(s->FluorescenceIndex(), -1);
    // The screen holds -1 for this group. The record is brought to the same value so that Next
    // finds no difference and the unchanged path can be tested.
    CurrentGem.numFluorescence = -1;
    s->cmdOk_Click();
    EXPECT_EQ(topName(), screens::frmEnhance);
    EXPECT_EQ(StepModified, kFalse);
    EXPECT_EQ(CurrentJewelry.txtGrading_System, "as stored") << "no stamp without a change";
}

struct OtherCase {
    const char* name;
    int group; // 0 culet, 1 fluorescence, 2 polish, 3 symmetry
    const char* text;
    const char* warning; // "" passes
};

void PrintTo(const OtherCase& c, std::ostream* os) { *os << c.name; }

class DiamondOther : public DiamondTest, public ::testing::WithParamInterface<OtherCase> {};

TEST_P(DiamondOther, BlankTextIsRefusedAndLeadingBlanksAreKept) {
    const OtherCase& c = GetParam();
    graded(0, 0);
    frmDiamond* s = open();
    ASSERT_NE(s, nullptr);
    // Both arrays follow the numbering of OtherCase::group, as does the stored array below; the
    // three must keep the same order.
    OptionGroup* groups[] = {s->culetGroup, s->fluorescenceGroup, s->polishGroup, s->symmetryGroup};
    QLineEdit* boxes[] = {s->txtCulet, s->txtFluorescence, s->txtPolish, s->txtSymmetry};
    // The culet list has its own number for the typed option, while the other three groups share
    // one.
    const int16_t other = c.group == 0 ? frmDiamond::kCuletOther : frmDiamond::kFinishOther;
    groups[c.group]->optionClicked(other);
    EXPECT_TRUE(boxes[c.group]->isVisible());
    boxes[c.group]->setText(QString::fromLatin1(c.text));
    s->cmdOk_Click();
    // An empty warning string means the text must pass. A text made only of blanks is refused just
    // like an empty one, but " Open" and "Uneven " are stored with their blanks untouched.
    if (*c.warning) {
        EXPECT_EQ(box.codes(), QStringList({c.warning}));
        EXPECT_EQ(topName(), screens::frmDiamond);
        EXPECT_EQ(s->focusWidget(), boxes[c.group]);
        EXPECT_EQ(StepModified, kFalse);
    } else {
        EXPECT_TRUE(box.calls.empty());
        EXPECT_EQ(topName(), screens::frmEnhance);
        // Filled after Next has run, so the copies hold what the screen stored.
        const QString stored[] = {CurrentGem.txtCulet, CurrentGem.txtFluorescence,
                                  CurrentGem.txtPolish, CurrentGem.txtSymmetry};
        EXPECT_EQ(stored[c.group], QString::fromLatin1(c.text));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Groups, DiamondOther, ::testing::Values(
    OtherCase{"CuletEmpty", 0, "", "Cul2"},
    OtherCase{"FluorescenceBlanks", 1, "   ", "Flu2"},
    OtherCase{"PolishBlanks", 2, " ", "Pol2"},
    OtherCase{"SymmetryEmpty", 3, "", "Sym2"},
    OtherCase{"CuletLeadingBlank", 0, " Open", ""},
    OtherCase{"SymmetryText", 3, "Uneven ", ""}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(DiamondTest, DoubleClickClearsAGroupAndNextStoresIt) {
    graded(4, 2);
    CurrentGem.numPolish = 2;
    CurrentGem.txtPolish = QStringLiteral("Good");
    // These groups are stored as nothing chosen, and the culet is clicked and then cleared again
    // below, so the polish is the group that ends up different.
    CurrentGem.numCulet = -1;
    CurrentGem.numFluorescence = -1;
    CurrentGem.numSymmetry = -1;
    frmDiamond* s = open();
    ASSERT_NE(s, nullptr);
    s->polishGroup->optionClicked(2);
    // A double click reaches the group as a click followed by a double click, and the second
    // undoes the choice made by the first.
    s->polishGroup->optionDoubleClicked(2);
    EXPECT_EQ(s->PolishIndex(), -1);
    s->culetGroup->optionClicked(frmDiamond::kCuletOther);
    s->culetGroup->optionDoubleClicked(frmDiamond::kCuletOther);
    EXPECT_EQ(s->CuletIndex(), -1);
    EXPECT_TRUE(s->txtCulet->isHidden());
    s->cmdOk_Click();
    EXPECT_EQ(StepModified, kTrue);
    EXPECT_EQ(CurrentGem.numPolish, -1);
    EXPECT_EQ(CurrentGem.txtPolish, "");
}

TEST_F(DiamondTest, AChangedDescriptionIsSpellCheckedOnce) {
    graded(4, 2);
    CurrentGem.txtDesc = QStringLiteral("Bright");
    frmDiamond* s = open();
    ASSERT_NE(s, nullptr);
    s->cmdOk_Click();
    EXPECT_TRUE(speller.checked.isEmpty()) << "an unchanged description is not checked";
    // The unchanged Next still went on to the treatments screen. Cancelling that brings this one
    // back for the next step.
    CloseFormCancel();
    QCoreApplication::processEvents();
    ASSERT_EQ(topName(), screens::frmDiamond);

    s->txtDesc->setPlainText(QStringLiteral("Brigth\nlively"));
    speller.unknownWords = {QStringLiteral("Brigth")};
    box.answerNo();
    s->cmdOk_Click();
    // The unknown word raises question 28, and the answer No keeps the user on this screen.
    EXPECT_EQ(box.questions(), QStringList({"28"}));
    EXPECT_EQ(topName(), screens::frmDiamond);
    speller.unknownWords.clear();
    // Forgets the text checked on the refused attempt, so the count below covers the accepted Next
    // alone.
    speller.checked.clear();
    s->cmdOk_Click();
    EXPECT_EQ(speller.checked.size(), 1);
    // The editor separates lines with a line feed, and the record stores carriage return plus line
    // feed. Later comparisons must allow for this, or the screen would look changed after each
    // save.
    EXPECT_EQ(CurrentGem.txtDesc, "Brigth\r\nlively");
    EXPECT_EQ(topName(), screens::frmEnhance);

    // Back from a cancelled treatments screen: nothing differs, nothing is checked or asked.
    CloseFormCancel();
    QCoreApplication::processEvents();
    speller.checked.clear();
    box.clear();
    s->cmdOk_Click();
    EXPECT_TRUE(speller.checked.isEmpty());
    // The Next just pressed opened the treatments screen again, so it has to be closed before
    // Cancel can be tried here.
    CloseFormCancel();
    QCoreApplication::processEvents();
    s->cmdCancel_Click();
    EXPECT_TRUE(box.calls.empty());
    EXPECT_EQ(topName(), kHub);
    EXPECT_EQ(StepModified, kTrue) << "the stored values stay";
}

TEST_F(DiamondTest, InstrumentsComeBackToTheScreenAsItWas) {
    graded(4, 2);
    frmDiamond* s = open();
    ASSERT_NE(s, nullptr);
    s->lblClarity_Click(9);
    s->symmetryGroup->optionClicked(frmDiamond::kFinishOther);
    s->txtSymmetry->setText(QStringLiteral("Twisted"));
    s->cmdInstrument->click();
    EXPECT_EQ(topName(), screens::frmInstruments);
    // Instruments are called with 0 instead of -1, so their OK returns to this screen and does not
    // close the chain.
    EXPECT_EQ(FormStackEntries[size_t(FormStackTop - 1)].ReturnCode, 0);
    CloseFormOk();
    QCoreApplication::processEvents();
    // The very same object must be on top, not a reloaded one, because the unsaved choices exist
    // only in its widgets.
    ASSERT_EQ(CurrentForm(), s);
    EXPECT_EQ(s->ClarityCell(), 9);
    EXPECT_EQ(s->txtSymmetry->text(), "Twisted");
    s->cmdInstrument->click();
    CloseFormCancel();
    QCoreApplication::processEvents();
    ASSERT_EQ(CurrentForm(), s);
    EXPECT_EQ(s->SymmetryIndex(), frmDiamond::kFinishOther);
    EXPECT_EQ(CurrentGem.numClarity, 4) << "nothing stored";
}

TEST_F(DiamondTest, EnterInTheDescriptionStartsANewLine) {
    frmDiamond* s = open();
    ASSERT_NE(s, nullptr);
    // The focus events are sent by hand, so the result does not depend on the window being active.
    // While the description has the focus, the default button is off and Enter reaches the text.
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(s->txtDesc, &in);
    EXPECT_FALSE(s->defaultEnabled());
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(s->txtDesc, &out);
    EXPECT_TRUE(s->defaultEnabled());
}

} // namespace
