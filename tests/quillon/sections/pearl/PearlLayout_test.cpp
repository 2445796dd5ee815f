// The pearl screens in quillon's main window, held to the layout rules of every screen: as
// they open on a new pearl and with every frame and "other..." box shown. With
// QUILLON_SHOTS_DIR set, each state is also written there as a picture to look at.
#include "common/modDispatch.h"
#include "quillon/sections/pearl/frmPearl.h"
#include "quillon/sections/pearl/frmPearlSize.h"
#include "tests/quillon/sections/SectionLayout.h"
#include "tools/screenwalk/ScreenWalk.h"
#include "common/ScreenNames.h"

#include <QCheckBox>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace screenwalk;
using quillon::frmPearl;
using quillon::frmPearlSize;

namespace {

// quillon as it registers itself, with the pearl screens added.
Program quillonWithPearlScreens() {
    const Program* quillon = FindProgram(QStringLiteral("quillon"));
    Program p = *quillon;
    p.registerScreens = [base = quillon->registerScreens] {
        base();
        RegisterForm(screens::frmPearlSize, [] { return new frmPearlSize; });
        RegisterForm(screens::frmPearl, [] { return new frmPearl; });
    };
    return p;
}

class PearlLayout : public sectionlayout::SectionLayoutTest {
protected:
    PearlLayout() : SectionLayoutTest(quillonWithPearlScreens(), {QStringLiteral("lblColor_10")}) {}
};

TEST_F(PearlLayout, SizeFitsLooseAndStrungWithEveryBoxShown) {
    auto* s = qobject_cast<frmPearlSize*>(open(screens::frmPearlSize));
    ASSERT_NE(s, nullptr);
    check(s, screens::frmPearlSize);
    s->chkStrand->click();
    s->btnStyle[2]->click();
    check(s, QStringLiteral("frmPearlSize-strung"));
    s->btnStyle[frmPearlSize::kStyleOther]->click();
    s->btnNature[frmPearlSize::kNatureOther]->click();
    s->btnComposition[frmPearlSize::kCompositionOther]->click();
    check(s, QStringLiteral("frmPearlSize-other"));
}

TEST_F(PearlLayout, AttributesFitWithEveryOtherBoxShown) {
    auto* s = qobject_cast<frmPearl*>(open(screens::frmPearl));
    ASSERT_NE(s, nullptr);
    check(s, screens::frmPearl);
    s->btnShape[frmPearl::kShapeOther]->click();
    s->btnColor[frmPearl::kColorOther]->click();
    s->btnLuster[frmPearl::kLusterOther]->click();
    s->btnSurface[frmPearl::kSurfaceOther]->click();
    s->btnNacre[frmPearl::kNacreOther]->click();
    s->btnMatching[frmPearl::kMatchingOther]->click();
    s->btnOrient[frmPearl::kOrientOther]->click();
    s->chkEnhancement[frmPearl::kEnhancementOther]->click();
    s->chkCircled->click();
    check(s, QStringLiteral("frmPearl-other"));
}

} // namespace
