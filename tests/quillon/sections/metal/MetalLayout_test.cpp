// The metal screens in quillon's main window, held to the layout rules of every screen: as
// they open on a new metal and with every frame and "other..." box shown. With
// QUILLON_SHOTS_DIR set, each state is also written there as a picture to look at.
#include "common/modDispatch.h"
#include "quillon/sections/metal/frmMetal.h"
#include "quillon/sections/metal/frmMetalWeight.h"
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

// quillon as it registers itself, with the metal screens added.
Program quillonWithMetalScreens() {
    const Program* quillon = FindProgram(QStringLiteral("quillon"));
    Program p = *quillon;
    p.registerScreens = [base = quillon->registerScreens] {
        base();
        RegisterForm(QStringLiteral("frmMetal"), [] { return new quillon::frmMetal; });
        RegisterForm(QStringLiteral("frmMetalWeight"), [] { return new quillon::frmMetalWeight; });
    };
    return p;
}

class MetalLayout : public ::testing::Test {
protected:
    static void SetUpTestSuite() { stage = std::make_unique<Stage>(QStringLiteral(QUILLON_PROGRAM_DIR)); }
    static void TearDownTestSuite() { stage.reset(); }
    void TearDown() override { stage->close(); }
    static inline std::unique_ptr<Stage> stage;

    platform::Form* open(const char* screen) {
        QString problem;
        platform::Form* form = stage->open(quillonWithMetalScreens(), QLatin1String(screen), &problem);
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

TEST_F(MetalLayout, AttributesFitAsOpenedAndWithEverythingShown) {
    auto* s = qobject_cast<quillon::frmMetal*>(open("frmMetal"));
    ASSERT_NE(s, nullptr);
    check(s, QStringLiteral("frmMetal"));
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
    auto* s = qobject_cast<quillon::frmMetalWeight*>(open("frmMetalWeight"));
    ASSERT_NE(s, nullptr);
    s->btnWeightInclGems[1]->click();
    check(s, QStringLiteral("frmMetalWeight"));
}

} // namespace
