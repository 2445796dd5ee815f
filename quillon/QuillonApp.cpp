#include "quillon/QuillonApp.h"

#include "common/frmMDIMain.h"
#include "quillon/modMain.h"
#include "platform/widgets/FirstWindowExit.h"
#include "platform/widgets/ScreenFont.h"
#include "platform/widgets/ScreenStyle.h"

#include "common/GuardedApplication.h"
#include "platform/widgets/ScreenServices.h"

namespace quillon {

// Sets up the application object with the shared style, font and screen services, calls Main and
// runs the event loop. The main window is deleted while the application object still exists,
// because widgets depend on it.
int RunQuillon(int argc, char** argv) {
    GuardedApplication app(argc, argv);
    platform::ExitAtFirstWindowWhenAsked();
    QApplication::setApplicationName(QStringLiteral("quillon"));
    platform::UseScreenStyle();
    platform::UseScreenFont();
    platform::InstallScreenServices();
    Main();
    const int result = app.exec();
    delete frmMDIMain::instance();
    return result;
}

} // namespace quillon
