// The plain side of the start-up benchmark: a bare Qt program that shows one empty window and
// stops at it exactly as quillon does (platform/widgets/FirstWindowExit.h).
#include "platform/widgets/FirstWindowExit.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::ExitAtFirstWindowWhenAsked();
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(420, 490);
    window.show();
    return app.exec();
}
