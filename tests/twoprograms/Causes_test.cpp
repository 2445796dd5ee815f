// Repair, compaction, the report list's Done and the version gate say why a database file
// could not be used, in words: another program holding it (wait, or close it: never "restore
// from a backup" for a lock), a full disk, a read-only file or folder, a version row that is
// no number.
#include "core/modIniErr.h"
#include "data/Maintenance.h"
#include "data/modDB.h"
#include "tests/data/DataFixture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/twoprograms/FullDisk.h"
#include "tests/twoprograms/OtherProgramsLock.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <functional>
#include <string_view>
#include <grp.h>
#include <sqlite3.h>
#include <unistd.h>

using namespace test;

namespace {

// Brings compaction, repair and opening to a failure and checks the one message that each then
// shows: its code, the words for the cause and the path at its end. Every case starts from a fresh
// database, sets up its hindrance and runs the operation through messageOf, which joins code and
// text. For a read-only folder the same call runs in a child process under another user. runOn
// prepares or damages the file over a SQLite connection of its own, closed again before the
// operation starts, so that it holds no lock itself.
void runOn(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

enum class Cause { Lock, DiskFull, ReadOnly, VersionText, VersionNull };

class CausesTest : public DataFixture {
protected:
    // A fresh database with one client and an index of the clients built on their numbers.
    void freshDatabase() {
        // Built under another name and then moved into place. QFile::rename does not replace an
        // existing file, so the file of the case before has to be removed first.
        const QString fresh = dbPath + QStringLiteral(".fresh");
        data::CreateAppraisalDatabase(fresh, 5);
        QFile::remove(dbPath);
        QFile::rename(fresh, dbPath);
        // The row matters: with no client the index would be empty, and changing its definition
        // later would leave nothing that disagrees with the table.
        runOn(dbPath, "CREATE INDEX \"1Clients_nr\" ON \"1Clients\" (numClient_ID); "
                      "INSERT INTO \"1Clients\" (txtFirst, txtLast) VALUES ('Ann', 'Lee')");
    }

    // The text of the one message that `operation` shows, the program ending or not.
    QString messageOf(const std::function<void()>& operation) {
        box.clear();
        // An operation may end the program, which arrives here as ProcessExited; the message shown
        // before it is still in the box.
        try {
            operation();
        } catch (const ProcessExited&) {
        }
        EXPECT_EQ(box.calls.size(), 1u) << box.codes().join(QLatin1Char(',')).toStdString();
        return box.calls.empty() ? QString() : box.last().code + QLatin1Char('|') + box.last().text;
    }

    // The same, run by a user whom the file permissions bind ("nobody"), in a process of its
    // own: that user may read the program folder, the data folder and the database, but write
    // none of them.
    QString messageAsOtherUser(const std::function<void()>& operation) {
        const auto readable = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ReadGroup | QFileDevice::ReadOther;
        const auto folder =
            readable | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
        // Folders become rwxr-xr-x and files rw-r--r--. The execute right on a folder is what lets
        // the other user reach the files in it.
        QFile::setPermissions(programDir.path(), folder);
        QFile::setPermissions(programDir.file(QStringLiteral("DATA")), folder);
        QFile::setPermissions(programDir.file(QStringLiteral("DUDIVERU.QTX")), readable);
        QFile::setPermissions(dbPath, readable);
        // The limit of 2^40 bytes is too high to matter here; the helper is used for its child
        // process, because a process that gives up root with setuid cannot take it back.
        const ChildAnswer answer = RunWithFileSizeLimit(1LL << 40, [&](QByteArray& out) {
            constexpr uid_t kNobody = 65534;
            // The groups go first: after setuid the process no longer has the right to change
            // them.
            if (geteuid() == 0 &&
                (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
                return 3;
            // The child's box is a copy in its own memory, so the text travels back as bytes.
            out = messageOf(operation).toUtf8();
            return 0;
        });
        EXPECT_TRUE(answer.finished);
        return QString::fromUtf8(answer.text);
    }
};

} // namespace

TEST_F(CausesTest, EachOperationNamesTheCauseInWords) {
    const QString inUse = GetLabelText(lbl::CauseInUse);
    const QString diskFull = GetLabelText(lbl::CauseDiskFull);
    const QString readOnly = GetLabelText(lbl::CauseReadOnly);
    const QString versionRow = GetLabelText(lbl::CauseVersionRow);
    const auto compact = [this] { CompactDatabaseFile(dbPath); };
    const auto repair = [this] { RepairAppraisalDatabase(dbPath); };
    const auto open = [this] { OpenAppraisalDatabase(dbPath); };
    // A repair has two codes: DB203 under a lock, DB12 when it cannot write. DB12 also picks,
    // further down, the cases whose file is damaged first.
    const struct {
        const char* name;
        Cause cause;
        std::function<void()> operation;
        const char* code;
    } cases[] = {
        {"compaction, another program's lock", Cause::Lock, compact, "DB9"},
        {"repair, another program's lock", Cause::Lock, repair, "DB203"},
        {"opening, another program's lock", Cause::Lock, open, "DB10"},
        {"compaction, a full disk", Cause::DiskFull, compact, "DB9"},
        {"repair, a full disk", Cause::DiskFull, repair, "DB12"},
        {"compaction, a read-only folder", Cause::ReadOnly, compact, "DB9"},
        {"repair, a read-only folder", Cause::ReadOnly, repair, "DB12"},
        {"opening, a read-only folder", Cause::ReadOnly, open, "DB10"},
        {"opening, a version row of letters", Cause::VersionText, open, "DB10"},
        {"opening, a version row of Null", Cause::VersionNull, open, "DB10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshDatabase();
        QString text;
        QString expected;
        switch (c.cause) {
        case Cause::Lock: {
            const OtherProgramsLock lock(dbPath);
            text = messageOf(c.operation);
            expected = inUse;
            break;
        }
        // The damage makes the index claim to hold txtFirst while its entry is still Ann's client
        // number, so the two disagree. It is done before the hindrance, because a full disk would
        // refuse this write too.
        case Cause::DiskFull:
        case Cause::ReadOnly:
            // A damaged file, so that the repair has a fresh file to write.
            if (c.code == std::string_view("DB12"))
                runOn(dbPath, "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = "
                              "'CREATE INDEX \"1Clients_nr\" ON \"1Clients\" (txtFirst)' "
                              "WHERE name = '1Clients_nr'");
            if (c.cause == Cause::ReadOnly) {
                text = messageAsOtherUser(c.operation);
                expected = readOnly;
            } else {
                {
                    // Ends with this inner block, so writing works again before the folder is
                    // looked at.
                    const FullDisk full;
                    text = messageOf(c.operation);
                }
                expected = diskFull;
                EXPECT_EQ(FolderEntries(QFileInfo(dbPath).absolutePath())
                              .filter(QStringLiteral(".repairing")),
                          QStringList())
                    << "a repair that could not finish gives the disk its room back";
                EXPECT_EQ(FolderEntries(QFileInfo(dbPath).absolutePath())
                              .filter(QRegularExpression(QStringLiteral("\\.(damaged|repair)"))),
                          QStringList())
                    << "nor is a copy of the file kept, whole or in part";
            }
            break;
        case Cause::VersionText:
        case Cause::VersionNull:
            runOn(dbPath, c.cause == Cause::VersionText
                              ? "UPDATE \"0Parameter_Rec\" SET Last_Client = 'abc' "
                                "WHERE Parmameter_Id = 'Version'"
                              : "UPDATE \"0Parameter_Rec\" SET Last_Client = NULL "
                                "WHERE Parmameter_Id = 'Version'");
            text = messageOf(c.operation);
            expected = versionRow;
            EXPECT_TRUE(box.questions().isEmpty()) << "a current file is never offered conversion";
            break;
        }
        // The bar closes the code: a message DB91 would not pass for DB9.
        EXPECT_TRUE(text.startsWith(QLatin1String(c.code) + QLatin1Char('|')))
            << text.toStdString();
        EXPECT_TRUE(text.contains(expected)) << text.toStdString();
        EXPECT_TRUE(text.endsWith(dbPath)) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("backup copy")) && c.cause == Cause::Lock)
            << "a lock is never a reason to restore: " << text.toStdString();
        // An open database would keep hold of the file that the next case removes.
        CloseAppraisalDatabase();
    }
}
