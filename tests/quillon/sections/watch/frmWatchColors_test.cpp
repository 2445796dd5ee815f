// The dial and band screen over a stand-in hub, with a stand-in features screen: the checks on
// Next in their order, the strap's colours and buckle, the colour swatches and what is
// stored.
#include "WatchFixture.h"

#include "quillon/widgets/ColorSwatch.h"

#include <QGroupBox>
#include <QLabel>
#include <functional>

using quillon::frmWatchColors;
using namespace watchtest;

namespace {

class WatchColorsTest : public WatchFixture {
protected:
    WatchColorsTest() {
        registerReal(kDialAndBand);
        registerStandIn(kFeatures);
    }
    // This name hides the fixture's template of the same name, so the call has to be qualified.
    frmWatchColors* open() { return WatchFixture::open<frmWatchColors>(kDialAndBand); }
    bool wentOn() const { return topName() == kFeatures; }
};

TEST_F(WatchColorsTest, OpensWithTheStrapHidden) {
    frmWatchColors* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->windowTitle(), "QUILLON - Dial and Band");
    EXPECT_EQ(s->helpTopic(), 850);
    // isHidden() asks about the frame's own state; isVisible() would also depend on every parent
    // being shown.
    EXPECT_TRUE(s->fraStrapColor->isHidden());
    EXPECT_TRUE(s->fraBuckle->isHidden());
    EXPECT_TRUE(s->lblBracelet->isHidden());
}

// ---- The checks of Next, in their order --------------------------------------------------------

struct CheckStep {
    const char* code;
    const char* focus; // "" where it stays
    // Applied after the message was seen. It removes just that obstacle, so the next click reaches
    // the next check.
    std::function<void(frmWatchColors*)> mend;
};

// The table's order is the order of the checks. With nothing chosen Next gives Dcl1; choosing
// "other..." mends that but leaves its text empty, which gives Dcl2; typing the text leads on to
// Nmb1, and so on to the strap colour.
TEST_F(WatchColorsTest, ChecksRunInTheirOrder) {
    frmWatchColors* s = open();
    ASSERT_NE(s, nullptr);
    const CheckStep steps[] = {
        {"Dcl1", "",
         [](frmWatchColors* s) { s->btnDialColor[frmWatchColors::kDialColorOther]->click(); }},
        {"Dcl2", "txtDialColor",
         [](frmWatchColors* s) { s->txtDialColor->setText(QStringLiteral(" Salmon")); }},
        {"Nmb1", "chkNumericSystem_0",
         [](frmWatchColors* s) {
             s->chkNumericSystem[frmWatchColors::kNumericSystemOther]->click();
         }},
        {"Nmb2", "txtNumericSystem",
         [](frmWatchColors* s) { s->txtNumericSystem->setText(QStringLiteral("Breguet")); }},
        {"Bnd1", "chkBand_0",
         [](frmWatchColors* s) { s->chkBand[frmWatchColors::kBandOther]->click(); }},
        {"Bnd2", "txtBand",
         [](frmWatchColors* s) {
             // Two steps in one: the text mends Bnd2, and the strap tick brings the strap colour
             // check into play. Without the tick Next would go on and Scl1 would not come up.
             s->txtBand->setText(QStringLiteral("Mesh"));
             s->chkBand[frmWatchColors::kBandStrap]->click();
         }},
        {"Scl1", "",
         [](frmWatchColors* s) { s->btnStrapColor[frmWatchColors::kStrapColorOther]->click(); }},
        {"Scl2", "txtStrapColor",
         [](frmWatchColors* s) { s->txtStrapColor->setText(QStringLiteral("Teal")); }},
    };
    for (const CheckStep& step : steps) {
        // Drops the previous round's message, so the comparison holds only for this click.
        box.clear();
        s->cmdOk->click();
        ASSERT_EQ(box.codes(), QStringList{QString::fromLatin1(step.code)});
        if (*step.focus) {
            EXPECT_EQ(focusName(s), QLatin1String(step.focus)) << step.code;
        }
        EXPECT_EQ(CurrentForm(), s) << step.code;
        step.mend(s);
    }
    box.clear();
    s->cmdOk->click();
    EXPECT_TRUE(box.calls.empty());
    ASSERT_TRUE(wentOn());
    EXPECT_EQ(StepModified, kTrue);
    const Watch_Rec& w = CurrentWatch;
    EXPECT_EQ(w.numDialColor, 14);
    EXPECT_EQ(w.txtDialColor, " Salmon");
    EXPECT_EQ(w.NumericSystems[4], (Flag_Rec{kTrue, "Breguet"}));
    EXPECT_EQ(w.Bands[0], (Flag_Rec{kTrue, "Strap"}));
    EXPECT_EQ(w.Bands[2], (Flag_Rec{kTrue, "Mesh"}));
    // The strap was ticked but the buckle was not, and no check asked for it: a buckle is
    // optional.
    EXPECT_EQ(w.numBuckle, 0);
    EXPECT_EQ(w.numStrapColor, 12);
    EXPECT_EQ(w.txtStrapColor, "Teal");
}

