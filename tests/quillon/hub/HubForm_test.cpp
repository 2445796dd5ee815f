// The hub engine, on a three-step and a two-step test hub whose step screens are stand-ins:
// every row of the section hubs' return handling, then the hub's own buttons.
#include "quillon/hub/HubForm.h"

#include "common/modDispatch.h"
#include "core/records.h"
#include "tests/quillon/ScreenFixture.h"
#include "tests/support/FakeServices.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInNames.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using quillon::hub::HubConfig;
using quillon::hub::HubForm;
using quillon::hub::HubStep;
using test::StandIn;

namespace {

const QString kHub = QStringLiteral("tstHub");
const QString kBelow = QStringLiteral("tstBelow"); // the screen that opens the hub

// Steps A, B (and C) open scrA, scrB (and scrC); manual codes 1.., guided codes after them.
HubConfig testHub(int steps, bool switchOn) {
    // Guided codes start right after the manual ones, so a code alone tells both the step and the
    // mode: three steps use 1 to 3 and 4 to 6, two steps use 1 to 2 and 3 to 4.
    HubConfig c;
    c.caption = QStringLiteral("Test hub");
    c.width = 7230;
    c.height = 4290;
    const char* buttons[] = {"cmdA", "cmdB", "cmdC"};
    const char* labels[] = {"lblA", "lblB", "lblC"};
    for (int i = 0; i < steps; ++i) {
        const QString screen = QStringLiteral("scr%1").arg(QChar('A' + i));
        // The values are positional and must follow HubStep's member order. The two codes are
        // neighbours of the same type, manual first, so a swap would not be caught by the
        // compiler.
        c.steps.push_back(HubStep{buttons[i],
                                  labels[i],
                                  QStringLiteral("&%1").arg(QChar('A' + i)),
                                  QStringLiteral("Step %1").arg(i + 1),
                                  int16_t(i + 1),
                                  int16_t(steps + 1 + i),
                                  [screen] { return screen; },
                                  {}});
    }
    c.finishLabelText = QStringLiteral("Finish");
    c.buttonLeft = 5160;
    c.firstTop = 120;
    c.pointerLeft = 6600;
    c.cancelLeft = 225;
    // The button goes below the step rows, 900 twips each: 2940 for three steps and 2040 for two.
    c.cancelTop = 120 + steps * 900 + 120;
    c.cancelledStepThatStoredCountsAsChange = switchOn;
    return c;
}

class HubTest : public test::QuillonScreenTest {
protected:
    // The hub itself is not registered here because its configuration differs from test to test;
    // openHub() does that. The return handler is bound to the hub's name, so it serves every
    // configuration.
    HubTest() {
        RegisterForm(kBelow, [] { return new StandIn; });
        for (const char* name : {"scrA", "scrB", "scrC"})
            RegisterForm(QString::fromLatin1(name), [] { return new StandIn; });
        RegisterReturnHandler(kHub, quillon::hub::OnHubChildClosed);
        // Starting from false means that a later true can only come from a screen closed with OK
        // during the test.
        LastFormOk = kFalse;
    }

    // Opens the hub over the screen below with return code 0, as the details screen does.
    void openHub(int steps, bool switchOn, int16_t editMode) {
        // The factory runs later, when the form is called, so it captures the arguments by value.
        // Registering again on each call lets one test open hubs one after another.
        RegisterForm(kHub, [steps, switchOn] { return new HubForm(testHub(steps, switchOn)); });
        // The screen below is opened only on an empty stack; a second hub in the same test is
        // opened over the one already there.
        if (FormStackTop < 0)
            GoToForm(kBelow);
        // EditMode has to be set before the call because the hub reads it on opening: 0 starts the
        // guided pass, 1 shows the hub with its steps open. In the guided case scrA is already on
        // top when this method returns.
        EditMode = editMode;
        CallForm(kHub, 0);
        QCoreApplication::processEvents();
    }
    // Closes the screen on top as a step screen does, then lets the queued activation run.
    void closeTop(bool ok, int16_t stepModified) {
        // The mark is set before closing because the return handler reads it while the screen
        // closes. The events must run afterwards, since the hub's own mark and focus are settled
        // only in the queued activation.
        StepModified = stepModified;
        if (ok)
            CloseFormOk();
        else
            CloseFormCancel();
        QCoreApplication::processEvents();
    }

