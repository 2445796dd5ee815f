// The pearl size and strands screen through the form stack, over a stand-in pearl hub: the
// checks on OK in their order, the strand lengths, the size caption, the store and the
// change test.
#include "quillon/sections/pearl/frmPearlSize.h"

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
#include <QPushButton>
#include <QRadioButton>

using quillon::frmPearlSize;
using test::StandIn;

namespace {

// The tests drive the pearl size screen through clicks and typed text, then look at the messages
// in box, the hub's return and the global CurrentPearl. The helpers loose() and strung() fill in a
// valid entry, and each test then spoils or changes one part of it. Stored values and the decimal
// separator are set before open(), while the length unit and captions come from globals filled by
// the fixture.
const QString kHub = screens::frmPers;
const QString kScreen = screens::frmPearlSize;

class PearlSizeTest : public test::QuillonScreenTest {
protected:
    // Globals are set here and not in open(), so a test can still change them before the screen is
    // made.
    PearlSizeTest() {
        registerCaller(kHub);
        RegisterForm(kScreen, [] { return new frmPearlSize; });
        // Gives a new pearl a default unit other than the first button, so that a unit taken from
        // Factors can be told from a plain 0.
        Factors.Length_Units = 1;
        ScreenLabels.clear();
        // Thirteen entries make indexes 0 to 12 valid. The numbered texts would show up in a
        // caption if the screen read a wrong index; only 10 and 12 get the real captions.
        for (int i = 0; i < 13; ++i)
            ScreenLabels << QStringLiteral("label %1").arg(i);
        ScreenLabels[10] = QStringLiteral("Min. Size:");
        ScreenLabels[12] = QStringLiteral("Pearl size:");
    }
    // Gives null when another form is on top. A record loaded by the screen has to be filled
    // before this call.
    frmPearlSize* open() {
        GoToForm(kHub);
        CallForm(kScreen, 1);
        QCoreApplication::processEvents();
        return qobject_cast<frmPearlSize*>(CurrentForm());
    }
    bool closedOk() const { return hubSaw == 1 && hubSawOk; }
    static QString focusName(frmPearlSize* s) {
        return s->focusWidget() ? s->focusWidget()->objectName() : QString();
    }
    // Loose cultured pearls of 6 mm.
    static void loose(frmPearlSize* s) {
        // The nature is chosen as well as the size, since OK would otherwise stop to ask Nat1
        // before it looks at the size.
        s->btnNature[0]->click();
        s->txtSize->setText(QStringLiteral("6"));
    }
    // Strung: maximum 8.5, uniform, the style of `style` (-1 none) with its lengths.
    static void strung(frmPearlSize* s, int style, std::initializer_list<const char*> lengths) {
        // Meets the loose checks first, then the strand ones. The maximum of 8.5 lies above the
        // size of 6, so it passes both its range and the comparison with the size.
        loose(s);
        s->chkStrand->click();
        s->txtMaxSize->setText(QStringLiteral("8.5"));
        s->btnComposition[0]->click();
        if (style >= 0)
            s->btnStyle[size_t(style)]->click();
        int i = 0;
        // Fills the boxes from the first one on, whether they are shown or not, so the list must
        // not be longer than txtLength.
        for (const char* l : lengths)
            s->txtLength[size_t(i++)]->setText(QString::fromLatin1(l));
    }
};

TEST_F(PearlSizeTest, NewPearlAsksForTheNatureThenWarnsOfTheSize) {
    frmPearlSize* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->windowTitle(), "QUILLON - Pearl Size");
    EXPECT_EQ(s->helpTopic(), 820);
    EXPECT_EQ(s->txtQuantity->text(), "1");
    EXPECT_FALSE(s->fraStyle->isVisible());
    EXPECT_FALSE(s->fraSpace->isVisible());
    EXPECT_FALSE(s->fraComposition->isVisible());
    // Yes lets OK go on without a nature, which is how the test reaches the size check.
    box.answerYes();
    s->cmdOk->click();
    EXPECT_EQ(box.questions(), QStringList{"Nat1"});
    // A question takes up an entry with an empty code, and the warning follows with its own. The
    // list therefore proves the order: the nature is asked about first, then the empty size is
    // refused.
    ASSERT_EQ(box.codes(), (QStringList{"", "Siz1"}));
    EXPECT_TRUE(box.last().text.endsWith(QStringLiteral("1 to 50")));
    EXPECT_EQ(focusName(s), "txtSize");
    EXPECT_EQ(CurrentForm(), s);
}