TEST_F(WatchColorsTest, BraceletAloneNeedsNoStrapColourAndShowsTheNote) {
    frmWatchColors* s = open();
    fillDialAndBand(s);
    EXPECT_FALSE(s->lblBracelet->isHidden());
    EXPECT_TRUE(s->fraStrapColor->isHidden());
    s->cmdOk->click();
    EXPECT_TRUE(box.calls.empty());
    ASSERT_TRUE(wentOn());
    EXPECT_EQ(CurrentWatch.numDialColor, 5);
    EXPECT_EQ(CurrentWatch.txtDialColor, "Black");
    EXPECT_EQ(CurrentWatch.NumericSystems[1], (Flag_Rec{kTrue, "Roman Numerals"}));
    EXPECT_EQ(CurrentWatch.Bands[1], (Flag_Rec{kTrue, "Bracelet"}));
    // No strap means no colour to ask for, and the record says so with -1.
    EXPECT_EQ(CurrentWatch.numStrapColor, -1);
}

// ---- Strap and buckle ---------------------------------------------------------------------------

TEST_F(WatchColorsTest, StrapShowsBuckleAndColoursAndUntickedStoresNone) {
    frmWatchColors* s = open();
    // Also ticks the bracelet, so that a band remains once the strap is unticked and Next does not
    // stop at Bnd1.
    fillDialAndBand(s);
    s->chkBand[frmWatchColors::kBandStrap]->click();
    EXPECT_FALSE(s->fraBuckle->isHidden());
    EXPECT_FALSE(s->fraStrapColor->isHidden());
    s->chkBuckle->click();
    s->btnStrapColor[8]->click(); // Brown
    // Unticks the strap after a buckle and a colour were chosen. Both choices are now out of sight
    // and must be stored as none, not as last clicked.
    s->chkBand[frmWatchColors::kBandStrap]->click();
    EXPECT_TRUE(s->fraBuckle->isHidden());
    EXPECT_TRUE(s->fraStrapColor->isHidden());
    s->cmdOk->click();
    ASSERT_TRUE(wentOn());
    EXPECT_EQ(CurrentWatch.numStrapColor, -1);
    EXPECT_EQ(CurrentWatch.txtStrapColor, "");
    EXPECT_EQ(CurrentWatch.numBuckle, 0);
    EXPECT_EQ(CurrentWatch.Bands[0], (Flag_Rec{kFalse, ""}));
}

TEST_F(WatchColorsTest, StrapWithBuckleAndColourIsStored) {
    frmWatchColors* s = open();
    fillDialAndBand(s);
    s->chkBand[frmWatchColors::kBandStrap]->click();
    s->chkBuckle->click();
    // Goes through the swatch instead of the radio button, and must end in the same stored number
    // and text.
    s->lblStrapColor[8]->click(); // Brown, on its swatch
    s->cmdOk->click();
    ASSERT_TRUE(wentOn());
    EXPECT_EQ(CurrentWatch.numBuckle, kTrue);
    EXPECT_EQ(CurrentWatch.numStrapColor, 8);
    EXPECT_EQ(CurrentWatch.txtStrapColor, "Brown");
}

// ---- Swatches -----------------------------------------------------------------------------------

TEST_F(WatchColorsTest, TheLabelBlackChoosesAndASecondClickClears) {
    frmWatchColors* s = open();
    fillDialAndBand(s);
    // Moves the choice away from black, which fillDialAndBand() had set, so that the click on the
    // label has something to change.
    s->btnDialColor[0]->click();
    s->lblDialColor[frmWatchColors::kDialBlack]->click();
    EXPECT_EQ(s->dialColorGroup->selected(), frmWatchColors::kDialBlack);
    EXPECT_TRUE(s->btnDialColor[5]->isChecked());
    EXPECT_FALSE(s->btnDialColor[0]->isChecked());
    s->lblDialColor[frmWatchColors::kDialBlack]->click();
    EXPECT_EQ(s->dialColorGroup->selected(), -1);
    EXPECT_FALSE(s->btnDialColor[5]->isChecked());
    // The cleared group counts as empty again, so Next stops at the first check.
    s->cmdOk->click();
    EXPECT_EQ(box.codes(), QStringList{"Dcl1"});
}

