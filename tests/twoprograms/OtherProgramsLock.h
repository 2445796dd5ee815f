#pragma once
// Holds a database file the way another program does while it writes: an exclusive lock
// through a connection of its own, given up when the holder goes.
#include <QString>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace test {

class OtherProgramsLock {
public:
    explicit OtherProgramsLock(const QString& path) {
        sqlite3_open(path.toUtf8().constData(), &db_);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~OtherProgramsLock() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    OtherProgramsLock(const OtherProgramsLock&) = delete;
    OtherProgramsLock& operator=(const OtherProgramsLock&) = delete;

private:
    sqlite3* db_ = nullptr;
};

} // namespace test
