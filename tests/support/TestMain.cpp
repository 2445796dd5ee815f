// The main() of every test binary: a temporary home of its own, a headless application
// object, then the tests.
#include "platform/widgets/ScreenFont.h"
#include "platform/SystemServices.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quillon"));
    platform::UseScreenFont();
    platform::UseLocaleServiceForSorting();
    return RUN_ALL_TESTS();
}