TEST_F(PearlSizeTest, NoToTheNatureQuestionStays) {
    frmPearlSize* s = open();
    box.answerNo();
    s->cmdOk->click();
    // One call in all means that No ends OK at once, before the empty size is reported.
    EXPECT_EQ(box.calls.size(), 1u);
    EXPECT_EQ(CurrentForm(), s);
}

// ---- Sizes, quantity and the nature's text ---------------------------------------------------

struct SizeCase {
    const char* name;
    const char* quantity;
    const char* size;
    const char* maxSize; // nullptr: loose pearls
    const char* code;    // "" accepted
    const char* focus;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class PearlSizes : public PearlSizeTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(PearlSizes, BoundsInTheirOrder) {
    const SizeCase& c = GetParam();
    frmPearlSize* s = open();
    // A null maximum means loose pearls, while an empty string means strung pearls whose maximum
    // was left blank. The two must stay distinct, because max_empty expects a warning.
    if (c.maxSize) {
        // One strand of 16 with a composition and a style leaves the sizes as the only thing that
        // can fail.
        strung(s, 0, {"16"});
        s->txtMaxSize->setText(QString::fromLatin1(c.maxSize));
    } else {
        loose(s);
    }
    // Written after the helpers, because they put their own 6 into the size box.
    s->txtQuantity->setText(QString::fromLatin1(c.quantity));
    s->txtSize->setText(QString::fromLatin1(c.size));
    s->cmdOk->click();
    if (*c.code == '\0') {
        EXPECT_TRUE(box.calls.empty()) << box.codes().join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(closedOk());
        return;
    }
    // Exactly one code is expected, so checking stops at the first bound that is broken.
    EXPECT_EQ(box.codes(), QStringList{QString::fromLatin1(c.code)});
    EXPECT_EQ(focusName(s), QString::fromLatin1(c.focus));
    EXPECT_EQ(CurrentForm(), s);
}

// Both ends, 1 and 50, are allowed. In quantity_empty the size of 60 is also out of range, yet
// only Qty1 appears, so the quantity is checked first. The maximum has its own range in Siz2, and
// Siz3 compares it with the size: 6 against 6 passes, 5.5 against 6 does not.
INSTANTIATE_TEST_SUITE_P(
    Entries, PearlSizes,
    ::testing::Values(SizeCase{"size_1", "1", "1", nullptr, "", ""},
                      SizeCase{"size_50", "1", "50", nullptr, "", ""},
                      SizeCase{"size_0_5", "1", "0.5", nullptr, "Siz1", "txtSize"},
                      SizeCase{"size_50_5", "1", "50.5", nullptr, "Siz1", "txtSize"},
                      SizeCase{"quantity_0", "0", "6", nullptr, "Qty1", "txtQuantity"},
                      SizeCase{"quantity_empty", "", "60", nullptr, "Qty1", "txtQuantity"},
                      SizeCase{"max_equal_to_size", "120", "6", "6", "", ""},
                      SizeCase{"max_below_size", "120", "6", "5.5", "Siz3", "txtMaxSize"},
                      SizeCase{"max_50_5", "120", "6", "50.5", "Siz2", "txtMaxSize"},
                      SizeCase{"max_empty", "120", "6", "", "Siz2", "txtMaxSize"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PearlSizeTest, BlankOtherNatureWarns) {
    frmPearlSize* s = open();
    s->btnNature[frmPearlSize::kNatureOther]->click();
    EXPECT_TRUE(s->txtNature->isVisible());
    s->txtNature->setText(QStringLiteral("  "));
    // The size is still empty here, but only Nat2 is reported, so the nature's text is checked
    // before the size.
    s->cmdOk->click();
    EXPECT_EQ(box.codes(), QStringList{"Nat2"});
    EXPECT_EQ(focusName(s), "txtNature");
}

// ---- Strand lengths ---------------------------------------------------------------------------

struct LengthCase {
    const char* name;
    int style;
    std::vector<const char*> lengths;
    // Becomes DecimalSeparator for the case, so the lengths have to be written with the same
    // character.
    const char* separator;
    const char* code;
    const char* focus;
};

void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }

class PearlLengths : public PearlSizeTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(PearlLengths, RangeAndDirection) {
    const LengthCase& c = GetParam();
    DecimalSeparator = QString::fromLatin1(c.separator);
    frmPearlSize* s = open();
    // Leaves the lengths empty, because a vector cannot be passed as an initializer list; the loop
    // below fills them.
    strung(s, c.style, {});
    // Writes to hidden boxes too, which lets a case prove that they are ignored.
    for (size_t i = 0; i < c.lengths.size(); ++i)
        s->txtLength[i]->setText(QString::fromLatin1(c.lengths[i]));
    s->cmdOk->click();
    if (*c.code == '\0') {
        EXPECT_TRUE(box.calls.empty()) << box.codes().join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(closedOk());
        return;
    }
    EXPECT_EQ(box.codes(), QStringList{QString::fromLatin1(c.code)});
    EXPECT_EQ(focusName(s), QString::fromLatin1(c.focus));
    if (QLatin1String(c.code) == QLatin1String("Len1")) {
        EXPECT_TRUE(box.last().text.endsWith(QStringLiteral("1 to 999")));
    }
}

// Lengths may rise or fall but not turn round, and equal neighbours set no direction: 17, 17, 16
// passes, 16, 18, 17 gives Len3 on the middle box. With 16,8 then 16,2 then 16,5 the turn lies in
// the decimals; cut to whole numbers all three would be 16 and pass. Likewise 999,5 must fail,
// although its whole part is within 1 to 999. Only boxes shown for the style are checked.
INSTANTIATE_TEST_SUITE_P(
    Strands, PearlLengths,
    ::testing::Values(
        LengthCase{"rising", 2, {"16", "17", "18"}, ".", "", ""},
        LengthCase{"falling", 2, {"18", "17", "16"}, ".", "", ""},
        LengthCase{"level_then_falling", 2, {"17", "17", "16"}, ".", "", ""},
        LengthCase{"level_then_rising", 2, {"16", "16", "17"}, ".", "", ""},
        LengthCase{"up_then_down", 2, {"16", "18", "17"}, ".", "Len3", "txtLength_1"},
        LengthCase{"down_then_up", 2, {"18", "16", "17"}, ".", "Len3", "txtLength_1"},
        LengthCase{"decimals_under_comma", 2, {"16,8", "16,2", "16,5"}, ",", "Len3", "txtLength_1"},
        LengthCase{"two_strands_falling", 1, {"20", "16"}, ".", "", ""},
        LengthCase{"first_0", 0, {"0"}, ".", "Len1", "txtLength_0"},
        LengthCase{"first_1000", 0, {"1000"}, ".", "Len1", "txtLength_0"},
        LengthCase{"hidden_boxes_not_checked", 0, {"16", "0", "1000"}, ".", "", ""},
        LengthCase{"second_0", 1, {"16", "0", "1000"}, ".", "Len1", "txtLength_1"},
        LengthCase{"third_1000", 2, {"16", "17", "1000"}, ".", "Len1", "txtLength_2"},
        LengthCase{"above_999_under_comma", 0, {"999,5"}, ",", "Len1", "txtLength_0"},
        LengthCase{"999_under_comma", 0, {"999,0"}, ",", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Store ------------------------------------------------------------------------------------

TEST_F(PearlSizeTest, TripleStrandIsStoredWithItsLengths) {
    DecimalSeparator = QStringLiteral(",");
    frmPearlSize* s = open();
    EXPECT_EQ(s->lengthUnitsGroup->selected(), 1) << "the Factors unit";
    strung(s, 2, {"16", "17,5", "18"});
    s->txtQuantity->setText(QStringLiteral("120"));
    // Moves the unit away from the Factors default, so the stored 0 can only come from this click.
    s->btnLengthUnits[0]->click();
    // Replaces the composition that strung() had chosen.
    s->btnComposition[1]->click();
    s->cmdOk->click();
    ASSERT_TRUE(closedOk()) << box.codes().join(QLatin1Char(' ')).toStdString();
    const Pearl_Rec& p = CurrentPearl;
    EXPECT_EQ(StepModified, kTrue);
    EXPECT_EQ(p.numNature, 0);
    EXPECT_EQ(p.txtNature, "Cultured");
    EXPECT_EQ(p.numQuantity, 120);
    EXPECT_EQ(p.numStrand, kTrue);
    EXPECT_FLOAT_EQ(p.numSize, 6);
    EXPECT_EQ(p.numLength_Units, 0);
    EXPECT_EQ(p.txtLength_Units, "inch");
    EXPECT_EQ(p.numComposition, 1);
    EXPECT_EQ(p.txtComposition, "Graduated");
    EXPECT_EQ(p.numStyle, 2);
    EXPECT_EQ(p.txtStyle, "Triple strand");
    EXPECT_EQ(p.txtLength, "16");
    // The number is read with the comma as separator, while the text beside it keeps the comma as
    // typed.
    EXPECT_FLOAT_EQ(p.numLength1, 17.5f);
    EXPECT_EQ(p.txtLength1, "17,5");
    EXPECT_FLOAT_EQ(p.numLength2, 18);
}

TEST_F(PearlSizeTest, OtherCompositionIsStoredAsFive) {
    frmPearlSize* s = open();
    strung(s, 0, {"18"});
    s->btnComposition[frmPearlSize::kCompositionOther]->click();
    s->txtComposition->setText(QStringLiteral("Alternating"));
    s->cmdOk->click();
    ASSERT_TRUE(closedOk()) << box.codes().join(QLatin1Char(' ')).toStdString();
    // Compared with a plain 5 and not with the button constant, so a change to the stored number
    // cannot hide behind a change of the constant.
    EXPECT_EQ(CurrentPearl.numComposition, 5);
    EXPECT_EQ(CurrentPearl.txtComposition, "Alternating");
    // A single strand has no second length, and its number is stored as -1.
    EXPECT_EQ(CurrentPearl.numLength1, -1);
}

TEST_F(PearlSizeTest, UntickingStrandClearsEveryStrandField) {
    // A reference to the global, so the same name shows the loaded values before OK and the stored
    // ones after it.
    Pearl_Rec& p = CurrentPearl;
    p.numNature = 0;
    p.txtNature = QStringLiteral("Cultured");
    p.txtSize = QStringLiteral("6");
    p.numSize = 6;
    p.numStrand = kTrue;
    p.txtMax_Size = QStringLiteral("8");
    p.numMax_Size = 8;
    p.numLength_Units = 0;
    p.txtLength_Units = QStringLiteral("inch");
    p.numComposition = 1;
    p.txtComposition = QStringLiteral("Graduated");
    p.numStyle = 1;
    p.txtStyle = QStringLiteral("Double strand");
    p.txtLength = QStringLiteral("16");
    p.numLength = 16;
    p.txtLength1 = QStringLiteral("18");
    p.numLength1 = 18;
    frmPearlSize* s = open();
    EXPECT_TRUE(s->fraStyle->isVisible());
    // Style 1 shows two length boxes, so the third stays hidden on loading.
    EXPECT_TRUE(s->txtLength[1]->isVisible());
    EXPECT_FALSE(s->txtLength[2]->isVisible());
    // Proves that loading alone makes no difference, so what OK stores below comes from the
    // unticked box.
    EXPECT_FALSE(s->IsPearlSizeChanged());
    // The record loaded with the box ticked, so this click unticks it and the strand entries are
    // hidden but not yet erased from the record.
    s->chkStrand->click();
    EXPECT_FALSE(s->fraStyle->isVisible());
    s->cmdOk->click();
    ASSERT_TRUE(closedOk()) << box.codes().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(p.numStrand, 0);
    // Unset numbers go back to -1 and texts to empty, so none of the old strand values is left
    // beside a loose pearl.
    EXPECT_FLOAT_EQ(p.numMax_Size, -1);
    EXPECT_EQ(p.txtMax_Size, "");
    EXPECT_EQ(p.numLength_Units, -1);
    EXPECT_EQ(p.txtLength_Units, "");
    EXPECT_EQ(p.numComposition, -1);
    EXPECT_EQ(p.txtComposition, "");
    EXPECT_EQ(p.numStyle, -1);
    EXPECT_EQ(p.txtStyle, "");
    for (float n : {p.numLength, p.numLength1, p.numLength2})
        EXPECT_FLOAT_EQ(n, -1);
    for (const QString& t : {p.txtLength, p.txtLength1, p.txtLength2})
        EXPECT_EQ(t, "");
    // The nature belongs to loose pearls too and has to survive the clearing.
    EXPECT_EQ(p.txtNature, "Cultured");
}

TEST_F(PearlSizeTest, SizeCaptionFollowsTheStrandBox) {
    frmPearlSize* s = open();
    // The opening caption is neither of the two labels set by the fixture. Ticking the box takes
    // entry 10, and unticking takes entry 12 without going back to the opening text.
    EXPECT_EQ(s->lblSize->text(), "Size:");
    s->chkStrand->click();
    EXPECT_EQ(s->lblSize->text(), "Min. Size:");
    EXPECT_EQ(focusName(s), "txtSize");
    s->chkStrand->click();
    EXPECT_EQ(s->lblSize->text(), "Pearl size:");
}

TEST_F(PearlSizeTest, StrungPearlOpensWithTheStrungCaption) {
    CurrentPearl.numStrand = kTrue;
    frmPearlSize* s = open();
    // No click is made here, so loading a strung pearl must set the caption by itself.
    EXPECT_EQ(s->lblSize->text(), "Min. Size:");
    EXPECT_TRUE(s->fraSpace->isVisible());
}

TEST_F(PearlSizeTest, UnitFromFactorsIsNoChangeUntilOneIsStored) {
    frmPearlSize* s = open();
    EXPECT_TRUE(s->btnLengthUnits[1]->isChecked());
    // The first click moves the choice from 1 to 0. The second must not clear it, unlike in the
    // style and composition groups.
    s->btnLengthUnits[0]->click();
    s->btnLengthUnits[0]->click();
    EXPECT_EQ(s->lengthUnitsGroup->selected(), 0) << "the unit never clears";
    s->lengthUnitsGroup->optionDoubleClicked(0);
    EXPECT_EQ(s->lengthUnitsGroup->selected(), 0);
    // The record holds no unit yet, so a different unit on the screen does not count as a change,
    // and Cancel would have nothing to ask about on its account.
    EXPECT_FALSE(s->IsPearlSizeChanged());
}

TEST_F(PearlSizeTest, CompositionTheGroupDoesNotOfferLoadsAsNothingChosen) {
    CurrentPearl.numStrand = kTrue;
    // The group has no button for 3, though the record may hold it with a text. It loads as
    // nothing chosen, and the text does not appear in the box for the other composition.
    CurrentPearl.numComposition = 3;
    CurrentPearl.txtComposition = QStringLiteral("Damaged");
    frmPearlSize* s = open();
    EXPECT_EQ(s->compositionGroup->selected(), -1);
    EXPECT_FALSE(s->txtComposition->isVisible());
}

TEST_F(PearlSizeTest, DoubleStrandClickedTwiceKeepsItsSecondBoxButStoresOneLength) {
    frmPearlSize* s = open();
    strung(s, 1, {"16", "18"});
    // The second click clears the style but does not hide the second box, so the screen now shows
    // a length that belongs to no style.
    s->btnStyle[1]->click();
    EXPECT_EQ(s->styleGroup->selected(), -1);
    EXPECT_TRUE(s->txtLength[1]->isVisible());
    s->txtLength[1]->setText(QStringLiteral("0"));
    s->cmdOk->click();
    // A style question would have added an entry to this list, so the lengths are checked before
    // the missing style is asked about.
    EXPECT_EQ(box.codes(), QStringList{"Len1"}) << "the shown box is still checked";
    // Empties the recorded calls, so the next comparison sees only what the second OK raises.
    box.clear();
    s->txtLength[1]->setText(QStringLiteral("18"));
    box.answerYes();
    s->cmdOk->click();
    EXPECT_EQ(box.questions(), QStringList{"Sty1"});
    ASSERT_TRUE(closedOk());
    EXPECT_EQ(CurrentPearl.numStyle, -1);
    EXPECT_EQ(CurrentPearl.txtStyle, "");
    EXPECT_EQ(CurrentPearl.txtLength, "16");
    // With no style chosen only the first length is stored; the 18 in the second box is dropped
    // even though it was checked.
    EXPECT_EQ(CurrentPearl.txtLength1, "");
    EXPECT_FLOAT_EQ(CurrentPearl.numLength1, -1);
}

TEST_F(PearlSizeTest, DoubleClickOnAStyleLeavesOnlyTheFirstBox) {
    frmPearlSize* s = open();
    strung(s, 2, {"16", "17", "18"});
    EXPECT_TRUE(s->txtLength[2]->isVisible());
    EXPECT_TRUE(s->lblLength[0]->isVisible());
    // A double click clears the style and hides the extra boxes too, where a second single click
    // leaves them shown.
    s->styleGroup->optionDoubleClicked(2);
    EXPECT_EQ(s->styleGroup->selected(), -1);
    EXPECT_TRUE(s->txtLength[0]->isVisible());
    // The list mixes line edits and a label, so each pointer is cast to the common base for the
    // loop to have one element type.
    for (QWidget* w :
         {static_cast<QWidget*>(s->txtLength[1]), static_cast<QWidget*>(s->txtLength[2]),
          static_cast<QWidget*>(s->lblLength[0])})
        EXPECT_FALSE(w->isVisible());
}

TEST_F(PearlSizeTest, NoCompositionAsksAndNoStays) {
    frmPearlSize* s = open();
    strung(s, 0, {"16"});
    s->btnComposition[0]->click(); // cleared again
    box.answerNo();
    s->cmdOk->click();
    // Composition is asked about only after the sizes and the length of 16 have passed, and No
    // keeps the entry on the screen.
    EXPECT_EQ(box.questions(), QStringList{"Com1"});
    EXPECT_EQ(CurrentForm(), s);
}

TEST_F(PearlSizeTest, CancelAfterAChangeAsksFirst) {
    frmPearlSize* s = open();
    s->txtSize->setText(QStringLiteral("7"));
    // Set before the click, because the question is answered while Cancel is being handled.
    box.answerNo();
    s->cmdCancel->click();
    EXPECT_EQ(box.questions(), QStringList{"17"});
    EXPECT_EQ(CurrentForm(), s);
    box.answerYes();
    s->cmdCancel->click();
    EXPECT_EQ(hubSaw, 1);
    EXPECT_FALSE(hubSawOk);
    // The 7 was typed into the widget only, so a confirmed Cancel leaves the record's size text
    // empty.
    EXPECT_EQ(CurrentPearl.txtSize, "");
}

} // namespace
