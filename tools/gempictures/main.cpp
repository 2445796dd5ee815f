// gempictures <program folder>: draws the gem chart outlines and the catalogue icons into
// BMPS/ of the program folder.
#include "quillon/gemoutline/GemPictures.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gempictures <program folder>\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int failures = gemoutline::WriteAllPictures(QString::fromLocal8Bit(argv[1]));
    if (failures > 0) {
        std::fprintf(stderr, "gempictures: %d picture files could not be written\n", failures);
        return 1;
    }
    return 0;
}
