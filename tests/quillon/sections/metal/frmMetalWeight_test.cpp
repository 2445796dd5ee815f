// The metal weight screen through the form stack, over a stand-in metal hub: the checks on
// OK, the total weight by the rounding factor, the units from Factors and the change test.
#include "quillon/sections/metal/frmMetalWeight.h"

#include "common/modDispatch.h"
#include "common/modInput.h"
#include "core/Decimal.h"
#include "core/records.h"
#include "tests/quillon/ScreenFixture.h"
#include "tests/support/FakeServices.h"
#include "tests/support/StandIn.h"
#include "common/ScreenNames.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using quillon::frmMetalWeight;
using test::StandIn;

namespace {

// Drives the metal weight screen as its hub would: the hub calls it with return code 2, and hubSaw
// and hubSawOk record what comes back. A test sets CurrentMetal and Factors before opening,
// because the screen fills its fields and unit groups from them. It then types, prepares box
// answers, and clicks OK or Cancel. The results are read from CurrentMetal, StepModified, the
// recorded boxes and the focus.
const QString kHub = screens::frmMets;
const QString kScreen = screens::frmMetalWeight;

class MetalWeightTest : public test::QuillonScreenTest {
protected:
    MetalWeightTest() {
        registerCaller(kHub);
        RegisterForm(kScreen, [] { return new frmMetalWeight; });
        // Every unit default is 1, so a test that stores or clicks 0 or 2 can tell its own choice
        // from the default. The rounding factor -1 means one decimal.
        Factors.Weight_Units = 1;
        Factors.Length_Units = 1;
        Factors.Width_Units = 1;
        Factors.Gram_Rounding_Factor = -1;
    }
    // Going to the hub first gives each call a caller to return to, so this also works repeatedly
    // within one test. The 2 passed here is the code that closedOk() looks for.
    frmMetalWeight* open() {
        GoToForm(kHub);
        CallForm(kScreen, 2);
        QCoreApplication::processEvents();
        return qobject_cast<frmMetalWeight*>(CurrentForm());
    }
    // Both values are needed, because Cancel hands the hub the same code 2.
    bool closedOk() const { return hubSaw == 2 && hubSawOk; }
    // A window may have no focus widget; the empty name then makes the comparison fail instead of
    // the test crashing.
    static QString focusName(frmMetalWeight* s) {
        return s->focusWidget() ? s->focusWidget()->objectName() : QString();
    }
};

TEST_F(MetalWeightTest, NewMetalOpensAtTheFactorsUnits) {
    // Slots 0, 1 and 8 are filled with a gap between them; the label has to skip the empty slots
    // without leaving stray separators.
    CurrentMetal.PreciousMetals[0] = {kTrue, QStringLiteral("Gold")};
    CurrentMetal.PreciousMetals[1] = {kTrue, QStringLiteral("Platinum")};
    CurrentMetal.PreciousMetals[8] = {kTrue, QStringLiteral("Palladium")};
    frmMetalWeight* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->windowTitle(), "QUILLON - Metal Weight");
    EXPECT_EQ(s->helpTopic(), 810);
    EXPECT_EQ(s->lblMetalNam->text(), "Gold; Platinum; Palladium");
    EXPECT_EQ(s->txtQuantity->text(), "1");
    EXPECT_EQ(s->txtGivenWeight->text(), "");
    EXPECT_EQ(s->weightUnitsGroup->selected(), 1);
    EXPECT_EQ(s->lengthUnitsGroup->selected(), 1);
    EXPECT_EQ(s->widthUnitsGroup->selected(), 1);
    EXPECT_TRUE(s->btnWidthUnits[1]->isChecked());
    // -1 means that no option is chosen. Unlike the units, this group has no default from Factors.
    EXPECT_EQ(s->weightInclGemsGroup->selected(), -1);
    EXPECT_FALSE(s->IsMetalWeightChanged()) << "units from the defaults are no change";
}

TEST_F(MetalWeightTest, EmptyMetalListShowsNothing) {
    frmMetalWeight* s = open();
    EXPECT_EQ(s->lblMetalNam->text(), "");
}

// ---- The total weight ------------------------------------------------------------------------

struct TotalCase {
    const char* name;
    // The power of ten to round to: 0 gives whole grams, so 3 x 2.5 = 7.5 becomes 8, while -1
    // keeps one decimal and leaves 7.5.
    int16_t factor;
    float total;
};

void PrintTo(const TotalCase& c, std::ostream* os) { *os << c.name; }

class MetalTotal : public MetalWeightTest, public ::testing::WithParamInterface<TotalCase> {};

