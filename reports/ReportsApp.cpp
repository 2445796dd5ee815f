#include "reports/ReportsApp.h"

#include "common/AppPaths.h"
#include "common/CommonForms.h"
#include "common/modDispatch.h"
#include "common/frmMDIMain.h"
#include "platform/ScreenFont.h"

#include <QApplication>

namespace reports {

void RegisterReportsForms() {
    RegisterCommonForms();
    SetFormStackHooks({CreateRegisteredForm, DispatchRegisteredChildClosed, {}});
}

int RunReports(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("reports"));
    platform::UseScreenFont();
    SetProgramFilePaths();
    RegisterReportsForms();
    frmMDIMain main;
    main.show();
    return app.exec();
}

} // namespace reports
