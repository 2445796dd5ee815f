// The metal, pearl, watch and other-item hubs with stand-ins under the real names of their
// step screens: every row of their return handling, then each hub's life from its opening.
#include "quillon/sections/SectionHubs.h"

#include "common/modDispatch.h"
#include "core/records.h"
#include "platform/widgets/Twips.h"
#include "quillon/gems/frmGemStone.h"
#include "tests/quillon/ScreenFixture.h"
#include "tests/support/FakeServices.h"
#include "tests/support/StandIn.h"
#include "common/ScreenNames.h"
#include "tests/support/StandInNames.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <functional>

using quillon::hub::HubForm;
using test::StandIn;

namespace {

// Drives hubs through the form stack, return codes and global flags, and compares what each one
// enables, points at, opens and reports after a step closes. hubDef() holds what differs between
// the four hubs, so both parameterized suites can share their test bodies. EditMode 0 starts a
// guided pass that opens the first step at once, while EditMode 1 shows the hub with its steps
// free to choose. openHub() has to set EditMode before the call and closeTop() StepModified before
// the close, because the hubs read these globals. The last test covers the stone hub, which is not
// in the table.
const QString kBelow = standins::frmBelow; // the screen that opens the hub

// What sets one hub apart. letters must be exactly one longer than screens, because enabled()
// indexes it up to finishIndex() and StepClosed derives the codes from the number of screens:
// metal has three screens and the four letters MWPF.
struct HubDef {
    const char* name;
    std::function<HubForm*()> make;
    void (*handler)(platform::Form*, int16_t);
    const char* letters;              // one per step and Finish, top to bottom
    std::vector<const char*> screens; // the step screens, top to bottom
};

// Finds a hub by a linear search over a table built on first use. The table is static and never
// changed, so the returned reference stays valid for the whole run and callers may hold on to it.
const HubDef& hubDef(const QString& name) {
    static const std::vector<HubDef> defs = {
        {screens::frmMets,
         [] { return new quillon::frmMets; },
         quillon::OnMetsChildClosed,
         "MWPF",
         {screens::frmMetal, screens::frmMetalWeight, screens::frmMetalPrc}},
        {screens::frmPers,
         [] { return new quillon::frmPers; },
         quillon::OnPersChildClosed,
         "SAPF",
         {screens::frmPearlSize, screens::frmPearl, screens::frmPearlPrc}},
        {screens::frmWatch,
         [] { return new quillon::frmWatch; },
         quillon::OnWatchChildClosed,
         "APF",
         {screens::frmWatched, screens::frmWatchPrc}},
        {screens::frmMiscs,
         [] { return new quillon::frmMiscs; },
         quillon::OnMiscsChildClosed,
         "APF",
         {screens::frmMiscItem, screens::frmMiscPrc}},
    };
    for (const HubDef& d : defs)
        if (name == QLatin1String(d.name))
            return d;
    // ADD_FAILURE marks the test as failed but does not leave the function, so a reference must
    // still be returned; the first entry serves for that. The stone hub's name would end up here.
    ADD_FAILURE() << "no hub " << name.toStdString();
    return defs.front();
}

class SectionHubTest : public test::QuillonScreenTest {
protected:
    // Everything a hub can open is registered before a test opens it. The hubs and their return
    // handlers are the real ones; only the screens around them are replaced.
    SectionHubTest() {
        RegisterForm(kBelow, [] { return new StandIn; });
        for (const char* hub :
             {screens::frmMets, screens::frmPers, screens::frmWatch, screens::frmMiscs}) {
            const HubDef& d = hubDef(QString::fromLatin1(hub));
            RegisterForm(QString::fromLatin1(hub), d.make);
            RegisterReturnHandler(QString::fromLatin1(hub), d.handler);
            for (const char* screen : d.screens)
                RegisterForm(QString::fromLatin1(screen), [] { return new StandIn; });
        }
        // Starts from the value of Cancel, so a test that finds kTrue has seen a form close with
        // OK.
        LastFormOk = kFalse;
    }

