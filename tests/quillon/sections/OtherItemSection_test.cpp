// The component sections under the program's own registrations: the real menu, details
// screen, hubs, attributes, weight and price screens, from New on a tab to the item's list and
// back through Select.
#include "common/modDispatch.h"
#include "common/modInput.h"
#include "core/records.h"
#include "platform/widgets/FlexGrid.h"
#include "quillon/frmDetails.h"
#include "quillon/frmMain.h"
#include "quillon/modDetailsGrid.h"
#include "quillon/modReturn.h"
#include "quillon/sections/SectionHubs.h"
#include "quillon/sections/SectionPrices.h"
#include "quillon/sections/frmMiscItem.h"
#include "quillon/sections/metal/frmMetal.h"
#include "quillon/sections/metal/frmMetalWeight.h"
#include "quillon/sections/watch/frmWatchColors.h"
#include "quillon/sections/watch/frmWatchFeatures.h"
#include "quillon/sections/watch/frmWatched.h"
#include "quillon/widgets/ColorSwatch.h"
#include "tests/quillon/ScreenFixture.h"
#include "tests/support/FakeServices.h"
#include "common/ScreenNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Every test starts with the details screen opened from the menu. The constructor cannot use the
// fatal assertions of GoogleTest, so each test first checks for itself that the details screen is
// on top.
class OtherItemSection : public test::QuillonScreenTest {
protected:
    OtherItemSection() {
        CurrentJewelry.numType_Of_Tax = -1;
        CurrentJewelry.numType_Of_Tax2 = -1;
        CurrentJewelry.numType_Of_Sale = -1;
        // Registration and hooks come before the first GoToForm, which asks for a screen by its
        // name. The hooks are set after the registration so that the empty third one is in force
        // when the screens run.
        quillon::RegisterQuillonForms();
        // The clean-up at exit would delete files of the program folder.
        SetFormStackHooks({quillon::CreateFormByName, quillon::DispatchChildClosed, {}});
        GoToForm(screens::frmMain);
        menu()->cmdDetails_Click();
        settle();
    }
    // Lets the queued activations run, each of which may show the next screen.
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // The menu is the bottom entry of the form stack, so it can be reached whatever screen is open
    // above it.
    quillon::frmMain* menu() const { return qobject_cast<quillon::frmMain*>(FormStack[0]); }
    // The cast gives null when the current screen is of another type. A null check on the result
    // therefore also tests which screen the walk has reached, and it has to come before the
    // pointer is used.
    template <class F> F* top() const { return qobject_cast<F*>(CurrentForm()); }
};

// A kind opens once its hub and every screen of its steps are registered: every section is.
TEST_F(OtherItemSection, EveryRegisteredSectionOpensTheWatchesToo) {
    auto* details = top<quillon::frmDetails>();
    ASSERT_NE(details, nullptr);
    // The buttons are read again after each change of tab, and the tab number is added to a
    // failure so that it shows which section stayed shut.
    for (int16_t tab : {kTabWatches, kTabPearls, kTabMetals, kTabOther}) {
        details->cmdTab->setCurrentIndex(tab);
        EXPECT_TRUE(details->cmdAdd->isEnabled()) << tab;
        EXPECT_TRUE(details->cmdUpdate->isEnabled()) << tab;
    }
}

