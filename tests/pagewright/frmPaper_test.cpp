// The page setup screen under "." and "," as the decimal separator: what it shows, its change
// test, the page sketches and what Finish stores.
#include "pagewright/frmPaper.h"

#include "core/modService.h"
#include "print/RecordingSurface.h"
#include "print/modPrint.h"
#include "tests/pagewright/ScreenFixture.h"
#include "common/ScreenNames.h"

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QRadioButton>

using namespace test;
using pagewright::frmPaper;

namespace {

// The screen checks margins against the printer's paper, so a recording surface stands in for the
// printer and the results do not depend on the machine. Tests set the global Margins, open the
// screen and compare the record after Finish or Cancel.
class PaperTest : public SetupScreenTest {
protected:
    frmPaper* open() { return SetupScreenTest::open<frmPaper>(screens::frmPaper); }
    bool stillOpen() const { return SetupScreenTest::stillOpen(screens::frmPaper); }

    // The printer's paper: Letter, portrait.
    print::RecordingSurface paper;
    // Declared after paper because it holds its address: members are destroyed in reverse order,
    // so the override ends before the surface it points to.
    print::PrinterOverride printerOverride{&paper};
};

// Each test runs once per separator. The tables write their numbers with a point, and typed()
// turns them into the form of the separator in use.
INSTANTIATE_TEST_SUITE_P(Separators, PaperTest, ::testing::Values(".", ","), separatorName);

TEST_P(PaperTest, MarginsShowAsStoredAndOnlyMoreThanThreeDecimalsCountAsAChange) {
    struct Case {
        float top, bottom, left, right, indent;
        const char* shown[5];
        bool changed;
    };
    // Boxes show at least one decimal and at most three, so 10 becomes "10.0" and 0.125 stays
    // whole. With a fourth decimal the shown number differs from the stored one: 0.1234 shows as
    // 0.123 and 0.0005 as 0.001, and Finish stores the shown value as a change.
    const Case cases[] = {
        {0.5f, 1, 0.125f, 0.75f, 0.25f, {"0.5", "1.0", "0.125", "0.75", "0.25"}, false},
        {10, 2.5f, 0, 0.001f, 1.375f, {"10.0", "2.5", "0.0", "0.001", "1.375"}, false},
        {0.1234f, 1, 1, 1, 1, {"0.123", "1.0", "1.0", "1.0", "1.0"}, true},
        {0.5f, 1, 1, 1, 0.0005f, {"0.5", "1.0", "1.0", "1.0", "0.001"}, true},
    };
    for (const Case& c : cases) {
        Margins.Print_Units = 1; // centimetres: every case leaves room on the paper
        Margins.Top_Margin = c.top;
        Margins.Bottom_Margin = c.bottom;
        Margins.Left_Margin = c.left;
        Margins.Right_Margin = c.right;
        Margins.SubTitle_Indent = c.indent;
        frmPaper* s = open();
        ASSERT_NE(s, nullptr);
        // The order has to match the shown array of the case table.
        const QLineEdit* boxes[] = {s->txtTop, s->txtBottom, s->txtLeft, s->txtRight,
                                    s->txtSubTitleIndent};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(boxes[i]->text(), typed(c.shown[i])) << c.top << " box " << i;
        s->cmdFinish_Click();
        EXPECT_FALSE(stillOpen());
        EXPECT_EQ(LastFormOk, kTrue);
        EXPECT_EQ(StepModified, c.changed ? kTrue : kFalse) << c.top;
        // What was stored is what the boxes showed.
        EXPECT_EQ(Margins.Top_Margin, ParseLocaleNumber(typed(c.shown[0]))) << c.top;
        EXPECT_EQ(Margins.SubTitle_Indent, ParseLocaleNumber(typed(c.shown[4]))) << c.top;
        EXPECT_TRUE(box.calls.empty());
        // Puts the shared settings back before the next round, which expects to start from them.
        resetSetup();
    }
}

TEST_P(PaperTest, FinishStoresWhatWasTypedAndChosen) {
    struct Case {
        const char* copies;
        const char* top;
        int16_t numCopies;
        float topMargin;
    };
    const Case cases[] = {
        {"3", "1.5", 3, 1.5f},
        {"", "", 0, 0},          // empty boxes store 0
        {"0", "0.75", 0, 0.75f}, // no check: the print dialog refuses 0 copies
        {"99", "6.1250", 99, 6.125f},
    };
    for (const Case& c : cases) {
        // The Layout screen's samples, as stored.
        TextElement.Value = QStringLiteral("Sample Client");
        LabelElement.Value = QStringLiteral("Client Name:");
        frmPaper* s = open();
        ASSERT_NE(s, nullptr);
        type(s->txtNumCopies, c.copies);
        type(s->txtTop, c.top);
        // Chooses border 5 through the group, as a click on that option would.
        s->borderGroup->optionClicked(5);
        s->chkSubTitleNewLine->setChecked(true);
        s->cmdFinish_Click();
        EXPECT_FALSE(stillOpen());
        EXPECT_EQ(StepModified, kTrue);
        EXPECT_EQ(Margins.Num_Copies, c.numCopies) << c.copies;
        EXPECT_EQ(Margins.Top_Margin, c.topMargin) << c.top;
        EXPECT_EQ(Margins.Frame_All_Around, 5);
        // The check box is stored as kTrue, the value the settings record uses for yes.
        EXPECT_EQ(Margins.SubTitle_New_Line, kTrue);
        // The room check composed a page aside; the samples are still the stored ones.
        EXPECT_EQ(TextElement.Value, QStringLiteral("Sample Client"));
        EXPECT_EQ(LabelElement.Value, QStringLiteral("Client Name:"));
        resetSetup();
    }
}

TEST_P(PaperTest, AClickOnASketchChoosesItsOrientation) {
    frmPaper* s = open();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->btnOrientation[0]->isChecked());
    // The sequence covers a change, a repeated click on the sketch already chosen, the way back
    // and another change.
    for (int i : {1, 1, 0, 1}) {
        // The middle of the sketch, so the click lands inside whatever its size.
        const QPointF at(s->lblOrientation[size_t(i)]->width() / 2.0,
                         s->lblOrientation[size_t(i)]->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, at,
                          s->lblOrientation[size_t(i)]->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at,
                            s->lblOrientation[size_t(i)]->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        // Press and release are both sent, as a real click consists of the two.
        QApplication::sendEvent(s->lblOrientation[size_t(i)], &press);
        QApplication::sendEvent(s->lblOrientation[size_t(i)], &release);
        EXPECT_EQ(s->chosenOrientation(), i);
        EXPECT_TRUE(s->btnOrientation[size_t(i)]->isChecked()) << i;
        EXPECT_FALSE(s->btnOrientation[size_t(1 - i)]->isChecked()) << i;
    }
    s->cmdFinish_Click();
    EXPECT_EQ(Margins.Print_Orientation, 1);
}

TEST_P(PaperTest, SwitchingTheUnitConvertsNothing) {
    // The whole record is compared afterwards, so a margin converted along with the unit would
    // fail the test.
    const Margin_Rec before = Margins;
    frmPaper* s = open();
    ASSERT_NE(s, nullptr);
    s->btnUnits[1]->click();
    s->btnUnits[1]->click(); // a second click keeps the choice
    EXPECT_TRUE(s->btnUnits[1]->isChecked());
    s->cmdFinish_Click();
    Margin_Rec expected = before;
    expected.Print_Units = 1;
    EXPECT_TRUE(Margins == expected);
    EXPECT_EQ(StepModified, kTrue);
}

TEST_P(PaperTest, StoredChoicesOutsideTheirGroupsAreKept) {
    // None of these three values has a button, so their groups open with nothing chosen. The
    // screen has to remember the stored value and not read the missing choice as a new one.
    Margins.Frame_All_Around = 12;
    Margins.Print_Orientation = -1;
    Margins.Print_Units = 2;
    const Margin_Rec before = Margins;
    frmPaper* s = open();
    ASSERT_NE(s, nullptr);
    for (auto* b : s->btnBorder)
        EXPECT_FALSE(b->isChecked());
    EXPECT_FALSE(s->btnOrientation[0]->isChecked() || s->btnOrientation[1]->isChecked());
    EXPECT_FALSE(s->btnUnits[0]->isChecked() || s->btnUnits[1]->isChecked());
    s->cmdCancel_Click(); // unchanged: no question
    EXPECT_TRUE(box.calls.empty());

    s = open();
    // A change in an unrelated box makes Finish store the record, which shows that the three odd
    // values are written back as they were.
    type(s->txtNumCopies, "2");
    s->cmdFinish_Click();
    Margin_Rec expected = before;
    expected.Num_Copies = 2;
    EXPECT_TRUE(Margins == expected);
}

TEST_P(PaperTest, MarginsMustLeaveTwoInchesOfTextWidthAndHeight) {
    // Letter, 8.5 x 11 in; the bottom margin and the left one count twice.
    struct Case {
        const char* name;
        int orientation, units;
        const char *top, *bottom, *left, *right, *indent;
        const char* refused; // the room named, or nullptr when Finish stores
    };
    // Width is the paper less twice the left margin, the right one and the indent: 8.5 - 6 - 0.5
    // leaves exactly 2, and 0.51 on the right leaves 1.99. Height is 11 - 0.5 - 2 = 8.5. Landscape
    // swaps the sides, so the same margins leave 11 - 6 - 0.51 = 4.49. Negative room is shown as
    // 0.00. In centimetres the height is 27.94 - 1 - 22 = 4.94, below the 5.08 of two inches.
    const Case cases[] = {
        {"exactly two inches wide", 0, 0, "0.5", "1.0", "3.0", "0.5", "0.0", nullptr},
        {"a hundredth less", 0, 0, "0.5", "1.0", "3.0", "0.51", "0.0",
         "1.99 in wide, 8.50 in high"},
        {"the indent counts", 0, 0, "0.5", "1.0", "2.0", "0.5", "2.01",
         "1.99 in wide, 8.50 in high"},
        {"landscape leaves room", 1, 0, "0.5", "1.0", "3.0", "0.51", "0.0", nullptr},
        {"margins of 6 and 10", 0, 0, "6.0", "10.0", "6.0", "10.0", "0.0",
         "0.00 in wide, 0.00 in high"},
        {"centimetres", 0, 1, "1.0", "11.0", "1.0", "1.0", "1.0",
         "17.59 cm wide, 4.9"} // less the page number's lines,
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmPaper* s = open();
        ASSERT_NE(s, nullptr);
        s->orientationGroup->optionClicked(int16_t(c.orientation));
        s->unitsGroup->optionClicked(int16_t(c.units));
        type(s->txtTop, c.top);
        type(s->txtBottom, c.bottom);
        type(s->txtLeft, c.left);
        type(s->txtRight, c.right);
        type(s->txtSubTitleIndent, c.indent);
        // Taken after the typing, so the comparison covers what Finish does to the record.
        const Margin_Rec before = Margins;
        s->cmdFinish_Click();
        if (c.refused) {
            EXPECT_EQ(box.codes(), QStringList{"Mrg1"});
            EXPECT_TRUE(box.last().text.contains(typed(c.refused)))
                << box.last().text.toStdString();
            EXPECT_TRUE(stillOpen());
            EXPECT_TRUE(Margins == before) << "nothing stored";
            box.clear();
            // A second try without an edit must be refused again; the first refusal does not wave
            // the margins through.
            s->cmdFinish_Click(); // still refused
            EXPECT_EQ(box.codes(), QStringList{"Mrg1"});
            box.clear();
            // Half a unit for each margin leaves ample room in inches as well as centimetres, so
            // the same screen can now finish.
            type(s->txtTop, "0.5");
            type(s->txtBottom, "0.5");
            type(s->txtLeft, "0.5");
            type(s->txtRight, "0.5");
            type(s->txtSubTitleIndent, "0.5");
            s->cmdFinish_Click();
        }
        // Reached by both kinds of case: at once for accepted margins, after the correction for
        // refused ones.
        EXPECT_FALSE(stillOpen());
        EXPECT_TRUE(box.calls.empty());
        EXPECT_EQ(Margins.Print_Orientation, c.orientation);
        // Refused cases have had their left margin replaced by 0.5, so just the accepted ones are
        // compared with the table.
        if (!c.refused) {
            EXPECT_EQ(Margins.Left_Margin, ParseLocaleNumber(typed(c.left)));
        }
        resetSetup();
    }
}

// The edited margin must raise the question, and leaving without storing keeps the left margin at
// 0.125 and the step unmodified.
TEST_P(PaperTest, CancelAsksOnlyAfterAChange) {
    frmPaper* s = open();
    ASSERT_NE(s, nullptr);
    type(s->txtLeft, "2.25");
    cancelAfterChange(s, screens::frmPaper);
    EXPECT_EQ(Margins.Left_Margin, 0.125f);
    EXPECT_EQ(StepModified, kFalse);
}

} // namespace
