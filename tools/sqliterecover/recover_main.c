/* sqlite_recover DAMAGED RECOVERED
 * Recovers the database file DAMAGED into the new file RECOVERED with SQLite's own recovery
 * extension (ext/recover, reading the pages through sqlite_dbpage), rows that it cannot place
 * into a table named "lost_and_found". A developer tool built by compare.sh from SQLite's
 * source; never part of the programs. Exits 0 when the recovery ran to its end. */
#include "sqlite3.h"
#include "sqlite3recover.h"

#include <stdio.h>

int main(int argc, char **argv) {
    sqlite3 *db = 0;
    sqlite3_recover *r;
    int rc;
    if (argc != 3) {
        fprintf(stderr, "usage: sqlite_recover DAMAGED RECOVERED\n");
        return 2;
    }
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, 0) != SQLITE_OK) {
        fprintf(stderr, "sqlite_recover: %s\n", sqlite3_errmsg(db));
        return 1;
    }
    r = sqlite3_recover_init(db, "main", argv[2]);
    sqlite3_recover_config(r, SQLITE_RECOVER_LOST_AND_FOUND, (void *)"lost_and_found");
    sqlite3_recover_run(r);
    rc = sqlite3_recover_errcode(r);
    if (rc != SQLITE_OK)
        fprintf(stderr, "sqlite_recover: %s\n", sqlite3_recover_errmsg(r));
    sqlite3_recover_finish(r);
    sqlite3_close(db);
    return rc == SQLITE_OK ? 0 : 1;
}
