#include "pagewright/PagewrightApp.h"

#include "common/AppPaths.h"
#include "common/CommonForms.h"
#include "common/modDispatch.h"
#include "common/frmMDIMain.h"
#include "platform/ScreenFont.h"

#include "common/GuardedApplication.h"

namespace pagewright {

void RegisterPagewrightForms() {
    RegisterCommonForms();
    SetFormStackHooks({CreateRegisteredForm, DispatchRegisteredChildClosed, {}});
}

int RunPagewright(int argc, char** argv) {
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pagewright"));
    platform::UseScreenFont();
    SetProgramFilePaths();
    RegisterPagewrightForms();
    frmMDIMain main;
    main.show();
    return app.exec();
}

} // namespace pagewright
