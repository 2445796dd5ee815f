#pragma once
// The fixture of quillon's screen tests: the form stack over the registry of screens, with
// the shared records reset before and after each test, and every screen, registration and
// return handler gone after it. A screen under test opens over a stand-in of the screen that
// calls it (a hub, a menu), whose return handler notes how the screen ended.
#include "common/modDispatch.h"
#include "common/records.h"
#include "quillon/modReturn.h"
#include "tests/support/FakeServices.h"
#include "tests/support/SharedRecords.h"
#include "tests/support/StandIn.h"

#include <QCoreApplication>

namespace test {

// The form stack of a screen test, for a fixture of its own (one over a database) to derive
// from beside it.
class QuillonScreenStack {
protected:
    QuillonScreenStack() {
        ResetSharedRecords();
        ClearFormRegistry();
        ClearReturnHandlers();
        InitFormStack();
        SetFormStackHooks({CreateRegisteredForm, DispatchRegisteredChildClosed, {}});
    }
    ~QuillonScreenStack() {
        UnloadAllForms();
        SetFormStackHooks({});
        ClearFormRegistry();
        ClearReturnHandlers();
        QCoreApplication::processEvents();
        ResetSharedRecords();
    }

    // The program's own screens and return handlers, as quillon registers them.
    static void registerProgramScreens() {
        ClearFormRegistry();
        quillon::RegisterQuillonForms();
    }
    // A stand-in under `name` for the screen that calls the one under test (a hub's stand-in
    // clears StepModified at its load). When a screen over it closes, it notes the return
    // code and whether the screen ended with OK, and shows itself again.
    void registerCaller(const QString& name, bool hub = true) {
        RegisterForm(name, [hub] { return new StandIn(hub); });
        RegisterReturnHandler(name, [this](platform::Form*, int16_t code) {
            ++hubCalls;
            hubSaw = code;
            hubSawOk = LastFormOk == kTrue;
            ShowCurrentForm();
        });
    }
    // Opens `screen` with `code` over `caller`, which is opened first when the stack is empty.
    template <class Screen>
    Screen* openOver(const QString& caller, const QString& screen, int16_t code) {
        if (FormStackTop < 0)
            GoToForm(caller);
        CallForm(screen, code);
        QCoreApplication::processEvents();
        return qobject_cast<Screen*>(CurrentForm());
    }
    // The name of the screen on top of the form stack ("" when it is empty).
    static QString topName() {
        return FormStackTop >= 0 ? FormStackEntries[size_t(FormStackTop)].FormName : QString();
    }

    // What the caller's return handler saw last, and how often it ran.
    int16_t hubSaw = -99;
    bool hubSawOk = false;
    int hubCalls = 0;
};

// A quillon screen test with the scripted services.
class QuillonScreenTest : public InputServicesFixture, protected QuillonScreenStack {};

} // namespace test
