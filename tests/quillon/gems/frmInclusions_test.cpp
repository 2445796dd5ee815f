// The inclusion and blemish chart through the form stack, over a stand-in treatments screen
// that opened it with return code -1. Positions are twips; the expectations that depend on
// the mark's size are derived from the template mark as the screen measures it.
#include "quillon/gems/frmInclusions.h"

#include "common/modDispatch.h"
#include "core/modIniErr.h"
#include "common/modInput.h"
#include "core/modService.h"
#include "core/records.h"
#include "print/MarkFont.h"
#include "tests/quillon/ScreenFixture.h"
#include "tests/support/FakeServices.h"
#include "tests/support/StandIn.h"
#include "common/ScreenNames.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using quillon::frmInclusions;
using test::StandIn;

namespace {

// The chart is opened on top of these two, kHub lowest and kBelow between. Where a test lands
// tells how the chart closed: Cancel uncovers kBelow, while OK also closes kBelow and ends at
// kHub.
const QString kHub = screens::frmGemStone;
const QString kBelow = screens::frmEnhance;

// Googletest accepts only letters, digits and underscores in a parameterized test's name, so every
// other character becomes an underscore: "diamond of 0.18 ct" gives "diamond_of_0_18_ct". Two case
// names that differ only in punctuation would collide. The cast matters because isalnum is
// undefined for negative char values.
std::string caseName(const char* name) {
    std::string n = name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
}

// The arguments follow the record's member order, in which top comes before left. Both are
// int16_t, so swapped values would compile without complaint.
Incl_Blem_Rec entry(int16_t code, const char* codeText, const char* text, int16_t side, int16_t top,
                    int16_t left) {
    return {code, QString::fromLatin1(codeText), QString::fromLatin1(text), side, top, left};
}

class InclusionsTest : public test::QuillonScreenTest {
protected:
    // The gem is a one-carat diamond of shape 0, which has chart outlines and gets print choice 0
    // by default. Tests that need another gem change CurrentGem before open(), because the screen
    // reads the record while loading.
    InclusionsTest() {
        folder.folder = QStringLiteral(QUILLON_PROGRAM_DIR); // the chart outlines
        RegisterForm(kHub, [] { return new StandIn(true); });
        RegisterForm(kBelow, [] { return new StandIn; });
        RegisterForm(screens::frmInclusions, [] { return new frmInclusions; });
        CurrentGem.numStone = kDiamondSpecies;
        CurrentGem.numShape = 0;
        CurrentGem.numQuantity = 1;
        CurrentGem.numTotal_Weight = 1.0f;
    }

    // Builds the three-level stack and runs the queued events before returning. The cast yields
    // null when the chart is not the screen on top, so the tests assert the result before using
    // it.
    frmInclusions* open() {
        GoToForm(kHub);
        CallForm(kBelow, 0);
        CallForm(screens::frmInclusions, -1);
        QCoreApplication::processEvents();
        return qobject_cast<frmInclusions*>(CurrentForm());
    }
    // Chooses a symbol and clicks a chart at (x, y) twips.
    static void plot(frmInclusions* s, int16_t symbol, int16_t side, int x, int y) {
        // The symbol is chosen only when it differs from the current one, so a second mark of the
        // same symbol also proves that the choice survives placing.
        if (s->SelectedSymbol() != symbol)
            s->symbolGroup->optionClicked(symbol);
        // The click handler receives only the side; the position comes from the mouse press before
        // it. Reversing the two calls would place the mark from an older position.
        s->imgChart_MouseDown(side, x, y);
        s->imgChart_Click(side);
    }
    // Counts marks whose label has not been hidden, which is how a removed mark drops out.
    // isHidden() looks at the label's own state, so the result does not depend on whether its
    // parents are on screen.
    static int visibleMarks(const frmInclusions* s) {
        int n = 0;
        for (int i = 0; i < s->MarkCount(); ++i)
            if (!s->mark(i).label->isHidden())
                ++n;
        return n;
    }
};

TEST_F(InclusionsTest, SymbolsChartsAndMarkFontAsDesigned) {
    frmInclusions* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->windowTitle(), "QUILLON - Inclusions");
    // Button indexes are symbol codes and start at 0, while the captions start at 1, so code 5
    // reads [6]. Blemishes begin at code 16 with letters: code 23 is the eighth of them, hence
    // [H].
    EXPECT_EQ(s->btnSymbol[5]->text(), "[6] Cloud");
    EXPECT_EQ(s->btnSymbol[23]->text(), "[H] other...");
    EXPECT_EQ(s->btnSymbol[0]->parentWidget(), s->fraIncl);
    EXPECT_EQ(s->btnSymbol[16]->parentWidget(), s->fraBlem);
    for (QLabel* chart : s->imgChart) {
        // Widgets are measured in pixels and the chart in twips, at 15 twips to a pixel. The
        // 3600-twip side used by the placing cases is therefore 240 pixels.
        EXPECT_EQ(chart->width() * 15, frmInclusions::kChartTwips);
        EXPECT_EQ(chart->height() * 15, frmInclusions::kChartTwips);
        EXPECT_FALSE(chart->pixmap().isNull()) << "shape 0 has outlines";
    }
    EXPECT_EQ(s->lblIncl_Blem->font().family(), QString::fromLatin1(print::kChartMarkFont.family));
    EXPECT_EQ(s->lblIncl_Blem->font().bold(), print::kChartMarkFont.bold);
    // The placing case 20 twips from the top edge depends on this: half the mark must be at least
    // 20 twips high, or its top would not be held at 0.
    EXPECT_GT(s->templateHeightTwips(), 40);
    EXPECT_TRUE(s->cmdOk->isEnabled());
    EXPECT_TRUE(s->cmdCancel->isEnabled());
    EXPECT_EQ(s->helpTopic(), 370);
}

