#include "quillon/QuillonApp.h"

#include "common/AppPaths.h"
#include "common/frmMDIMain.h"

#include <QApplication>

namespace quillon {

int RunQuillon(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quillon"));
    SetProgramFilePaths();
    frmMDIMain main;
    main.show();
    return app.exec();
}

} // namespace quillon