TEST_F(WatchColorsTest, SwatchesShowTheirColoursAndStrapRowsSkipSilverAndGunmetal) {
    frmWatchColors* s = open();
    struct Case {
        int16_t index;
        const char* caption;
        QColor fill;
        bool white;
    };
    for (const Case& c :
         {Case{0, "Colorless", QColor(192, 192, 192), false},
          Case{2, "Gray", QColor(192, 192, 192), false},
          Case{4, "Gunmetal", QColor(128, 128, 128), true}, Case{5, "Black", QColor(0, 0, 0), true},
          Case{7, "Champagne", QColor(255, 192, 128), false},
          Case{10, "Brown", QColor(128, 64, 64), true},
          Case{13, "Red", QColor(255, 0, 0), false}}) {
        quillon::ColorSwatch* sw = s->lblDialColor[size_t(c.index)];
        EXPECT_EQ(sw->text(), c.caption);
        EXPECT_EQ(sw->fill(), c.fill) << c.caption;
        // Compares two truth values, so a caption that is white where it should not be fails just
        // as a missing white one does.
        EXPECT_EQ(sw->textColor() == QColor(Qt::white), c.white) << c.caption;
        EXPECT_TRUE(s->btnDialColor[size_t(c.index)]->text().isEmpty());
    }
    EXPECT_TRUE(s->lblDialColor[14]->isOther());
    EXPECT_TRUE(s->lblStrapColor[12]->isOther());
    EXPECT_EQ(s->lblStrapColor[5]->text(), "Beige");
    EXPECT_EQ(s->lblStrapColor[6]->text(), "Tan");
    // Row by row beside the dial colours.
    const std::pair<int, int> rows[] = {{0, 0}, {2, 2}, {3, 5}, {8, 10}, {12, 14}};
    // The strap's list has no Silver or Gunmetal, so from strap index 3 on the dial index is two
    // higher: strap 3 stands beside dial 5, and strap 12 beside dial 14.
    for (const auto& [strap, dial] : rows)
        EXPECT_EQ(s->lblStrapColor[size_t(strap)]->y(), s->lblDialColor[size_t(dial)]->y())
            << strap;
}

// ---- Load, unchanged Next and Cancel -----------------------------------------------------------

TEST_F(WatchColorsTest, StoredWatchShowsItsTextsAndBuckleAndUntouchedNextStoresNothing) {
    StoredWatch(CurrentWatch);
    // Taken before the screen opens, so neither loading nor an untouched Next may alter the
    // record.
    const Watch_Rec before = CurrentWatch;
    frmWatchColors* s = open();
    EXPECT_EQ(s->txtDialColor->text(), "Salmon");
    EXPECT_FALSE(s->txtDialColor->isHidden());
    EXPECT_EQ(s->txtNumericSystem->text(), "Breguet");
    EXPECT_FALSE(s->txtNumericSystem->isHidden());
    EXPECT_EQ(s->txtBand->text(), "Mesh");
    EXPECT_FALSE(s->fraStrapColor->isHidden());
    EXPECT_TRUE(s->chkBuckle->isChecked());
    EXPECT_EQ(s->txtStrapColor->text(), "Teal");
    EXPECT_FALSE(s->IsDialAndBandChanged());
    s->cmdOk->click();
    EXPECT_TRUE(wentOn());
    EXPECT_TRUE(box.calls.empty());
    EXPECT_EQ(StepModified, kFalse);
    EXPECT_EQ(CurrentWatch, before);
}

TEST_F(WatchColorsTest, ClearedBuckleOfAStoredStrapIsStored) {
    StoredWatch(CurrentWatch);
    frmWatchColors* s = open();
    // The stored watch has a strap with a buckle, so this one click clears it. That alone must
    // count as a change and be stored.
    s->chkBuckle->click();
    s->cmdOk->click();
    ASSERT_TRUE(wentOn());
    EXPECT_EQ(CurrentWatch.numBuckle, 0);
    EXPECT_EQ(StepModified, kTrue);
}

TEST_F(WatchColorsTest, CancelAsksOnlyAfterAChange) {
    frmWatchColors* s = open();
    s->btnDialColor[1]->click();
    // No keeps the screen open and its change pending, so the second Cancel asks again. After Yes
    // the hub hears step 1 as not OK, and the record still has -1 for the dial colour.
    box.answerNo();
    s->cmdCancel->click();
    EXPECT_EQ(box.questions(), QStringList{"17"});
    EXPECT_EQ(CurrentForm(), s);
    box.answerYes();
    s->cmdCancel->click();
    EXPECT_EQ(hubSaw, 1);
    EXPECT_FALSE(hubSawOk);
    EXPECT_EQ(CurrentWatch.numDialColor, -1);
}

} // namespace