    // Opens the hub over the screen below with return code 0, as the details screen does.
    void openHub(const QString& name, int16_t editMode) {
        hubName_ = name;
        // Only an empty stack gets the lower screen; otherwise the hub goes on top of what is
        // already open.
        if (FormStackTop < 0)
            GoToForm(kBelow);
        // Set before the call, because by this flag the hub chooses between its guided pass and
        // showing itself.
        EditMode = editMode;
        CallForm(name, 0);
        QCoreApplication::processEvents();
    }
    // Closes the screen on top as a step screen does, then lets the queued activation run.
    void closeTop(bool ok, int16_t stepModified) {
        // The step's report has to be in the global before the close, since the return handling
        // takes it from there. Cancel does not imply kFalse: several rows cancel a step that
        // reports kTrue.
        StepModified = stepModified;
        if (ok)
            CloseFormOk();
        else
            CloseFormCancel();
        QCoreApplication::processEvents();
    }

    // Looks the hub up by name each time instead of keeping a pointer, so it also finds a hub
    // hidden under a step. The cast gives null when the form found is not a HubForm.
    HubForm* hub() const { return qobject_cast<HubForm*>(FindLoadedForm(hubName_)); }
    // The code on the hub's own stack entry tells which step is open over it and in which mode. No
    // test expects -99, so a hub missing from the stack fails the comparison.
    int16_t hubCode() const {
        const int16_t at = FindFormInStack(hubName_);
        return at >= 0 ? FormStackEntries[size_t(at)].ReturnCode : -99;
    }
    // One letter per enabled step, "-" where disabled, "?" where a label disagrees.
    QString enabled() const {
        const QString letters = QString::fromLatin1(hubDef(hubName_).letters);
        QString s;
        // The loop includes finishIndex(), the entry after the last step, so metal gives four
        // characters for three steps: MW-- means that price and Finish are locked.
        for (int step = 0; step <= hub()->finishIndex(); ++step) {
            const bool on = hub()->stepButton(step)->isEnabled();
            // A button and its label must be enabled together. No expected string contains a
            // question mark, so a disagreement fails the comparison instead of passing as one of
            // the two states.
            s += on != hub()->stepLabel(step)->isEnabled() ? QChar('?')
                 : on                                      ? letters[step]
                                                           : QChar('-');
        }
        return s;
    }
    // A negative pointerStep() means that no step is pointed at. Otherwise the button's object
    // name stands for the step, so that rows can say cmdWeight and not an index.
    QString pointer() const {
        const int step = hub()->pointerStep();
        return step < 0 ? QStringLiteral("none") : hub()->stepButton(step)->objectName();
    }
    // For a window, focusWidget() gives the child that has the focus or would get it on
    // activation, so the result does not depend on the hub being the active window of the desktop.
    // No such child gives an empty string.
    QString focused() const {
        QWidget* w = hub()->focusWidget();
        return w ? w->objectName() : QString();
    }

