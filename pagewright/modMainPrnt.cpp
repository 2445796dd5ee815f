/*
 * Starts the setup program and compares layout elements. Main registers the screens first, because
 * GoToForm at its end opens one of them by name.
 */
#include "pagewright/modMainPrnt.h"

#include "core/AppPaths.h"
#include "common/ScreenNames.h"
#include "common/frmMDIMain.h"
#include "common/modDispatch.h"
#include "common/modInit.h"
#include "data/Maintenance.h"
#include "pagewright/modPReturn.h"
#include "platform/widgets/Form.h"

namespace pagewright {

void Main() {
    RegisterPagewrightForms();
    frmMDIMain* main = frmMDIMain::instance();
    if (!main)
        main = new frmMDIMain;
    main->show();
    // Lasts until Main returns, so it covers the start-up work and the opening of the first
    // screen.
    const platform::Hourglass hourglass;
    InitializeApplication(QStringLiteral("pagewright"));
    SetDatabasePaths();
    RemoveLeftoverFiles(false);
    DatabasePath = ProgramFolder() + QStringLiteral("/SAMPLE.MDB");
    GoToForm(screens::frmIntro);
}

bool IsLayoutElementDifferent(const Layout_Rec& a, const Layout_Rec& b) {
    // Flags compare as stored numbers, so 1 and -1 differ though both mean set. Sizes are rounded
    // to single precision first, so 9.6 held as a double equals 9.6 that went through a float.
    return a.Value != b.Value || a.Printme != b.Printme || a.FontName != b.FontName ||
           float(a.FontSize) != float(b.FontSize) || a.FontBold != b.FontBold ||
           a.FontItalic != b.FontItalic || a.Align != b.Align || a.Underline != b.Underline ||
           a.FontColor != b.FontColor;
}

} // namespace pagewright
