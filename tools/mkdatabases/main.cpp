// Lays out the databases of the program folder, generated from the schema and seed sources
// of the repository:
//   mkdatabases <program folder>
// A database that the user owns (DATA/*.MDB) is made only when it is missing and never
// replaced; the others are made anew at every build. Each file is built under a temporary
// name and moved into place only when complete, so an interrupted build leaves no half-made
// database behind. To generate another database, add a row to kGenerated.
#include "SampleAppraisal.h"
#include "data/AppraisalSchema.h"
#include "data/modDB.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <exception>

namespace {

struct Generated {
    const char* path; // inside the program folder
    bool userOwned;   // made only when missing
    void (*make)(const QString& path);
};

const Generated kGenerated[] = {
    {"DATA/DUDIVERU.MDB", true,
     [](const QString& path) {
         data::CreateAppraisalDatabase(path, data::schema::kAppraisalVersion);
     }},
    // The template of a new data folder, which the setup program copies there. The user may
    // choose the program folder itself as data folder: then this file holds the user's data.
    {"DUDIVERU.MDB", true,
     [](const QString& path) {
         data::CreateAppraisalDatabase(path, data::schema::kAppraisalVersion);
     }},
    {"SAMPLE.MDB", false, MakeSampleAppraisalDatabase},
};

bool generate(const QString& folder, const Generated& g) {
    const QString target = folder + QLatin1Char('/') + QLatin1String(g.path);
    if (g.userOwned && QFileInfo::exists(target))
        return true;
    const QString temporary = target + QStringLiteral(".new");
    QFile::remove(temporary);
    QDir().mkpath(QFileInfo(target).absolutePath());
    try {
        g.make(temporary);
    } catch (const platform::dao::DaoError& e) {
        std::fprintf(stderr, "mkdatabases: %s: error %d: %s\n", g.path, e.number(),
                     qPrintable(e.description()));
        QFile::remove(temporary);
        return false;
    }
    if (!g.userOwned)
        QFile::remove(target);
    if (!QFile::rename(temporary, target)) {
        std::fprintf(stderr, "mkdatabases: cannot move %s into place\n", g.path);
        QFile::remove(temporary);
        return false;
    }
    std::printf("mkdatabases: made %s\n", g.path);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkdatabases <program folder>\n");
        return 2;
    }
    const QString folder = QDir::cleanPath(QString::fromLocal8Bit(argv[1]));
    bool ok = true;
    for (const Generated& g : kGenerated)
        ok = generate(folder, g) && ok;
    return ok ? 0 : 1;
}
