// Another program that keeps its changes in a write-ahead log beside the database (it sets
// journal_mode=WAL, as programs other than ours may), committing rows while this program
// repairs the file:
//
//   wal_writer_child <database> <count> <keep open: 0 | 1> <pause ms>
//
// Its commits stay in the log, never taken into the file by a checkpoint of its own (as when
// such a program is stopped). Says "ready" once it has committed its first row "Wal 0" (the
// file is then in write-ahead mode, the row in the log), waits for a line on its input, then adds
// the clients "Wal 1" .. "Wal <count>", each in a transaction of its own: opening the file for each
// one (keep open 0, as a program that opens the file for each save) or on one connection (1). For
// each it says "ok <n>" when the commit was stored, "refused <n> <code>" when it was not, and
// pauses <pause ms> before the next (a program does other work between two saves). Then "done".
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

sqlite3* open(const char* path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 5000);
    // Its commits stay in the log when it closes the file, as when the program was stopped.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    exec(db, "PRAGMA journal_mode=WAL");
    return db;
}

// Adds the client "Wal <n>": SQLite's result, 0 when the commit was stored.
int add(sqlite3* db, int n) {
    if (!db)
        return SQLITE_CANTOPEN;
    int rc = exec(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK)
        return sqlite3_extended_errcode(db);
    const std::string sql =
        "INSERT INTO \"1Clients\" (txtLast) VALUES ('Wal " + std::to_string(n) + "')";
    rc = exec(db, sql.c_str());
    if (rc == SQLITE_OK)
        rc = exec(db, "COMMIT");
    if (rc != SQLITE_OK) {
        rc = sqlite3_extended_errcode(db);
        exec(db, "ROLLBACK");
    }
    return rc;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5)
        return 2;
    const int pauseMs = std::atoi(argv[4]);
    const int count = std::atoi(argv[2]);
    const bool keepOpen = std::atoi(argv[3]) != 0;
    sqlite3* db = open(argv[1]);
    if (add(db, 0) != SQLITE_OK)
        return 2;
    if (!keepOpen) {
        sqlite3_close(db);
        db = nullptr;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    char line[16];
    if (!std::fgets(line, sizeof line, stdin))
        return 2;
    for (int n = 1; n <= count; ++n) {
        if (!keepOpen)
            db = open(argv[1]);
        const int rc = add(db, n);
        if (rc == SQLITE_OK)
            std::printf("ok %d\n", n);
        else
            std::printf("refused %d %d\n", n, rc);
        std::fflush(stdout);
        if (!keepOpen) {
            sqlite3_close(db);
            db = nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    }
    sqlite3_close(db);
    std::printf("done\n");
    std::fflush(stdout);
    return 0;
}
