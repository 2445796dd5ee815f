// The item's instruments under the program's own registrations: the real details screen and
// the real instruments screen, a stand-in appraisal menu whose return handler saves the item
// as the menu does, and a stand-in grading screen where a component's screen is needed.
#include "quillon/frmDetails.h"
#include "quillon/frmInstruments.h"

#include "common/modDispatch.h"
#include "core/records.h"
#include "quillon/frmMain.h"
#include "quillon/modGemCatalogue.h"
#include "quillon/modReturn.h"
#include "tests/data/ItemFixture.h"
#include "tests/quillon/ScreenFixture.h"
#include "tests/support/StandIn.h"
#include "common/ScreenNames.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>

using quillon::frmDetails;
using quillon::frmInstruments;
using test::StandIn;

namespace {

// The form stack comes first, so that the records are reset before the base fixture fills
// them; the screens are unloaded while the base fixture's services still stand.
class ItemInstrumentsTest : protected test::QuillonScreenStack, public test::ItemFixture {
protected:
    ItemInstrumentsTest() {
        ResetJewelryRecord();
        CurrentJewelry.numJewelry_Id = -1;
        CurrentJewelry.numType_Of_Tax = -1;
        CurrentJewelry.numType_Of_Tax2 = -1;
        CurrentJewelry.numType_Of_Sale = -1;
        LoadGemCatalogue();
        quillon::RegisterQuillonForms();
        SetFormStackHooks({CreateRegisteredForm, DispatchRegisteredChildClosed, {}});
        RegisterForm(screens::frmMain, [] { return new StandIn; });
        RegisterReturnHandler(screens::frmMain, [](platform::Form*, int16_t) {
            if (LastFormOk)
                quillon::SaveCurrentItemWhenModified();
            ShowCurrentForm();
        });
        RegisterForm(screens::frmDiamond, [] { return new StandIn; });
        RegisterReturnHandler(screens::frmDiamond,
                              [](platform::Form*, int16_t) { ShowCurrentForm(); });
        // One stored diamond, left as it is throughout.
        Diamonds.assign(2, Gem_Rec{});
        Diamonds[1].numDiamond_Rec = kTrue;
        Diamonds[1].numStone = kDiamondSpecies;
        Diamonds[1].numQuantity = 1;
        Diamonds[1].numRetail_Price = 500;
        DiamondCount = 1;
    }
    ~ItemInstrumentsTest() override {
        UnloadAllForms();
        QCoreApplication::processEvents();
    }

    void openDetails() {
        GoToForm(screens::frmMain);
        CallForm(screens::frmDetails, 3);
        QCoreApplication::processEvents();
    }
    frmInstruments* instruments() const { return qobject_cast<frmInstruments*>(CurrentForm()); }
    void tickThreeAndOk() {
        frmInstruments* s = instruments();
        ASSERT_NE(s, nullptr);
        for (int i : {1, 7, 11})
            s->chkInstrument[size_t(i)]->setChecked(true);
        s->cmdOk_Click();
        QCoreApplication::processEvents();
    }
    void expectSavedWithThreeInstruments() {
        EXPECT_EQ(box.codes(), QStringList({"DB2"}));
        EXPECT_EQ(ItemModified, kFalse);
        const int32_t id = CurrentJewelry.numJewelry_Id;
        ASSERT_GE(id, 0);
        reload(id);
        QString ticks;
        for (int i = 0; i < kInstrumentCount; ++i)
            ticks += CurrentJewelry.Instruments[size_t(i)].numChecked ? QLatin1Char('x')
                                                                      : QLatin1Char('-');
        EXPECT_EQ(ticks, "-x-----x---x--------");
        EXPECT_EQ(CurrentJewelry.Instruments[7].txtOption, "Electronic Scale");
        ASSERT_EQ(DiamondCount, 1);
        EXPECT_FLOAT_EQ(Diamonds[1].numRetail_Price, 500);
    }
};

TEST_F(ItemInstrumentsTest, DetailsOpensTheRealScreenAndItsOkSavesTheItem) {
    openDetails();
    auto* details = qobject_cast<frmDetails*>(CurrentForm());
    ASSERT_NE(details, nullptr);
    EXPECT_TRUE(details->cmdInstrument->isEnabled());
    details->cmdInstrument_Click();
    ASSERT_EQ(topName(), screens::frmInstruments);
    EXPECT_EQ(details->PendingAction(), quillon::kPendingInstruments);
    EXPECT_EQ(FormStackEntries[size_t(FormStackTop - 1)].ReturnCode, 0);
    tickThreeAndOk();
    ASSERT_EQ(topName(), screens::frmDetails);
    EXPECT_EQ(ItemModified, kTrue);
    EXPECT_EQ(StepModified, kFalse);
    details->cmdOK_Click();
    QCoreApplication::processEvents();
    ASSERT_EQ(topName(), screens::frmMain);
    expectSavedWithThreeInstruments();
}

TEST_F(ItemInstrumentsTest, ChosenFromAComponentScreenAreSavedThoughTheStoneDidNotChange) {
    openDetails();
    auto* details = qobject_cast<frmDetails*>(CurrentForm());
    ASSERT_NE(details, nullptr);
    // A grading screen over the details opens the instruments with return code 0 and is
    // then cancelled: the stone stays as it was.
    CallForm(screens::frmDiamond, 0);
    StepModified = kFalse;
    CallForm(screens::frmInstruments, 0);
    QCoreApplication::processEvents();
    tickThreeAndOk();
    ASSERT_EQ(topName(), screens::frmDiamond);
    EXPECT_EQ(ItemModified, kTrue);
    EXPECT_EQ(StepModified, kFalse);
    CloseFormCancel();
    QCoreApplication::processEvents();
    ASSERT_EQ(topName(), screens::frmDetails);
    EXPECT_EQ(ItemModified, kTrue) << "cancelling the component keeps the instruments";
    details->cmdOK_Click();
    QCoreApplication::processEvents();
    expectSavedWithThreeInstruments();
}

} // namespace
