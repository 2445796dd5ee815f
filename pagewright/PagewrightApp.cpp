#include "pagewright/PagewrightApp.h"

#include "common/AppPaths.h"
#include "common/frmMDIMain.h"

#include "common/GuardedApplication.h"

namespace pagewright {

int RunPagewright(int argc, char** argv) {
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pagewright"));
    SetProgramFilePaths();
    frmMDIMain main;
    main.show();
    return app.exec();
}

} // namespace pagewright
