/*
 * Connects the setup program's screens to the shared form stack. RegisterPagewrightForms fills the
 * registry with factories and return handlers, then installs three hooks; the create and
 * child-closed hooks pass their calls on to that registry. It has to run before a screen is opened
 * by name.
 */
#include "pagewright/modPReturn.h"

#include "common/CommonForms.h"
#include "common/ScreenNames.h"
#include "common/modDispatch.h"
#include "pagewright/frmFactors.h"
#include "pagewright/frmFonts.h"
#include "pagewright/frmIntro.h"
#include "pagewright/frmMain.h"
#include "pagewright/frmPaper.h"
#include "pagewright/PathDialog.h"
#include "pagewright/frmLabels.h"
#include "pagewright/frmStShs.h"
#include "pagewright/frmWatches.h"
#include "pagewright/frmText.h"
#include "pagewright/frmText0.h"
#include "print/frmPrint.h"

namespace pagewright {

void RegisterPagewrightForms() {
    SetFormRegistryProgram(QStringLiteral("pagewright"), QStringLiteral("Error"));
    // Each factory builds a new form when it is called; registering creates none.
    RegisterForm(screens::frmIntro, [] { return new frmIntro; });
    RegisterForm(screens::frmMain, [] { return new frmMain; });
    RegisterForm(screens::frmPaper, [] { return new frmPaper; });
    RegisterForm(screens::frmFactors, [] { return new frmFactors; });
    // Two screen names share the PathDialog class, and the Kind given here tells them apart.
    RegisterForm(screens::frmDBDial, [] { return new PathDialog(PathDialog::Kind::DataFolder); });
    RegisterForm(screens::frmEXEDial,
                 [] { return new PathDialog(PathDialog::Kind::PricingProgram); });
    RegisterForm(screens::frmLabels, [] { return new frmLabels; });
    RegisterForm(screens::frmStShs, [] { return new frmStShs; });
    RegisterForm(screens::frmWatches, [] { return new frmWatches; });
    RegisterForm(screens::frmFonts, [] { return new frmFonts; });
    RegisterForm(screens::frmText, [] { return new frmText; });
    RegisterForm(screens::frmText0, [] { return new frmText0; });
    RegisterForm(screens::frmPrint, [] { return new print::frmPrint; });
    RegisterCommonForms();

    RegisterReturnHandler(screens::frmMain, OnSetupMainChildClosed);
    RegisterReturnHandler(screens::frmFonts, OnFontsChildClosed);

    // The hooks are given by position: create a form, handle a closed child, clean up at exit.
    SetFormStackHooks({CreateFormByName, DispatchChildClosed, CleanUpOnExit});
}

void CreateFormByName(const QString& name) { CreateRegisteredForm(name); }

void DispatchChildClosed(platform::Form* parent, int16_t returnCode, const QString& name) {
    DispatchRegisteredChildClosed(parent, returnCode, name);
}

// Stays defined although empty, because the hooks above take its address.
void CleanUpOnExit() {}

void OnSetupMainChildClosed(platform::Form*, int16_t returnCode) {
    // Any code other than 1 leaves the current form as it is.
    if (returnCode != 1)
        return;
    ShowCurrentForm();
}

} // namespace pagewright
