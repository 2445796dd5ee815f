// The section screens that the program does not register yet (their step screens are still
// to come) held to the layout rules of the layout check, each as it opens and with its
// pricing frame shown.
#include "common/modDispatch.h"
#include "core/records.h"
#include "platform/widgets/ScreenFont.h"
#include "quillon/sections/SectionHubs.h"
#include "quillon/sections/SectionPrices.h"
#include "tests/support/FakeServices.h"
#include "tests/support/StandIn.h"
#include "tools/screenwalk/ScreenCheck.h"

#include <QCoreApplication>
#include <QRadioButton>

namespace {

class SectionScreensLayout : public test::ServicesFixture,
                             public ::testing::WithParamInterface<const char*> {
protected:
    SectionScreensLayout() {
        platform::UseScreenFont();
        InitFormStack();
        SetFormStackHooks({CreateRegisteredForm, DispatchRegisteredChildClosed, {}});
        RegisterForm(QStringLiteral("frmBelow"), [] { return new test::StandIn; });
        RegisterForm(QStringLiteral("frmMets"), [] { return new quillon::frmMets; });
        RegisterForm(QStringLiteral("frmPers"), [] { return new quillon::frmPers; });
        RegisterForm(QStringLiteral("frmWatch"), [] { return new quillon::frmWatch; });
        RegisterForm(QStringLiteral("frmMiscs"), [] { return new quillon::frmMiscs; });
        RegisterForm(QStringLiteral("frmMetalPrc"), [] { return new quillon::frmMetalPrc; });
        RegisterForm(QStringLiteral("frmPearlPrc"), [] { return new quillon::frmPearlPrc; });
        RegisterForm(QStringLiteral("frmWatchPrc"), [] { return new quillon::frmWatchPrc; });
        RegisterForm(QStringLiteral("frmMiscPrc"), [] { return new quillon::frmMiscPrc; });
        CurrentMetal.numTotal_Weight = 1;
        EditMode = 1;
    }
    ~SectionScreensLayout() override {
        UnloadAllForms();
        SetFormStackHooks({});
        ClearFormRegistry();
        QCoreApplication::processEvents();
        ResetMetalRecord();
        EditMode = 0;
    }
};

TEST_P(SectionScreensLayout, NothingClippedAndEveryCaptionReadable) {
    GoToForm(QStringLiteral("frmBelow"));
    CallForm(QString::fromLatin1(GetParam()), 0);
    QCoreApplication::processEvents();
    platform::Form* form = CurrentForm();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->objectName(), GetParam());
    EXPECT_TRUE(screenwalk::LayoutProblems(form).isEmpty())
        << screenwalk::LayoutProblems(form).join(QStringLiteral("\n  ")).toStdString();
    if (auto* price = qobject_cast<quillon::pricing::PriceScreen*>(form)) {
        price->btnPrice.front()->click();
        EXPECT_TRUE(screenwalk::LayoutProblems(form).isEmpty())
            << screenwalk::LayoutProblems(form).join(QStringLiteral("\n  ")).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Sections, SectionScreensLayout,
                         ::testing::Values("frmMets", "frmPers", "frmWatch", "frmMiscs",
                                           "frmMetalPrc", "frmPearlPrc", "frmWatchPrc",
                                           "frmMiscPrc"));

} // namespace
