// The watch attributes screen over a stand-in hub, with a stand-in dial and band screen: the
// checks on Next in their order, the cover pair, the diameter bounds, the brand list and what
// is stored.
#include "WatchFixture.h"

#include <QKeyEvent>
#include <functional>

using quillon::frmWatched;
using namespace watchtest;

namespace {

// Next does not close this screen but opens the dial and band screen over it. Tests therefore tell
// success by the name on top of the stack, and the hub's counters matter only for Cancel.
class WatchedTest : public WatchFixture {
protected:
    WatchedTest() {
        // Both names are registered before any screen opens: the first is the screen under test,
        // the second gives Next somewhere to go.
        registerReal(kAttributes);
        registerStandIn(kDialAndBand);
    }
    frmWatched* open() { return WatchFixture::open<frmWatched>(kAttributes); }
    // The attributes screen stays alive beneath the next one, so a test may still read its widgets
    // after this has returned true.
    bool wentOn() const { return topName() == kDialAndBand; }
};

TEST_F(WatchedTest, OpensAsDesigned) {
    frmWatched* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->windowTitle(), "QUILLON - Watch Attributes");
    EXPECT_EQ(s->helpTopic(), 840);
    EXPECT_EQ(s->txtQuantity->text(), "1");
    EXPECT_FALSE(s->fraWithCover->isHidden()) << "shown until the first type click";
    // Inside this loop the name box means the line edit and hides the fixture's message recorder.
    for (QLineEdit* box : {s->txtType, s->txtSizeGender, s->txtDisplay, s->txtShape, s->txtCrystal})
        EXPECT_TRUE(box->isHidden()) << box->objectName().toStdString();
    EXPECT_TRUE(s->lstBrand->currentText().isEmpty());
}

// ---- The checks of Next, in their order --------------------------------------------------------

// Each step: the warning that Next shows (or, for "Mdl1", the question), its detail and where
// the focus goes ("" where it stays); then what the user mends before the next Next.
struct CheckStep {
    const char* code;
    const char* detail;
    const char* focus;
    // Clears the fault just reported and, in several steps, plants the next one on purpose.
    std::function<void(frmWatched*)> mend;
};

