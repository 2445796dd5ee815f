// The watch screens in quillon's main window, held to the layout rules of every screen: as
// they open on a new watch and with every frame, panel and "other..." box shown. With
// QUILLON_SHOTS_DIR set, each state is also written there as a picture to look at.
#include "common/modDispatch.h"
#include "quillon/sections/watch/frmWatchColors.h"
#include "quillon/sections/watch/frmWatchFeatures.h"
#include "quillon/sections/watch/frmWatched.h"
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
using quillon::frmWatchColors;
using quillon::frmWatchFeatures;
using quillon::frmWatched;

namespace {

// The screens stack each "other..." text box over the caption of its option (the option or box
// tagged "other", or the colour swatch of that option) on purpose: the typed text takes the
// caption's place.
bool otherBoxOverItsOption(const QWidget* a, const QWidget* b) {
    const auto isOtherOption = [](const QWidget* w) {
        return w->property("Tag").toString() == QLatin1String("other") ||
               w->objectName() == QLatin1String("lblDialColor_14") ||
               w->objectName() == QLatin1String("lblStrapColor_12");
    };
    const auto isTextBox = [](const QWidget* w) { return qobject_cast<const QLineEdit*>(w) != nullptr; };
    return (isOtherOption(a) && isTextBox(b)) || (isOtherOption(b) && isTextBox(a));
}

class WatchLayout : public ::testing::Test {
protected:
    static void SetUpTestSuite() { stage = std::make_unique<Stage>(QStringLiteral(QUILLON_PROGRAM_DIR)); }
    static void TearDownTestSuite() { stage.reset(); }
    void TearDown() override { stage->close(); }
    static inline std::unique_ptr<Stage> stage;

    platform::Form* open(const char* screen) {
        QString problem;
        platform::Form* form =
            stage->open(*FindProgram(QStringLiteral("quillon")), QLatin1String(screen), &problem);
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

TEST_F(WatchLayout, AttributesFitWithEveryOtherBoxShown) {
    auto* s = qobject_cast<frmWatched*>(open("frmWatched"));
    ASSERT_NE(s, nullptr);
    check(s, QStringLiteral("frmWatched"));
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
    auto* s = qobject_cast<frmWatchColors*>(open("frmWatchColors"));
    ASSERT_NE(s, nullptr);
    check(s, QStringLiteral("frmWatchColors"));
    for (int16_t i = 0; i < frmWatchColors::kBandCount; ++i) s->chkBand[size_t(i)]->click();
    s->chkBuckle->click();
    s->btnDialColor[frmWatchColors::kDialColorOther]->click();
    s->btnStrapColor[frmWatchColors::kStrapColorOther]->click();
    s->chkNumericSystem[frmWatchColors::kNumericSystemOther]->click();
    check(s, QStringLiteral("frmWatchColors-other"));
}

TEST_F(WatchLayout, FeaturesFitWithJewelsAndEveryOtherBoxShown) {
    auto* s = qobject_cast<frmWatchFeatures*>(open("frmWatchFeatures"));
    ASSERT_NE(s, nullptr);
    check(s, QStringLiteral("frmWatchFeatures"));
    s->btnMechanism[frmWatchFeatures::kMechanical]->click();
    s->chkFeature[frmWatchFeatures::kFeatureOther]->click();
    s->chkDiamond[frmWatchFeatures::kLocationOther]->click();
    s->chkGemstone[frmWatchFeatures::kLocationOther]->click();
    check(s, QStringLiteral("frmWatchFeatures-jewels"));
    s->btnMechanism[frmWatchFeatures::kMechanismOther]->click();
    check(s, QStringLiteral("frmWatchFeatures-other"));
}

} // namespace
