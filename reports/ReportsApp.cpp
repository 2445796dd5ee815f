#include "reports/ReportsApp.h"

#include "common/AppPaths.h"
#include "common/CommonForms.h"
#include "common/modDispatch.h"
#include "common/frmMDIMain.h"
#include "platform/ScreenFont.h"

#include "common/GuardedApplication.h"

namespace reports {

void RegisterReportsForms() {
    RegisterCommonForms();
    SetFormStackHooks({CreateRegisteredForm, DispatchRegisteredChildClosed, {}});
}

int RunReports(int argc, char** argv) {
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("reports"));
    platform::UseScreenFont();
    SetProgramFilePaths();
    RegisterReportsForms();
    frmMDIMain main;
    main.show();
    return app.exec();
}

} // namespace reports