TEST_F(WatchedTest, ChecksRunInTheirOrderAndModelIsAskedLast) {
    frmWatched* s = open();
    ASSERT_NE(s, nullptr);
    // Plants the first fault; every later one comes from an entry left empty or from the mend of
    // an earlier step.
    s->txtQuantity->setText(QStringLiteral("0"));
    // The rows stand in the order in which Next makes its checks. The mend of Wtp1, for example,
    // chooses the "other..." type but types only blanks, so the next press must give Wtp2. Moving
    // a check in the screen means moving its row here.
    const CheckStep steps[] = {
        {"Qty1", "1", "txtQuantity",
         [](frmWatched* s) { s->txtQuantity->setText(QStringLiteral("3")); }},
        {"Wtp1", "", "",
         [](frmWatched* s) {
             s->btnType[frmWatched::kTypeOther]->click();
             s->txtType->setText(QStringLiteral("  "));
         }},
        {"Wtp2", "", "txtType", [](frmWatched* s) { s->btnType[frmWatched::kTypeCover]->click(); }},
        {"Cvr1", "", "", [](frmWatched* s) { s->btnCover[1]->click(); }},
        {"Brn1", "", "lstBrand",
         [](frmWatched* s) { s->lstBrand->setEditText(QStringLiteral("Omega")); }},
        {"Wsg1", "", "",
         [](frmWatched* s) {
             s->btnSizeGender[frmWatched::kSizeGenderOther]->click();
             // Too small on purpose. The "other..." size text is still empty as well, so the Dia1
             // that follows proves that the diameter is checked before that text.
             s->txtDiameter->setText(QStringLiteral("0.09"));
         }},
        {"Dia1", "0.1 to 99.99", "txtDiameter",
         [](frmWatched* s) { s->txtDiameter->setText(QStringLiteral("45")); }},
        {"Wsg2", "", "txtSizeGender",
         [](frmWatched* s) { s->txtSizeGender->setText(QStringLiteral("Unisex")); }},
        {"Dsp1", "", "chkDisplay_0",
         [](frmWatched* s) { s->chkDisplay[frmWatched::kDisplayOther]->click(); }},
        {"Dsp2", "", "txtDisplay",
         [](frmWatched* s) { s->txtDisplay->setText(QStringLiteral(" LCD")); }},
        {"Shp1", "", "", [](frmWatched* s) { s->btnShape[frmWatched::kShapeOther]->click(); }},
        {"Shp2", "", "txtShape",
         [](frmWatched* s) { s->txtShape->setText(QStringLiteral("Tonneau")); }},
        {"Cry1", "", "", [](frmWatched* s) { s->btnCrystal[frmWatched::kCrystalOther]->click(); }},
        {"Cry2", "", "txtCrystal",
         [](frmWatched* s) { s->txtCrystal->setText(QStringLiteral("Hesalite")); }},
    };
    for (const CheckStep& step : steps) {
        // Cleared for each press, so codes() holds the warnings of this press only.
        box.clear();
        s->cmdOk->click();
        // An ASSERT, because a wrong warning here would make the mends of all later steps
        // meaningless.
        ASSERT_EQ(box.codes(), QStringList{QString::fromLatin1(step.code)});
        if (*step.detail) {
            EXPECT_TRUE(box.last().text.endsWith(QLatin1String(step.detail))) << step.code;
        }
        // An empty string means that the row states no focus, and then none is checked.
        if (*step.focus) {
            EXPECT_EQ(focusName(s), QLatin1String(step.focus)) << step.code;
        }
        EXPECT_EQ(CurrentForm(), s) << step.code;
        step.mend(s);
    }
    // Last, the question about the model number: No stays with the focus in the box.
    s->txtModel->setText(QStringLiteral("  "));
    box.clear();
    // With all entries valid, only the blank model number is left. It can be confirmed, so it is a
    // question and not a warning.
    box.answerNo();
    s->cmdOk->click();
    EXPECT_EQ(box.questions(), QStringList{"Mdl1"});
    EXPECT_EQ(CurrentForm(), s);
    EXPECT_EQ(focusName(s), "txtModel");
    // Nothing may be stored before the question is answered with Yes, although all other checks
    // have passed.
    EXPECT_EQ(StepModified, kFalse);

    box.clear();
    box.answerYes();
    s->cmdOk->click();
    EXPECT_EQ(box.questions(), QStringList{"Mdl1"});
    EXPECT_TRUE(wentOn());
    EXPECT_EQ(StepModified, kTrue);
    const Watch_Rec& w = CurrentWatch;
    EXPECT_EQ(w.numQuantity, 3);
    EXPECT_EQ(w.txtQuantity, "3");
    // The pocket watch chosen in the mend of Wtp2 counts. The blanks typed for the "other..." type
    // before it are not stored.
    EXPECT_EQ(w.numType, 1);
    EXPECT_EQ(w.txtType, "Pocket Watch");
    EXPECT_EQ(w.numWithCover, 1);
    EXPECT_EQ(w.txtWithCover, "Without cover");
    EXPECT_EQ(w.txtBrand, "Omega");
    // The two blanks are stored as typed; blankness only decides whether the question is asked.
    EXPECT_EQ(w.txtModel, "  ");
    // For an "other..." choice the number is the button's index and the text is what was typed,
    // not the caption.
    EXPECT_EQ(w.numSizeGender, 6);
    EXPECT_EQ(w.txtSizeGender, "Unisex");
    EXPECT_FLOAT_EQ(w.numDiameter, 45);
    EXPECT_EQ(w.txtDiameter, "45");
    EXPECT_EQ(w.Displays[0], (Flag_Rec{kFalse, ""}));
    EXPECT_EQ(w.Displays[2], (Flag_Rec{kTrue, " LCD"})) << "leading blanks are kept";
    EXPECT_EQ(w.numShape, 5);
    EXPECT_EQ(w.txtShape, "Tonneau");
    EXPECT_EQ(w.numCrystal, 4);
    EXPECT_EQ(w.txtCrystal, "Hesalite");
}

TEST_F(WatchedTest, EmptyQuantityAndBlankBrandWarn) {
    struct Case {
        const char* quantity;
        const char* brand;
        const char* code;
    };
    // Each case has one fault beside a good value, so the single code expected can come only from
    // that fault.
    for (const Case& c : {Case{"", "Omega", "Qty1"}, Case{"1", "   ", "Brn1"}}) {
        frmWatched* s = open();
        // Makes the screen complete first; the two lines after it then bring in the case's values.
        fillAttributes(s);
        s->txtQuantity->setText(QString::fromLatin1(c.quantity));
        s->lstBrand->setEditText(QString::fromLatin1(c.brand));
        box.clear();
        s->cmdOk->click();
        EXPECT_EQ(box.codes(), QStringList{QString::fromLatin1(c.code)});
        EXPECT_EQ(CurrentForm(), s);
        // Unloads this pass's screen, so the next open() gives a fresh one without the old
        // entries.
        UnloadAllForms();
        QCoreApplication::processEvents();
    }
}

