/*
 * Pairs each shared screen's name with a function that creates a new instance of it.
 */
#include "common/CommonForms.h"

#include "common/ScreenNames.h"
#include "common/frmAbout.h"
#include "common/frmIconDial.h"
#include "common/modDispatch.h"

void RegisterCommonForms() {
    RegisterForm(screens::frmIconDial, [] { return new frmIconDial; });
    RegisterForm(screens::frmAbout, [] { return new frmAbout; });
}
