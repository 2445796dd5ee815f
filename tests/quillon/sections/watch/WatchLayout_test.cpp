// The watch screens in quillon's main window, held to the layout rules of every screen: as
// they open on a new watch and with every frame, panel and "other..." box shown. With
// QUILLON_SHOTS_DIR set, each state is also written there as a picture to look at.
#include "common/modDispatch.h"
#include "quillon/sections/watch/frmWatchColors.h"
#include "quillon/sections/watch/frmWatchFeatures.h"
#include "quillon/sections/watch/frmWatched.h"
#include "tests/quillon/sections/SectionLayout.h"
#include "tools/screenwalk/ScreenWalk.h"
#include "common/ScreenNames.h"

#include <QCheckBox>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace screenwalk;
using quillon::frmWatchColors;
using quillon::frmWatched;
using quillon::frmWatchFeatures;

namespace {

// Clicks each watch screen into its fullest states and passes every state to the inherited check()
// under a name of its own. Each test checks the screen first as it opens, then again after its
// clicks. Radio choices replace one another, so a state that a later click would undo has to be
// checked before that click. The base class is given quillon's program entry and the names of the
// two "other..." swatches.
class WatchLayout : public sectionlayout::SectionLayoutTest {
protected:
    WatchLayout()
        : SectionLayoutTest(
              *FindProgram(QStringLiteral("quillon")),
              {QStringLiteral("lblDialColor_14"), QStringLiteral("lblStrapColor_12")}) {}
};

TEST_F(WatchLayout, AttributesFitWithEveryOtherBoxShown) {
    auto* s = qobject_cast<frmWatched*>(open(screens::frmWatched));
    ASSERT_NE(s, nullptr);
    check(s, screens::frmWatched);
    // With cover and "other..." are two choices of one type group and cannot be shown together, so
    // the cover state is checked before the next type is clicked.
    s->btnType[frmWatched::kTypeCover]->click();
    s->btnCover[0]->click();
    check(s, QStringLiteral("frmWatched-cover"));
    s->btnType[frmWatched::kTypeOther]->click();
    s->btnSizeGender[frmWatched::kSizeGenderOther]->click();
    s->chkDisplay[frmWatched::kDisplayOther]->click();
    s->btnShape[frmWatched::kShapeOther]->click();
    s->btnCrystal[frmWatched::kCrystalOther]->click();
    check(s, QStringLiteral("frmWatched-other"));
}

TEST_F(WatchLayout, DialAndBandFitWithStrapBraceletAndEveryOtherBoxShown) {
    auto* s = qobject_cast<frmWatchColors*>(open(screens::frmWatchColors));
    ASSERT_NE(s, nullptr);
    check(s, screens::frmWatchColors);
    // Bands are check boxes and all stay ticked together. The strap has to be among them before
    // the buckle and strap colour clicks, since it is what shows their frames.
    for (int16_t i = 0; i < frmWatchColors::kBandCount; ++i)
        s->chkBand[size_t(i)]->click();
    s->chkBuckle->click();
    s->btnDialColor[frmWatchColors::kDialColorOther]->click();
    s->btnStrapColor[frmWatchColors::kStrapColorOther]->click();
    s->chkNumericSystem[frmWatchColors::kNumericSystemOther]->click();
    check(s, QStringLiteral("frmWatchColors-other"));
}

TEST_F(WatchLayout, FeaturesFitWithJewelsAndEveryOtherBoxShown) {
    auto* s = qobject_cast<frmWatchFeatures*>(open(screens::frmWatchFeatures));
    ASSERT_NE(s, nullptr);
    check(s, screens::frmWatchFeatures);
    // Jewels belong to the mechanical movement, so that state is checked before kMechanismOther
    // replaces it. The three "other..." ticks below last through both checks.
    s->btnMechanism[frmWatchFeatures::kMechanical]->click();
    s->chkFeature[frmWatchFeatures::kFeatureOther]->click();
    s->chkDiamond[frmWatchFeatures::kLocationOther]->click();
    s->chkGemstone[frmWatchFeatures::kLocationOther]->click();
    check(s, QStringLiteral("frmWatchFeatures-jewels"));
    s->btnMechanism[frmWatchFeatures::kMechanismOther]->click();
    check(s, QStringLiteral("frmWatchFeatures-other"));
}

} // namespace
