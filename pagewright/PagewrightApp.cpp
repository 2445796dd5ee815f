#include "pagewright/PagewrightApp.h"

#include "common/frmMDIMain.h"
#include "pagewright/modMainPrnt.h"

#include <QApplication>

namespace pagewright {

int RunPagewright(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pagewright"));
    Main();
    const int result = app.exec();
    delete frmMDIMain::instance();
    return result;
}

} // namespace pagewright
