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
