#include "reports/modMainPrt.h"

#include "common/ScreenNames.h"
#include "common/frmMDIMain.h"
#include "common/modDispatch.h"
#include "common/modInit.h"
#include "data/Maintenance.h"
#include "data/ReportRows.h"
#include "core/records.h"
#include "data/modDB.h"
#include "platform/widgets/Form.h"
#include "reports/modR_Return.h"

namespace reports {

void Main() {
    RegisterReportsForms();
    frmMDIMain* main = frmMDIMain::instance();
    if (!main)
        main = new frmMDIMain;
    main->show();
    const platform::Hourglass hourglass;
    InitializeApplication(QStringLiteral("reports"));
    SetDatabasePaths();
    RemoveLeftoverFiles(false);
    // The work-table rows of lists whose program has ended (or of an earlier layout).
    data::RemoveLeftoverReportRows(DatabasePath);
    GoToForm(screens::frmIntro);
}

} // namespace reports
