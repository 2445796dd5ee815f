#include "reports/ReportsApp.h"

#include "common/AppPaths.h"
#include "common/frmMDIMain.h"

#include "common/GuardedApplication.h"

namespace reports {

int RunReports(int argc, char** argv) {
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("reports"));
    SetProgramFilePaths();
    frmMDIMain main;
    main.show();
    return app.exec();
}

} // namespace reports
