// The factors screen under "." and "," as the decimal separator: its checks, what it stores,
// its option groups and its change test.
#include "pagewright/frmFactors.h"

#include "core/MessageCodes.h"
#include "core/modIniErr.h"
#include "tests/pagewright/ScreenFixture.h"
#include "common/ScreenNames.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTabWidget>

using namespace test;
using pagewright::frmFactors;

namespace {

// Binds the general screen helpers to frmFactors and its screen name, so the tests can open, leave
// and query it without repeating either. The test parameter is the decimal separator. Numbers are
// written with a point in the tests, and typed() gives the text to expect in the boxes.
class FactorsTest : public SetupScreenTest {
protected:
    frmFactors* open() { return SetupScreenTest::open<frmFactors>(screens::frmFactors); }
    void leave() { SetupScreenTest::leave(screens::frmFactors); }
    bool stillOpen() const { return SetupScreenTest::stillOpen(screens::frmFactors); }
    // Calls the group's click handler directly, with no mouse event, so an option can be chosen
    // whichever page is in front.
    static void click(frmFactors* s, frmFactors::Group g, int index) {
        s->group(g)->optionClicked(int16_t(index));
    }
    // Returns the page widget so that it can be compared with the tab's currentWidget().
    static QWidget* page(frmFactors* s, frmFactors::Page p) { return s->pages[size_t(p)]; }
};

// Runs each TEST_P below twice, once with a point and once with a comma.
INSTANTIATE_TEST_SUITE_P(Separators, FactorsTest, ::testing::Values(".", ","), separatorName);

// In each pair a smaller index means more decimals, so Finish refuses when the rounding index is
// below the display index. Carat 1 against 2 would keep hundredths where tenths are shown and is
// refused; 2 against 1 and equal columns pass. Carat is checked first, then gram, then money.
TEST_P(FactorsTest, RoundingMayNotKeepMoreDecimalsThanTheDisplayShows) {
    struct Case {
        // Option indexes: carat rounding 0 thousandth .. 4 ten, gram and money rounding
        // 0 hundredth .. 3 ten; carat display 0 thousandth .. 3 no fraction, gram and money
        // display 0 hundredth .. 2 no fraction.
        int roundCarat, displayCarat, roundGram, displayGram, roundMoney, displayMoney;
        const char* refused; // the detail of "Rnd1", "" when Finish passes
    };
    const Case cases[] = {
        {2, 1, 0, 0, 2, 0, ""},        // carat tenth against hundredth
        {1, 2, 0, 0, 2, 0, "(Carat)"}, // carat hundredth against tenth
        {1, 1, 0, 0, 0, 0, ""},        // equal columns
        {0, 0, 1, 1, 1, 1, ""},
        {4, 3, 3, 2, 3, 2, ""}, // ten against no fraction
        {1, 1, 0, 1, 2, 0, "(Gram)"},
        {1, 1, 1, 0, 0, 1, "(Monetary Value)"},
        {1, 1, 2, 2, 1, 2, "(Monetary Value)"},
        {0, 3, 0, 2, 0, 2, "(Carat)"}, // the first failure stops the checks
    };
    for (const Case& c : cases) {
        frmFactors* s = open();
        ASSERT_NE(s, nullptr);
        click(s, frmFactors::kRoundCarat, c.roundCarat);
        click(s, frmFactors::kDisplayCarat, c.displayCarat);
        click(s, frmFactors::kRoundGram, c.roundGram);
        click(s, frmFactors::kDisplayGram, c.displayGram);
        click(s, frmFactors::kRoundMoney, c.roundMoney);
        click(s, frmFactors::kDisplayMoney, c.displayMoney);
        // Leaves the rounding page first, so that finding it in front after a refusal shows that
        // Finish switched to it.
        s->cmdTab->setCurrentIndex(frmFactors::kPagePrint);
        s->cmdFinish_Click();
        QCoreApplication::processEvents();
        const std::string what = std::to_string(c.roundCarat) + std::to_string(c.displayCarat) +
                                 std::to_string(c.roundGram) + std::to_string(c.displayGram) +
                                 std::to_string(c.roundMoney) + std::to_string(c.displayMoney);
        if (*c.refused) {
            ASSERT_TRUE(stillOpen()) << what;
            EXPECT_EQ(box.codes(), QStringList{QStringLiteral("Rnd1")}) << what;
            EXPECT_TRUE(box.last().text.endsWith(QLatin1String(c.refused))) << what;
            EXPECT_EQ(s->cmdTab->currentWidget(), page(s, frmFactors::kPageRounding)) << what;
            EXPECT_EQ(Factors.Carat_Rounding_Factor, -2) << what; // nothing stored
        } else {
            EXPECT_FALSE(stillOpen()) << what;
            EXPECT_TRUE(box.calls.empty()) << what;
            // The stored factor is a power of ten, and the index is shifted to reach it. Carat
            // starts at thousandths, so index 1 gives -2, a hundredth. Gram and money start at
            // hundredths, so their shift is 2 and index 0 gives -2.
            EXPECT_EQ(Factors.Carat_Rounding_Factor, c.roundCarat - 3) << what;
            EXPECT_EQ(Factors.Carat_Display_Factor, c.displayCarat - 3) << what;
            EXPECT_EQ(Factors.Gram_Rounding_Factor, c.roundGram - 2) << what;
            EXPECT_EQ(Factors.Gram_Display_Factor, c.displayGram - 2) << what;
            EXPECT_EQ(Factors.Value_Rounding_Factor, c.roundMoney - 2) << what;
            EXPECT_EQ(Factors.Value_Display_Factor, c.displayMoney - 2) << what;
        }
        // Without the reset a passing case would leak into the next. The row with carat rounding 4
        // stores 1, and the refused row after it expects to find -2 still there.
        leave();
        resetSetup();
    }
}

// Options 0 and 1 are fixed factors; option 2 takes a percentage from the box and stores it as a
// fraction, 58.5 becoming 0.585. Values from 40 to 80 pass without a question, both ends included.
// Outside that range, 39.9 or 85, Dep3 asks: yes stores the value, no keeps the screen open.
TEST_P(FactorsTest, DepthFactorPresetsOtherValuesAndTheQuestionOutsideTheUsualRange) {
    enum Answer { kNone, kYes, kNo };
    struct Case {
        int option;
        const char* text; // typed into the "other..." box before the option is clicked
        Answer answer;    // to the "Dep3" question, kNone when none may be asked
        bool stored;
        int16_t index;
        float factor;
    };
    // The rows answered with no expect index 0 and 0.593, the values held before the screen was
    // opened, not those of the option clicked.
    const Case cases[] = {
        {0, "", kNone, true, 0, 0.593f},     {1, "", kNone, true, 1, 0.577f},
        {2, "58.5", kNone, true, 2, 0.585f}, {2, "85", kYes, true, 2, 0.85f},
        {2, "85", kNo, false, 0, 0.593f},    {2, "40", kNone, true, 2, 0.4f},
        {2, "80", kNone, true, 2, 0.8f},     {2, "39.9", kNo, false, 0, 0.593f},
        {2, "", kYes, true, 2, 0.0f}, // an empty box reads 0
    };
    for (const Case& c : cases) {
        const std::string what =
            std::to_string(c.option) + " '" + c.text + "' " + std::to_string(c.answer);
        frmFactors* s = open();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->option(frmFactors::kDepth, 0)->text(), typed("59.3"));
        EXPECT_EQ(s->option(frmFactors::kDepth, 1)->text(), typed("57.7"));
        // isHidden() tells whether the box itself was hidden. isVisible() would also be false
        // whenever its tab page is not in front, whatever option is chosen.
        EXPECT_FALSE(!s->txtDepthFactor->isHidden());
        click(s, frmFactors::kDepth, 1); // a change, so that storing runs whatever the case
        click(s, frmFactors::kDepth, c.option);
        type(s->txtDepthFactor, c.text);
        EXPECT_EQ(!s->txtDepthFactor->isHidden(), c.option == 2) << what;
        // The answer has to be set before Finish is clicked, because the question is asked during
        // that click.
        if (c.answer != kNone)
            box.answer(c.answer == kYes);
        s->cmdFinish_Click();
        QCoreApplication::processEvents();
        EXPECT_EQ(box.questions(),
                  c.answer == kNone ? QStringList() : QStringList{QStringLiteral("Dep3")})
            << what;
        if (c.answer != kNone) {
            EXPECT_TRUE(box.last().text.endsWith(GetLabelText(lbl::DepthOutsideRange) +
                                                 QStringLiteral(" 40 to 80 percent")))
                << what;
        }
        EXPECT_EQ(stillOpen(), !c.stored) << what;
        // After a no, the user is brought back to the value in doubt: the tax page in front, the
        // focus in the box, and the step not marked as modified.
        if (!c.stored) {
            EXPECT_EQ(s->cmdTab->currentWidget(), page(s, frmFactors::kPageTax)) << what;
            EXPECT_EQ(s->focusWidget(), s->txtDepthFactor) << what;
            EXPECT_EQ(StepModified, kFalse) << what;
        }
        EXPECT_EQ(Factors.Depth_Index, c.index) << what;
        // Compared with a tolerance, since turning a percentage into a fraction may differ from
        // the literal in the last bit.
        EXPECT_FLOAT_EQ(Factors.Depth_Factor, c.factor) << what;
        leave();
        resetSetup();
    }
}

