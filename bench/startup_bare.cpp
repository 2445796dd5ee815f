// The plain side of the start-up benchmark: a bare Qt program that shows one empty window and
// stops at it exactly as quillon does (platform/widgets/FirstWindowExit.h). --size WxH gives
// the window the size of quillon's first window, so that both draw as many pixels. With
// --text the window shows one line of text instead, which makes Qt set up the system's fonts
// as any window with a text does.
#include "WindowSizeArgument.h"
#include "platform/widgets/FirstWindowExit.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::ExitAtFirstWindowWhenAsked();
    bool text = false;
    for (int i = 1; i < argc; ++i)
        text = text || qstrcmp(argv[i], "--text") == 0;
    QLabel window(text ? QStringLiteral("Q U I L L O N - The Professional Appraisal System")
                       : QString());
    window.setWindowTitle(text ? QStringLiteral("bare text") : QStringLiteral("bare"));
    window.resize(WindowSizeArgument(argc, argv, QSize(420, 490)));
    window.show();
    return app.exec();
}
