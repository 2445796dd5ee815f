#pragma once
// The fixture of quillon's screen tests: the form stack over the registry of screens, with
// the shared records reset before and after each test, and every screen, registration and
// return handler gone after it. A screen under test opens over a stand-in of the screen that
// calls it (a hub, a menu), whose return handler notes how the screen ended.
#include "common/modDispatch.h"
#include "core/records.h"
#include "tests/support/FakeScreenServices.h"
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

    // A hub's stand-in under `name`, for the screen that calls the one under test (it clears
    // StepModified at its load, as every hub does). When a screen over it closes, it notes the
    // return code and whether the screen ended with OK, and shows itself again.
    void registerCaller(const QString& name) {
        RegisterForm(name, [] { return new StandIn(true); });
        RegisterReturnHandler(name, [this](platform::Form*, int16_t code) {
            ++hubCalls;
            hubSaw = code;
            hubSawOk = LastFormOk == kTrue;
            ShowCurrentForm();
        });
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
