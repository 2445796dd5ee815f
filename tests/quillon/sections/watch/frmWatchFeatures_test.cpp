// The watch features screen over a stand-in hub: the mechanism and its jewels, the checks on
// OK, the two columns of features against their stored numbers, and what is stored.
#include "WatchFixture.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <functional>

using quillon::frmWatchFeatures;
using namespace watchtest;

namespace {

// A test drives the screen's own widgets, then reads the outcome from shared state: CurrentWatch
// and StepModified for what was stored, box for the messages shown, speller for the texts checked,
// and hubSaw with hubSawOk for how the screen was left.
class WatchFeaturesTest : public WatchFixture {
protected:
    // Registration has to come before open(), because the screen is opened by its registered name.
    WatchFeaturesTest() { registerReal(kFeatures); }
    frmWatchFeatures* open() { return WatchFixture::open<frmWatchFeatures>(kFeatures); }
    // Holds only if the hub got control back exactly once and with an OK. A Cancel or a refused OK
    // gives false, so tests assert this before they read the stored fields.
    bool closedOk() const { return hubSaw == 1 && hubSawOk; }
};

TEST_F(WatchFeaturesTest, NewWatchOpensEmptyAndNeedsAMechanism) {
    frmWatchFeatures* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->windowTitle(), "QUILLON - Features");
    EXPECT_EQ(s->helpTopic(), 860);
    // -1 is the group's value for "nothing chosen", here and in the stored record.
    EXPECT_EQ(s->mechanismGroup->selected(), -1);
    EXPECT_TRUE(s->fraJewels->isHidden());
    for (QCheckBox* b : s->chkFeature)
        EXPECT_FALSE(b->isChecked());
    s->cmdOk->click();
    EXPECT_EQ(box.codes(), QStringList{"Mcz1"});
    // A refused OK leaves the same screen object on top, so the user can go on with the entries
    // made so far.
    EXPECT_EQ(CurrentForm(), s);
}

// ---- Mechanism and jewels -----------------------------------------------------------------------

TEST_F(WatchFeaturesTest, MechanicalShowsSeventeenJewelsAndStoresWhatIsSet) {
    frmWatchFeatures* s = open();
    // The record holds no jewel count yet, so the frame appears with the default of 17.
    s->btnMechanism[frmWatchFeatures::kMechanical]->click();
    EXPECT_FALSE(s->fraJewels->isHidden());
    EXPECT_EQ(s->lblJewels->text(), "17");
    // The label follows the scroll bar at once, and OK stores the value the bar stands at: 21, not
    // the 17 it began with.
    s->HScrollJewels->setValue(21);
    EXPECT_EQ(s->lblJewels->text(), "21");
    s->cmdOk->click();
    // If OK was refused, the codes of the messages shown are printed, which tells which check
    // stopped it.
    ASSERT_TRUE(closedOk()) << box.codes().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(StepModified, kTrue);
    // The stored number is the index of the button, and the text beside it is the name of that
    // choice.
    EXPECT_EQ(CurrentWatch.numMechanism, 2);
    EXPECT_EQ(CurrentWatch.txtMechanism, "Mechanical");
    EXPECT_EQ(CurrentWatch.numJewels, 21);
}

TEST_F(WatchFeaturesTest, AnotherMechanismStoresNoJewels) {
    // The record has to be filled before open(), since the screen reads it while loading.
    CurrentWatch.numMechanism = 2;
    CurrentWatch.txtMechanism = QStringLiteral("Mechanical");
    CurrentWatch.numJewels = 21;
    frmWatchFeatures* s = open();
    EXPECT_EQ(s->lblJewels->text(), "21");
    // This hides the jewels frame, but the 21 loaded before must not reach the record. The
    // mechanism chosen at OK decides, so numJewels becomes -1.
    s->btnMechanism[0]->click();
    EXPECT_TRUE(s->fraJewels->isHidden());
    s->cmdOk->click();
    ASSERT_TRUE(closedOk());
    EXPECT_EQ(CurrentWatch.numMechanism, 0);
    EXPECT_EQ(CurrentWatch.txtMechanism, "Quartz");
    EXPECT_EQ(CurrentWatch.numJewels, -1);
}