// Two visits. The first opens on a stored factor of the "other" kind and cancels; the second types
// into the box and then chooses a preset, which hides the box and takes it out of the checks.
TEST_P(FactorsTest, AnOtherDepthFactorReopensInItsBoxAndAPresetIgnoresTheBox) {
    Factors.Depth_Index = 2;
    Factors.Depth_Factor = 0.585f;
    frmFactors* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(!s->txtDepthFactor->isHidden());
    EXPECT_EQ(s->txtDepthFactor->text(), typed("58.5"));
    EXPECT_TRUE(s->option(frmFactors::kDepth, 2)->isChecked());
    s->cmdCancel_Click(); // unchanged: no question
    EXPECT_TRUE(box.calls.empty());
    EXPECT_FALSE(stillOpen());

    s = open();
    // 99 lies outside 40 to 80, so Dep3 would appear if Finish still read the box after the preset
    // was chosen.
    type(s->txtDepthFactor, "99");
    click(s, frmFactors::kDepth, 0);
    EXPECT_FALSE(!s->txtDepthFactor->isHidden());
    s->cmdFinish_Click();
    EXPECT_TRUE(box.calls.empty()); // the hidden box is not asked about
    EXPECT_FALSE(stillOpen());
    EXPECT_EQ(Factors.Depth_Index, 0);
    EXPECT_FLOAT_EQ(Factors.Depth_Factor, 0.593f);
}