// Follows one item through the whole circle: description, price, hub, details list, then Select
// and the hub again. The later checks read what the earlier steps typed, so the steps depend on
// their order.
TEST_F(OtherItemSection, NewItemFromDescriptionToTheListAndBack) {
    auto* details = top<quillon::frmDetails>();
    ASSERT_NE(details, nullptr);
    // The total is kept so that the check at the end tests the amount added, whatever the starting
    // value is.
    const float totalBefore = details->GrandTotalValue;
    details->cmdTab->setCurrentIndex(kTabOther);
    details->cmdAdd_Click();
    settle();

    // The description screen opens at once, the hub hidden below it.
    auto* item = top<quillon::frmMiscItem>();
    ASSERT_NE(item, nullptr);
    // The hub is not the current screen here, so it is looked up by name among the loaded ones.
    // The pointer is kept to show later that the same hub comes back.
    auto* hub = qobject_cast<quillon::frmMiscs*>(FindLoadedForm(screens::frmMiscs));
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(hub->isHidden());
    EXPECT_TRUE(item->cmdInstrument->isEnabled());
    item->txtDesc->setPlainText(QStringLiteral("Engraved silver compact"));
    item->txtQuantity->setText(QStringLiteral("2"));
    item->cmdOK->click();
    settle();

    auto* price = top<quillon::frmMiscPrc>();
    ASSERT_NE(price, nullptr);
    EXPECT_TRUE(hub->isHidden());
    EXPECT_EQ(price->pnlQuantity->text(), "2");
    EXPECT_EQ(price->pnlDesc->text(), "Engraved silver compact");
    // Option 1 prices each item. With quantity 2 and a cost of 60 the cost is 2 x 60 = 120, a
    // markup of 100 percent adds another 120, and the retail price is 240.
    price->methodOption(1)->click();
    price->txtCostPrice->setText(QStringLiteral("60"));
    price->txtMarkup->setText(QStringLiteral("100"));
    EXPECT_EQ(price->pnlCostPrice->text(), "$120");
    EXPECT_EQ(price->pnlMarkup->text(), "$120");
    EXPECT_EQ(price->pnlRetailPrice->text(), "$240");
    price->cmdOk->click();
    settle();

    // The pointers are compared, not just the types: the hub hidden during the steps has to
    // return, not a second one.
    ASSERT_EQ(top<quillon::frmMiscs>(), hub);
    EXPECT_EQ(hub->focusWidget(), hub->cmdNext);
    // The bound is inclusive, so the finish button itself is checked along with the steps before
    // it.
    for (int step = 0; step <= hub->finishIndex(); ++step)
        EXPECT_TRUE(hub->stepButton(step)->isEnabled()) << step;
    hub->cmdNext->click();
    settle();

    details = top<quillon::frmDetails>();
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->EntryCount(kTabOther), 1);
    EXPECT_EQ(details->cmdTab->tabText(kTabOther), "Other (1)");
    platform::FlexGrid* grid = details->grdTab[kTabOther];
    EXPECT_EQ(grid->TextMatrix(1, 2), "Engraved silver compact");
    EXPECT_EQ(grid->TextMatrix(1, 3), "$240");
    EXPECT_FLOAT_EQ(details->MiscsValue, 240);
    // The section's 240 must reach the grand total once, on top of what was there before.
    EXPECT_FLOAT_EQ(details->GrandTotalValue, totalBefore + 240);

    // Select opens the hub with every step open.
    grid->setRow(1);
    // Select works on the grid's current row, which is why the row is set first. The hub is then
    // fetched again from the stack, as the earlier one was finished with Next.
    details->cmdUpdate_Click();
    settle();
    hub = top<quillon::frmMiscs>();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(EditMode, 1);
    for (int step = 0; step <= hub->finishIndex(); ++step)
        EXPECT_TRUE(hub->stepButton(step)->isEnabled()) << step;
    // The stored entry has to be back in the current record, with the text and price given during
    // the first pass.
    EXPECT_EQ(CurrentMisc.txtDesc, "Engraved silver compact");
    EXPECT_FLOAT_EQ(CurrentMisc.numRetail_Price, 240);
    hub->cmdCancel->click();
    settle();
    EXPECT_EQ(topName(), screens::frmDetails);
}

} // namespace

