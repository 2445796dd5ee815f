#pragma once
// A database file read or changed as another tool would, beside the program's own handles:
// the tests that plant stored values and read back what was written.
#include <QString>
#include <sqlite3.h>

namespace test {

// Runs `sql` on the file at `path`; false when it could not be opened or the statement failed.
inline bool RunOnFile(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    const bool opened = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK;
    const bool ran = opened && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ran;
}

// The first column of the first row that `sql` gives on the file at `path`, as text ("" when
// there is none).
inline QString TextOnFile(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    QString out;
    if (st && sqlite3_step(st) == SQLITE_ROW)
        out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

} // namespace test
