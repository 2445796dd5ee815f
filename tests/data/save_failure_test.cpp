// A save that fails says why: "DB23" keeps its code and adds the cause in words, for every
// cause that a test can bring about for real: another program holding the database, a full
// disk (a file system of our own that refuses writes as a full disk does), a read-only
// folder.
#include "core/modIniErr.h"
#include "data/TransactionGuard.h"
#include "tests/data/DataFixture.h"

#include <QProcess>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace test;
using platform::dao::DaoError;
namespace errors = platform::dao::errors;

namespace {

// A file system over the system's that, while `full` is set, refuses every write as a full
// disk does (SQLITE_FULL), so that a save fails part-way as it does on a full disk.
struct FullDisk {
    // The state is static because SQLite calls plain function pointers, which can carry no object.
    // It is therefore shared by all files opened through this file system.
    static inline sqlite3_vfs* base = nullptr;
    static inline sqlite3_vfs vfs{};
    static inline sqlite3_io_methods methods{};
    static inline bool full = false;

    // SQLite allocates szOsFile bytes for this and passes them around as a sqlite3_file, so head
    // has to stay the first member. The system's own file object lies in a separate block that
    // real points to.
    struct File {
        sqlite3_file head;
        sqlite3_file* real;
    };
    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    // Opens the file through the system's file system and hands SQLite a wrapper, whose methods
    // pass each call on to the real file.
    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out) {
        auto* file = reinterpret_cast<File*>(f);
        // The size of the system's file object is known only at run time, so it cannot be a member
        // of File.
        file->real = static_cast<sqlite3_file*>(sqlite3_malloc(base->szOsFile));
        // Zeroed so that pMethods is null if the open below fails before setting it; the next
        // check reads it.
        std::memset(file->real, 0, size_t(base->szOsFile));
        const int rc = base->xOpen(base, name, file->real, flags, out);
        if (rc != SQLITE_OK || !file->real->pMethods) {
            sqlite3_free(file->real);
            // With null methods SQLite does not call xClose for this file, which is why the block
            // is freed here and not there.
            file->head.pMethods = nullptr;
            return rc;
        }
        // Filled once, at the first file that opens, and then used for all. Each method that
        // SQLite may call in version 1 is replaced: one left as copied would take the wrapper for
        // the system's own file object.
        if (!methods.xClose) {
            methods = *file->real->pMethods;
            // Version 1 also rules out memory-mapped reads, whose copied methods would be given
            // the wrapper.
            methods.iVersion = 1; // no shared memory: the files are never in WAL mode
            methods.xClose = [](sqlite3_file* f) {
                const int rc = real(f)->pMethods->xClose(real(f));
                // Freed only after the real close, which still uses the block.
                sqlite3_free(real(f));
                return rc;
            };
            methods.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
                return real(f)->pMethods->xRead(real(f), b, n, o);
            };
            // Only writing looks at the flag. Reading, truncating, syncing and locking still reach
            // the real file, as they do when nothing but space has run out.
            methods.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
                return full ? SQLITE_FULL : real(f)->pMethods->xWrite(real(f), b, n, o);
            };
            methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 s) {
                return real(f)->pMethods->xTruncate(real(f), s);
            };
            methods.xSync = [](sqlite3_file* f, int fl) {
                return real(f)->pMethods->xSync(real(f), fl);
            };
            methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) {
                return real(f)->pMethods->xFileSize(real(f), s);
            };
            methods.xLock = [](sqlite3_file* f, int l) {
                return real(f)->pMethods->xLock(real(f), l);
            };
            methods.xUnlock = [](sqlite3_file* f, int l) {
                return real(f)->pMethods->xUnlock(real(f), l);
            };
            methods.xCheckReservedLock = [](sqlite3_file* f, int* r) {
                return real(f)->pMethods->xCheckReservedLock(real(f), r);
            };
            methods.xFileControl = [](sqlite3_file* f, int op, void* a) {
                return real(f)->pMethods->xFileControl(real(f), op, a);
            };
            methods.xSectorSize = [](sqlite3_file* f) {
                return real(f)->pMethods->xSectorSize(real(f));
            };
            methods.xDeviceCharacteristics = [](sqlite3_file* f) {
                return real(f)->pMethods->xDeviceCharacteristics(real(f));
            };
        }
        file->head.pMethods = &methods;
        return SQLITE_OK;
    }

    // Becomes the default file system of every connection opened from now on.
    static void install() {
        // Taken before ours is registered as the default. A second install without a remove
        // between would find ours here, and open would then call itself without end.
        base = sqlite3_vfs_find(nullptr);
        // The copy keeps the system's functions for deleting, checking and naming files; only
        // opening is replaced.
        vfs = *base;
        vfs.zName = "fulldisk";
        vfs.szOsFile = int(sizeof(File));
        vfs.xOpen = open;
        sqlite3_vfs_register(&vfs, 1);
    }
    // Call it after the connections opened through this file system are closed. Clearing the flag
    // lets a later install start with room on the disk.
    static void remove() {
        sqlite3_vfs_unregister(&vfs);
        full = false;
    }
};

class SaveFailureTest : public DataFixture {
protected:
    // Saves a new client as the appraisal menu does; gives the error, 0 when it was saved.
    int saveClient() {
        try {
            // Declared inside the try, so that an exception ends the guard before the handler
            // shows the message.
            data::TransactionGuard guard;
            // Has to come before the next lines overwrite the current client.
            guard.keep(CurrentClient);
            CurrentClient = Client_Rec{};
            CurrentClient.numClient_Id = -1;
            CurrentClient.txtLast = QStringLiteral("Kahn");
            AddClientRecord();
            // Inside the try as well, since a save can also fail at the commit.
            guard.commit();
            return 0;
        } catch (const DaoError& e) {
            ShowSaveFailure(e);
            return e.number();
        }
    }