// New on the metal, pearl and watch tabs opens the real hub, whose guided pass shows its first
// step at once; Cancel there leaves nothing behind and the details screen comes back.
TEST_F(OtherItemSection, NewOnMetalsPearlsAndWatchesOpensTheRealHubAndItsFirstStep) {
    struct Case {
        int16_t tab;
        const char* hub;
        const char* firstStep;
    };
    // Each round ends on the details screen, which the next one needs as its starting point. The
    // screen is therefore looked up anew each time.
    for (const Case& c : {Case{kTabMetals, screens::frmMets, screens::frmMetal},
                          Case{kTabPearls, screens::frmPers, screens::frmPearlSize},
                          Case{kTabWatches, screens::frmWatch, screens::frmWatched}}) {
        auto* details = top<quillon::frmDetails>();
        ASSERT_NE(details, nullptr);
        details->cmdTab->setCurrentIndex(c.tab);
        details->cmdAdd->click();
        settle();
        EXPECT_EQ(topName(), QString::fromLatin1(c.firstStep));
        // Guards the index below: with a stack top of 0, the subtraction would give -1 and the
        // cast would turn it into a huge index.
        ASSERT_GE(FormStackTop, 1);
        // The hub has to lie directly beneath its first step, although it is the step that the
        // user sees.
        EXPECT_EQ(FormStackEntries[size_t(FormStackTop - 1)].FormName, QString::fromLatin1(c.hub));
        // Cancels the step on top. The hub may then be the current screen or already be gone, so
        // the second cancel is made only when its name is on top; otherwise it would close the
        // details screen.
        CloseFormCancel();
        settle();
        // Cancelled at the first step: the hub closes without a question.
        if (topName() == QString::fromLatin1(c.hub)) {
            CloseFormCancel();
            settle();
        }
        EXPECT_EQ(topName(), screens::frmDetails) << c.hub;
    }
}

// A metal through the real hub, attributes, weight and price screens; then its weight changed:
// the hub sends the user back through Price, whose OK without typing stores the new amounts.
TEST_F(OtherItemSection, AMetalIsPricedByWeightAndRepricedAfterItsWeightChanged) {
    auto* details = top<quillon::frmDetails>();
    ASSERT_NE(details, nullptr);
    details->cmdTab->setCurrentIndex(kTabMetals);
    details->cmdAdd_Click();
    settle();

    auto* metal = top<quillon::frmMetal>();
    ASSERT_NE(metal, nullptr);
    // Two metals are ticked to show that the list joins them in one cell, as "Gold; Platinum".
    metal->chkMetal[0]->click();         // Gold
    metal->chkMetal[1]->click();         // Platinum
    metal->btnTestedStamped[1]->click(); // Stamped
    metal->btnColor[1]->click();         // White
    metal->btnFinish[0]->click();        // High polish
    metal->cmdOk->click();
    settle();

    auto* weight = top<quillon::frmMetalWeight>();
    ASSERT_NE(weight, nullptr);
    weight->txtQuantity->setText(QStringLiteral("1"));
    weight->txtGivenWeight->setText(QStringLiteral("8"));
    weight->cmdOk->click();
    settle();

    auto* price = top<quillon::frmMetalPrc>();
    ASSERT_NE(price, nullptr);
    price->methodOption(0)->click(); // by weight
    // Priced by weight, 8 x 12.5 is 100. Taking off 10 percent gives 90, and a markup of 50
    // percent on that gives 135, the value checked on the details screen.
    price->txtCostPrice->setText(QStringLiteral("12.5"));
    price->txtDiscount->setText(QStringLiteral("10"));
    price->txtMarkup->setText(QStringLiteral("50"));
    price->cmdOk->click();
    settle();

    auto* hub = top<quillon::frmMets>();
    ASSERT_NE(hub, nullptr);
    hub->cmdNext->click();
    settle();
    details = top<quillon::frmDetails>();
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->EntryCount(kTabMetals), 1);
    EXPECT_EQ(details->grdTab[kTabMetals]->TextMatrix(1, 1), QStringLiteral("Gold; Platinum"));
    EXPECT_FLOAT_EQ(details->MetalsValue, 135);

    details->grdTab[kTabMetals]->setRow(1);
    details->cmdUpdate_Click();
    settle();
    hub = top<quillon::frmMets>();
    ASSERT_NE(hub, nullptr);
    hub->stepButton(1)->click();
    settle();
    weight = top<quillon::frmMetalWeight>();
    ASSERT_NE(weight, nullptr);
    // Only the weight changes. At 16 the base is 16 x 12.5 = 200, less 10 percent 180, plus 50
    // percent 270.
    weight->txtGivenWeight->setText(QStringLiteral("16"));
    weight->cmdOk->click();
    settle();
    // When an existing entry is edited, OK on the weight screen leads back to the hub, not on to
    // the price screen as it did for the new one.
    ASSERT_EQ(top<quillon::frmMets>(), hub);
    // The stored price belongs to the old weight, so the hub must not be finished until the price
    // step has been confirmed again.
    EXPECT_FALSE(hub->cmdNext->isEnabled());
    EXPECT_TRUE(hub->stepButton(2)->isEnabled());
    hub->stepButton(2)->click();
    settle();
    price = top<quillon::frmMetalPrc>();
    ASSERT_NE(price, nullptr);
    // Nothing is typed: the method, cost price, discount and markup entered in the first pass have
    // to be enough to work out the new amounts.
    price->cmdOk->click();
    settle();
    ASSERT_EQ(top<quillon::frmMets>(), hub);
    EXPECT_TRUE(hub->cmdNext->isEnabled());
    hub->cmdNext->click();
    settle();
    ASSERT_NE(top<quillon::frmDetails>(), nullptr);
    // The new value replaces the old one. Had the edit been added as a second entry, the section
    // would stand at 135 + 270 = 405.
    EXPECT_FLOAT_EQ(top<quillon::frmDetails>()->MetalsValue, 270);
}

