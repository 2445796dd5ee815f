// Makes a database of an older format version, for trying the conversion by hand (built with
// the tests, never installed):
//   mkolderdatabases <version 0-4> <path>
//       an appraisal database holding one sample appraisal with photos; version 0 is a file
//       of version 1 without its version row
//   mkolderdatabases --parameters <version 0-4> <path>
//       a parameter database (pagewright.MDB) with the sample logo and the appraiser "Kim"
//       whose password is "opal 7"; version 0 has no version row
// The file must not exist yet.
#include "tests/support/OlderFiles.h"

#include <QFile>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments();
    const bool parameters = args.size() > 1 && args[1] == QStringLiteral("--parameters");
    if (parameters)
        args.removeAt(1);
    bool ok = false;
    const int version = args.size() == 3 ? args[1].toInt(&ok) : -1;
    if (!ok || version < 0 || version > 4) {
        std::fprintf(stderr, "usage: mkolderdatabases [--parameters] <version 0-4> <path>\n");
        return 2;
    }
    const QString path = args[2];
    if (QFile::exists(path)) {
        std::fprintf(stderr, "mkolderdatabases: %s exists already\n", qPrintable(path));
        return 1;
    }
    namespace dao = platform::dao;
    try {
        if (parameters) {
            test::older::MakeParameterDatabase(path, int16_t(version));
            dao::Database db = dao::DBEngine().openDatabase(path);
            test::older::AddOlderLogin(db, QStringLiteral("Kim"), QStringLiteral("opal 7"));
            dao::DBEngine().closeDatabase(db);
        } else {
            test::older::MakeAppraisalDatabase(path, int16_t(version));
            dao::Database db = dao::DBEngine().openDatabase(path);
            const auto ids = test::older::AddSampleAppraisal(db, int16_t(version));
            test::older::AddSamplePhotos(db, int16_t(version), ids);
            dao::DBEngine().closeDatabase(db);
        }
    } catch (const dao::DaoError& e) {
        std::fprintf(stderr, "mkolderdatabases: error %d: %s\n", e.number(),
                     qPrintable(e.description()));
        return 1;
    }
    std::printf("mkolderdatabases: made %s (version %d)\n", qPrintable(path), version);
    return 0;
}