TEST_F(InclusionsTest, ShapesWithoutOutlinesShowEmptyCharts) {
    for (int16_t shape : {18, 19, 25, -1}) {
        CurrentGem.numShape = shape;
        frmInclusions* s = open();
        ASSERT_NE(s, nullptr);
        for (QLabel* chart : s->imgChart)
            EXPECT_TRUE(chart->pixmap().isNull()) << shape;
        plot(s, 0, 0, 1800, 1800);
        EXPECT_EQ(visibleMarks(s), 1) << "marks can still be placed";
        // The screen is unloaded on each turn so that the next open() loads a new one for the next
        // shape.
        UnloadAllForms();
        QCoreApplication::processEvents();
    }
}

// ---- The print default ----------------------------------------------------------------------

struct PrintCase {
    const char* name;
    bool diamond;
    float weight;
    // CurrentGem.numPrint before the screen opens; -1 means no choice yet, which lets the screen
    // pick the default.
    int16_t stored;
    int16_t expected;
};

// Googletest finds this overload by argument type and prints the case name in its messages instead
// of the raw bytes of the struct.
void PrintTo(const PrintCase& c, std::ostream* os) { *os << c.name; }

// InclusionsTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class InclusionsPrint : public InclusionsTest, public ::testing::WithParamInterface<PrintCase> {};

TEST_P(InclusionsPrint, DefaultWrittenAtLoadAndKeptAfterCancel) {
    const PrintCase& c = GetParam();
    CurrentGem.numStone = c.diamond ? kDiamondSpecies : 56;
    CurrentGem.numTotal_Weight = c.weight;
    CurrentGem.numPrint = c.stored;
    frmInclusions* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->PrintChoice(), c.expected);
    EXPECT_TRUE(s->btnPrint[size_t(c.expected)]->isChecked());
    EXPECT_EQ(CurrentGem.numPrint, c.expected);
    s->cmdCancel_Click();
    QCoreApplication::processEvents();
    // Filling in the default is not a user's change: Cancel asks nothing and StepModified stays
    // false, yet the value written at load remains in CurrentGem.
    EXPECT_TRUE(box.questions().isEmpty());
    EXPECT_EQ(topName(), kBelow);
    EXPECT_EQ(CurrentGem.numPrint, c.expected);
    EXPECT_EQ(StepModified, kFalse);
}

// The first two cases sit on either side of the limit: a diamond of 0.18 ct gets choice 0, one of
// 0.17 ct gets 1. The colored stone shows that weight alone is not enough, and the last case keeps
// a stored 1 where a 2 ct diamond would default to 0.
INSTANTIATE_TEST_SUITE_P(Print, InclusionsPrint,
                         ::testing::Values(PrintCase{"diamond of 0.18 ct", true, 0.18f, -1, 0},
                                           PrintCase{"diamond of 0.17 ct", true, 0.17f, -1, 1},
                                           PrintCase{"colored stone", false, 3.0f, -1, 1},
                                           PrintCase{"stored choice kept", true, 2.0f, 1, 1}),
                         [](const auto& info) { return caseName(info.param.name); });

// ---- Placing marks --------------------------------------------------------------------------

