#pragma once
// The files of a benchmark: a temporary folder in /dev/shm when it exists, so that the disk's
// flush time (the same for both sides) does not hide what the code itself costs, and the
// failures of the plain sqlite3 side.
#include <QDir>
#include <QString>

#include <sqlite3.h>

#include <stdexcept>
#include <string>

// The pattern of a QTemporaryDir named after the benchmark (`name`, e.g. "search").
inline QString BenchFolderPattern(const char* name) {
    const QString folder = QStringLiteral("quillon-%1-bench-XXXXXX").arg(QLatin1String(name));
    return QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/") + folder
                                                     : QDir::tempPath() + QLatin1Char('/') + folder;
}

[[noreturn]] inline void DieOnSqlite(sqlite3* db, const std::string& what) {
    throw std::runtime_error(what + ": " + sqlite3_errmsg(db));
}

inline void ExecSqlite(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        DieOnSqlite(db, sql);
}
