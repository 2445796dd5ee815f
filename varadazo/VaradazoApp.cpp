#include "varadazo/VaradazoApp.h"

#include "varadazo/modMainWell.h"
#include "platform/ScreenFont.h"

#include <QApplication>

namespace varadazo {

int RunVaradazo(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("varadazo"));
    platform::UseScreenFont();
    Main(QCoreApplication::arguments());
    return app.exec();
}

} // namespace varadazo