TEST_P(MetalTotal, QuantityTimesWeightRoundedByTheFactor) {
    const TotalCase& c = GetParam();
    Factors.Gram_Rounding_Factor = c.factor;
    frmMetalWeight* s = open();
    s->txtQuantity->setText(QStringLiteral("3"));
    s->txtGivenWeight->setText(QStringLiteral("2.5"));
    // Picks grams, index 0, over the default 1, so the stored unit must come from the click.
    // Length and width stay at index 1, which is "cm." in one group and "mm." in the other.
    s->btnWeightUnits[0]->click();
    s->cmdOk->click();
    // The box codes are printed on failure, since an unexpected warning or question is what would
    // keep the screen open.
    ASSERT_TRUE(closedOk()) << box.codes().join(QLatin1Char(' ')).toStdString();
    const Metal_Rec& m = CurrentMetal;
    EXPECT_EQ(StepModified, kTrue);
    EXPECT_EQ(m.numQuantity, 3);
    EXPECT_EQ(m.txtQuantity, "3");
    EXPECT_FLOAT_EQ(m.numGiven_Weight, 2.5f);
    EXPECT_EQ(m.txtGiven_Weight, "2.5");
    EXPECT_FLOAT_EQ(m.numTotal_Weight, c.total);
    EXPECT_EQ(m.numWeight_Units, 0);
    EXPECT_EQ(m.txtWeight_Units, "grams");
    EXPECT_EQ(m.numLength_Units, 1);
    EXPECT_EQ(m.txtLength_Units, "cm.");
    EXPECT_EQ(m.numWidth_Units, 1);
    EXPECT_EQ(m.txtWidth_Units, "mm.");
    EXPECT_EQ(m.numWeight_Incl_Gems, -1);
    EXPECT_EQ(m.txtWeight_Incl_Gems, "");
    // Empty dimensions: length and width 0 and "", the diameter -1 and "".
    EXPECT_FLOAT_EQ(m.numLength, 0);
    EXPECT_EQ(m.txtLength, "");
    EXPECT_FLOAT_EQ(m.numWidth, 0);
    EXPECT_FLOAT_EQ(m.numDiameter, -1);
    EXPECT_EQ(m.txtDiameter, "");
}

