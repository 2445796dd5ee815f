#include "quillon/modMain.h"

#include "common/frmMDIMain.h"
#include "common/modDispatch.h"
#include "common/modInit.h"
#include "data/Maintenance.h"
#include "quillon/modGemCatalogue.h"
#include "quillon/modReturn.h"

#include <QCoreApplication>

namespace quillon {

void Main() {
    RegisterQuillonForms();
    frmMDIMain* main = frmMDIMain::instance();
    if (!main)
        main = new frmMDIMain;
    main->show();
    platform::setHourglass(true);
    InitializeApplication(QStringLiteral("quillon"));
    SetDatabasePaths();
    RemoveLeftoverFiles(true);
    GoToForm(QStringLiteral("frmLogin"));
    platform::setHourglass(true);
    QCoreApplication::processEvents();
    LoadGemCatalogue();
    platform::setHourglass(false);
}

} // namespace quillon
