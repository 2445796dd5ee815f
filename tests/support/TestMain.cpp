// The main() of every test binary: a headless application object, then the tests.
#include "platform/SystemServices.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quillon"));
    platform::UseLocaleServiceForSorting();
    return RUN_ALL_TESTS();
}
