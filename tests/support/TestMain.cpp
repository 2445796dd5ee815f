// The main() of every test binary: a temporary home of its own, an application object
// without a display, then the tests. Built twice: for the tests of the screens (a widget
// application with the screen font and the screen services, QUILLON_TEST_SCREENS) and for
// the tests of the headless layers (a Gui application: no Qt Widgets in the binary).
#include "platform/SystemServices.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef QUILLON_TEST_SCREENS
#include "common/modInit.h"
#include "platform/widgets/ScreenFont.h"
#include "platform/widgets/ScreenStyle.h"
#include "platform/widgets/ScreenServices.h"
#include "tests/support/FakeServices.h"

#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Nothing a test writes into the home folder (settings, dialogs' start) reaches the
    // user's own: every test process gets an empty one, removed at the end.
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    qputenv("HOME", home.path().toLocal8Bit());
    ::testing::InitGoogleTest(&argc, argv);
    TestApplication app(argc, argv);
    TestApplication::setApplicationName(QStringLiteral("quillon"));
#ifdef QUILLON_TEST_SCREENS
    platform::UseScreenStyle();
    platform::UseScreenFont();
    platform::InstallScreenServices();
    test::ScreenFilePaths = &SetProgramFilePaths;
#endif
    platform::UseLocaleServiceForSorting();
    return RUN_ALL_TESTS();
}
