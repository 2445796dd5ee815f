#include "quillon/QuillonApp.h"

#include "common/frmMDIMain.h"
#include "quillon/modMain.h"
#include "platform/widgets/ScreenFont.h"

#include "common/GuardedApplication.h"

namespace quillon {

int RunQuillon(int argc, char** argv) {
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quillon"));
    platform::UseScreenFont();
    Main();
    const int result = app.exec();
    delete frmMDIMain::instance();
    return result;
}

} // namespace quillon