    // Looks the hub up by name, so it is found even while hidden beneath a step screen, when the
    // current form is the step.
    HubForm* hub() const { return qobject_cast<HubForm*>(FindLoadedForm(kHub)); }
    int16_t hubCode() const {
        // The hub's stack entry holds the code with which it opened its child, and so names the
        // step under way. The -99 for a hub not on the stack matches none of the codes used here.
        const int16_t at = FindFormInStack(kHub);
        return at >= 0 ? FormStackEntries[size_t(at)].ReturnCode : -99;
    }
    // The enabled steps: one letter per step ("F" for Finish), "-" where disabled; a label
    // that disagrees with its button shows as "?".
    QString enabled() const {
        QString s;
        // Finish has the index after the last step, so the loop includes it. A three-step hub with
        // only A and B open gives "AB--", where the last dash is Finish.
        for (int step = 0; step <= hub()->finishIndex(); ++step) {
            const bool on = hub()->stepButton(step)->isEnabled();
            if (on != hub()->stepLabel(step)->isEnabled())
                s += QLatin1Char('?');
            else
                s += on ? (step == hub()->finishIndex() ? QChar('F') : QChar('A' + step))
                        : QChar('-');
        }
        return s;
    }
    QString pointer() const {
        const int step = hub()->pointerStep();
        return step < 0 ? QStringLiteral("none") : hub()->stepButton(step)->objectName();
    }
    QString focused() const {
        // Asks the hub for its own focus widget, which does not require the window to be the
        // active one, as the application-wide focus would.
        QWidget* w = hub()->focusWidget();
        return w ? w->objectName() : QString();
    }
};

// One row of the return handling: how the hub was opened, the step closed (by its code),
// how it closed, and what follows.
struct HandlerRow {
    int steps;
    bool switchOn;
    // The code also selects the mode: up to the number of steps it is manual, above that guided.
    int16_t code;
    bool ok;
    int16_t stepModified; // as the step screen leaves it
    const char* enabled;  // afterwards
    const char* pointer;
    // When this names a screen the pass goes on, and the hub's mark and focus are not checked,
    // because its activation has not run yet.
    const char* next; // the screen opened over the hidden hub ("" when the hub shows)
    int16_t nextCode;
    int16_t editMode;
    int16_t stepModifiedAfter;
    bool hubModified; // after the queued activation
    const char* focus;
};

// Rows have no name of their own, so a failing one is identified in the messages by what was
// closed and how.
void PrintTo(const HandlerRow& r, std::ostream* os) {
    *os << r.steps << "-step hub, code " << r.code << (r.ok ? " OK" : " Cancel") << " StepModified "
        << r.stepModified << (r.switchOn ? " switch on" : "");
}

class HubHandlerTest : public HubTest, public ::testing::WithParamInterface<HandlerRow> {};

TEST_P(HubHandlerTest, StepClosed) {
    const HandlerRow& r = GetParam();
    const int16_t firstGuided = int16_t(r.steps + 1);
    const bool guided = r.code >= firstGuided;
    // A guided row needs a component not yet entered, hence EditMode 0.
    openHub(r.steps, r.switchOn, guided ? 0 : 1);
    ASSERT_NE(hub(), nullptr);
    if (guided) {
        // The pass opened the first step at once; earlier steps end with OK, no change.
        ASSERT_EQ(topName(), "scrA");
        ASSERT_EQ(hubCode(), firstGuided);
        // Works up to the step under test: for code 6 on a three-step hub it closes the screens of
        // codes 4 and 5, leaving scrC on top.
        for (int16_t code = firstGuided; code < r.code; ++code)
            closeTop(true, kFalse);
    } else {
        EXPECT_EQ(enabled(), r.steps == 3 ? "ABCF" : "ABF");
        // Steps are indexed from 0 and manual codes start at 1. StepModified must be false once
        // the step is open, so that what is seen after closing comes from that step alone.
        hub()->cmdStep_Click(r.code - 1);
        EXPECT_EQ(StepModified, kFalse);
    }
    ASSERT_EQ(topName(), QStringLiteral("scr%1").arg(
                             QChar('A' + (guided ? r.code - firstGuided : r.code - 1))));
    ASSERT_EQ(hubCode(), r.code);

    closeTop(r.ok, r.stepModified);

    EXPECT_EQ(enabled(), QString::fromLatin1(r.enabled));
    EXPECT_EQ(pointer(), QString::fromLatin1(r.pointer));
    EXPECT_EQ(EditMode, r.editMode);
    EXPECT_EQ(StepModified, r.stepModifiedAfter);
    if (*r.next) {
        EXPECT_EQ(topName(), QString::fromLatin1(r.next));
        EXPECT_EQ(hubCode(), r.nextCode);
        EXPECT_TRUE(hub()->isHidden());
    } else {
        EXPECT_EQ(topName(), kHub);
        EXPECT_FALSE(hub()->isHidden());
        EXPECT_EQ(hub()->hubModified(), r.hubModified);
        EXPECT_EQ(focused(), QString::fromLatin1(r.focus));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(ThreeSteps, HubHandlerTest, ::testing::Values(
    // manual: a change disables the steps beyond the next one and Finish
    HandlerRow{3, false, 1, true,  kTrue,  "AB--", "cmdB",    "", 0, 1, kTrue,  true,  "cmdB"},
    HandlerRow{3, false, 1, true,  kFalse, "ABCF", "cmdB",    "", 0, 1, kFalse, false, "cmdB"},
    HandlerRow{3, false, 1, false, kFalse, "ABCF", "cmdA",    "", 0, 1, kFalse, false, "cmdA"},
    HandlerRow{3, false, 1, false, kTrue,  "ABCF", "cmdA",    "", 0, 1, kTrue,  true,  "cmdA"},
    HandlerRow{3, true,  1, false, kTrue,  "AB--", "cmdB",    "", 0, 1, kTrue,  true,  "cmdB"},
    HandlerRow{3, true,  1, false, kFalse, "ABCF", "cmdA",    "", 0, 1, kFalse, false, "cmdA"},
    HandlerRow{3, false, 2, true,  kTrue,  "ABC-", "cmdC",    "", 0, 1, kTrue,  true,  "cmdC"},
    HandlerRow{3, false, 2, true,  kFalse, "ABCF", "cmdC",    "", 0, 1, kFalse, false, "cmdC"},
    HandlerRow{3, false, 2, false, kTrue,  "ABCF", "cmdA",    "", 0, 1, kTrue,  true,  "cmdA"},
    HandlerRow{3, true,  2, false, kTrue,  "ABC-", "cmdC",    "", 0, 1, kTrue,  true,  "cmdC"},
    HandlerRow{3, false, 3, true,  kTrue,  "ABCF", "cmdNext", "", 0, 1, kTrue,  true,  "cmdNext"},
    HandlerRow{3, false, 3, true,  kFalse, "ABCF", "cmdNext", "", 0, 1, kFalse, false, "cmdNext"},
    HandlerRow{3, false, 3, false, kFalse, "ABCF", "cmdA",    "", 0, 1, kFalse, false, "cmdA"},
    HandlerRow{3, true,  3, false, kTrue,  "ABCF", "cmdNext", "", 0, 1, kTrue,  true,  "cmdNext"},
    // guided: each OK opens the next step over the hidden hub
    HandlerRow{3, false, 4, true,  kTrue,  "AB--", "cmdB",    "scrB", 5, 0, kTrue,  false, ""},
    HandlerRow{3, false, 4, false, kFalse, "A---", "cmdA",    "", 0, 1, kFalse, false, "cmdA"},
    HandlerRow{3, false, 4, false, kTrue,  "A---", "cmdA",    "", 0, 1, kFalse, false, "cmdA"},
    HandlerRow{3, true,  4, false, kTrue,  "A---", "cmdA",    "", 0, 1, kFalse, false, "cmdA"},
    HandlerRow{3, false, 5, true,  kFalse, "ABC-", "cmdC",    "scrC", 6, 0, kFalse, false, ""},
    HandlerRow{3, false, 5, false, kFalse, "AB--", "cmdB",    "", 0, 1, kTrue,  true,  "cmdB"},
    HandlerRow{3, false, 6, true,  kFalse, "ABCF", "cmdNext", "", 0, 1, kTrue,  true,  "cmdNext"},
    HandlerRow{3, false, 6, false, kFalse, "ABC-", "cmdC",    "", 0, 1, kTrue,  true,  "cmdC"}));

// With two steps, B is followed directly by Finish, so a change in A disables only Finish ("AB-").
// Guided code 3 closed with OK opens scrB under code 4; code 4 closed with OK ends the pass and
// marks the hub even though no step reported a change. Cancelling code 3 leaves it unmarked, with
// the switch on as well.
INSTANTIATE_TEST_SUITE_P(TwoSteps, HubHandlerTest, ::testing::Values(
    HandlerRow{2, false, 1, true,  kTrue,  "AB-", "cmdB",    "", 0, 1, kTrue,  true,  "cmdB"},
    HandlerRow{2, false, 1, true,  kFalse, "ABF", "cmdB",    "", 0, 1, kFalse, false, "cmdB"},
    HandlerRow{2, false, 1, false, kFalse, "ABF", "cmdA",    "", 0, 1, kFalse, false, "cmdA"},
    HandlerRow{2, false, 1, false, kTrue,  "ABF", "cmdA",    "", 0, 1, kTrue,  true,  "cmdA"},
    HandlerRow{2, true,  1, false, kTrue,  "AB-", "cmdB",    "", 0, 1, kTrue,  true,  "cmdB"},
    HandlerRow{2, false, 2, true,  kTrue,  "ABF", "cmdNext", "", 0, 1, kTrue,  true,  "cmdNext"},
    HandlerRow{2, false, 2, false, kFalse, "ABF", "cmdA",    "", 0, 1, kFalse, false, "cmdA"},
    HandlerRow{2, true,  2, false, kTrue,  "ABF", "cmdNext", "", 0, 1, kTrue,  true,  "cmdNext"},
    HandlerRow{2, false, 3, true,  kFalse, "AB-", "cmdB",    "scrB", 4, 0, kFalse, false, ""},
    HandlerRow{2, false, 3, false, kFalse, "A--", "cmdA",    "", 0, 1, kFalse, false, "cmdA"},
    HandlerRow{2, true,  3, false, kTrue,  "A--", "cmdA",    "", 0, 1, kFalse, false, "cmdA"},
    HandlerRow{2, false, 4, true,  kFalse, "ABF", "cmdNext", "", 0, 1, kTrue,  true,  "cmdNext"},
    HandlerRow{2, false, 4, false, kFalse, "AB-", "cmdB",    "", 0, 1, kTrue,  true,  "cmdB"}));
// clang-format on

TEST_F(HubTest, ExistingComponentHasEveryStepOpen) {
    // With EditMode 1 no step is opened automatically: the hub itself is on top, with the pointer
    // at the first step.
    openHub(3, false, 1);
    EXPECT_EQ(topName(), kHub);
    EXPECT_EQ(enabled(), "ABCF");
    EXPECT_EQ(pointer(), "cmdA");
    EXPECT_EQ(hub()->cmdNext->text(), "&Finish");
    EXPECT_EQ(hub()->cmdCancel->text(), "&Cancel");
}

TEST_F(HubTest, FinishReportsAChangeOnlyWhenAStepStoredOne) {
    openHub(3, false, 1);
    hub()->cmdStep_Click(1);
    closeTop(true, kFalse);
    hub()->cmdStep_Click(0);
    closeTop(false, kFalse);
    // One step closed with OK and one cancelled, neither storing anything: Finish still counts as
    // OK to the caller, but reports no change.
    hub()->cmdNext_Click();
    EXPECT_EQ(topName(), kBelow);
    EXPECT_EQ(LastFormOk, kTrue);
    EXPECT_EQ(StepModified, kFalse);

    openHub(3, false, 1);
    // The change is made in the last step because it leaves every button enabled, so the others
    // can still be clicked afterwards.
    hub()->cmdStep_Click(2);
    closeTop(true, kTrue);
    hub()->cmdStep_Click(0); // a later step without a change keeps the mark
    closeTop(true, kFalse);
    hub()->cmdStep_Click(1);
    closeTop(true, kFalse);
    hub()->cmdStep_Click(2);
    closeTop(true, kFalse);
    // The last step closed left StepModified false, so the true seen after Finish comes from the
    // mark the hub keeps for itself.
    hub()->cmdNext_Click();
    EXPECT_EQ(LastFormOk, kTrue);
    EXPECT_EQ(StepModified, kTrue);
}

TEST_F(HubTest, CancelAsksOnlyWhenMarkedAndNoKeepsTheHub) {
    openHub(2, false, 1);
    // No step has stored anything, so Cancel closes at once without a question.
    hub()->cmdCancel_Click();
    EXPECT_TRUE(box.questions().isEmpty());
    EXPECT_EQ(topName(), kBelow);
    EXPECT_EQ(LastFormOk, kFalse);

    openHub(2, false, 1);
    hub()->cmdStep_Click(0);
    closeTop(true, kTrue);
    // Answering No must leave everything as it was, including the disabled Finish and the mark;
    // otherwise the second Cancel would close without asking. Both presses ask, hence two entries
    // of question 17.
    box.answerNo();
    hub()->cmdCancel_Click();
    EXPECT_EQ(topName(), kHub);
    EXPECT_EQ(enabled(), "AB-");
    EXPECT_TRUE(hub()->hubModified());
    box.answerYes();
    hub()->cmdCancel_Click();
    EXPECT_EQ(box.questions(), QStringList({"17", "17"}));
    EXPECT_EQ(topName(), kBelow);
    EXPECT_EQ(LastFormOk, kFalse);
}

TEST_F(HubTest, GuidedPassRunsWithoutShowingTheHubAndEndsMarked) {
    openHub(3, false, 0);
    // The count is 1 after opening and 2 after the last step, so the hub is activated only at the
    // two ends of the pass and does not flash up between steps.
    int activations = hub()->activationCount();
    EXPECT_EQ(activations, 1);
    for (const char* screen : {"scrA", "scrB", "scrC"}) {
        EXPECT_EQ(topName(), screen);
        EXPECT_TRUE(hub()->isHidden());
        closeTop(true, kFalse);
    }
    EXPECT_EQ(hub()->activationCount(), 2);
    EXPECT_EQ(enabled(), "ABCF");
    EXPECT_EQ(focused(), "cmdNext");
    hub()->cmdNext_Click();
    EXPECT_EQ(StepModified, kTrue); // a pass run to its end marks the component
}

TEST_F(HubTest, CancelledFirstStepLeavesTheHubUnmarked) {
    // The switch is on here, yet a first guided step cancelled without a change leaves nothing to
    // lose. The pass is over, EditMode goes to 1, and Cancel then closes without a question.
    openHub(3, true, 0);
    closeTop(false, kFalse);
    EXPECT_EQ(enabled(), "A---");
    EXPECT_EQ(StepModified, kFalse);
    EXPECT_EQ(EditMode, 1);
    hub()->cmdCancel_Click();
    EXPECT_TRUE(box.questions().isEmpty());
    EXPECT_EQ(topName(), kBelow);
}

TEST_F(HubTest, StepWithoutItsScreenStaysDisabledAndEndsThePass) {
    // The constructor registered all three step screens, so this one is taken out again before the
    // pass can reach it.
    UnregisterForm(standins::scrB);
    openHub(3, false, 0);
    closeTop(true, kTrue);
    // The pass stops at B: the hub shows, B disabled with the pointer beside it.
    EXPECT_EQ(topName(), kHub);
    EXPECT_EQ(enabled(), "A---");
    EXPECT_EQ(pointer(), "cmdB");
    EXPECT_EQ(EditMode, 1);
    // Step A stored a change before the pass broke off, and that mark is kept.
    EXPECT_TRUE(hub()->hubModified());
    hub()->cmdStep_Click(1); // disabled: nothing opens
    EXPECT_EQ(topName(), kHub);
}

TEST_F(HubTest, EscPressesCancel) {
    openHub(2, false, 1);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers at once and leaves the event with the caller, so the event can live on
    // the stack and the result can be checked on the next line. The hub is unmarked, so no
    // question comes between.
    QCoreApplication::sendEvent(hub(), &esc);
    EXPECT_EQ(topName(), kBelow);
}

} // namespace