    void expectShown(const char* label) {
        // Expects exactly one message so far, so a test calls this after a single failed save. It
        // stops here otherwise, because the checks below read the last message.
        ASSERT_EQ(box.codes(), QStringList({"DB23"}));
        EXPECT_TRUE(
            box.last().text.startsWith(QStringLiteral("DB23\r") + GetMessageText(msg::DB23)));
        EXPECT_TRUE(box.last().text.endsWith(GetLabelTextByKey(QString::fromLatin1(label))))
            << qPrintable(box.last().text);
    }
};

} // namespace

TEST_F(SaveFailureTest, EachErrorNumberGetsItsCauseInWords) {
    // Cau4 alone is followed by the number: the damaged database ends with 3049, and 0 stands for
    // an error without a cause of its own.
    const struct {
        int number;
        const char* label;
        QString tail;
    } cases[] = {
        {errors::ReadOnly, "Cau1", {}},
        {errors::CannotOpenFile, "Cau1", {}},
        {errors::DiskFull, "Cau2", {}},
        {errors::Locked, "Cau3", {}},
        {errors::DatabaseDamaged, "Cau4", QStringLiteral(" 3049")},
        {0, "Cau4", QStringLiteral(" 0")},
    };
    for (const auto& c : cases) {
        const QString label = GetLabelTextByKey(QString::fromLatin1(c.label));
        // Without this, a missing label could pass below as one empty text equal to another.
        EXPECT_FALSE(label.isEmpty()) << c.label;
        EXPECT_EQ(SaveFailureCause(c.number), label + c.tail) << c.number;
    }
}

TEST_F(SaveFailureTest, ADatabaseHeldByAnotherProgramIsNamedAsInUse) {
    openFresh();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath.toUtf8().constData(), &other), SQLITE_OK);
    // Takes the write lock at once, whereas a plain BEGIN would take none until its first
    // statement. A second connection in the same process is locked out just as another program
    // would be.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(saveClient(), errors::Locked);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    expectShown("Cau3");
    // A transaction left open would take in the next save, which is tried below.
    EXPECT_EQ(platform::dao::DBEngine().transactionLevel(), 0);
    EXPECT_EQ(saveClient(), 0) << "the next save goes through";
}

TEST_F(SaveFailureTest, AFullDiskIsNamedAndTheFileKeepsWhatItHad) {
    // Before openFresh, because a connection keeps the file system it was opened with.
    FullDisk::install();
    openFresh();
    // Shows that saving works through the wrapper, so the later failure comes from the flag alone.
    ASSERT_EQ(saveClient(), 0);
    const int clients = AppraisalDatabase.countRows(u"1Clients");
    FullDisk::full = true;
    // Kept in a variable so that the disk has room again before anything is checked.
    const int error = saveClient();
    FullDisk::full = false;
    EXPECT_EQ(error, errors::DiskFull);
    expectShown("Cau2");
    EXPECT_EQ(AppraisalDatabase.countRows(u"1Clients"), clients);
    // The connection must be closed before its file system is unregistered.
    CloseAppraisalDatabase();
    FullDisk::remove();
}

TEST_F(SaveFailureTest, AReadOnlyFolderIsNamed) {
    openFresh();
    // SQLite creates its rollback journal beside the database, so a folder without write
    // permission stops a save even when the file itself can be written.
    const QString folder = QFileInfo(dbPath).absolutePath();
    if (geteuid() == 0) {
        // Permissions do not bind the system's administrator: a second program that is not
        // one tries the save on the same file.
        CloseAppraisalDatabase();
        // The file is opened to everyone, so that the folder is what refuses the save.
        QFile::setPermissions(dbPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ReadOther | QFileDevice::WriteOther |
                                          QFileDevice::ReadGroup | QFileDevice::WriteGroup);
        // Lets the other user reach the file by opening each folder from the database's own up to,
        // but not including, the temporary one. The database's folder is made read-only only
        // afterwards, as this loop sets it to 0755 too.
        for (QString dir = folder; dir.startsWith(QDir::tempPath()) && dir != QDir::tempPath();
             dir = QFileInfo(dir).absolutePath())
            ::chmod(QFile::encodeName(dir).constData(), 0755);
        ::chmod(QFile::encodeName(folder).constData(), 0555);
        QProcess child;
        child.start(QStringLiteral(WRITER_CHILD),
                    {dbPath, QStringLiteral("client-as-nobody"), QStringLiteral("0"),
                     QStringLiteral("1"), QStringLiteral("x")});
        ASSERT_TRUE(child.waitForStarted(10000));
        child.write("go\n");
        // The folder must stay read-only until the child has ended, or its save could succeed.
        ASSERT_TRUE(child.waitForFinished(30000));
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        const QString err = QString::fromUtf8(child.readAllStandardError());
        // The blank after the number keeps a longer number with the same first digits from
        // matching.
        EXPECT_TRUE(err.contains(QStringLiteral("refused: %1 ").arg(errors::ReadOnly)))
            << qPrintable(err);
        // The save ran in the child, so no message was shown here and the wording is checked
        // directly.
        EXPECT_EQ(SaveFailureCause(errors::ReadOnly), GetLabelTextByKey(QStringLiteral("Cau1")));
        return;
    }
    ::chmod(QFile::encodeName(folder).constData(), 0555);
    // Held until the folder is writable again, so that it can be cleaned up whatever the checks
    // find.
    const int error = saveClient();
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_EQ(error, errors::ReadOnly);
    expectShown("Cau1");
}
