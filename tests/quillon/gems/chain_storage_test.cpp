// What the treatments screen and the chart store comes back from the database: each screen
// fills CurrentGem, the stone writers save the line, the readers load it, and the screen
// opened again on the loaded line finds nothing changed.
#include "quillon/gems/frmEnhance.h"
#include "quillon/gems/frmInclusions.h"

#include "common/modDispatch.h"
#include "common/modInput.h"
#include "quillon/widgets/ColorSwatch.h"
#include "tests/data/ItemFixture.h"
#include "tests/quillon/ScreenFixture.h"
#include "tests/support/StandIn.h"
#include "common/ScreenNames.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <algorithm>

using quillon::frmEnhance;
using quillon::frmInclusions;
using test::StandIn;

namespace {

// Names the form under the treatments and chart screens. Each test fills CurrentGem through a
// screen, closes everything, sends the record through the database and opens the screen again. The
// second OK must then leave StepModified at kFalse, which shows that saving, loading and display
// agree.
const QString kBelow = screens::frmColored;

// The form stack comes first, so that the records are reset before the base fixture fills
// them; the screens are unloaded while the base fixture's services still stand.
class ChainStorageTest : protected test::QuillonScreenStack, public test::ItemFixture {
protected:
    ChainStorageTest() {
        CurrentJewelry.numJewelry_Id = 70;
        RegisterForm(kBelow, [] { return new StandIn; });
        // An empty handler, so that coming back from a screen changes nothing in the record.
        RegisterReturnHandler(kBelow, [](platform::Form*, int16_t) {});
        RegisterForm(screens::frmEnhance, [] { return new frmEnhance; });
        RegisterForm(screens::frmInclusions, [] { return new frmInclusions; });
        CurrentGem.numQuantity = 1;
        CurrentGem.numShape = 0;
        CurrentGem.numCutMethod = 0;
    }
    ~ChainStorageTest() override {
        UnloadAllForms();
        QCoreApplication::processEvents();
    }

    // Goes to the bottom form every time, because the tests unload all forms between two openings.
    template <class F> F* open(const char* name) {
        GoToForm(kBelow);
        CallForm(QString::fromLatin1(name), -1);
        QCoreApplication::processEvents();
        return qobject_cast<F*>(CurrentForm());
    }
    // Unloads the screens so that the next open() builds a new one from CurrentGem instead of
    // finding the old one with its choices still set.
    void closeAll() {
        UnloadAllForms();
        QCoreApplication::processEvents();
    }
    // Saves CurrentGem as the item's only line of its kind and loads it back into CurrentGem.
    void saveAndLoad() {
        // This flag alone picks the list, the counter and the pair of functions, so a test must
        // set it before calling.
        const bool diamond = CurrentGem.numDiamond_Rec != kFalse;
        auto& list = diamond ? Diamonds : ColoredStones;
        int16_t& count = diamond ? DiamondCount : ColoredStoneCount;
        // Lines are counted from 1 and slot 0 is a blank filler, so one line needs two elements.
        list.assign(2, Gem_Rec{});
        list[1] = CurrentGem;
        count = 1;
        diamond ? SaveDiamondList() : SaveColoredStoneList();
        // Emptied before loading, so that whatever stands in slot 1 afterwards came from the
        // database.
        list.assign(1, Gem_Rec{});
        count = 0;
        diamond ? LoadDiamondList() : LoadColoredStoneList();
        // A failure here leaves only this helper, not the calling test, but it does keep list[1]
        // from being read when nothing was loaded.
        ASSERT_EQ(count, 1);
        CurrentGem = list[1];
    }
};

TEST_F(ChainStorageTest, TreatmentsAndPhenomenaComeBackAsStored) {
    CurrentGem.numDiamond_Rec = kFalse;
    CurrentGem.numStone = 56;
    CurrentGem.numQuantity = 2;
    frmEnhance* s = open<frmEnhance>(screens::frmEnhance);
    ASSERT_NE(s, nullptr);
    for (int16_t i : {int16_t(4), int16_t(10), frmEnhance::kTreatmentOther}) {
        // setChecked() does not emit clicked(), so the handler is called by hand afterwards, as a
        // real click would do it.
        s->chkEnhancement[size_t(i)]->setChecked(true);
        s->chkEnhancement_Click(i);
    }
    s->txtEnhancement->setText(QStringLiteral("Glass filled"));
    s->bowTieGroup->optionClicked(3);
    s->phenomenaGroup->optionClicked(6);
    s->txtPhenomena->setText(QStringLiteral("Play of colour"));
    s->lblColor[12]->click();
    s->txtColor->setText(QStringLiteral("Teal"));
    s->cmdOk_Click();
    closeAll();
    ASSERT_EQ(StepModified, kTrue);
    // A copy, since saveAndLoad() overwrites CurrentGem.
    const Gem_Rec stored = CurrentGem;

    saveAndLoad();
    EXPECT_EQ(CurrentGem.Enhancements, stored.Enhancements);
    // The free treatment carries the typed text, while a fixed one such as 4 carries its caption.
    EXPECT_EQ(CurrentGem.Enhancements[8].txtOption, "Glass filled");
    EXPECT_EQ(CurrentGem.Enhancements[4].txtOption, "Heat treated");
    EXPECT_EQ(CurrentGem.numBowTie, 3);
    EXPECT_EQ(CurrentGem.txtBowTie, "Pronounced");
    EXPECT_EQ(CurrentGem.numPhenomena, 6);
    EXPECT_EQ(CurrentGem.txtPhenomena, "Play of colour");
    EXPECT_EQ(CurrentGem.numColor_Enhance, 12);
    EXPECT_EQ(CurrentGem.txtColor_Enhance, "Teal");

    // Cleared so that the second OK speaks for itself: a field that came back different from what
    // the screen shows would set it again.
    StepModified = kFalse;
    s = open<frmEnhance>(screens::frmEnhance);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->chkEnhancement[10]->isChecked());
    s->cmdOk_Click();
    EXPECT_EQ(StepModified, kFalse) << "the loaded line is what the screen shows";
}

