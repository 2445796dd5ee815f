// Another program writing an appraisal database through its own engine, while this program
// repairs it:
//
//   other_writer_child <database> <hold ms> [<wait ms>]
//
// Opens the database (waiting <wait ms> for another program's lock, 3000 as the programs wait
// when not given), begins a write (a new client "Held") and says "ready"; after <hold ms>
// commits it and says "first <result>"; then waits for a line, tries a second write (a new
// client "After") on the same connection, says "second <result>" and ends. A result is
// SQLite's code, 0 when the write was stored.
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

int write(sqlite3* db, const char* name) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    rc = sqlite3_prepare_v2(db, "INSERT INTO \"1Clients\" (txtLast) VALUES (?)", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(st, 1, name, -1, SQLITE_STATIC);
        rc = sqlite3_step(st) == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_OK)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
}

int commit(sqlite3* db) {
    const int rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const int code = sqlite3_extended_errcode(db);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return code;
    }
    return rc;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return 2;
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, argc > 3 ? std::atoi(argv[3]) : 3000);
    int rc = write(db, "Held");
    std::printf("ready\n");
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
    if (rc == SQLITE_OK)
        rc = commit(db);
    std::printf("first %d\n", rc);
    std::fflush(stdout);
    char line[16];
    if (!std::fgets(line, sizeof line, stdin))
        return 2;
    rc = write(db, "After");
    if (rc == SQLITE_OK)
        rc = commit(db);
    std::printf("second %d\n", rc);
    std::fflush(stdout);
    sqlite3_close(db);
    return 0;
}