TEST_F(WatchFeaturesTest, ClickingMechanicalAgainKeepsTheJewelsAndADoubleClickHidesThem) {
    frmWatchFeatures* s = open();
    s->btnMechanism[frmWatchFeatures::kMechanical]->click();
    // The second click on a chosen button clears the choice. It leaves the jewels frame visible,
    // so the frame's visibility alone does not prove that Mechanical is chosen.
    s->btnMechanism[frmWatchFeatures::kMechanical]->click();
    EXPECT_EQ(s->mechanismGroup->selected(), -1);
    EXPECT_FALSE(s->fraJewels->isHidden());
    // The third click chooses Mechanical again, so that the double click has a choice to clear.
    s->btnMechanism[frmWatchFeatures::kMechanical]->click();
    // The group is told of the double click directly, without mouse events. Unlike the plain click
    // above, it clears the choice and hides the jewels as well.
    s->mechanismGroup->optionDoubleClicked(frmWatchFeatures::kMechanical);
    EXPECT_EQ(s->mechanismGroup->selected(), -1);
    EXPECT_TRUE(s->fraJewels->isHidden());
}

// ---- Blank "other..." texts ---------------------------------------------------------------------

struct BlankCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must differ from case to case.
    const char* name;
    std::function<QLineEdit*(frmWatchFeatures*)> choose; // ticks "other..." and gives its box
    // The one warning that OK must show while the box is blank.
    const char* code;
};

// GoogleTest finds this by argument lookup when it prints a parameter. Without it a failure would
// show the raw bytes of the struct, since a std::function has no printed form.
void PrintTo(const BlankCase& c, std::ostream* os) { *os << c.name; }

// Joins the screen's fixture to the parameter, so the one test body below runs once for each
// BlankCase.
class WatchFeaturesBlanks : public WatchFeaturesTest,
                            public ::testing::WithParamInterface<BlankCase> {};

TEST_P(WatchFeaturesBlanks, WarnAndFocusTheBox) {
    const BlankCase& c = GetParam();
    frmWatchFeatures* s = open();
    // A mechanism is chosen first, or OK would stop at Mcz1 before it came to the feature and
    // stone texts. In the "mechanism" case the next click replaces this choice.
    s->btnMechanism[0]->click();
    QLineEdit* other = c.choose(s);
    EXPECT_FALSE(other->isHidden());
    // Three blanks, not an empty text: a box with nothing but blanks counts as unfilled.
    other->setText(QStringLiteral("   "));
    s->cmdOk->click();
    // The list is compared as a whole, so a second warning after the first would fail the test
    // too.
    EXPECT_EQ(box.codes(), QStringList{QString::fromLatin1(c.code)});
    // The focus must land in the very box that is blank, so the user can type at once.
    EXPECT_EQ(focusName(s), other->objectName());
    EXPECT_EQ(CurrentForm(), s);
}

