/*
 * Builds the application object, installs the screen style, font and services, runs Main and then
 * the event loop, whose exit code it returns.
 */
#include "pagewright/PagewrightApp.h"

#include "common/GuardedApplication.h"
#include "common/frmMDIMain.h"
#include "pagewright/modMainPrnt.h"
#include "platform/widgets/ScreenFont.h"
#include "platform/widgets/ScreenStyle.h"
#include "platform/widgets/ScreenServices.h"

namespace pagewright {

int RunPagewright(int argc, char** argv) {
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pagewright"));
    platform::UseScreenStyle();
    platform::UseScreenFont();
    platform::InstallScreenServices();
    Main();
    const int result = app.exec();
    // Deleted while app still exists, because widgets must not outlive the application object.
    delete frmMDIMain::instance();
    return result;
}

} // namespace pagewright
