#pragma once
// A database that the repair must rebuild and another program (a child process) that works on
// it meanwhile: the fixture of the tests of repair beside another program's writes.
#include "data/Maintenance.h"
#include "tests/data/DataFixture.h"

#include <QProcess>

#include <sqlite3.h>

namespace test {

inline void execOk(sqlite3* db, const char* sql) {
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
}

// How lastNames reads the file: as it lies on disk, or as any program reads it (with the log
// that a program in write-ahead mode keeps beside it).
enum class Reading { FileAsItLies, WithItsLog };

// The last names of the clients of the file, by stock SQLite.
inline QStringList lastNames(const QString& path, Reading reading) {
    sqlite3* db = nullptr;
    const bool asItLies = reading == Reading::FileAsItLies;
    const QByteArray name =
        asItLies ? "file:" + QFile::encodeName(path) + "?immutable=1" : path.toUtf8();
    const int flags = asItLies ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI : SQLITE_OPEN_READWRITE;
    QStringList out;
    if (sqlite3_open_v2(name.constData(), &db, flags, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT txtLast FROM \"1Clients\" ORDER BY numClient_ID", -1,
                               &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

class OtherProgramFixture : public DataFixture {
protected:
    // An appraisal database with one client and an index that no longer matches its rows:
    // damaged in the integrity check's eyes, every row readable.
    OtherProgramFixture() {
        data::CreateAppraisalDatabase(dbPath, 5);
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(dbPath.toUtf8().constData(), &db), SQLITE_OK);
        execOk(db, "INSERT INTO \"1Clients\" (txtLast) VALUES ('Adams')");
        execOk(db, "CREATE TABLE \"9Notes\" (id INTEGER PRIMARY KEY, code INTEGER)");
        execOk(db, "INSERT INTO \"9Notes\" (code) VALUES (10), (20)");
        execOk(db, "CREATE UNIQUE INDEX \"9Notes_code\" ON \"9Notes\" (code)");
        execOk(db, "PRAGMA writable_schema = ON");
        execOk(db, "UPDATE sqlite_master SET sql = 'CREATE UNIQUE INDEX \"9Notes_code\" ON "
                   "\"9Notes\" (id)' WHERE name = '9Notes_code'");
        execOk(db, "PRAGMA writable_schema = OFF");
        sqlite3_close(db);
    }

    ~OtherProgramFixture() override {
        other.closeWriteChannel();
        other.waitForFinished(30000);
    }

    // The other program's next line, without its line end; empty when it says nothing more.
    QByteArray answer() {
        while (!other.canReadLine())
            if (!other.waitForReadyRead(30000))
                return {};
        return other.readLine().trimmed();
    }

    QProcess other;
};

} // namespace test
