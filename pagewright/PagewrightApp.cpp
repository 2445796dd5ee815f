#include "pagewright/PagewrightApp.h"

#include "common/AppPaths.h"
#include "common/frmMDIMain.h"

#include <QApplication>

namespace pagewright {

int RunPagewright(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pagewright"));
    SetProgramFilePaths();
    frmMDIMain main;
    main.show();
    return app.exec();
}

} // namespace pagewright
