#include "platform/dao/FileHold.h"

#include "platform/dao/Internal.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform::dao {

using namespace detail;

namespace {

// The engine's lock bytes lie at 1 GiB into the file (whether or not the file reaches that
// far): the pending byte, then the reserved byte that a program holds from its first write of
// a transaction to its end.
constexpr off_t kReservedByte = 0x40000000 + 1;
constexpr int kWaitMs = 3000;
constexpr unsigned long kPollMs = 10;

// A lock of the reserved byte through `fd`, owned by the open file (not by the process), so
// that closing another handle of the file in this program never ends it. A write lock where
// the file may be written, else a read lock: either keeps every other program from taking the
// byte for a write. False when another program holds it now.
bool lockReserved(int fd, bool writable) {
    struct flock lock = {};
    lock.l_type = writable ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kReservedByte;
    lock.l_len = 1;
    lock.l_pid = 0;
    while (fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EACCES)
            return false;
        fail(errors::Locked, QStringLiteral("The file cannot be locked: %1")
                                 .arg(QString::fromLocal8Bit(strerror(errno))));
    }
    return true;
}

// True when the file's rollback journal holds a transaction to roll back: its header is
// there. With the reserved byte held by us, no other program is writing, so such a journal
// was left by one that was stopped.
bool hotJournal(const QString& path) {
    QFile journal(path + QStringLiteral("-journal"));
    if (!journal.open(QIODevice::ReadOnly))
        return false;
    static const QByteArray magic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    return journal.read(8) == magic;
}

// Lets the engine roll back a journal that a stopped program left: it does so before it reads.
void rollBackLeftJournal(const QString& path) {
    try {
        closeConnection(openPrivate(path, true));
    } catch (const DaoError&) {
        // What the repair's own check finds (damage, no database) is for it to report.
    }
}

// The log that a program in write-ahead mode keeps its commits in, beside the file.
QString logOf(const QString& path) { return path + QStringLiteral("-wal"); }

// True when the file is in write-ahead mode (its header says so), or a log beside it may hold
// commits that the file lacks: the engine reads such a file with its log.
bool writeAheadMode(const QString& path) {
    QFile file(path);
    const QByteArray header = file.open(QIODevice::ReadOnly) ? file.read(20) : QByteArray();
    return (header.size() == 20 && (header[18] == 2 || header[19] == 2)) ||
           QFileInfo(logOf(path)).size() > 0;
}

// Takes the commits of the log into the file and puts the file back into the rollback mode
// that this program's hold holds against, through the engine, which does both under its own
// exclusive lock of the file. Error Locked when another program keeps the file open in
// write-ahead mode beyond the wait; ChangesBesideFile when a log with commits stays beside a
// file that the engine cannot take them into (its first page damaged, no right to write).
void leaveWriteAheadMode(const QString& path) {
    sqlite3* db = nullptr;
    QString mode;
    int rc =
        sqlite3_open_v2(fileUri(path, "rw").constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kWaitMs);
        // A damaged table list does not keep the engine from the log.
        sqlite3_exec(db, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode = DELETE", -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(st);
            if (rc == SQLITE_ROW) {
                mode = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
                rc = SQLITE_OK;
            }
        }
        if (rc != SQLITE_OK)
            rc = sqlite3_extended_errcode(db);
        sqlite3_finalize(st);
    }
    closeConnection(db);
    if (rc == SQLITE_OK && mode.compare(QLatin1String("delete"), Qt::CaseInsensitive) == 0)
        return;
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED || rc == SQLITE_OK)
        fail(errors::Locked,
             QStringLiteral("'%1' is kept open by another program in write-ahead mode.").arg(path));
    // A log of no commits (its header alone, or none) holds nothing the file lacks.
    constexpr qint64 kLogHeader = 32;
    if (QFileInfo(logOf(path)).size() > kLogHeader)
        fail(errors::ChangesBesideFile,
             QStringLiteral("The changes in '%1' cannot be taken into '%2': %3")
                 .arg(logOf(path), path, QString::fromUtf8(sqlite3_errstr(rc))));
}

} // namespace

FileHold& FileHold::operator=(FileHold&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

void FileHold::release() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

FileHold FileHold::take(const QString& path) {
    checkExistingFile(path);
    // A file in write-ahead mode is put back into rollback mode first, its log taken in; the
    // hold then keeps every program from writing it, and from switching it back (which is a
    // write). A program that switches it back before the hold is taken is waited out.
    for (int round = 0;; ++round) {
        if (writeAheadMode(path))
            leaveWriteAheadMode(path);
        FileHold hold = takeRollbackHold(path);
        if (!writeAheadMode(path))
            return hold;
        hold.release();
        if (round >= 2)
            fail(errors::Locked,
                 QStringLiteral("'%1' is being written by another program.").arg(path));
    }
}

FileHold FileHold::takeRollbackHold(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    FileHold hold;
    bool writable = true;
    hold.fd_ = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    if (hold.fd_ < 0) {
        writable = false;
        hold.fd_ = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    }
    if (hold.fd_ < 0)
        fail(errors::CannotOpenFile, QStringLiteral("Cannot open '%1': %2")
                                         .arg(path, QString::fromLocal8Bit(strerror(errno))));
    QElapsedTimer waited;
    waited.start();
    bool rolledBack = false;
    for (;;) {
        if (lockReserved(hold.fd_, writable)) {
            if (rolledBack || !hotJournal(path))
                return hold;
            // While we hold the byte the engine takes such a journal for one still being
            // written and would read past it: let go, let it roll the journal back, and take
            // the byte again.
            hold.release();
            rollBackLeftJournal(path);
            rolledBack = true;
            hold.fd_ =
                ::open(name.constData(), writable ? O_RDWR | O_CLOEXEC : O_RDONLY | O_CLOEXEC);
            if (hold.fd_ < 0)
                fail(errors::CannotOpenFile,
                     QStringLiteral("Cannot open '%1': %2")
                         .arg(path, QString::fromLocal8Bit(strerror(errno))));
            continue;
        }
        if (waited.elapsed() >= kWaitMs)
            fail(errors::Locked,
                 QStringLiteral("'%1' is being written by another program.").arg(path));
        QThread::msleep(kPollMs);
    }
}

} // namespace platform::dao
