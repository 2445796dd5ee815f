/*
 * Puts the application name, style, font and screen services in place before Main() runs, then
 * enters the event loop. The loop's result is held while the main window is deleted, with the
 * application object still alive.
 */
#include "reports/ReportsApp.h"

#include "common/GuardedApplication.h"
#include "common/frmMDIMain.h"
#include "platform/widgets/ScreenFont.h"
#include "platform/widgets/ScreenStyle.h"
#include "reports/modMainPrt.h"
#include "platform/widgets/ScreenServices.h"

namespace reports {

int RunReports(int argc, char** argv) {
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("reports"));
    platform::UseScreenStyle();
    platform::UseScreenFont();
    platform::InstallScreenServices();
    Main();
    const int result = app.exec();
    delete frmMDIMain::instance();
    return result;
}

} // namespace reports