struct PlaceCase {
    const char* name;
    int x, y; // the click, twips
    // expected offsets, from the template's half sizes hw and hh
    int (*left)(int hw);
    // The mark's size is known only once the screen has measured its template, so the expected
    // offsets are functions of the half sizes. Lambdas without captures convert to these plain
    // pointers.
    int (*top)(int hh);
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class InclusionsPlace : public InclusionsTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(InclusionsPlace, CentredOnTheClickAndKeptInside) {
    const PlaceCase& c = GetParam();
    frmInclusions* s = open();
    ASSERT_NE(s, nullptr);
    // The offset is the click minus half the mark, held between 0 and 3600 minus the whole mark.
    // With a mark 300 twips wide, a click at 3600 would give 3450 and is held at 3300.
    const int hw = s->templateWidthTwips() / 2;
    const int hh = s->templateHeightTwips() / 2;
    plot(s, 5, 1, c.x, c.y);
    ASSERT_EQ(s->MarkCount(), 1);
    const frmInclusions::Mark& m = s->mark(0);
    EXPECT_EQ(m.left, c.left(hw));
    EXPECT_EQ(m.top, c.top(hh));
    EXPECT_EQ(m.side, 1);
    EXPECT_EQ(m.label->text(), "[6]");
    // Adding 7 before dividing by 15 rounds twips to the nearest pixel: 1657 gives 110 and 1658
    // gives 111. The offset counts from the chart's left edge, so the chart's own x is added.
    EXPECT_EQ(m.label->x(), s->imgChart[1]->x() + (m.left + 7) / 15);
    EXPECT_EQ(m.label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Place, InclusionsPlace,
    ::testing::Values(
        PlaceCase{"middle", 1800, 1800, [](int hw) { return 1800 - hw; },
                  [](int hh) { return 1800 - hh; }},
        PlaceCase{"20 twips from the top edge", 1800, 20, [](int hw) { return 1800 - hw; },
                  [](int) { return 0; }},
        PlaceCase{"left edge", 0, 900, [](int) { return 0; }, [](int hh) { return 900 - hh; }},
        PlaceCase{"bottom right corner", 3600, 3595, [](int hw) { return 3600 - 2 * hw; },
                  [](int hh) { return 3600 - 2 * hh; }}),
    [](const auto& info) { return caseName(info.param.name); });

TEST_F(InclusionsTest, AClickWithoutASymbolWarnsAndPlacesNothing) {
    frmInclusions* s = open();
    ASSERT_NE(s, nullptr);
    // The handlers are called directly here because plot() would choose a symbol first.
    s->imgChart_MouseDown(0, 900, 900);
    s->imgChart_Click(0);
    EXPECT_EQ(box.codes(), QStringList({"Chr1"}));
    EXPECT_EQ(s->MarkCount(), 0);
}

TEST_F(InclusionsTest, MarksAreStoredBySymbolThenPlacingOrder) {
    frmInclusions* s = open();
    ASSERT_NE(s, nullptr);
    plot(s, 5, 0, 1000, 1000); // [6] Cloud
    plot(s, 0, 1, 2000, 2000); // [1] Feather
    plot(s, 5, 0, 3000, 500);  // [6] Cloud again, the choice stays
    plot(s, 17, 1, 700, 700);  // [B] blemish
    // The marks are copied before OK because the screen closes with it. Only their offsets are
    // used afterwards, not the label pointers.
    const frmInclusions::Mark cloud1 = s->mark(0), feather = s->mark(1), cloud2 = s->mark(2);
    EXPECT_EQ(s->mark(3).label->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    s->cmdOk_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(topName(), kHub) << "the chain closes with OK";
    EXPECT_EQ(StepModified, kTrue);
    const Gem_Rec& g = CurrentGem;
    // Feather was placed second but has code 0, so it is stored ahead of both Clouds of code 5,
    // which keep their placing order. Blemishes go to their own list, and an entry of -1 follows
    // the last used one in each.
    EXPECT_EQ(g.Inclusions[0],
              entry(0, "[1]", "[1] Feather", 1, int16_t(feather.top), int16_t(feather.left)));
    EXPECT_EQ(g.Inclusions[1],
              entry(5, "[6]", "[6] Cloud", 0, int16_t(cloud1.top), int16_t(cloud1.left)));
    EXPECT_EQ(g.Inclusions[2],
              entry(5, "[6]", "[6] Cloud", 0, int16_t(cloud2.top), int16_t(cloud2.left)));
    EXPECT_EQ(g.Inclusions[3].numIncl_Blem, -1);
    EXPECT_EQ(g.Blemishes[0].txtIncl_Blem, "[B] Cavity, Chip or Nick");
    EXPECT_EQ(g.Blemishes[0].txtIncl_Blem_Code, "[B]");
    EXPECT_EQ(g.Blemishes[1].numIncl_Blem, -1);
    EXPECT_EQ(g.numChart_Height, 3600);
    EXPECT_EQ(g.numIncl_Blem_Height, 8);
    EXPECT_EQ(g.numPrint, 0);
}

TEST_F(InclusionsTest, ARemovedMarkIsAskedByItsCaptionAndLeftOut) {
    for (int16_t i = 0; i < 5; ++i)
        CurrentGem.Inclusions[size_t(i)] =
            entry(i, "[x]", "x", 0, int16_t(100 * i), int16_t(100 * i));
    // Only this entry's code text differs from the "[x]" of the others, so the question's wording
    // shows that the caption came from the clicked mark.
    CurrentGem.Inclusions[2].txtIncl_Blem_Code = QStringLiteral("[3]");
    CurrentGem.numPrint = 0;
    frmInclusions* s = open();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->MarkCount(), 5);
    box.answerNo();
    s->lblIncl_Blem_Click(2);
    EXPECT_EQ(visibleMarks(s), 5);
    box.answerYes();
    s->lblIncl_Blem_Click(2);
    EXPECT_EQ(visibleMarks(s), 4);
    EXPECT_EQ(box.questions(), QStringList({"10", "10"}));
    EXPECT_TRUE(
        box.last().text.endsWith(QStringLiteral("[3] ") + GetLabelText(lbl::RemoveChartMark)));
    s->cmdOk_Click();
    EXPECT_EQ(StepModified, kTrue);
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(CurrentGem.Inclusions[size_t(i)].numIncl_Blem, -1) << i;
    // Codes 0, 1, 3 and 4 remain and close up the gap, so slot 2 now holds code 3 and the slots
    // from 4 on are cleared to -1.
    EXPECT_EQ(CurrentGem.Inclusions[2].numIncl_Blem, 3);
    for (int i = 4; i < kInclBlemCount; ++i)
        EXPECT_EQ(CurrentGem.Inclusions[size_t(i)].numIncl_Blem, -1) << i;
}

TEST_F(InclusionsTest, TwentyOneBlemishesAreRefusedAtOk) {
    frmInclusions* s = open();
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < 21; ++i)
        plot(s, 20, 0, 200 + 150 * i, 1800);
    // Taken after plotting and before OK, so the later comparison proves that a refused OK stores
    // none of the 21 marks rather than the first 20.
    const Gem_Rec before = CurrentGem;
    s->cmdOk_Click();
    EXPECT_EQ(box.codes(), QStringList({"Ble3"}));
    EXPECT_TRUE(box.last().text.endsWith(QStringLiteral("20.")));
    EXPECT_EQ(topName(), screens::frmInclusions);
    EXPECT_EQ(StepModified, kFalse);
    EXPECT_EQ(CurrentGem.Blemishes, before.Blemishes);
    // Twenty pass.
    box.answerYes();
    // Removing one mark leaves exactly 20, the most that is accepted, and the last of them lands
    // in slot 19.
    s->lblIncl_Blem_Click(0);
    s->cmdOk_Click();
    EXPECT_EQ(topName(), kHub);
    EXPECT_EQ(CurrentGem.Blemishes[19].numIncl_Blem, 20);
}

TEST_F(InclusionsTest, OtherInclusionsNeedTheirTextAndShareIt) {
    frmInclusions* s = open();
    ASSERT_NE(s, nullptr);
    plot(s, frmInclusions::kInclusionOther, 0, 900, 900);
    EXPECT_TRUE(s->txtIncl->isVisible());
    plot(s, frmInclusions::kInclusionOther, 1, 1900, 900);
    // Spaces alone count as no text. The check at OK follows the marks on the chart and not the
    // symbol now chosen, so it still applies after the box is hidden, and it brings the box back
    // with the focus.
    s->txtIncl->setText(QStringLiteral("  "));
    s->symbolGroup->optionClicked(0); // hides the box
    EXPECT_FALSE(s->txtIncl->isVisible());
    s->cmdOk_Click();
    EXPECT_EQ(box.codes(), QStringList({"Inc2"}));
    EXPECT_TRUE(s->txtIncl->isVisible());
    EXPECT_EQ(s->focusWidget(), s->txtIncl);
    // The leading spaces are dropped before the code is put in front, and the one text serves both
    // marks although they lie on different sides.
    s->txtIncl->setText(QStringLiteral("  etch channel"));
    s->cmdOk_Click();
    EXPECT_EQ(CurrentGem.Inclusions[0].txtIncl_Blem, "[16] etch channel");
    EXPECT_EQ(CurrentGem.Inclusions[1].txtIncl_Blem, "[16] etch channel");
    EXPECT_EQ(CurrentGem.Inclusions[0].txtIncl_Blem_Code, "[16]");
}

TEST_F(InclusionsTest, NothingTouchedIsNoChange) {
    // With a print choice already stored, loading has no default to fill in, so the record can be
    // compared with its state before opening.
    CurrentGem.numPrint = 1;
    CurrentGem.Inclusions[0] = entry(15, "[16]", "[16] etch", 1, 300, 450);
    CurrentGem.Blemishes[0] = entry(23, "[H]", "[H] worn", 0, 0, 0);
    const Gem_Rec before = CurrentGem;
    frmInclusions* s = open();
    ASSERT_NE(s, nullptr);
    // The stored text carries its code in front, and loading strips it: "[16] etch" fills the box
    // with "etch". The box stays hidden until its symbol is chosen or OK needs the text.
    EXPECT_EQ(s->txtIncl->text(), "etch");
    EXPECT_EQ(s->txtBlem->text(), "worn");
    EXPECT_FALSE(s->txtIncl->isVisible());
    s->cmdOk_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(topName(), kHub);
    EXPECT_EQ(StepModified, kFalse);
    EXPECT_EQ(CurrentGem.Inclusions, before.Inclusions);
    // An OK that changes the record writes 3600 here, so an unchanged value shows that the chart
    // data was not written at all.
    EXPECT_EQ(CurrentGem.numChart_Height, before.numChart_Height);
}

// ---- Stored marks that cannot be drawn
// ------------------------------------------------------------

struct ForeignCase {
    const char* name;
    bool inInclusions;
    Incl_Blem_Rec stored;
};

void PrintTo(const ForeignCase& c, std::ostream* os) { *os << c.name; }

class InclusionsForeign : public InclusionsTest,
                          public ::testing::WithParamInterface<ForeignCase> {};

TEST_P(InclusionsForeign, AreNotDrawnAndLeftOutByTheNextChange) {
    const ForeignCase& c = GetParam();
    CurrentGem.numPrint = 0;
    (c.inInclusions ? CurrentGem.Inclusions : CurrentGem.Blemishes)[0] = c.stored;
    // The good mark sits in slot 1 behind the foreign entry, so loading has to carry on past an
    // entry it cannot draw.
    CurrentGem.Inclusions[1] = entry(2, "[3]", "[3] Dark Crystal", 0, 600, 600);
    frmInclusions* s = open();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->MarkCount(), 1);
    EXPECT_EQ(s->mark(0).code, 2);
    // Placing one mark is the change that makes OK rewrite both lists from the drawn marks. The
    // new code 1 sorts ahead of the loaded code 2, and the foreign entry is gone from whichever
    // list held it.
    plot(s, 1, 0, 1800, 1800);
    s->cmdOk_Click();
    EXPECT_EQ(CurrentGem.Inclusions[0].numIncl_Blem, 1);
    EXPECT_EQ(CurrentGem.Inclusions[1].numIncl_Blem, 2);
    EXPECT_EQ(CurrentGem.Inclusions[2].numIncl_Blem, -1);
    EXPECT_EQ(CurrentGem.Blemishes[0].numIncl_Blem, -1);
}

// Each case breaks one rule: the code must exist, it must belong to the list that holds it (17 is
// a blemish, 3 an inclusion), and the side must be one of the charts, 0 or 1.
INSTANTIATE_TEST_SUITE_P(
    Foreign, InclusionsForeign,
    ::testing::Values(
        ForeignCase{"code beyond every list", true, entry(30, "[Z]", "z", 0, 10, 10)},
        ForeignCase{"blemish code among inclusions", true, entry(17, "[B]", "b", 0, 10, 10)},
        ForeignCase{"inclusion code among blemishes", false, entry(3, "[4]", "p", 0, 10, 10)},
        ForeignCase{"side 2", true, entry(4, "[5]", "c", 2, 10, 10)}),
    [](const auto& info) { return caseName(info.param.name); });

} // namespace
