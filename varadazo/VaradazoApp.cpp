/*
 * Creates the application object first, because the style, font and screen services set up next
 * belong to it, then lets Main() show the welcome screen and enters the event loop.
 */
#include "varadazo/VaradazoApp.h"

#include "varadazo/modMainWell.h"
#include "platform/widgets/ScreenFont.h"
#include "platform/widgets/ScreenStyle.h"

#include "common/GuardedApplication.h"
#include "platform/widgets/ScreenServices.h"

namespace varadazo {

int RunVaradazo(int argc, char** argv) {
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("varadazo"));
    platform::UseScreenStyle();
    platform::UseScreenFont();
    platform::InstallScreenServices();
    Main(QCoreApplication::arguments());
    return app.exec();
}

} // namespace varadazo