// Artwork accepts 1 to 15 lines, jewelry and diagram 5 to 15, both ends included. A refused height
// brings up Plt1 with the range of that box, moves the focus there and stores none of the three.
TEST_P(FactorsTest, PictureHeightsAreCheckedInOrderWithTheFocusInTheBox) {
    struct Case {
        const char* artwork;
        const char* jewelry;
        const char* diagram;
        const char* refused; // the detail of "Plt1", "" when Finish passes
        int culprit;         // 0 artwork, 1 jewelry, 2 diagram
    };
    // The rows sit on the limits and one step beyond them. An empty box is refused just as 0 is.
    // In the last row " 7" passes in spite of its leading blank, so the refusal falls on the empty
    // diagram box.
    const Case cases[] = {
        {"1", "5", "5", "", 0},
        {"15", "15", "15", "", 0},
        {"0", "5", "5", "1 to 15 lines", 0},
        {"16", "5", "5", "1 to 15 lines", 0},
        {"", "5", "5", "1 to 15 lines", 0},
        {"1", "4", "5", "5 to 15 lines", 1},
        {"1", "16", "5", "5 to 15 lines", 1},
        {"1", "5", "4", "5 to 15 lines", 2},
        {" 7", "5", "", "5 to 15 lines", 2},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.artwork) + "/" + c.jewelry + "/" + c.diagram;
        frmFactors* s = open();
        ASSERT_NE(s, nullptr);
        // Same order as the culprit numbers in the table, so that boxes[c.culprit] is the box
        // expected to have the focus.
        QLineEdit* boxes[] = {s->txtMinArtworkPlot, s->txtMinJewelryPlot, s->txtMinDiagramPlot};
        type(boxes[0], c.artwork);
        type(boxes[1], c.jewelry);
        type(boxes[2], c.diagram);
        // Starts on another page, so that the print page in front after a refusal is Finish's
        // doing.
        s->cmdTab->setCurrentIndex(frmFactors::kPageGrading);
        s->cmdFinish_Click();
        QCoreApplication::processEvents();
        if (*c.refused) {
            ASSERT_TRUE(stillOpen()) << what;
            EXPECT_EQ(box.codes(), QStringList{QStringLiteral("Plt1")}) << what;
            EXPECT_TRUE(box.last().text.endsWith(QLatin1String(c.refused))) << what;
            EXPECT_EQ(s->cmdTab->currentWidget(), page(s, frmFactors::kPagePrint)) << what;
            EXPECT_EQ(s->focusWidget(), boxes[c.culprit]) << what;
            // 4 is the height held before the screen opened. The artwork box is read first, so
            // this shows that a valid artwork height is not stored when a later box fails.
            EXPECT_EQ(Margins.Min_Artwork_Plot, 4) << what;
        } else {
            EXPECT_FALSE(stillOpen()) << what;
            EXPECT_EQ(Margins.Min_Artwork_Plot, QString::fromLatin1(c.artwork).toShort()) << what;
            EXPECT_EQ(Margins.Min_Jewelry_Plot, QString::fromLatin1(c.jewelry).toShort()) << what;
            EXPECT_EQ(Margins.Min_Diagram_Plot, QString::fromLatin1(c.diagram).toShort()) << what;
        }
        leave();
        resetSetup();
    }
}

