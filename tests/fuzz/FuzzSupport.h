#pragma once
// Small helpers shared by the fuzz targets.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace fuzz {

// Stops the run with the finding: libFuzzer then saves the input that caused it.
[[noreturn]] inline void finding(const char* what, const QString& detail = {}) {
    std::fprintf(stderr, "FINDING: %s\n%s\n", what, detail.toUtf8().constData());
    std::abort();
}

// One scratch file per fuzzing process, holding the input of the current run.
inline QString scratchFile(const char* name) {
    static const QString dir = [] {
        const QString d = QDir::tempPath() + QStringLiteral("/quillon-fuzz-%1").arg(getpid());
        QDir().mkpath(d);
        return d;
    }();
    return dir + QLatin1Char('/') + QLatin1String(name);
}

inline QString writeScratch(const char* name, const QByteArray& bytes) {
    const QString path = scratchFile(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        finding("cannot write the scratch file", path);
    return path;
}

} // namespace fuzz