// The generator puts the row's name into the test's name, where GoogleTest accepts only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Factors, MetalTotal,
                         ::testing::Values(TotalCase{"units", 0, 8.0f},
                                           TotalCase{"one_decimal", -1, 7.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The total is the pieces times the weight of one as typed, rounded as that decimal product:
// 489 x 186.9 g is 91,394.1 g (a single product read to seven digits gave 91,394.09).
TEST_F(MetalWeightTest, TheTotalIsTheDecimalProductRounded) {
    // 7 x 1.15 is exactly 8.05 and must round up to 8.1; a binary product falling just short of
    // the half would give 8. With factor 1 the place is tens: 11 x 4.55 = 50.05 gives 50, but 5 x
    // 0.3 = 1.5 would round to 0, and the expected total is the unrounded 1.5.
    const struct {
        const char *quantity, *weight;
        int16_t factor;
        const char* total;
    } cases[] = {{"489", "186.9", -2, "91394.1"},
                 {"156", "524.9", -2, "81884.4"},
                 {"859", "96.34", -2, "82756.06"},
                 {"7", "1.15", -1, "8.1"},
                 {"3", "2.5", 0, "8"},
                 {"999", "1000", -2, "999000"},
                 {"5", "0.3", 1, "1.5"},
                 {"11", "4.55", 1, "50"}};
    for (const auto& c : cases) {
        Factors.Gram_Rounding_Factor = c.factor;
        // The screen loads from this record, so the last round's weight and quantity must be gone
        // before the next opening.
        CurrentMetal = Metal_Rec{};
        ResetMetalRecord();
        // Any value but 2 would do: without this reset, the previous round's result would satisfy
        // closedOk() even if the screen stayed open.
        hubSaw = -99;
        hubSawOk = false;
        frmMetalWeight* s = open();
        s->txtQuantity->setText(QString::fromLatin1(c.quantity));
        s->txtGivenWeight->setText(QString::fromLatin1(c.weight));
        s->cmdOk->click();
        ASSERT_TRUE(closedOk()) << box.codes().join(QLatin1Char(' ')).toStdString();
        // Compared as decimal text, with no tolerance, so 91394.09 in place of 91394.1 fails.
        EXPECT_EQ(Decimal::OfSingle(CurrentMetal.numTotal_Weight).toString(), c.total)
            << c.quantity << " x " << c.weight << " g by " << c.factor;
    }
}

// ---- The checks on OK -----------------------------------------------------------------------

struct CheckCase {
    const char* name;
    const char* quantity;
    const char* weight;
    const char* diameter;
    const char* code; // "" accepted
    // Object name of the field that must have the focus after a refusal; not read for accepted
    // rows.
    const char* focus;
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class MetalWeightChecks : public MetalWeightTest,
                          public ::testing::WithParamInterface<CheckCase> {};

// The list of codes must hold exactly one entry, so checking has to stop at the first failure. The
// order is quantity, diameter, weight: 1001 g with diameter 100 reports "Dia1", and an empty
// quantity with diameter 100 reports "Qty1".
TEST_P(MetalWeightChecks, RangesInTheirOrder) {
    const CheckCase& c = GetParam();
    frmMetalWeight* s = open();
    s->txtQuantity->setText(QString::fromLatin1(c.quantity));
    s->txtGivenWeight->setText(QString::fromLatin1(c.weight));
    s->txtDiameter->setText(QString::fromLatin1(c.diameter));
    s->cmdOk->click();
    if (*c.code == '\0') {
        // No box at all may appear, so a question would fail an accepted row just as a warning
        // does.
        EXPECT_TRUE(box.calls.empty()) << box.codes().join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(closedOk());
        return;
    }
    EXPECT_EQ(box.codes(), QStringList{QString::fromLatin1(c.code)});
    EXPECT_EQ(CurrentForm(), s);
    EXPECT_EQ(focusName(s), QString::fromLatin1(c.focus));
}

// The limits themselves are allowed: 0.1 and 1000 for the weight, 0.1 and 99.99 for the diameter.
// An empty diameter passes, an empty quantity does not.
INSTANTIATE_TEST_SUITE_P(
    Entries, MetalWeightChecks,
    ::testing::Values(CheckCase{"weight_1000", "1", "1000", "", "", ""},
                      CheckCase{"weight_0_1", "1", "0.1", "", "", ""},
                      CheckCase{"weight_1001", "1", "1001", "", "Wgt3", "txtGivenWeight"},
                      CheckCase{"weight_0_05", "1", "0.05", "", "Wgt3", "txtGivenWeight"},
                      CheckCase{"diameter_99_99", "1", "5", "99.99", "", ""},
                      CheckCase{"diameter_0_1", "1", "5", "0.1", "", ""},
                      CheckCase{"diameter_100", "1", "5", "100", "Dia1", "txtDiameter"},
                      CheckCase{"diameter_before_weight", "1", "1001", "100", "Dia1",
                                "txtDiameter"},
                      CheckCase{"quantity_0", "0", "5", "", "Qty1", "txtQuantity"},
                      CheckCase{"quantity_empty", "", "5", "100", "Qty1", "txtQuantity"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MetalWeightTest, RangeWarningsNameTheirRanges) {
    frmMetalWeight* s = open();
    s->txtQuantity->setText(QString());
    s->cmdOk->click();
    EXPECT_TRUE(box.last().text.endsWith(QStringLiteral("1")));
    // The quantity has to be valid now, or its warning would come first again and hide the one for
    // the diameter.
    s->txtQuantity->setText(QStringLiteral("2"));
    s->txtDiameter->setText(QStringLiteral("0.05"));
    s->cmdOk->click();
    EXPECT_TRUE(box.last().text.endsWith(QStringLiteral("0.1 to 99.99")))
        << box.last().text.toStdString();
}

TEST_F(MetalWeightTest, EmptyWeightAsksAndNoStays) {
    frmMetalWeight* s = open();
    // click() from code does not move the focus, so finding it still here shows that No leaves the
    // user in place and does not jump to the weight field.
    s->txtStyle->setFocus();
    box.answerNo();
    s->cmdOk->click();
    EXPECT_EQ(box.questions(), QStringList{"22"});
    EXPECT_EQ(CurrentForm(), s);
    EXPECT_EQ(focusName(s), "txtStyle");
}

TEST_F(MetalWeightTest, EmptyWeightYesOnANewMetalClosesWithoutStoring) {
    // A copy by value, so the whole record can be compared after the screen has closed.
    const Metal_Rec before = CurrentMetal;
    frmMetalWeight* s = open();
    box.answerYes();
    s->cmdOk->click();
    EXPECT_EQ(box.questions(), QStringList{"22"});
    EXPECT_TRUE(closedOk());
    EXPECT_EQ(StepModified, kFalse);
    EXPECT_EQ(CurrentMetal, before);
    // The total keeps its unset -1; a 0 here would mean that the screen had stored an empty
    // weight.
    EXPECT_FLOAT_EQ(CurrentMetal.numTotal_Weight, -1);
}

TEST_F(MetalWeightTest, EmptyWeightWithAnotherChangeStoresZeroTotal) {
    frmMetalWeight* s = open();
    // One edit elsewhere makes OK store the whole screen, and the empty weight then becomes 0 with
    // a total of 0, no longer -1.
    s->txtTradeMarks->setText(QStringLiteral("750 stamp"));
    box.answerYes();
    s->cmdOk->click();
    ASSERT_TRUE(closedOk());
    EXPECT_FLOAT_EQ(CurrentMetal.numGiven_Weight, 0);
    EXPECT_FLOAT_EQ(CurrentMetal.numTotal_Weight, 0);
    EXPECT_EQ(CurrentMetal.txtTrade_Marks, "750 stamp");
}

TEST_F(MetalWeightTest, ChangedStyleAsksTheSpellCheck) {
    // With a weight in place question "22" is not asked, so the spelling question is the sole one
    // and takes the prepared No.
    CurrentMetal.txtGiven_Weight = QStringLiteral("8");
    CurrentMetal.numGiven_Weight = 8;
    frmMetalWeight* s = open();
    s->txtStyle->setText(QStringLiteral("Rope chian"));
    speller.unknownWords = {QStringLiteral("chian")};
    box.answerNo();
    s->cmdOk->click();
    EXPECT_EQ(speller.checked, QStringList{"Rope chian"});
    EXPECT_EQ(box.questions(), QStringList{"28"});
    EXPECT_EQ(CurrentForm(), s);
}

TEST_F(MetalWeightTest, UnchangedStyleIsNotChecked) {
    CurrentMetal.txtGiven_Weight = QStringLiteral("8");
    // The same misspelling as above, but already stored: text the user did not touch is not sent
    // to the speller.
    CurrentMetal.txtStyle = QStringLiteral("Rope chian");
    frmMetalWeight* s = open();
    s->cmdOk->click();
    EXPECT_TRUE(speller.checked.isEmpty());
    EXPECT_TRUE(closedOk());
}

TEST_F(MetalWeightTest, UnitGroupsNeverClear) {
    // Stored as 0 so that choosing option 1 below is a real difference from the record.
    CurrentMetal.numWeight_Units = 0;
    CurrentMetal.txtWeight_Units = QStringLiteral("grams");
    frmMetalWeight* s = open();
    for (OptionGroup* g :
         {s->weightUnitsGroup, s->weightInclGemsGroup, s->lengthUnitsGroup, s->widthUnitsGroup}) {
        g->option(1)->click();
        // A second click on the chosen option must not switch it off, and neither may a double
        // click, called directly here. The group's index and the button's checked state have to
        // agree afterwards.
        g->option(1)->click();
        EXPECT_EQ(g->selected(), 1);
        g->optionDoubleClicked(1);
        EXPECT_EQ(g->selected(), 1);
        EXPECT_TRUE(g->option(1)->isChecked());
    }
    EXPECT_TRUE(s->IsMetalWeightChanged()) << "a stored unit that differs is a change";
}

TEST_F(MetalWeightTest, StoredUnitsAndDimensionsLoad) {
    Metal_Rec& m = CurrentMetal;
    // These values differ from the defaults of 1 in Factors, so the checks show that a stored unit
    // wins. Index 0 is a real choice and must not be taken for a missing one.
    m.numWeight_Units = 0;
    m.numLength_Units = 2;
    m.numWidth_Units = 0;
    m.numWeight_Incl_Gems = 1;
    m.txtLength = QStringLiteral("18");
    m.txtDiameter = QStringLiteral("2.5");
    m.txtGiven_Weight = QStringLiteral("8");
    frmMetalWeight* s = open();
    EXPECT_TRUE(s->btnWeightUnits[0]->isChecked());
    EXPECT_TRUE(s->btnLengthUnits[2]->isChecked());
    EXPECT_TRUE(s->btnWidthUnits[0]->isChecked());
    EXPECT_TRUE(s->btnWeightInclGems[1]->isChecked());
    EXPECT_EQ(s->txtLength->text(), "18");
    EXPECT_EQ(s->txtDiameter->text(), "2.5");
    // Loading stored values is no edit, so OK or Cancel right after opening sees nothing to save.
    EXPECT_FALSE(s->IsMetalWeightChanged());
}

TEST_F(MetalWeightTest, CancelAfterAChangeAsksFirst) {
    frmMetalWeight* s = open();
    s->txtLength->setText(QStringLiteral("7"));
    box.answerNo();
    s->cmdCancel->click();
    EXPECT_EQ(box.questions(), QStringList{"17"});
    EXPECT_EQ(CurrentForm(), s);
    box.answerYes();
    s->cmdCancel->click();
    // The hub gets the same code as after OK; hubSawOk alone tells it that the screen was
    // cancelled, and the typed 7 must not have reached the record.
    EXPECT_EQ(hubSaw, 2);
    EXPECT_FALSE(hubSawOk);
    EXPECT_EQ(CurrentMetal.txtLength, "");
}

} // namespace