// Once an option is chosen, a group must keep a choice: clicking the same option again or
// double-clicking it may not switch it off.
TEST_P(FactorsTest, NeitherASecondClickNorADoubleClickClearsAGroup) {
    frmFactors* s = open();
    ASSERT_NE(s, nullptr);
    for (int g = 0; g < frmFactors::kGroupCount; ++g) {
        const auto group = frmFactors::Group(g);
        // option() returns null past the last option, which ends the loop, so the groups may
        // differ in size.
        for (int i = 0; s->option(group, i); ++i) {
            click(s, group, i);
            click(s, group, i);
            EXPECT_EQ(s->chosen(group), i) << g << " " << i;
            s->group(group)->optionDoubleClicked(int16_t(i));
            EXPECT_EQ(s->chosen(group), i) << g << " " << i;
            EXPECT_TRUE(s->option(group, i)->isChecked()) << g << " " << i;
        }
    }
    // The routine itself, on an option of its own.
    QRadioButton option;
    // Starts with the option's own index, as if it had been chosen already. The call then stands
    // for a second click, and the index must stay 1.
    int16_t selected = 1;
    pagewright::HandleOptionChoice(&option, 1, true, nullptr, selected);
    EXPECT_EQ(selected, 1);
}

// Stored values for which a group has no option must not be lost or replaced by a default merely
// because the screen was opened. They stay until the user chooses an option in that group.
TEST_P(FactorsTest, StoredIndexesOutsideTheirGroupsSurviveFinish) {
    Factors.Grading_Index = 7;
    Factors.Grading_System = QStringLiteral("kept as it was");
    Factors.Width_Units = -1;
    // The index is the factor plus 3, so 3 gives 6, beyond the last carat option at 4.
    Factors.Carat_Rounding_Factor = 3; // index 6
    Margins.Date_Index = 9;
    Margins.Date_Format = QStringLiteral("Short Date");
    Margins.Sort_Index = -1;
    Margins.MI_Separator = 5;
    const Factors_Rec factors = Factors;
    const Margin_Rec margins = Margins;
    frmFactors* s = open();
    ASSERT_NE(s, nullptr);
    for (auto g : {frmFactors::kGrading, frmFactors::kWidthUnits, frmFactors::kRoundCarat,
                   frmFactors::kDate, frmFactors::kSort, frmFactors::kSeparator})
        for (int i = 0; s->option(g, i); ++i)
            EXPECT_FALSE(s->option(g, i)->isChecked()) << g << " " << i;
    // A group with nothing checked must not count as a change, or Cancel would ask about an edit
    // the user never made.
    s->cmdCancel_Click(); // no change: no question
    EXPECT_TRUE(box.calls.empty());
    EXPECT_FALSE(stillOpen());

    s = open();
    // One real change makes Finish store the screen, which puts the values without an option to
    // the test: left alone, they must come through that storing as they were.
    type(s->txtTaxPercent, "7");
    s->cmdFinish_Click();
    EXPECT_FALSE(stillOpen());
    EXPECT_EQ(StepModified, kTrue);
    // A copy of the old record with just the tax altered, so the comparison catches any other
    // field that Finish has touched.
    Factors_Rec expected = factors;
    expected.Tax_Percent = 7;
    EXPECT_TRUE(Factors == expected);
    EXPECT_TRUE(Margins == margins);

    // Choosing an option replaces the kept value.
    s = open();
    click(s, frmFactors::kGrading, 2);
    click(s, frmFactors::kDate, 4);
    s->cmdFinish_Click();
    // A choice writes two fields together, the index and the text that belongs to it, so the kept
    // text goes as well.
    EXPECT_EQ(Factors.Grading_Index, 2);
    EXPECT_EQ(Factors.Grading_System, QStringLiteral("QUILLON-CIBJO"));
    EXPECT_EQ(Margins.Date_Index, 4);
    EXPECT_EQ(Margins.Date_Format, QStringLiteral("d mmmm yyyy"));

    // The depth factor must be chosen.
    Factors.Depth_Index = 3;
    // The depth group has options 0 to 2, so the 3 just set checks none of them. Unlike the groups
    // above, this one does not keep such a value on Finish: Dep2 appears and the tax page comes to
    // the front.
    s = open();
    s->cmdFinish_Click();
    EXPECT_TRUE(stillOpen());
    EXPECT_EQ(box.codes(), QStringList{QStringLiteral("Dep2")});
    EXPECT_EQ(s->cmdTab->currentWidget(), page(s, frmFactors::kPageTax));
}

