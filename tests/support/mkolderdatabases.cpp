// Makes an appraisal database of an older schema version holding one sample appraisal with
// photos, for trying the conversion by hand (built with the tests, never installed):
//   mkolderdatabases <version 0-4> <path>
// Version 0 is a file of version 1 without its version row. The file must not exist yet.
#include "tests/support/OlderFiles.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool ok = false;
    const int version = args.size() == 3 ? args[1].toInt(&ok) : -1;
    if (!ok || version < 0 || version > 4) {
        std::fprintf(stderr, "usage: mkolderdatabases <version 0-4> <path>\n");
        return 2;
    }
    const QString path = args[2];
    namespace dao = platform::dao;
    try {
        test::older::MakeAppraisalDatabase(path, int16_t(version));
        dao::Database db = dao::DBEngine().openDatabase(path);
        const auto ids = test::older::AddSampleAppraisal(db, int16_t(version));
        test::older::AddSamplePhotos(db, int16_t(version), ids);
        dao::DBEngine().closeDatabase(db);
    } catch (const dao::DaoError& e) {
        std::fprintf(stderr, "mkolderdatabases: error %d: %s\n", e.number(),
                     qPrintable(e.description()));
        return 1;
    }
    std::printf("mkolderdatabases: made %s (version %d)\n", qPrintable(path), version);
    return 0;
}