// A watch through the real hub and its three attribute screens, priced for each item; then its
// quantity changed and the chain cancelled: what the first screen stored stays, the hub sends
// the user back through Price, whose Next without typing prices the new quantity.
TEST_F(OtherItemSection, AWatchIsPricedAgainAfterItsQuantityChangedInACancelledChain) {
    // The brand list is a global that has to be filled before the attributes screen opens, since
    // the test picks its entry 0 there and expects "Omega" back.
    WatchBrandNames = {QStringLiteral("Omega"), QString()};
    auto* details = top<quillon::frmDetails>();
    ASSERT_NE(details, nullptr);
    details->cmdTab->setCurrentIndex(kTabWatches);
    details->cmdAdd_Click();
    settle();

    auto* attributes = top<quillon::frmWatched>();
    ASSERT_NE(attributes, nullptr);
    attributes->txtQuantity->setText(QStringLiteral("2"));
    attributes->btnType[quillon::frmWatched::kTypeCover]->click();
    attributes->btnCover[0]->click();
    attributes->lstBrand->setCurrentIndex(0);
    attributes->txtModel->setText(QStringLiteral("3510.50"));
    attributes->txtSerial->setText(QStringLiteral("S-1"));
    attributes->btnSizeGender[4]->click();
    attributes->txtDiameter->setText(QStringLiteral("45"));
    attributes->chkDisplay[0]->click();
    attributes->btnShape[3]->click();
    attributes->btnCrystal[2]->click();
    attributes->cmdOk->click();
    settle();
    auto* dial = top<quillon::frmWatchColors>();
    ASSERT_NE(dial, nullptr);
    dial->lblDialColor[quillon::frmWatchColors::kDialBlack]->click();
    dial->chkNumericSystem[1]->click();
    dial->chkBand[quillon::frmWatchColors::kBandStrap]->click();
    dial->chkBuckle->click();
    // Swatch 8 is read back twice after reopening, as the stored text "Brown" and as the selected
    // index on the dial screen.
    dial->lblStrapColor[8]->click();
    dial->cmdOk->click();
    settle();
    auto* features = top<quillon::frmWatchFeatures>();
    ASSERT_NE(features, nullptr);
    features->btnMechanism[quillon::frmWatchFeatures::kMechanical]->click();
    features->chkFeature[1]->click();
    features->chkDiamond[1]->click();
    features->cmdOk->click();
    settle();

    auto* price = top<quillon::frmWatchPrc>();
    ASSERT_NE(price, nullptr) << topName().toStdString();
    EXPECT_EQ(price->pnlQuantity->text(), "2");
    price->methodOption(1)->click(); // for each item
    // For each item, 2 x 100 is 200. No markup is typed, so the retail value equals the cost.
    price->txtCostPrice->setText(QStringLiteral("100"));
    price->cmdOk->click();
    settle();
    auto* hub = top<quillon::frmWatch>();
    ASSERT_NE(hub, nullptr);
    hub->cmdNext->click();
    settle();
    details = top<quillon::frmDetails>();
    ASSERT_NE(details, nullptr);
    ASSERT_EQ(details->EntryCount(kTabWatches), 1);
    EXPECT_FLOAT_EQ(details->WatchesValue, 200);

    // The existing watch: 3 instead of 2, Next, then Cancel on the dial and attributes screens.
    details->grdTab[kTabWatches]->setRow(1);
    details->cmdUpdate_Click();
    settle();
    hub = top<quillon::frmWatch>();
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(hub->cmdNext->isEnabled());
    EXPECT_EQ(CurrentWatch.txtBrand, "Omega");
    EXPECT_EQ(CurrentWatch.txtWithCover, "With cover");
    EXPECT_EQ(CurrentWatch.txtStrapColor, "Brown");
    // No number of jewels was typed in the walk above; 17 is set by the program.
    EXPECT_EQ(CurrentWatch.numJewels, 17);
    EXPECT_EQ(CurrentWatch.DiamondLocations[1], (Flag_Rec{kTrue, "Bezel"}));
    hub->cmdAttributes->click();
    settle();
    attributes = top<quillon::frmWatched>();
    ASSERT_NE(attributes, nullptr);
    EXPECT_EQ(attributes->lstBrand->currentText(), "Omega");
    attributes->txtQuantity->setText(QStringLiteral("3"));
    // This OK stores the new quantity before the dial screen opens. The two cancels that follow
    // close screens but do not take the 3 back.
    attributes->cmdOk->click();
    settle();
    dial = top<quillon::frmWatchColors>();
    ASSERT_NE(dial, nullptr);
    EXPECT_EQ(dial->strapColorGroup->selected(), 8);
    dial->cmdCancel->click();
    settle();
    // Cancel on the dial goes one screen back in the chain, to the same attributes screen as
    // before, and not straight to the hub.
    ASSERT_EQ(top<quillon::frmWatched>(), attributes);
    attributes->cmdCancel->click();
    settle();

    ASSERT_EQ(top<quillon::frmWatch>(), hub);
    EXPECT_TRUE(box.calls.empty());
    // The stored price is still that of two watches, so Next stays shut and the pointer stands on
    // step 1 until the price is confirmed.
    EXPECT_FALSE(hub->cmdNext->isEnabled());
    EXPECT_EQ(hub->pointerStep(), 1);
    EXPECT_EQ(CurrentWatch.numQuantity, 3);
    hub->cmdPrice->click();
    settle();
    price = top<quillon::frmWatchPrc>();
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->pnlQuantity->text(), "3");
    price->cmdOk->click();
    settle();
    ASSERT_EQ(top<quillon::frmWatch>(), hub);
    // The price of 100 for each item was kept, so confirming it for the new quantity gives 3 x 100
    // = 300, and the retail price is the same without a markup.
    EXPECT_FLOAT_EQ(CurrentWatch.numCost_Price, 300);
    EXPECT_FLOAT_EQ(CurrentWatch.numRetail_Price, 300);
    EXPECT_TRUE(hub->cmdNext->isEnabled());
    hub->cmdNext->click();
    settle();
    ASSERT_NE(top<quillon::frmDetails>(), nullptr);
    // The section shows 300 in place of the former 200, not the sum of both.
    EXPECT_FLOAT_EQ(top<quillon::frmDetails>()->WatchesValue, 300);
    // The list outlives this test, so it is emptied to keep the brand out of tests that run later
    // in the same process.
    WatchBrandNames.clear();
}