// Opens the screen on stored values and leaves it untouched, once by Cancel and once by Finish.
// Neither may see a change, although the numbers pass through text boxes on the way.
TEST_P(FactorsTest, UntouchedScreenIsUnchangedAndEveryStoredValueReopensAsItWas) {
    struct Case {
        float depth;
        int16_t depthIndex;
        float tax;
        float tax2;
    };
    // Values such as 0.1, 12.3456 and 0.07 have no exact binary form, so the box must show enough
    // digits to give the same float back. Depths 0.4 and 0.8 are the ends of the usual range,
    // where a small conversion error would bring up the Dep3 question.
    const Case cases[] = {{0.593f, 0, 8.25f, 1.5f},
                          {0.585f, 2, 0, 0.1f},
                          {0.4f, 2, 7.125f, 12.3456f},
                          {0.8f, 2, 100, 0.07f}};
    for (const Case& c : cases) {
        Factors.Depth_Factor = c.depth;
        Factors.Depth_Index = c.depthIndex;
        Factors.Tax_Percent = c.tax;
        Factors.Tax_Percent2 = c.tax2;
        Factors.No_SI3 = kTrue;
        const Factors_Rec factors = Factors;
        const Margin_Rec margins = Margins;
        frmFactors* s = open();
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->chkNoSI3->isChecked());
        s->cmdCancel_Click();
        EXPECT_TRUE(box.calls.empty()) << c.depth << " " << c.tax;
        s = open();
        s->cmdFinish_Click();
        EXPECT_FALSE(stillOpen());
        // Finish on an untouched screen is still accepted: LastFormOk is set, while StepModified
        // stays false because nothing differs.
        EXPECT_EQ(StepModified, kFalse) << c.depth << " " << c.tax;
        EXPECT_EQ(LastFormOk, kTrue);
        EXPECT_TRUE(Factors == factors);
        EXPECT_TRUE(Margins == margins);
    }
    Factors.Tax_Percent = 8.25f;
    frmFactors* s = open();
    EXPECT_EQ(s->txtTaxPercent->text(), typed("8.25"));
    // A real edit, 8.25 to 8.5, dropped by leaving through Cancel. The stored percentage must
    // still be 8.25 afterwards.
    type(s->txtTaxPercent, "8.5");
    cancelAfterChange(s, screens::frmFactors);
    EXPECT_EQ(Factors.Tax_Percent, 8.25f);
}

