// The species picker and the two shape screens, each opened through the form stack over a
// stand-in hub with return code 0.
#include "quillon/gems/ShapeScreen.h"
#include "quillon/gems/frmStone.h"

#include "common/modDispatch.h"
#include "core/modService.h"
#include "core/records.h"
#include "quillon/modGemCatalogue.h"
#include "tests/quillon/ScreenFixture.h"
#include "tests/support/FakeServices.h"
#include "tests/support/StandIn.h"
#include "common/ScreenNames.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

using quillon::frmShapeDiamond;
using quillon::frmShapeGemstone;
using quillon::frmStone;
using quillon::ShapeScreen;
using test::StandIn;

namespace {

// Names the form that lies at the bottom of the stack in these tests. A screen is opened above it,
// driven through its handlers, and then judged by whether this form is on top again, by LastFormOk
// and StepModified, and by what CurrentGem holds. Since those are shared globals, each test starts
// from a reset record.
const QString kBelow = screens::frmGemStone;

class StoneStepTest : public test::QuillonScreenTest {
protected:
    StoneStepTest() {
        folder.folder = QStringLiteral(QUILLON_PROGRAM_DIR);
        LoadGemCatalogue();
        // With an empty list the shape buttons keep their design captions. The cases below that
        // expect names such as "Marquise" depend on this.
        ShapeNames.clear();
        RegisterForm(kBelow, [] { return new StandIn; });
        RegisterForm(screens::frmStone, [] { return new frmStone; });
        RegisterForm(screens::frmShapeDiamond, [] { return new frmShapeDiamond; });
        RegisterForm(screens::frmShapeGemstone, [] { return new frmShapeGemstone; });
        ResetGemRecord();
        // Cleared last, so that a later kTrue can only have come from the screen under test.
        StepModified = kFalse;
    }
    // The order matters: the forms go first and their pending events are run, and only then is the
    // catalogue loaded again. The reload undoes RefreshGemNames, which one test uses to replace
    // the species names that later tests would otherwise see.
    ~StoneStepTest() override {
        UnloadAllForms();
        QCoreApplication::processEvents();
        LoadGemCatalogue();
    }