// Each lambda returns the box that its click reveals. The last argument names the runs by the
// case, for example Groups/WatchFeaturesBlanks.WarnAndFocusTheBox/mechanism.
INSTANTIATE_TEST_SUITE_P(
    Groups, WatchFeaturesBlanks,
    ::testing::Values(BlankCase{"mechanism",
                                [](frmWatchFeatures* s) {
                                    s->btnMechanism[frmWatchFeatures::kMechanismOther]->click();
                                    return s->txtMechanism;
                                },
                                "Mcz2"},
                      BlankCase{"feature",
                                [](frmWatchFeatures* s) {
                                    s->chkFeature[frmWatchFeatures::kFeatureOther]->click();
                                    return s->txtFeature;
                                },
                                "Fea1"},
                      BlankCase{"diamonds",
                                [](frmWatchFeatures* s) {
                                    // Diamonds and colored stones use the same index for
                                    // "other...", but each has its own row of check boxes and its
                                    // own text box.
                                    s->chkDiamond[frmWatchFeatures::kLocationOther]->click();
                                    return s->txtDiamond;
                                },
                                "Wda1"},
                      BlankCase{"colored_stones",
                                [](frmWatchFeatures* s) {
                                    s->chkGemstone[frmWatchFeatures::kLocationOther]->click();
                                    return s->txtGemstone;
                                },
                                "Wgm1"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Features: screen order and stored number
// -----------------------------------------------------

TEST_F(WatchFeaturesTest, FeaturesStandInTwoColumnsAndStoreTheirIndex) {
    frmWatchFeatures* s = open();
    // Both arrays list stored numbers from the top row to the bottom one. The fourth row, for
    // example, has number 16 on the left and 9 on the right. Together they hold 0 to 17 once each,
    // so a new feature needs a place here as well.
    const int16_t left[] = {0, 1, 3, 16, 4, 5, 2, 17, 15};
    const int16_t right[] = {6, 7, 8, 9, 10, 11, 14, 13, 12};
    for (size_t k = 0; k < 9; ++k) {
        QCheckBox* l = s->chkFeature[size_t(left[k])];
        QCheckBox* r = s->chkFeature[size_t(right[k])];
        // Both boxes of a row share one height and the left column is checked to run downwards, so
        // the order of the right column is proved with it.
        EXPECT_EQ(l->y(), r->y()) << k;
        EXPECT_LT(l->x(), r->x()) << k;
        if (k > 0) {
            EXPECT_LT(s->chkFeature[size_t(left[k - 1])]->y(), l->y()) << k;
        }
    }
    s->btnMechanism[0]->click();
    // The numbers 15 and 13 stand in the last and the last but one row, so a store that went by
    // screen position would put them in the wrong entries.
    s->chkFeature[15]->click();
    s->chkFeature[13]->click();
    s->chkDiamond[1]->click();
    s->chkGemstone[0]->click();
    s->cmdOk->click();
    ASSERT_TRUE(closedOk());
    EXPECT_EQ(CurrentWatch.Features[15], (Flag_Rec{kTrue, "Split second Chronograph"}));
    EXPECT_EQ(CurrentWatch.Features[13], (Flag_Rec{kTrue, "Water resistant"}));
    // An unticked feature is stored as a false flag with an empty text. The whole entry is
    // compared, so a leftover text would fail.
    EXPECT_EQ(CurrentWatch.Features[12], (Flag_Rec{kFalse, ""}));
    EXPECT_EQ(CurrentWatch.DiamondLocations[1], (Flag_Rec{kTrue, "Bezel"}));
    EXPECT_EQ(CurrentWatch.GemstoneLocations[0], (Flag_Rec{kTrue, "Dial"}));
}

TEST_F(WatchFeaturesTest, UntickedBoxesStoreNoText) {
    StoredWatch(CurrentWatch);
    frmWatchFeatures* s = open();
    // These three boxes are ticked in the stored watch, so each click unticks one.
    s->chkFeature[1]->click();
    s->chkFeature[frmWatchFeatures::kFeatureOther]->click();
    s->chkDiamond[frmWatchFeatures::kLocationOther]->click();
    EXPECT_TRUE(s->txtFeature->isHidden());
    EXPECT_EQ(s->txtFeature->text(), "Tourbillon") << "a hidden box keeps its text";
    s->cmdOk->click();
    ASSERT_TRUE(closedOk());
    EXPECT_EQ(CurrentWatch.Features[1], (Flag_Rec{kFalse, ""}));
    // The text box still holds "Tourbillon" at this point, so what is stored has to depend on the
    // tick and not on the text.
    EXPECT_EQ(CurrentWatch.Features[12], (Flag_Rec{kFalse, ""}));
    EXPECT_EQ(CurrentWatch.DiamondLocations[4], (Flag_Rec{kFalse, ""}));
    // The "other..." colored stone was not touched and keeps its flag and text through the same
    // OK.
    EXPECT_EQ(CurrentWatch.GemstoneLocations[4], (Flag_Rec{kTrue, "Lugs"}));
}

// ---- Load, description, instruments and Cancel
// ---------------------------------------------------

TEST_F(WatchFeaturesTest, StoredWatchShowsItsTextsAndUntouchedOkStoresNothing) {
    StoredWatch(CurrentWatch);
    // A copy, not a reference: the screen writes to CurrentWatch itself, so a reference would
    // compare the record with itself.
    const Watch_Rec before = CurrentWatch;
    frmWatchFeatures* s = open();
    EXPECT_FALSE(s->fraJewels->isHidden());
    EXPECT_EQ(s->lblJewels->text(), "21");
    EXPECT_EQ(s->txtFeature->text(), "Tourbillon");
    EXPECT_FALSE(s->txtFeature->isHidden());
    EXPECT_EQ(s->txtDiamond->text(), "Crown");
    EXPECT_EQ(s->txtGemstone->text(), "Lugs");
    EXPECT_EQ(s->txtDesc->toPlainText(), "Engraved case back");
    // Loading alone must not count as a change. Otherwise OK would store and Cancel would ask
    // although the user did nothing.
    EXPECT_FALSE(s->IsFeaturesChanged());
    s->cmdOk->click();
    EXPECT_TRUE(closedOk());
    EXPECT_TRUE(box.calls.empty());
    EXPECT_TRUE(speller.checked.isEmpty()) << "an unchanged description is not checked";
    EXPECT_EQ(StepModified, kFalse);
    // Compares the full record, so a field rewritten in another form, such as -1 turned into 0,
    // would show up.
    EXPECT_EQ(CurrentWatch, before);
}

TEST_F(WatchFeaturesTest, ChangedDescriptionAsksTheSpellCheck) {
    frmWatchFeatures* s = open();
    // Fills the one required entry, so that OK gets as far as the spelling check.
    s->btnMechanism[0]->click();
    s->txtDesc->setPlainText(QStringLiteral("Engraved cse back"));
    speller.unknownWords = {QStringLiteral("cse")};
    // The answer is set before the click, because the question is put and answered while click()
    // runs.
    box.answerNo();
    s->cmdOk->click();
    EXPECT_EQ(speller.checked, QStringList{"Engraved cse back"});
    EXPECT_EQ(box.questions(), QStringList{"28"});
    // No to the spelling question keeps the screen open, with the text there to be corrected.
    EXPECT_EQ(CurrentForm(), s);
}

TEST_F(WatchFeaturesTest, InstrumentsWaitForTheirScreenAndLeaveTheEntries) {
    frmWatchFeatures* s = open();
    // Nothing is registered under the name of the instruments screen yet, so the button has
    // nowhere to lead and is disabled.
    EXPECT_FALSE(s->cmdInstrument->isEnabled());
    UnloadAllForms();
    QCoreApplication::processEvents();
    registerStandIn(kInstruments);
    // The screen is opened afresh after the registration, and its button is now enabled.
    s = open();
    ASSERT_TRUE(s->cmdInstrument->isEnabled());
    s->btnMechanism[3]->click();
    s->cmdInstrument->click();
    EXPECT_EQ(topName(), kInstruments);
    CloseFormCancel();
    QCoreApplication::processEvents();
    // The same object is on top again, not a newly loaded one. That is why the choice made before
    // the visit is still there.
    ASSERT_EQ(CurrentForm(), s);
    EXPECT_EQ(s->mechanismGroup->selected(), 3);
    // Going to the instruments stores nothing: mechanism 3 so far exists only on the screen.
    EXPECT_EQ(StepModified, kFalse);
}

TEST_F(WatchFeaturesTest, CancelAsksOnlyAfterAChange) {
    frmWatchFeatures* s = open();
    s->chkFeature[0]->click();
    box.answerNo();
    s->cmdCancel->click();
    EXPECT_EQ(box.questions(), QStringList{"17"});
    // No to the question keeps the screen and the tick, so the second Cancel has the same change
    // to ask about.
    EXPECT_EQ(CurrentForm(), s);
    box.answerYes();
    s->cmdCancel->click();
    EXPECT_EQ(hubSaw, 1);
    EXPECT_FALSE(hubSawOk);
    // The tick was only on the screen. After Yes the record still has the entry it had before.
    EXPECT_EQ(CurrentWatch.Features[0], (Flag_Rec{kFalse, ""}));
}

} // namespace
