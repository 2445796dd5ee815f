#include "varadazo/VaradazoApp.h"

#include "varadazo/modMainWell.h"

#include <QApplication>

namespace varadazo {

int RunVaradazo(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("varadazo"));
    Main(QCoreApplication::arguments());
    return app.exec();
}

} // namespace varadazo
