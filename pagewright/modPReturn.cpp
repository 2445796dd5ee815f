#include "pagewright/modPReturn.h"

#include "common/CommonForms.h"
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
    RegisterForm(QStringLiteral("frmIntro"), [] { return new frmIntro; });
    RegisterForm(QStringLiteral("frmMain"), [] { return new frmMain; });
    RegisterForm(QStringLiteral("frmPaper"), [] { return new frmPaper; });
    RegisterForm(QStringLiteral("frmFactors"), [] { return new frmFactors; });
    RegisterForm(QStringLiteral("frmDBDial"),
                 [] { return new PathDialog(PathDialog::Kind::DataFolder); });
    RegisterForm(QStringLiteral("frmEXEDial"),
                 [] { return new PathDialog(PathDialog::Kind::PricingProgram); });
    RegisterForm(QStringLiteral("frmLabels"), [] { return new frmLabels; });
    RegisterForm(QStringLiteral("frmStShs"), [] { return new frmStShs; });
    RegisterForm(QStringLiteral("frmWatches"), [] { return new frmWatches; });
    RegisterForm(QStringLiteral("frmFonts"), [] { return new frmFonts; });
    RegisterForm(QStringLiteral("frmText"), [] { return new frmText; });
    RegisterForm(QStringLiteral("frmText0"), [] { return new frmText0; });
    RegisterForm(QStringLiteral("frmPrint"), [] { return new print::frmPrint; });
    RegisterCommonForms();

    RegisterReturnHandler(QStringLiteral("frmMain"), OnSetupMainChildClosed);
    RegisterReturnHandler(QStringLiteral("frmFonts"), OnFontsChildClosed);

    SetFormStackHooks({CreateFormByName, DispatchChildClosed, CleanUpOnExit});
}

void CreateFormByName(const QString& name) { CreateRegisteredForm(name); }

void DispatchChildClosed(platform::Form* parent, int16_t returnCode, const QString& name) {
    DispatchRegisteredChildClosed(parent, returnCode, name);
}

void CleanUpOnExit() {}

void OnSetupMainChildClosed(platform::Form*, int16_t returnCode) {
    if (returnCode != 1)
        return;
    ShowCurrentForm();
}

} // namespace pagewright
