#include "varadazo/VaradazoApp.h"

#include "common/AppPaths.h"
#include "common/frmMDIMain.h"

#include <QApplication>

namespace varadazo {

int RunVaradazo(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("varadazo"));
    SetProgramFilePaths();
    frmMDIMain main;
    main.show();
    return app.exec();
}

} // namespace varadazo