    // hub(), hubCode() and enabled() go by this name, and pointer() and focused() through hub(),
    // so it has to be set before any of them is called.
    QString hubName_;
};

// One row of a hub's return handling: the step closed (by its code), how it closed, and
// what follows.
struct HandlerRow {
    const char* hub;
    // With n steps, 1 to n is a step chosen on the hub and n + 1 to 2n the same step in the guided
    // pass: for metal's three steps, 2 and 5 both mean the weight screen.
    int16_t code;
    bool ok;
    int16_t stepModified; // as the step screen leaves it
    const char* enabled;  // afterwards
    const char* pointer;
    const char* next; // the screen opened over the hidden hub ("" when the hub shows)
    // Compared only when next names a screen; the 0 in the other rows is not looked at.
    int16_t nextCode;
    // Stays 0 while the pass goes on to another step and is 1 once the hub shows, whether the pass
    // was finished or cancelled.
    int16_t editMode;
    // Need not equal stepModified: metal's code 6 closed with OK and kFalse ends at kTrue, because
    // a finished pass counts as a change, while code 4 cancelled with kTrue ends at kFalse.
    int16_t stepModifiedAfter;
    // Compared only when the hub shows, as is focus; rows that open a next screen carry false and
    // an empty name.
    bool hubModified; // after the queued activation
    const char* focus;
};

// GoogleTest finds this overload through the namespace of HandlerRow and uses it to name a failing
// row; without it the row would be printed as raw bytes.
void PrintTo(const HandlerRow& r, std::ostream* os) {
    *os << r.hub << " code " << r.code << (r.ok ? " OK" : " Cancel") << " StepModified "
        << r.stepModified;
}

class SectionHubHandler : public SectionHubTest,
                          public ::testing::WithParamInterface<HandlerRow> {};

// Brings the hub to the row's code in the mode that code belongs to, closes the step as the row
// says and compares the outcome. The ASSERTs ahead of that close stop a row whose starting state
// is already wrong.
TEST_P(SectionHubHandler, StepClosed) {
    const HandlerRow& r = GetParam();
    const HubDef& d = hubDef(QString::fromLatin1(r.hub));
    const int steps = int(d.screens.size());
    // Guided codes follow the ordinary ones, so they start at 4 for metal and pearl with three
    // steps and at 3 for watch and other items with two.
    const int16_t firstGuided = int16_t(steps + 1);
    const bool guided = r.code >= firstGuided;
    openHub(QString::fromLatin1(r.hub), guided ? 0 : 1);
    ASSERT_NE(hub(), nullptr);
    if (guided) {
        // The pass opened the first step at once; earlier steps end with OK, no change.
        ASSERT_EQ(topName(), d.screens[0]);
        ASSERT_EQ(hubCode(), firstGuided);
        // Ends the steps before the wanted one: for metal's code 6 it closes codes 4 and 5, which
        // leaves the price screen on top. For the first guided code it does not run.
        for (int16_t code = firstGuided; code < r.code; ++code)
            closeTop(true, kFalse);
    } else {
        EXPECT_EQ(enabled(), d.letters);
        // Buttons count from 0 and codes from 1.
        hub()->cmdStep_Click(r.code - 1);
        // The flag has to be clear once the step is open, or a step that stores nothing could pass
        // on an earlier change as its own.
        EXPECT_EQ(StepModified, kFalse);
    }
    // Both modes index the same list: metal's code 5 gives 5 - 4 = 1 and its code 2 gives 2 - 1 =
    // 1, the weight screen each time.
    ASSERT_EQ(topName(), d.screens[size_t(guided ? r.code - firstGuided : r.code - 1)]);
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
        EXPECT_EQ(topName(), QString::fromLatin1(r.hub));
        EXPECT_FALSE(hub()->isHidden());
        EXPECT_EQ(hub()->hubModified(), r.hubModified);
        EXPECT_EQ(focused(), QString::fromLatin1(r.focus));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Metal, SectionHubHandler, ::testing::Values(
    HandlerRow{screens::frmMets, 1, true,  kTrue,  "MW--", "cmdWeight", "", 0, 1, kTrue,  true,  "cmdWeight"},
    HandlerRow{screens::frmMets, 1, true,  kFalse, "MWPF", "cmdWeight", "", 0, 1, kFalse, false, "cmdWeight"},
    HandlerRow{screens::frmMets, 1, false, kFalse, "MWPF", "cmdMetal",  "", 0, 1, kFalse, false, "cmdMetal"},
    HandlerRow{screens::frmMets, 1, false, kTrue,  "MW--", "cmdWeight", "", 0, 1, kTrue,  true,  "cmdWeight"},
    HandlerRow{screens::frmMets, 2, true,  kTrue,  "MWP-", "cmdPrice",  "", 0, 1, kTrue,  true,  "cmdPrice"},
    HandlerRow{screens::frmMets, 2, true,  kFalse, "MWPF", "cmdPrice",  "", 0, 1, kFalse, false, "cmdPrice"},
    HandlerRow{screens::frmMets, 2, false, kFalse, "MWPF", "cmdMetal",  "", 0, 1, kFalse, false, "cmdMetal"},
    HandlerRow{screens::frmMets, 3, true,  kTrue,  "MWPF", "cmdNext",   "", 0, 1, kTrue,  true,  "cmdNext"},
    HandlerRow{screens::frmMets, 3, false, kFalse, "MWPF", "cmdMetal",  "", 0, 1, kFalse, false, "cmdMetal"},
    HandlerRow{screens::frmMets, 4, true,  kTrue,  "MW--", "cmdWeight", screens::frmMetalWeight, 5, 0, kTrue, false, ""},
    HandlerRow{screens::frmMets, 4, false, kFalse, "M---", "cmdMetal",  "", 0, 1, kFalse, false, "cmdMetal"},
    HandlerRow{screens::frmMets, 4, false, kTrue,  "M---", "cmdMetal",  "", 0, 1, kFalse, false, "cmdMetal"},
    HandlerRow{screens::frmMets, 5, true,  kFalse, "MWP-", "cmdPrice",  screens::frmMetalPrc, 6, 0, kFalse, false, ""},
    HandlerRow{screens::frmMets, 5, false, kFalse, "MW--", "cmdWeight", "", 0, 1, kTrue,  true,  "cmdWeight"},
    HandlerRow{screens::frmMets, 6, true,  kFalse, "MWPF", "cmdNext",   "", 0, 1, kTrue,  true,  "cmdNext"},
    HandlerRow{screens::frmMets, 6, false, kFalse, "MWP-", "cmdPrice",  "", 0, 1, kTrue,  true,  "cmdPrice"}));

// A change in step 1 locks what lies beyond the next step (SA--), and a change in step 2 locks
// only Finish (SAP-). An ordinary step that reports no change leaves everything enabled, and if it
// was cancelled the pointer returns to the first step, even from step 3.
INSTANTIATE_TEST_SUITE_P(Pearl, SectionHubHandler, ::testing::Values(
    HandlerRow{screens::frmPers, 1, true,  kTrue,  "SA--", "cmdAttributes", "", 0, 1, kTrue,  true,  "cmdAttributes"},
    HandlerRow{screens::frmPers, 1, true,  kFalse, "SAPF", "cmdAttributes", "", 0, 1, kFalse, false, "cmdAttributes"},
    HandlerRow{screens::frmPers, 1, false, kFalse, "SAPF", "cmdSize",       "", 0, 1, kFalse, false, "cmdSize"},
    HandlerRow{screens::frmPers, 2, true,  kTrue,  "SAP-", "cmdPrice",      "", 0, 1, kTrue,  true,  "cmdPrice"},
    HandlerRow{screens::frmPers, 2, false, kTrue,  "SAP-", "cmdPrice",      "", 0, 1, kTrue,  true,  "cmdPrice"},
    HandlerRow{screens::frmPers, 3, true,  kFalse, "SAPF", "cmdNext",       "", 0, 1, kFalse, false, "cmdNext"},
    HandlerRow{screens::frmPers, 3, false, kFalse, "SAPF", "cmdSize",       "", 0, 1, kFalse, false, "cmdSize"},
    HandlerRow{screens::frmPers, 4, true,  kTrue,  "SA--", "cmdAttributes", screens::frmPearl, 5, 0, kTrue, false, ""},
    HandlerRow{screens::frmPers, 4, false, kFalse, "S---", "cmdSize",       "", 0, 1, kFalse, false, "cmdSize"},
    HandlerRow{screens::frmPers, 5, true,  kTrue,  "SAP-", "cmdPrice",      screens::frmPearlPrc, 6, 0, kTrue, false, ""},
    HandlerRow{screens::frmPers, 5, false, kFalse, "SA--", "cmdAttributes", "", 0, 1, kTrue,  true,  "cmdAttributes"},
    HandlerRow{screens::frmPers, 6, true,  kTrue,  "SAPF", "cmdNext",       "", 0, 1, kTrue,  true,  "cmdNext"},
    HandlerRow{screens::frmPers, 6, false, kFalse, "SAP-", "cmdPrice",      "", 0, 1, kTrue,  true,  "cmdPrice"}));

// With two steps the guided codes are 3 and 4. Cancelling code 3 gives A-- and kFalse even if the
// step reported kTrue, whereas code 1 cancelled with kTrue counts as a change.
INSTANTIATE_TEST_SUITE_P(Watch, SectionHubHandler, ::testing::Values(
    HandlerRow{screens::frmWatch, 1, true,  kTrue,  "AP-", "cmdPrice",      "", 0, 1, kTrue,  true,  "cmdPrice"},
    HandlerRow{screens::frmWatch, 1, true,  kFalse, "APF", "cmdPrice",      "", 0, 1, kFalse, false, "cmdPrice"},
    HandlerRow{screens::frmWatch, 1, false, kFalse, "APF", "cmdAttributes", "", 0, 1, kFalse, false, "cmdAttributes"},
    // the chain stored at its first screens' Next, then was cancelled
    HandlerRow{screens::frmWatch, 1, false, kTrue,  "AP-", "cmdPrice",      "", 0, 1, kTrue,  true,  "cmdPrice"},
    HandlerRow{screens::frmWatch, 2, true,  kTrue,  "APF", "cmdNext",       "", 0, 1, kTrue,  true,  "cmdNext"},
    HandlerRow{screens::frmWatch, 2, false, kFalse, "APF", "cmdAttributes", "", 0, 1, kFalse, false, "cmdAttributes"},
    HandlerRow{screens::frmWatch, 3, true,  kTrue,  "AP-", "cmdPrice",      screens::frmWatchPrc, 4, 0, kTrue, false, ""},
    HandlerRow{screens::frmWatch, 3, false, kFalse, "A--", "cmdAttributes", "", 0, 1, kFalse, false, "cmdAttributes"},
    HandlerRow{screens::frmWatch, 3, false, kTrue,  "A--", "cmdAttributes", "", 0, 1, kFalse, false, "cmdAttributes"},
    HandlerRow{screens::frmWatch, 4, true,  kTrue,  "APF", "cmdNext",       "", 0, 1, kTrue,  true,  "cmdNext"},
    HandlerRow{screens::frmWatch, 4, false, kFalse, "AP-", "cmdPrice",      "", 0, 1, kTrue,  true,  "cmdPrice"}));

// Code 4 ends at kTrue although its step reports kFalse in both rows: with OK because the pass is
// finished, with Cancel because the first guided step was already completed.
INSTANTIATE_TEST_SUITE_P(Other, SectionHubHandler, ::testing::Values(
    HandlerRow{screens::frmMiscs, 1, true,  kTrue,  "AP-", "cmdPrice",      "", 0, 1, kTrue,  true,  "cmdPrice"},
    HandlerRow{screens::frmMiscs, 1, true,  kFalse, "APF", "cmdPrice",      "", 0, 1, kFalse, false, "cmdPrice"},
    HandlerRow{screens::frmMiscs, 1, false, kFalse, "APF", "cmdAttributes", "", 0, 1, kFalse, false, "cmdAttributes"},
    HandlerRow{screens::frmMiscs, 2, true,  kTrue,  "APF", "cmdNext",       "", 0, 1, kTrue,  true,  "cmdNext"},
    HandlerRow{screens::frmMiscs, 2, true,  kFalse, "APF", "cmdNext",       "", 0, 1, kFalse, false, "cmdNext"},
    HandlerRow{screens::frmMiscs, 2, false, kFalse, "APF", "cmdAttributes", "", 0, 1, kFalse, false, "cmdAttributes"},
    HandlerRow{screens::frmMiscs, 3, true,  kTrue,  "AP-", "cmdPrice",      screens::frmMiscPrc, 4, 0, kTrue, false, ""},
    HandlerRow{screens::frmMiscs, 3, false, kFalse, "A--", "cmdAttributes", "", 0, 1, kFalse, false, "cmdAttributes"},
    HandlerRow{screens::frmMiscs, 4, true,  kFalse, "APF", "cmdNext",       "", 0, 1, kTrue,  true,  "cmdNext"},
    HandlerRow{screens::frmMiscs, 4, false, kFalse, "AP-", "cmdPrice",      "", 0, 1, kTrue,  true,  "cmdPrice"}));
// clang-format on

// ---- Each hub's life ----------------------------------------------------------------------

class SectionHubLife : public SectionHubTest, public ::testing::WithParamInterface<const char*> {
protected:
    const HubDef& def() const { return hubDef(QString::fromLatin1(GetParam())); }
};

// Opens with EditMode 1 so that the hub itself shows and no guided step lies over it. Expected
// positions are twips put through toPixels(), as the widgets report pixels.
TEST_P(SectionHubLife, LooksAsDesigned) {
    openHub(QString::fromLatin1(GetParam()), 1);
    HubForm* h = hub();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->cmdNext->text(), "&Finish");
    EXPECT_EQ(h->cmdCancel->text(), "&Cancel");
    const int pointerLeft = QString::fromLatin1(GetParam()) == screens::frmMets ||
                                    QString::fromLatin1(GetParam()) == screens::frmPers
                                ? 6600
                                : 6615;
    EXPECT_EQ(h->imgPointer->x(), platform::toPixels(pointerLeft));
    for (int step = 0; step <= h->finishIndex(); ++step) {
        EXPECT_EQ(h->stepButton(step)->x(), platform::toPixels(5160));
        // Entries are 900 twips apart: 120, 1020, 1920 and, for Finish on a hub with three steps,
        // 2820.
        EXPECT_EQ(h->stepButton(step)->y(), platform::toPixels(120 + 900 * step));
        EXPECT_FALSE(h->stepButton(step)->icon().isNull()) << step;
    }
}