TEST_F(ChainStorageTest, MarksComeBackAtTheSameTwipsInSymbolOrder) {
    CurrentGem.numDiamond_Rec = kTrue;
    CurrentGem.numStone = kDiamondSpecies;
    CurrentGem.numTotal_Weight = 0.5f;
    frmInclusions* s = open<frmInclusions>(screens::frmInclusions);
    ASSERT_NE(s, nullptr);
    const struct {
        int16_t symbol, side;
        int x, y;
    } clicks[] = {{7, 0, 1234, 2345}, {2, 1, 600, 3000}, {21, 0, 3100, 90}, {7, 1, 1801, 1799}};
    for (const auto& c : clicks) {
        if (s->SelectedSymbol() != c.symbol)
            s->symbolGroup->optionClicked(c.symbol);
        // The press comes first because it carries the position; the click that follows passes
        // only the side.
        s->imgChart_MouseDown(c.side, c.x, c.y);
        s->imgChart_Click(c.side);
    }
    // The marks are copied before OK, as the screen is gone after closeAll(). Later checks use
    // only the code, side and position of these copies.
    std::vector<frmInclusions::Mark> placed;
    for (int i = 0; i < s->MarkCount(); ++i)
        placed.push_back(s->mark(i));
    s->cmdOk_Click();
    closeAll();
    const Gem_Rec stored = CurrentGem;

    saveAndLoad();
    EXPECT_EQ(CurrentGem.Inclusions, stored.Inclusions);
    EXPECT_EQ(CurrentGem.Blemishes, stored.Blemishes);
    EXPECT_EQ(CurrentGem.numChart_Height, 3600);
    EXPECT_EQ(CurrentGem.numPrint, 0);
    // Symbol order: [3] first, then the two [8] in placing order; the blemish on its own.
    const int order[] = {1, 0, 3};
    // The third click, placed[2], is the blemish and is left out here. The others are expected as
    // placed[1], placed[0] and placed[3].
    for (int n = 0; n < 3; ++n) {
        const Incl_Blem_Rec& e = CurrentGem.Inclusions[size_t(n)];
        const frmInclusions::Mark& m = placed[size_t(order[n])];
        EXPECT_EQ(e.numIncl_Blem, m.code) << n;
        EXPECT_EQ(e.numChart_Type, m.side) << n;
        EXPECT_EQ(e.numIncl_Blem_Top, m.top) << n;
        EXPECT_EQ(e.numIncl_Blem_Left, m.left) << n;
    }
    // After the three inclusions the next entry has code -1, which marks it as unused.
    EXPECT_EQ(CurrentGem.Inclusions[3].numIncl_Blem, -1);
    EXPECT_EQ(CurrentGem.Blemishes[0].numIncl_Blem_Top, placed[2].top);

    // Opened again: the marks stand where they were placed, and nothing has changed.
    StepModified = kFalse;
    s = open<frmInclusions>(screens::frmInclusions);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->MarkCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const frmInclusions::Mark& m = s->mark(i);
        // Searched for by value, because the loaded marks come in symbol order and not in the
        // order of the clicks.
        const auto at =
            std::find_if(placed.begin(), placed.end(), [&](const frmInclusions::Mark& p) {
                return p.code == m.code && p.side == m.side && p.top == m.top && p.left == m.left;
            });
        EXPECT_NE(at, placed.end()) << i;
        const QWidget* chart = s->imgChart[size_t(m.side)];
        // Positions are stored in twips, 15 to a pixel, and adding 7 before the division rounds to
        // the nearest pixel: 1234 gives 1241 / 15 = 82, and 1799 gives 1806 / 15 = 120.
        EXPECT_EQ(m.label->pos(), chart->pos() + QPoint((m.left + 7) / 15, (m.top + 7) / 15)) << i;
    }
    s->cmdOk_Click();
    EXPECT_EQ(StepModified, kFalse);
}

} // namespace
