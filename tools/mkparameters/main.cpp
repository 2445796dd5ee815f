// mkparameters <path>: makes a filled parameter database at <path> unless a file is there.
#include "data/ParameterSchema.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkparameters <path of pagewright.MDB>\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    if (QFileInfo::exists(path))
        return 0;
    QDir().mkpath(QFileInfo(path).absolutePath());
    try {
        data::CreateParameterDatabase(path);
    } catch (const platform::dao::DaoError& e) {
        std::fprintf(stderr, "mkparameters: %s: error %d: %s\n", argv[1], e.number(),
                     qPrintable(e.description()));
        return 1;
    }
    return 0;
}