// ---- The cover pair -----------------------------------------------------------------------------

TEST_F(WatchedTest, PocketWatchShowsTheCoverAndAnotherTypeStoresNone) {
    frmWatched* s = open();
    fillAttributes(s);
    s->btnType[frmWatched::kTypeCover]->click();
    EXPECT_FALSE(s->fraWithCover->isHidden());
    s->btnCover[0]->click();
    // The second click must not clear the cover. It differs in this from the mechanism buttons of
    // the features screen, where a second click clears the choice.
    s->btnCover[0]->click();
    EXPECT_EQ(s->coverGroup->selected(), 0) << "a click always chooses";
    // The cover choice 0 is still set in the now hidden group, yet the record must get -1 and an
    // empty text, because a wrist watch has no cover.
    s->btnType[0]->click();
    EXPECT_TRUE(s->fraWithCover->isHidden());
    s->cmdOk->click();
    ASSERT_TRUE(wentOn()) << box.codes().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(CurrentWatch.numType, 0);
    EXPECT_EQ(CurrentWatch.txtType, "Wrist Watch");
    EXPECT_EQ(CurrentWatch.numWithCover, -1);
    EXPECT_EQ(CurrentWatch.txtWithCover, "");
}

TEST_F(WatchedTest, DoubleClickOnPocketWatchHidesTheCover) {
    frmWatched* s = open();
    s->btnType[frmWatched::kTypeCover]->click();
    // The group is told of the double click directly. It clears the type, and the cover goes with
    // it.
    s->typeGroup->optionDoubleClicked(frmWatched::kTypeCover);
    EXPECT_EQ(s->typeGroup->selected(), -1);
    EXPECT_TRUE(s->fraWithCover->isHidden());
}

// ---- Diameter
// -------------------------------------------------------------------------------------

TEST_F(WatchedTest, DiameterBoundsAreAcceptedAndEmptyStoresNone) {
    struct Case {
        const char* typed;
        bool accepted;
        // Read only for accepted values; the refused cases carry 0 as a filler.
        float stored;
    };
    // Both bounds belong to the range: 0.1 and 99.99 pass, while 0.09 and 100 are refused. An
    // empty box is no error, and its -1 means that no diameter was given.
    for (const Case& c : {Case{"0.1", true, 0.1f}, Case{"99.99", true, 99.99f},
                          Case{"0.09", false, 0}, Case{"100", false, 0}, Case{"", true, -1}}) {
        // The record outlives the screen, so without this a diameter stored in one pass would be
        // loaded in the next.
        ResetWatchRecord();
        frmWatched* s = open();
        fillAttributes(s);
        s->txtDiameter->setText(QString::fromLatin1(c.typed));
        box.clear();
        s->cmdOk->click();
        if (c.accepted) {
            EXPECT_TRUE(wentOn()) << c.typed;
            EXPECT_FLOAT_EQ(CurrentWatch.numDiameter, c.stored) << c.typed;
            // The text is kept exactly as typed beside the number, and stays empty when no
            // diameter was given.
            EXPECT_EQ(CurrentWatch.txtDiameter, QString::fromLatin1(c.typed));
        } else {
            EXPECT_EQ(box.codes(), QStringList{"Dia1"}) << c.typed;
            EXPECT_TRUE(box.last().text.endsWith(QLatin1String("0.1 to 99.99")));
        }
        UnloadAllForms();
        QCoreApplication::processEvents();
    }
}

// ---- Brand
// ------------------------------------------------------------------------------------------

TEST_F(WatchedTest, BrandListIsSortedIgnoringCaseWithoutTheSpareEntry) {
    frmWatched* s = open();
    QStringList shown;
    for (int i = 0; i < s->lstBrand->count(); ++i)
        shown << s->lstBrand->itemText(i);
    // Sorting by character code would put "breguet" after "Zenith", since small letters come after
    // capitals there.
    EXPECT_EQ(shown, (QStringList{"Audemars Piguet", "breguet", "Omega", "Zenith"}));
}

TEST_F(WatchedTest, BrandsWithAccentsSortBesideTheirBaseLetter) {
    // Set before open(), because the list is filled when the screen loads. The last, empty name is
    // the spare entry that must not appear.
    WatchBrandNames = {QStringLiteral("Zenith"), QStringLiteral("Édouard"),
                       QStringLiteral("Eterna"), QStringLiteral("omega"), QString()};
    frmWatched* s = open();
    QStringList shown;
    for (int i = 0; i < s->lstBrand->count(); ++i)
        shown << s->lstBrand->itemText(i);
    // É counts as E, so "Édouard" and "Eterna" are decided by their second letters, d before t. By
    // character code É would come after all the plain letters and stand last.
    EXPECT_EQ(shown, (QStringList{"Édouard", "Eterna", "omega", "Zenith"}));
}

