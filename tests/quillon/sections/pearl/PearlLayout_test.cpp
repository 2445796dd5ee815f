// The pearl screens in quillon's main window, held to the layout rules of every screen: as
// they open on a new pearl and with every frame and "other..." box shown. With
// QUILLON_SHOTS_DIR set, each state is also written there as a picture to look at.
#include "common/modDispatch.h"
#include "quillon/sections/pearl/frmPearl.h"
#include "quillon/sections/pearl/frmPearlSize.h"
#include "tools/screenwalk/ScreenCheck.h"
#include "tools/screenwalk/ScreenWalk.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>

using namespace screenwalk;
using quillon::frmPearl;
using quillon::frmPearlSize;

namespace {

// The screens stack each "other..." text box over the caption of its option (the option tagged
// "other", or the colour swatch of that option) on purpose: the typed text takes the caption's place.
bool otherBoxOverItsOption(const QWidget* a, const QWidget* b) {
    const auto isOtherOption = [](const QWidget* w) {
        return w->property("Tag").toString() == QLatin1String("other") ||
               w->objectName() == QLatin1String("lblColor_10");
    };
    const auto isTextBox = [](const QWidget* w) { return qobject_cast<const QLineEdit*>(w) != nullptr; };
    return (isOtherOption(a) && isTextBox(b)) || (isOtherOption(b) && isTextBox(a));
}

// quillon as it registers itself, with the pearl screens added.
Program quillonWithPearlScreens() {
    const Program* quillon = FindProgram(QStringLiteral("quillon"));
    Program p = *quillon;
    p.registerScreens = [base = quillon->registerScreens] {
        base();
        RegisterForm(QStringLiteral("frmPearlSize"), [] { return new frmPearlSize; });
        RegisterForm(QStringLiteral("frmPearl"), [] { return new frmPearl; });
    };
    return p;
}

class PearlLayout : public ::testing::Test {
protected:
    static void SetUpTestSuite() { stage = std::make_unique<Stage>(QStringLiteral(QUILLON_PROGRAM_DIR)); }
    static void TearDownTestSuite() { stage.reset(); }
    void TearDown() override { stage->close(); }
    static inline std::unique_ptr<Stage> stage;

    platform::Form* open(const char* screen) {
        QString problem;
        platform::Form* form = stage->open(quillonWithPearlScreens(), QLatin1String(screen), &problem);
        EXPECT_NE(form, nullptr) << problem.toStdString();
        return form;
    }
    static void check(platform::Form* form, const QString& state) {
        QCoreApplication::processEvents();
        const QStringList problems = LayoutProblems(form, otherBoxOverItsOption);
        EXPECT_TRUE(problems.isEmpty()) << state.toStdString() << ":\n  "
                                        << problems.join(QStringLiteral("\n  ")).toStdString();
        const QString dir = qEnvironmentVariable("QUILLON_SHOTS_DIR");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            ScreenPicture(form).save(dir + QLatin1Char('/') + state + QStringLiteral(".png"));
        }
    }
};

TEST_F(PearlLayout, SizeFitsLooseAndStrungWithEveryBoxShown) {
    auto* s = qobject_cast<frmPearlSize*>(open("frmPearlSize"));
    ASSERT_NE(s, nullptr);
    check(s, QStringLiteral("frmPearlSize"));
    s->chkStrand->click();
    s->btnStyle[2]->click();
    check(s, QStringLiteral("frmPearlSize-strung"));
    s->btnStyle[frmPearlSize::kStyleOther]->click();
    s->btnNature[frmPearlSize::kNatureOther]->click();
    s->btnComposition[frmPearlSize::kCompositionOther]->click();
    check(s, QStringLiteral("frmPearlSize-other"));
}

TEST_F(PearlLayout, AttributesFitWithEveryOtherBoxShown) {
    auto* s = qobject_cast<frmPearl*>(open("frmPearl"));
    ASSERT_NE(s, nullptr);
    check(s, QStringLiteral("frmPearl"));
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