TEST_P(SectionHubLife, GuidedPassRunsWithoutShowingTheHub) {
    openHub(QString::fromLatin1(GetParam()), 0);
    ASSERT_NE(hub(), nullptr);
    for (const char* screen : def().screens) {
        EXPECT_EQ(topName(), screen);
        EXPECT_TRUE(hub()->isHidden());
        // No step reports a change, so the kTrue expected below can only come from finishing the
        // pass.
        closeTop(true, kFalse);
    }
    EXPECT_EQ(topName(), GetParam());
    EXPECT_EQ(hub()->activationCount(), 2); // the first, and after the pass
    EXPECT_EQ(enabled(), def().letters);
    EXPECT_EQ(focused(), "cmdNext");
    EXPECT_EQ(StepModified, kTrue);
    EXPECT_EQ(EditMode, 1);
    hub()->cmdNext_Click();
    EXPECT_EQ(topName(), kBelow);
    EXPECT_EQ(LastFormOk, kTrue);
    EXPECT_EQ(StepModified, kTrue); // a pass run to its end marks the component
}

TEST_P(SectionHubLife, CancelledAtTheFirstStepLeavesTheHubUnmarked) {
    openHub(QString::fromLatin1(GetParam()), 0);
    closeTop(false, kFalse);
    // The first letter and a dash for each remaining entry: M--- for metal, A-- for watch. The
    // number of dashes equals the number of screens, because Finish makes up for the first step.
    QString only = QString(QLatin1Char(def().letters[0])) +
                   QString(int(def().screens.size()), QLatin1Char('-'));
    EXPECT_EQ(enabled(), only);
    EXPECT_EQ(StepModified, kFalse);
    EXPECT_FALSE(hub()->hubModified());
    hub()->cmdCancel_Click();
    // The hub is unmarked, so Cancel leaves without a question.
    EXPECT_TRUE(box.questions().isEmpty());
    EXPECT_EQ(topName(), kBelow);
    EXPECT_EQ(LastFormOk, kFalse);
}