// Sets controls of many kinds in one visit and stores them with one Finish, then reads each field
// by name. A control wired to the wrong field shows up as a wrong value here.
TEST_P(FactorsTest, EveryControlStoresIntoItsField) {
    frmFactors* s = open();
    ASSERT_NE(s, nullptr);
    click(s, frmFactors::kGrading, 3);
    s->chkNoSI3->setChecked(true);
    click(s, frmFactors::kWeightUnits, 1);
    click(s, frmFactors::kLengthUnits, 1);
    click(s, frmFactors::kWidthUnits, 0);
    click(s, frmFactors::kSort, 2);
    click(s, frmFactors::kPageNumber, 0);
    click(s, frmFactors::kGrandTotalOnly, 1);
    click(s, frmFactors::kSeparator, 1);
    type(s->txtTaxPercent, "6.75");
    type(s->txtTaxPercent2, "0.5");
    s->cmdFinish_Click();
    EXPECT_FALSE(stillOpen());
    EXPECT_EQ(StepModified, kTrue);
    EXPECT_EQ(Factors.Grading_Index, 3);
    EXPECT_EQ(Factors.Grading_System, QStringLiteral("QUILLON-HRD"));
    EXPECT_EQ(Factors.No_SI3, kTrue);
    EXPECT_EQ(Factors.Weight_Units, 1);
    EXPECT_EQ(Factors.Length_Units, 1);
    EXPECT_EQ(Factors.Width_Units, 0);
    EXPECT_EQ(Margins.Sort_Index, 2);
    EXPECT_EQ(Margins.Print_Page_Number, 0);
    EXPECT_EQ(Margins.Print_G_T_Only, 1);
    EXPECT_EQ(Margins.MI_Separator, 1);
    // Exact comparison is fine for these two, since 6.75 and 0.5 are sums of powers of two and
    // have exact float values.
    EXPECT_EQ(Factors.Tax_Percent, 6.75f);
    EXPECT_EQ(Factors.Tax_Percent2, 0.5f);
}

// The options show today's date as their labels, while the setup stores the index and a format
// tag, not the text seen on the screen.
TEST_P(FactorsTest, DateOptionsShowTodayInTheirFormatsAndStoreTheirTag) {
    // Date and locale are set before the screen is opened, so that the labels do not depend on the
    // day or the machine. Day 14 cannot be a month, so a swapped day and month would be noticed.
    clock.date = QDate(2026, 12, 14);
    locale.dates = QLocale(QLocale::English, QLocale::UnitedStates);
    frmFactors* s = open();
    ASSERT_NE(s, nullptr);
    const char* const expected[] = {"Monday, December 14, 2026", "14-Dec-26", "12/14/2026",
                                    "December 14, 2026", "14 December 2026"};
    // Same order as the labels above: option i shows expected[i] and stores tags[i]. The first
    // three tags are named formats, the last two are patterns.
    const char* const tags[] = {"Long Date", "Medium Date", "Short Date", "mmmm d, yyyy",
                                "d mmmm yyyy"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(s->option(frmFactors::kDate, i)->text(), QLatin1String(expected[i])) << i;
    EXPECT_TRUE(s->option(frmFactors::kDate, 3)->isChecked());
    for (int i = 0; i < 5; ++i) {
        // Finish closes the screen, so it is opened anew for each option. The setup is not reset
        // in between, and the stored index runs 3, 0, 1, 2, 3, 4, so each click picks an option
        // other than the one stored.
        s = open();
        click(s, frmFactors::kDate, i);
        s->cmdFinish_Click();
        EXPECT_EQ(Margins.Date_Index, i);
        EXPECT_EQ(Margins.Date_Format, QLatin1String(tags[i])) << i;
    }
}

} // namespace
