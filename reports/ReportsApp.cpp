#include "reports/ReportsApp.h"

#include "common/AppPaths.h"
#include "common/frmMDIMain.h"

#include <QApplication>

namespace reports {

int RunReports(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("reports"));
    SetProgramFilePaths();
    frmMDIMain main;
    main.show();
    return app.exec();
}

} // namespace reports
