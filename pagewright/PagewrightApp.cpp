#include "pagewright/PagewrightApp.h"

#include "common/GuardedApplication.h"
#include "common/frmMDIMain.h"
#include "pagewright/modMainPrnt.h"
#include "platform/widgets/ScreenFont.h"

namespace pagewright {

int RunPagewright(int argc, char** argv) {
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pagewright"));
    platform::UseScreenFont();
    Main();
    const int result = app.exec();
    delete frmMDIMain::instance();
    return result;
}

} // namespace pagewright
