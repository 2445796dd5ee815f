#include "common/CommonForms.h"

#include "common/frmAbout.h"
#include "common/frmIconDial.h"
#include "common/modDispatch.h"

void RegisterCommonForms() {
    RegisterForm(QStringLiteral("frmIconDial"), [] { return new frmIconDial; });
    RegisterForm(QStringLiteral("frmAbout"), [] { return new frmAbout; });
}
