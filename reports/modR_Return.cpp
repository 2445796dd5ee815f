/*
 * Ties the shared form registry to the form stack. Registration stores the screen factories and
 * the menu's return handler, then installs hooks that look both up by name. When a child screen
 * closes, the dispatch hook passes its return code to the parent's handler.
 */
#include "reports/modR_Return.h"

#include "common/ScreenNames.h"
#include "common/frmAbout.h"
#include "common/modDispatch.h"
#include "core/records.h"
#include "data/modDB.h"
#include "reports/frmClient.h"
#include "reports/frmIntro.h"
#include "reports/frmJewelry.h"
#include "reports/frmList.h"

namespace reports {

void RegisterReportsForms() {
    SetFormRegistryProgram(QStringLiteral("reports"), QStringLiteral("Error Form Loop"));
    // Each lambda delays construction: registering builds no form, so Main can call this before
    // the main window exists.
    RegisterForm(screens::frmIntro, [] { return new frmIntro; });
    RegisterForm(screens::frmClient, [] { return new frmClient; });
    RegisterForm(screens::frmList, [] { return new frmList; });
    RegisterForm(screens::frmJewelry, [] { return new frmJewelry; });
    RegisterForm(screens::frmAbout, [] { return new frmAbout; });

    RegisterReturnHandler(screens::frmIntro, OnReportsIntroChildClosed);

    SetFormStackHooks({CreateFormByName, DispatchChildClosed, CleanUpOnExit});
}

void CreateFormByName(const QString& name) { CreateRegisteredForm(name); }

void DispatchChildClosed(platform::Form* parent, int16_t returnCode, const QString& name) {
    DispatchRegisteredChildClosed(parent, returnCode, name);
}

void CleanUpOnExit() {}

void OnReportsIntroChildClosed(platform::Form*, int16_t returnCode) {
    if (returnCode != 1)
        return;
    // The menu needs no open database; entering a selection screen opens it again.
    DatabaseSelector = 0;
    CloseAppraisalDatabase();
    ShowCurrentForm();
}

} // namespace reports
