// The three watch attribute screens as one step of the hub, through the real form stack over a
// stand-in hub: Cancel steps back one screen, the features' OK closes all three and the hub
// hears of the step once.
#include "WatchFixture.h"

#include <QPlainTextEdit>

using quillon::frmWatchColors;
using quillon::frmWatched;
using quillon::frmWatchFeatures;
using namespace watchtest;

namespace {

class WatchChain : public WatchFixture {
protected:
    WatchChain() {
        registerReal(kAttributes);
        registerReal(kDialAndBand);
        registerReal(kFeatures);
    }
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    template <class F> F* top() const { return qobject_cast<F*>(CurrentForm()); }
};

TEST_F(WatchChain, CancelStepsBackOneScreenWithItsEntries) {
    auto* attributes = open<frmWatched>(kAttributes);
    ASSERT_NE(attributes, nullptr);
    fillAttributes(attributes);
    attributes->txtSerial->setText(QStringLiteral("S-1"));
    attributes->cmdOk->click();
    settle();
    auto* dial = top<frmWatchColors>();
    ASSERT_NE(dial, nullptr);
    EXPECT_TRUE(attributes->isHidden());
    fillDialAndBand(dial);
    dial->cmdOk->click();
    settle();
    auto* features = top<frmWatchFeatures>();
    ASSERT_NE(features, nullptr);

    // Cancel on the features screen shows the dial screen as it was left.
    features->cmdCancel->click();
    settle();
    ASSERT_EQ(CurrentForm(), dial);
    EXPECT_TRUE(dial->isVisible());
    EXPECT_EQ(dial->dialColorGroup->selected(), 5);
    EXPECT_TRUE(dial->chkBand[frmWatchColors::kBandBracelet]->isChecked());

    // Cancel on the dial screen shows the attributes screen with its entries.
    dial->cmdCancel->click();
    settle();
    ASSERT_EQ(CurrentForm(), attributes);
    EXPECT_TRUE(attributes->isVisible());
    EXPECT_EQ(attributes->txtSerial->text(), "S-1");
    EXPECT_EQ(attributes->sizeGenderGroup->selected(), 4);
    EXPECT_TRUE(box.calls.empty()) << "each screen stored at its Next: nothing to discard";
    EXPECT_EQ(hubCalls, 0);

    // What the first two screens stored stays, and the cancelled step counts as a change.
    EXPECT_EQ(CurrentWatch.txtSerial, "S-1");
    EXPECT_EQ(CurrentWatch.numDialColor, 5);
    attributes->cmdCancel->click();
    settle();
    EXPECT_EQ(hubCalls, 1);
    EXPECT_EQ(hubSaw, 1);
    EXPECT_FALSE(hubSawOk);
    EXPECT_EQ(StepModified, kTrue);
}

TEST_F(WatchChain, FeaturesOkClosesAllThreeAndTheHubHearsOnce) {
    auto* attributes = open<frmWatched>(kAttributes);
    ASSERT_NE(attributes, nullptr);
    fillAttributes(attributes);
    attributes->cmdOk->click();
    settle();
    auto* dial = top<frmWatchColors>();
    ASSERT_NE(dial, nullptr);
    fillDialAndBand(dial);
    dial->cmdOk->click();
    settle();
    auto* features = top<frmWatchFeatures>();
    ASSERT_NE(features, nullptr);
    features->btnMechanism[0]->click();
    features->cmdOk->click();
    settle();
    EXPECT_EQ(topName(), kHub);
    EXPECT_EQ(FormStackTop, 0);
    EXPECT_EQ(hubCalls, 1);
    EXPECT_EQ(hubSaw, 1);
    EXPECT_TRUE(hubSawOk);
    EXPECT_EQ(StepModified, kTrue);
    EXPECT_EQ(CurrentWatch.txtBrand, "Omega");
    EXPECT_EQ(CurrentWatch.txtDialColor, "Black");
    EXPECT_EQ(CurrentWatch.txtMechanism, "Quartz");
}

TEST_F(WatchChain, StoredWatchPassedThroughUntouchedStoresNothing) {
    StoredWatch(CurrentWatch);
    const Watch_Rec before = CurrentWatch;
    GoToForm(kHub);
    for (int16_t given : {kFalse, kTrue}) {
        // The hub clears StepModified before it opens a step; a value set after that stays.
        CallForm(kAttributes, 1);
        settle();
        auto* attributes = top<frmWatched>();
        ASSERT_NE(attributes, nullptr);
        StepModified = given;
        attributes->cmdOk->click();
        settle();
        auto* dial = top<frmWatchColors>();
        ASSERT_NE(dial, nullptr);
        dial->cmdOk->click();
        settle();
        auto* features = top<frmWatchFeatures>();
        ASSERT_NE(features, nullptr);
        // Every Cancel closes without a question, one screen back at a time.
        features->cmdCancel->click();
        settle();
        ASSERT_EQ(CurrentForm(), dial);
        dial->cmdOk->click();
        settle();
        features = top<frmWatchFeatures>();
        ASSERT_NE(features, nullptr);
        features->cmdOk->click();
        settle();
        EXPECT_TRUE(box.calls.empty());
        EXPECT_TRUE(hubSawOk);
        EXPECT_EQ(StepModified, given);
        EXPECT_EQ(CurrentWatch, before);
    }
    // Cancel on the first screen without a change closes without a question too.
    CallForm(kAttributes, 1);
    settle();
    auto* attributes = top<frmWatched>();
    ASSERT_NE(attributes, nullptr);
    attributes->cmdCancel->click();
    settle();
    EXPECT_TRUE(box.calls.empty());
    EXPECT_FALSE(hubSawOk);
    EXPECT_EQ(CurrentWatch, before);
}

} // namespace