TEST_P(SectionHubLife, CancelledAtTheSecondStepAsksBeforeCancel) {
    openHub(QString::fromLatin1(GetParam()), 0);
    // The completed first step is what makes the difference here: cancelling the second one now
    // leaves the hub marked as modified and Finish locked.
    closeTop(true, kTrue);
    closeTop(false, kFalse);
    EXPECT_EQ(topName(), GetParam());
    EXPECT_TRUE(hub()->hubModified());
    EXPECT_FALSE(hub()->cmdNext->isEnabled());
    // The answer is set before the click, because cmdCancel_Click() asks and acts on the reply
    // before it returns.
    box.answerNo();
    hub()->cmdCancel_Click();
    EXPECT_EQ(topName(), GetParam()); // No keeps the hub with its state
    EXPECT_TRUE(hub()->hubModified());
    EXPECT_EQ(pointer(), hub()->stepButton(1)->objectName());
    box.answerYes();
    hub()->cmdCancel_Click();
    // One entry for each Cancel click, so the earlier No does not suppress the second question.
    EXPECT_EQ(box.questions(), QStringList({"17", "17"}));
    EXPECT_EQ(topName(), kBelow);
    EXPECT_EQ(LastFormOk, kFalse);
}

TEST_P(SectionHubLife, ExistingComponentFinishedWithoutAChangeReturnsNoChange) {
    openHub(QString::fromLatin1(GetParam()), 1);
    EXPECT_EQ(enabled(), def().letters);
    EXPECT_EQ(pointer(), hub()->stepButton(0)->objectName());
    // One step closes with OK and one with Cancel, both without a change. Neither may mark the
    // hub, or Finish would report a change to the screen below.
    hub()->cmdStep_Click(0);
    closeTop(true, kFalse);
    hub()->cmdStep_Click(1);
    closeTop(false, kFalse);
    hub()->cmdNext_Click();
    EXPECT_EQ(topName(), kBelow);
    // The two flags answer different questions: LastFormOk tells how the hub closed, StepModified
    // whether the component changed.
    EXPECT_EQ(LastFormOk, kTrue);
    EXPECT_EQ(StepModified, kFalse);
    EXPECT_TRUE(box.questions().isEmpty());
}