TEST_F(WatchedTest, BrandNotInTheListIsStoredAsTyped) {
    frmWatched* s = open();
    fillAttributes(s);
    // The leading blank shows that the name is stored untrimmed.
    s->lstBrand->setEditText(QStringLiteral(" Tissot-X"));
    s->cmdOk->click();
    ASSERT_TRUE(wentOn());
    EXPECT_EQ(CurrentWatch.txtBrand, " Tissot-X");
    EXPECT_EQ(s->lstBrand->count(), 4) << "a typed brand is not added to the list";
}

TEST_F(WatchedTest, BrandBoxTakesAtMostFiftyTypedCharacters) {
    frmWatched* s = open();
    s->show();
    s->lstBrand->setFocus();
    QLineEdit* edit = s->lstBrand->lineEdit();
    // The keys are sent one at a time to the combo box's inner line edit, as typing would. The
    // last ten of the sixty must have no effect.
    for (int i = 0; i < 60; ++i) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(edit, &key);
    }
    EXPECT_EQ(s->lstBrand->currentText().size(), 50);
}

// ---- Load, unchanged Next and Cancel
// ----------------------------------------------------------------

TEST_F(WatchedTest, StoredWatchLoadsAndUntouchedNextStoresNothing) {
    StoredWatch(CurrentWatch);
    // A copy by value, to be compared after Next has had its chance to write to CurrentWatch.
    const Watch_Rec before = CurrentWatch;
    frmWatched* s = open();
    EXPECT_EQ(s->typeGroup->selected(), 1);
    EXPECT_FALSE(s->fraWithCover->isHidden());
    EXPECT_TRUE(s->btnCover[0]->isChecked());
    // This brand is not in the list, yet it must be shown; otherwise an untouched Next would lose
    // it.
    EXPECT_EQ(s->lstBrand->currentText(), "Tissot-X");
    EXPECT_FALSE(s->txtSizeGender->isHidden());
    EXPECT_EQ(s->txtSizeGender->text(), "Unisex");
    EXPECT_FALSE(s->txtDisplay->isHidden());
    EXPECT_EQ(s->txtDisplay->text(), "LCD");
    EXPECT_EQ(s->txtShape->text(), "Tonneau");
    EXPECT_EQ(s->txtCrystal->text(), "Hesalite");
    // The loaded widgets must compare equal to the record, "other..." texts included, or this Next
    // would store.
    EXPECT_FALSE(s->IsWatchAttributesChanged());
    s->cmdOk->click();
    EXPECT_TRUE(wentOn());
    EXPECT_TRUE(box.calls.empty());
    EXPECT_EQ(StepModified, kFalse);
    EXPECT_EQ(CurrentWatch, before);
}

TEST_F(WatchedTest, NumbersTheGroupsDoNotOfferLoadAsNothingChosen) {
    // Each number lies outside its group, on either side: the cover pair offers 0 and 1, so 2 is
    // one too many, and -3 lies below the range. Such a record must open with an empty choice and
    // not reach for a button that does not exist.
    CurrentWatch.numType = 5;
    CurrentWatch.numWithCover = 2;
    CurrentWatch.numSizeGender = 7;
    CurrentWatch.numShape = -3;
    CurrentWatch.numCrystal = 99;
    frmWatched* s = open();
    for (OptionGroup* g :
         {s->typeGroup, s->coverGroup, s->sizeGenderGroup, s->shapeGroup, s->crystalGroup})
        EXPECT_EQ(g->selected(), -1);
}

TEST_F(WatchedTest, CancelAsksOnlyAfterAChange) {
    frmWatched* s = open();
    s->btnShape[0]->click();
    box.answerNo();
    s->cmdCancel->click();
    EXPECT_EQ(box.questions(), QStringList{"17"});
    EXPECT_EQ(CurrentForm(), s);
    // The change is found by comparing with the record, not by remembering that something was
    // clicked. The second click brings the shape back to -1, so Cancel has nothing to ask.
    s->btnShape[0]->click(); // cleared again: nothing differs
    box.clear();
    s->cmdCancel->click();
    EXPECT_TRUE(box.calls.empty());
    EXPECT_EQ(hubSaw, 1);
    EXPECT_FALSE(hubSawOk);
}

} // namespace