    // Opens a screen on top of kBelow and returns it as F. The bottom form is entered only when
    // the stack is empty, so a test can call this again after closing a screen. The cast gives
    // nullptr when another type of form is on top, which the ASSERT_NE checks catch.
    template <class F> F* open(const char* name) {
        if (FormStackTop < 0)
            GoToForm(kBelow);
        CallForm(QString::fromLatin1(name), 0);
        QCoreApplication::processEvents();
        return qobject_cast<F*>(CurrentForm());
    }
    // Cancel also leads back to kBelow, so the form on top is not enough; LastFormOk tells the two
    // ways of closing apart. The null check comes first because objectName() is called on the
    // result.
    bool closedOk() const {
        return CurrentForm() && CurrentForm()->objectName() == kBelow && LastFormOk;
    }
    // A chosen button is both bold and underlined; one of the two alone does not count.
    static bool chosen(const QToolButton* b) { return b->font().bold() && b->font().underline(); }
};

// ---- The species picker ------------------------------------------------------------------

struct PickerCase {
    int16_t species;
    int tab;        // the tab it opens on
    int16_t marked; // the species shown marked there, -1 none
};

// GoogleTest finds this overload through the parameter's namespace and prints the species in a
// failure instead of raw bytes.
void PrintTo(const PickerCase& c, std::ostream* os) { *os << "species " << c.species; }

class PickerOpening : public StoneStepTest, public ::testing::WithParamInterface<PickerCase> {};

// Sets the species before opening, because the picker takes its tab and its mark from CurrentGem
// as it opens. Species 30 lies in the tab that starts at 27, so tab 1 opens and button 3 is
// marked. A species outside 0 to 75 opens tab 0 with no mark.
TEST_P(PickerOpening, OpensOnTheSpeciesTab) {
    const PickerCase& c = GetParam();
    CurrentGem.numStone = c.species;
    CurrentGem.txtStone = GetGemName(c.species);
    frmStone* picker = open<frmStone>(screens::frmStone);
    ASSERT_NE(picker, nullptr);
    // The species is kept as stored even when no button has it: for 200 this is still 200,
    // although the picker falls back to the first tab.
    EXPECT_EQ(picker->openingSpecies(), c.species);
    EXPECT_EQ(picker->cmdTab->currentIndex(), c.tab);
    // This is a button position on the current tab, not a species; buttonSpecies() turns it back
    // into one.
    const int marked = picker->markedButton();
    if (c.marked < 0) {
        EXPECT_EQ(marked, -1);
    } else {
        // Stops the test here, since a negative value converted to size_t would index far outside
        // cmdStone.
        ASSERT_GE(marked, 0);
        EXPECT_EQ(picker->buttonSpecies(marked), c.marked);
        EXPECT_TRUE(picker->cmdStone[size_t(marked)]->font().underline());
        EXPECT_EQ(picker->focusWidget(), picker->cmdStone[size_t(marked)]);
    }
}

// The values sit on the edges: 0 and 75 are the first and last species, -1 and 76 the nearest ones
// outside, and -7 and 200 lie further off. 30 and 56 fall inside the second and third tabs.
INSTANTIATE_TEST_SUITE_P(Species, PickerOpening,
                         ::testing::Values(PickerCase{-1, 0, -1}, PickerCase{56, 2, 56},
                                           PickerCase{0, 0, 0}, PickerCase{30, 1, 30},
                                           PickerCase{75, 2, 75}, PickerCase{200, 0, -1},
                                           PickerCase{-7, 0, -1}, PickerCase{76, 0, -1}));

TEST_F(StoneStepTest, PickerTabsHoldTheirSpeciesInOrder) {
    frmStone* picker = open<frmStone>(screens::frmStone);
    ASSERT_NE(picker, nullptr);
    // 27 + 24 + 25 gives the 76 species 0 to 75. Each entry of firsts is the sum of the counts
    // before it: 27, then 27 + 24 = 51.
    const int counts[] = {27, 24, 25};
    const int16_t firsts[] = {0, 27, 51};
    // Tab 0 is visited twice on purpose. Tab 1 hides buttons 24 to 26, and only a return to the
    // fullest tab shows that they come back.
    for (int tab : {0, 1, 2, 0}) {
        picker->cmdTab->setCurrentIndex(tab);
        int shown = 0;
        for (int i = 0; i < frmStone::kButtonCount; ++i) {
            // isHidden() reads the button's own hidden state, so the result does not depend on
            // whether its parents are on screen.
            const bool visible = !picker->cmdStone[size_t(i)]->isHidden();
            EXPECT_EQ(visible, i < counts[tab]) << tab << " " << i;
            // On tab 2, button 24 stands for 51 + 24 = 75. A hidden button must report -1 and not
            // the species it had on the previous tab.
            EXPECT_EQ(picker->buttonSpecies(i), visible ? int16_t(firsts[tab] + i) : -1);
            shown += visible;
        }
        EXPECT_EQ(shown, counts[tab]);
    }
    picker->cmdTab->setCurrentIndex(2);
    // Button 24 of the last tab is species 75, the custom one, which has a caption but no picture,
    // while its neighbours have both.
    EXPECT_EQ(picker->cmdStone[24]->text(), "(custom)");
    EXPECT_TRUE(picker->cmdStone[24]->icon().isNull());
    EXPECT_FALSE(picker->cmdStone[0]->icon().isNull());
}

// The mark follows the stored species through tab changes: it goes away on tabs without that
// species and returns with tab 0, with no click in between.
TEST_F(StoneStepTest, PickerMarksTheSpeciesOnlyOnItsTab) {
    CurrentGem.numStone = 0;
    frmStone* picker = open<frmStone>(screens::frmStone);
    EXPECT_EQ(picker->markedButton(), 0);
    picker->cmdTab->setCurrentIndex(1);
    EXPECT_EQ(picker->markedButton(), -1);
    picker->cmdTab->setCurrentIndex(2);
    EXPECT_EQ(picker->markedButton(), -1);
    picker->cmdTab->setCurrentIndex(0);
    EXPECT_EQ(picker->markedButton(), 0);
}

TEST_F(StoneStepTest, PickerStoresANewSpeciesOnly) {
    // Thirteen names are given, so the last one becomes the name of species 12.
    RefreshGemNames(
        QStringList{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "Calcite & Co"});
    CurrentGem.numStone = 56;
    CurrentGem.txtStone = QStringLiteral("Sapphire");
    frmStone* picker = open<frmStone>(screens::frmStone);
    const int marked = picker->markedButton();
    // Clicking the marked button still closes with OK, but leaves the record and StepModified
    // alone.
    picker->cmdStone_Click(marked); // the current species again: nothing stored
    EXPECT_TRUE(closedOk());
    EXPECT_EQ(StepModified, kFalse);
    EXPECT_EQ(CurrentGem.txtStone, "Sapphire");

    picker = open<frmStone>(screens::frmStone);
    // The picker opened on tab 2 for species 56; on tab 0 the button position equals the species,
    // so button 12 is species 12.
    picker->cmdTab->setCurrentIndex(0);
    // The "&" shows as itself; a name too wide for one line is broken at a blank.
    EXPECT_EQ(picker->cmdStone[12]->text().replace(QLatin1Char('\n'), QLatin1Char(' ')),
              "Calcite && Co");
    // The caption doubles the "&" because Qt would read a single one as a shortcut mark; the
    // stored name below must have the single one.
    picker->cmdStone[12]->click();
    EXPECT_TRUE(closedOk());
    EXPECT_EQ(StepModified, kTrue);
    EXPECT_EQ(CurrentGem.numStone, 12);
    EXPECT_EQ(CurrentGem.txtStone, "Calcite & Co");

    picker = open<frmStone>(screens::frmStone);
    // LastFormOk is still true from the click before, so kFalse afterwards shows that Cancel set
    // it. StepModified is still kTrue here, yet the picker asks no question.
    picker->cmdCancel_Click();
    EXPECT_EQ(topName(), kBelow);
    EXPECT_EQ(LastFormOk, kFalse);
    EXPECT_TRUE(box.questions().isEmpty());
}

// ---- The shape screens -------------------------------------------------------------------

TEST_F(StoneStepTest, EachScreenOffersTheShapesOfItsKind) {
    auto* diamond = open<frmShapeDiamond>(screens::frmShapeDiamond);
    ASSERT_NE(diamond, nullptr);
    EXPECT_FALSE(diamond->offersCutMethods());
    // Mark "G" means colored stones only and "D" diamonds only; a shape with another mark is on
    // both screens. A shape that is not offered has a null pointer in cmdShape, so code that
    // indexes the array must expect gaps.
    for (int16_t shape = 0; shape < 20; ++shape) {
        const QString mark = GetShapeMark(shape);
        EXPECT_EQ(diamond->cmdShape[size_t(shape)] != nullptr, mark != "G") << shape;
    }
    // Closed first, so that the second screen also opens directly above kBelow.
    diamond->cmdCancel_Click();
    auto* gem = open<frmShapeGemstone>(screens::frmShapeGemstone);
    ASSERT_NE(gem, nullptr);
    for (int16_t shape = 0; shape < 20; ++shape)
        EXPECT_EQ(gem->cmdShape[size_t(shape)] != nullptr, GetShapeMark(shape) != "D") << shape;
    // Unlike the shapes, the seven cut methods have no gaps on this screen.
    for (int16_t cut = 0; cut < 7; ++cut) {
        ASSERT_NE(gem->cmdCutMethod[size_t(cut)], nullptr);
        EXPECT_EQ(gem->cmdCutMethod[size_t(cut)]->text(), GetCutMethodName(cut));
    }
    EXPECT_EQ(gem->fraShape[1]->title(), "Cutting Method:");
}

TEST_F(StoneStepTest, ShapeCaptionsFromTheShapesList) {
    // The sixth entry is empty, so shape 5 falls back to its design caption. The list ends there,
    // and shape 18 keeps its own caption too.
    ShapeNames = {"Round Brilliant", "Round", "Full", "Single", "Old M&ine", QString()};
    CurrentGem.numStone = kDiamondSpecies;
    CurrentGem.txtStone = QStringLiteral("Diamond");
    CurrentGem.numShape = 0;
    CurrentGem.txtShape = QStringLiteral("Round Brilliant cut"); // renamed since
    auto* s = open<frmShapeDiamond>(screens::frmShapeDiamond);
    EXPECT_EQ(s->lblStone->text(), "Diamond");
    EXPECT_EQ(s->cmdShape[0]->text(), "Round Brilliant");
    EXPECT_EQ(s->cmdShape[4]->text(), "Old M&&ine");
    EXPECT_EQ(s->cmdShape[5]->text(), "Old European cut"); // beyond the list: design caption
    EXPECT_EQ(s->cmdShape[18]->text(), "other round...");
    // For a fixed shape the number decides whether something changed. The stored text differs from
    // the current caption, but the number is still 0, so the old text stays.
    s->cmdOk_Click(); // a renamed fixed shape is unchanged
    EXPECT_TRUE(closedOk());
    EXPECT_EQ(StepModified, kFalse);
    EXPECT_EQ(CurrentGem.txtShape, "Round Brilliant cut");

    s = open<frmShapeDiamond>(screens::frmShapeDiamond);
    s->cmdShape[4]->click();
    s->cmdOk_Click();
    EXPECT_EQ(CurrentGem.numShape, 4);
    // The text comes from the name, not from the caption, in which the "&" was doubled.
    EXPECT_EQ(CurrentGem.txtShape, "Old M&ine");
}

// One OK: the record as stored, what is clicked and typed, and what OK does.
struct ShapeOkCase {
    const char* name;
    bool gem;           // the colored-stone screen
    int16_t shape, cut; // stored
    const char *shapeText, *cutText;
    // These go straight to the click handlers. A case with -1 leaves the choice that was loaded
    // from the record.
    int16_t clickShape, clickCut;    // -1: no click
    const char *typeShape, *typeCut; // typed into the visible name box (nullptr: nothing)
    const char* warning;             // "" when OK closes
    // An empty string skips the focus check.
    const char* focus;               // after a warning
    // This and the fields below are compared only when OK closes the screen; the warning cases
    // fill them with zeros that are not read.
    int16_t stepModified;
    int16_t shapeAfter;
    const char* shapeTextAfter;
    int16_t cutAfter;
    const char* cutTextAfter;
};

void PrintTo(const ShapeOkCase& c, std::ostream* os) { *os << c.name; }

class ShapeOk : public StoneStepTest, public ::testing::WithParamInterface<ShapeOkCase> {};

// Runs one OK from start to end. The record is filled before the screen opens, because the screen
// loads its choices then, and clicks come before typing, because the click decides which name box
// is in use.
TEST_P(ShapeOk, ValidatesAndStores) {
    const ShapeOkCase& c = GetParam();
    CurrentGem.numStone = c.gem ? 56 : kDiamondSpecies;
    // A number the screen does not offer loads as no choice. Shape 1 on the diamond screen and
    // shape 25 on the other both end in the warning "Shp1", as if nothing had been stored.
    CurrentGem.numShape = c.shape;
    CurrentGem.txtShape = QString::fromLatin1(c.shapeText);
    // Cut numbers run from 0 to 6, so a stored 9 loads as none and gives "Ctm1". Diamonds need no
    // cut method and keep -1.
    CurrentGem.numCutMethod = c.cut;
    CurrentGem.txtCutMethod = QString::fromLatin1(c.cutText);
    // The cast gives both branches the common base type; without it the conditional would have two
    // unrelated pointer types.
    ShapeScreen* s =
        c.gem ? static_cast<ShapeScreen*>(open<frmShapeGemstone>(screens::frmShapeGemstone))
              : open<frmShapeDiamond>(screens::frmShapeDiamond);
    ASSERT_NE(s, nullptr);
    if (c.clickShape >= 0)
        s->cmdShape_Click(c.clickShape);
    if (c.clickCut >= 0)
        s->cmdCutMethod_Click(c.clickCut);
    // The selected shape picks the box, so 18 types into txtShape[18]. A case that types a shape
    // name must have a shape selected, or the index would be out of range.
    if (c.typeShape)
        s->txtShape[size_t(s->SelectedShape)]->setText(QString::fromLatin1(c.typeShape));
    // Only cut method 6 has a free name. With 6 already stored, changing "Carved" to "Carved leaf"
    // counts as a change although the number stays the same.
    if (c.typeCut)
        s->txtCutMethod[6]->setText(QString::fromLatin1(c.typeCut));
    s->cmdOk_Click();
    if (*c.warning) {
        EXPECT_EQ(box.codes(), QStringList({QString::fromLatin1(c.warning)}));
        EXPECT_EQ(topName(), s->objectName());
        // focusWidget() may return null, so the name is read only after a check.
        QWidget* f = s->focusWidget();
        if (*c.focus) {
            EXPECT_EQ(f ? f->objectName() : QString(), QString::fromLatin1(c.focus));
        }
        return;
    }
    EXPECT_TRUE(box.codes().isEmpty());
    EXPECT_TRUE(closedOk());
    EXPECT_EQ(StepModified, c.stepModified);
    EXPECT_EQ(CurrentGem.numShape, c.shapeAfter);
    EXPECT_EQ(CurrentGem.txtShape, QString::fromLatin1(c.shapeTextAfter));
    EXPECT_EQ(CurrentGem.numCutMethod, c.cutAfter);
    EXPECT_EQ(CurrentGem.txtCutMethod, QString::fromLatin1(c.cutTextAfter));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ShapeOk, ::testing::Values(
    ShapeOkCase{"NewDiamondWithoutShape", false, -1, -1, "", "", -1, -1, nullptr, nullptr,
                "Shp1", "", 0, 0, "", 0, ""},
    ShapeOkCase{"OtherShapeNamedWithBlanks", false, -1, -1, "", "", 18, -1, "   ", nullptr,
                "Shp2", "txtShape_18", 0, 0, "", 0, ""},
    ShapeOkCase{"OtherShapeKeepsLeadingBlanks", false, -1, -1, "", "", 18, -1, "  Rose", nullptr,
                "", "", kTrue, 18, "  Rose", -1, ""},
    ShapeOkCase{"DiamondShapeChosen", false, -1, -1, "", "", 11, -1, nullptr, nullptr,
                "", "", kTrue, 11, "Marquise", -1, ""},
    ShapeOkCase{"StoredOtherShapeAndCabochonUnchanged", true, 19, 1, "Drop", "Cabochon", -1, -1,
                nullptr, nullptr, "", "", kFalse, 19, "Drop", 1, "Cabochon"},
    ShapeOkCase{"NoCutMethodEvenWithTheSameShape", true, 12, -1, "Oval", "", -1, -1, nullptr,
                nullptr, "Ctm1", "", 0, 0, "", 0, ""},
    ShapeOkCase{"OtherCutMethodBlank", true, 12, -1, "Oval", "", -1, 6, nullptr, "",
                "Ctm2", "txtCutMethod_6", 0, 0, "", 0, ""},
    ShapeOkCase{"OnlyTheOtherCutNameChanged", true, 12, 6, "Oval", "Carved", -1, -1, nullptr,
                "Carved leaf", "", "", kTrue, 12, "Oval", 6, "Carved leaf"},
    ShapeOkCase{"ColoredShapeAndCutChosen", true, -1, -1, "", "", 16, 0, nullptr, nullptr,
                "", "", kTrue, 16, "Square", 0, "Faceted"},
    ShapeOkCase{"StoredShapeNotOfferedLoadsAsNone", false, 1, -1, "Round", "", -1, -1, nullptr,
                nullptr, "Shp1", "", 0, 0, "", 0, ""},
    ShapeOkCase{"StoredShapeOutsideLoadsAsNone", true, 25, 0, "x", "Faceted", -1, -1, nullptr,
                nullptr, "Shp1", "", 0, 0, "", 0, ""},
    ShapeOkCase{"StoredCutOutsideLoadsAsNone", true, 12, 9, "Oval", "x", -1, -1, nullptr,
                nullptr, "Ctm1", "", 0, 0, "", 0, ""},
    ShapeOkCase{"ClickingTheChosenShapeKeepsIt", true, 12, 0, "Oval", "Faceted", 12, 0, nullptr,
                nullptr, "", "", kFalse, 12, "Oval", 0, "Faceted"}));
// clang-format on

TEST_F(StoneStepTest, OtherShapeBoxesFollowTheChoice) {
    CurrentGem.numStone = kDiamondSpecies;
    auto* s = open<frmShapeDiamond>(screens::frmShapeDiamond);
    EXPECT_EQ(s->SelectedShape, -1);
    EXPECT_TRUE(s->txtShape[18]->isHidden());
    s->cmdShape[18]->click();
    EXPECT_FALSE(s->txtShape[18]->isHidden());
    EXPECT_EQ(s->focusWidget(), s->txtShape[18]);
    s->txtShape[18]->setText(QStringLiteral("Rose"));
    // Going from one free shape to the other swaps the boxes, but the hidden one keeps its text,
    // so a user who goes back does not have to type it again.
    s->cmdShape[19]->click();
    EXPECT_TRUE(s->txtShape[18]->isHidden());
    EXPECT_EQ(s->txtShape[18]->text(), "Rose");
    EXPECT_FALSE(s->txtShape[19]->isHidden());
    EXPECT_TRUE(chosen(s->cmdShape[19]));
    EXPECT_FALSE(chosen(s->cmdShape[18]));
    s->cmdShape[9]->click();
    EXPECT_TRUE(s->txtShape[19]->isHidden());
}

TEST_F(StoneStepTest, StoredChoicesLoadChosenWithTheFocusOnTheShape) {
    CurrentGem.numStone = 56;
    CurrentGem.txtStone = QStringLiteral("Sapphire");
    CurrentGem.numShape = 19;
    CurrentGem.txtShape = QStringLiteral("Drop");
    CurrentGem.numCutMethod = 1;
    CurrentGem.txtCutMethod = QStringLiteral("Cabochon");
    auto* s = open<frmShapeGemstone>(screens::frmShapeGemstone);
    EXPECT_TRUE(chosen(s->cmdShape[19]));
    EXPECT_TRUE(chosen(s->cmdCutMethod[1]));
    EXPECT_FALSE(s->txtShape[19]->isHidden());
    EXPECT_EQ(s->txtShape[19]->text(), "Drop");
    EXPECT_TRUE(s->txtCutMethod[6]->isHidden());
    // The focus goes to the chosen button and not to the name box, although that box is visible.
    // Only a click on a free shape moves the focus into its box.
    EXPECT_EQ(s->focusWidget(), s->cmdShape[19]);
    EXPECT_FALSE(s->picStone->pixmap().isNull());
}

TEST_F(StoneStepTest, ShapeCancelAsksOnlyAfterAChange) {
    CurrentGem.numStone = kDiamondSpecies;
    CurrentGem.numShape = 0;
    auto* s = open<frmShapeDiamond>(screens::frmShapeDiamond);
    // Nothing differs from the record, so the screen closes without a question.
    s->cmdCancel_Click();
    EXPECT_EQ(topName(), kBelow);
    EXPECT_TRUE(box.questions().isEmpty());

    s = open<frmShapeDiamond>(screens::frmShapeDiamond);
    s->cmdShape[9]->click();
    // The answer has to be queued before Cancel, because the question is asked and answered inside
    // that call.
    box.answerNo();
    s->cmdCancel_Click();
    EXPECT_EQ(topName(), screens::frmShapeDiamond);
    // After No the screen stays open with the new choice intact, so the second Cancel asks the
    // same question again.
    EXPECT_EQ(s->SelectedShape, 9);
    EXPECT_TRUE(chosen(s->cmdShape[9]));
    box.answerYes();
    s->cmdCancel_Click();
    EXPECT_EQ(box.questions(), QStringList({"17", "17"}));
    EXPECT_EQ(LastFormOk, kFalse);
    // The choice lived only in the screen. The record still has shape 0 because it is written on
    // OK, not on a click.
    EXPECT_EQ(CurrentGem.numShape, 0);
}

} // namespace
