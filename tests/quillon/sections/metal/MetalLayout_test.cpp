// The metal screens in quillon's main window, held to the layout rules of every screen: as
// they open on a new metal and with every frame and "other..." box shown. With
// QUILLON_SHOTS_DIR set, each state is also written there as a picture to look at.
#include "common/modDispatch.h"
#include "quillon/sections/metal/frmMetal.h"
#include "quillon/sections/metal/frmMetalWeight.h"
#include "tests/quillon/sections/SectionLayout.h"
#include "tools/screenwalk/ScreenWalk.h"
#include "common/ScreenNames.h"

#include <QCheckBox>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace screenwalk;

namespace {

// quillon as it registers itself, with the metal screens added.
Program quillonWithMetalScreens() {
    const Program* quillon = FindProgram(QStringLiteral("quillon"));
    Program p = *quillon;
    p.registerScreens = [base = quillon->registerScreens] {
        base();
        RegisterForm(screens::frmMetal, [] { return new quillon::frmMetal; });
        RegisterForm(screens::frmMetalWeight, [] { return new quillon::frmMetalWeight; });
    };
    return p;
}

class MetalLayout : public sectionlayout::SectionLayoutTest {
protected:
    MetalLayout() : SectionLayoutTest(quillonWithMetalScreens(), {QStringLiteral("lblColor_10")}) {}
};

TEST_F(MetalLayout, AttributesFitAsOpenedAndWithEverythingShown) {
    auto* s = qobject_cast<quillon::frmMetal*>(open(screens::frmMetal));
    ASSERT_NE(s, nullptr);
    check(s, screens::frmMetal);
    s->chkMetal[0]->click();
    s->chkMetal[8]->click();
    s->btnColor[quillon::frmMetal::kColorOther]->click();
    s->btnCondition[quillon::frmMetal::kConditionOther]->click();
    s->btnFinish[quillon::frmMetal::kFinishOther]->click();
    s->btnMethod[quillon::frmMetal::kMethodOther]->click();
    s->btnTestedStamped[1]->click();
    check(s, QStringLiteral("frmMetal-all"));
}

TEST_F(MetalLayout, WeightFits) {
    auto* s = qobject_cast<quillon::frmMetalWeight*>(open(screens::frmMetalWeight));
    ASSERT_NE(s, nullptr);
    s->btnWeightInclGems[1]->click();
    check(s, screens::frmMetalWeight);
}

} // namespace
