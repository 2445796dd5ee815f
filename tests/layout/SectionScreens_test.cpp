// The section screens, opened over a stand-in of their hub,
// held to the layout rules of the layout check, each as it opens and with its
// pricing frame shown.
#include "common/modDispatch.h"
#include "core/records.h"
#include "platform/widgets/ScreenFont.h"
#include "quillon/sections/SectionHubs.h"
#include "quillon/sections/SectionPrices.h"
#include "tests/support/FakeServices.h"
#include "tests/support/StandIn.h"
#include "tools/screenwalk/ScreenCheck.h"
#include "common/ScreenNames.h"
#include "tests/support/StandInNames.h"
#include "tests/quillon/ScreenFixture.h"

#include <QCoreApplication>
#include <QRadioButton>

namespace {

// Runs one test body over eight form names, each opened above a StandIn form and measured with
// LayoutProblems. The constructor fills the form registry and the global state first, so that
// GoToForm and CallForm can build forms by name. The test then works on whatever CurrentForm
// returns, and measures a PriceScreen a second time after a click.
class SectionScreensLayout : public test::ServicesFixture,
                             protected test::QuillonScreenStack,
                             public ::testing::WithParamInterface<const char*> {
protected:
    SectionScreensLayout() {
        platform::UseScreenFont();
        // Every name in the parameter list at the end has its factory here; a name added there
        // needs one too.
        RegisterForm(standins::frmBelow, [] { return new test::StandIn; });
        RegisterForm(screens::frmMets, [] { return new quillon::frmMets; });
        RegisterForm(screens::frmPers, [] { return new quillon::frmPers; });
        RegisterForm(screens::frmWatch, [] { return new quillon::frmWatch; });
        RegisterForm(screens::frmMiscs, [] { return new quillon::frmMiscs; });
        RegisterForm(screens::frmMetalPrc, [] { return new quillon::frmMetalPrc; });
        RegisterForm(screens::frmPearlPrc, [] { return new quillon::frmPearlPrc; });
        RegisterForm(screens::frmWatchPrc, [] { return new quillon::frmWatchPrc; });
        RegisterForm(screens::frmMiscPrc, [] { return new quillon::frmMiscPrc; });
        CurrentMetal.numTotal_Weight = 1;
        EditMode = 1;
    }
};

TEST_P(SectionScreensLayout, NothingClippedAndEveryCaptionReadable) {
    GoToForm(standins::frmBelow);
    CallForm(QString::fromLatin1(GetParam()), 0);
    // Delivers the events still queued from opening, so that the form is measured in its settled
    // state.
    QCoreApplication::processEvents();
    platform::Form* form = CurrentForm();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->objectName(), GetParam());
    // EXPECT, not ASSERT, lets the price check below still run; the second call, for the message,
    // happens only on failure.
    EXPECT_TRUE(screenwalk::LayoutProblems(form).isEmpty())
        << screenwalk::LayoutProblems(form).join(QStringLiteral("\n  ")).toStdString();
    // The cast gives null for a form that is not a PriceScreen, which ends its test here.
    if (auto* price = qobject_cast<quillon::pricing::PriceScreen*>(form)) {
        // front() needs at least one button in btnPrice.
        price->btnPrice.front()->click();
        EXPECT_TRUE(screenwalk::LayoutProblems(form).isEmpty())
            << screenwalk::LayoutProblems(form).join(QStringLiteral("\n  ")).toStdString();
    }
}

// Test names end in the position in this list, from 0: a failure in /4 is frmMetalPrc.
INSTANTIATE_TEST_SUITE_P(Sections, SectionScreensLayout,
                         ::testing::Values(screens::frmMets, screens::frmPers, screens::frmWatch,
                                           screens::frmMiscs, screens::frmMetalPrc,
                                           screens::frmPearlPrc, screens::frmWatchPrc,
                                           screens::frmMiscPrc));

} // namespace