TEST_P(SectionHubLife, EscIsCancel) {
    openHub(QString::fromLatin1(GetParam()), 1);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent() delivers the key straight to the hub and returns after it is handled, so the hub
    // needs no keyboard focus and the event can live on the stack.
    QCoreApplication::sendEvent(hub(), &esc);
    EXPECT_EQ(topName(), kBelow);
    EXPECT_EQ(LastFormOk, kFalse);
}

INSTANTIATE_TEST_SUITE_P(Hubs, SectionHubLife,
                         ::testing::Values(screens::frmMets, screens::frmPers, screens::frmWatch,
                                           screens::frmMiscs));

// The stone hub keeps its own rule: a cancelled step only shows the hub again, whatever
// StepModified says.
TEST_F(SectionHubTest, StoneHubCancelledStepChangesNoStep) {
    // The fixture registers only the four hubs of hubDef(), so this test adds the stone hub, its
    // handler and its step screens itself.
    RegisterForm(screens::frmGemStone, [] { return new quillon::frmGemStone; });
    RegisterReturnHandler(screens::frmGemStone, quillon::OnGemStoneChildClosed);
    for (const char* screen : {screens::frmStone, screens::frmShapeGemstone, screens::frmGemWeight,
                               screens::frmColored, screens::frmGemPrice})
        RegisterForm(QString::fromLatin1(screen), [] { return new StandIn; });
    ResetGemRecord();
    // Set by hand because the test does not go through openHub(); hub() and pointer() depend on
    // it.
    hubName_ = screens::frmGemStone;
    GoToForm(kBelow);
    EditMode = 1;
    CallForm(hubName_, 0);
    QCoreApplication::processEvents();
    ASSERT_NE(hub(), nullptr);
    // The rule is a setting of the shared hub class. In the other hubs an ordinary step cancelled
    // with kTrue locks later steps, as their rows show.
    EXPECT_FALSE(hub()->config().cancelledStepThatStoredCountsAsChange);
    hub()->cmdStep_Click(1);
    ASSERT_EQ(topName(), screens::frmShapeGemstone);
    // Cancelled although the step reports a change, the one combination in which the stone hub
    // differs.
    closeTop(false, kTrue);
    EXPECT_EQ(pointer(), "cmdStone");
    // Checks the buttons directly, since enabled() needs an entry in hubDef() and the stone hub
    // has none.
    for (int step = 0; step <= hub()->finishIndex(); ++step)
        EXPECT_TRUE(hub()->stepButton(step)->isEnabled()) << step;
    // A Yes stands ready in case Cancel asks; whether it does is not checked here.
    box.answerYes();
    hub()->cmdCancel_Click();
    // The gem record is global, so it is cleared again for the tests that follow.
    ResetGemRecord();
}

} // namespace
