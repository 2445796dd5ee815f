/*
 * Brings the program up in a fixed order, from screen registration to the login screen and the gem
 * catalogue.
 */
#include "quillon/modMain.h"

#include "common/ScreenNames.h"
#include "common/frmMDIMain.h"
#include "common/modDispatch.h"
#include "common/modInit.h"
#include "data/Maintenance.h"
#include "quillon/modGemCatalogue.h"
#include "quillon/modReturn.h"

#include <QCoreApplication>

namespace quillon {

void Main() {
    // Comes first because GoToForm needs the form factory and hooks installed here.
    RegisterQuillonForms();
    frmMDIMain* main = frmMDIMain::instance();
    if (!main)
        main = new frmMDIMain;
    main->show();
    const platform::Hourglass hourglass;
    InitializeApplication(QStringLiteral("quillon"));
    SetDatabasePaths();
    RemoveLeftoverFiles(true);
    GoToForm(screens::frmLogin);
    QCoreApplication::processEvents();
    LoadGemCatalogue();
}

} // namespace quillon
