#include "platform/SingleInstance.h"

#include <QFile>
#include <QLockFile>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <memory>
#include <unistd.h>

namespace platform {
namespace {

std::unique_ptr<QLockFile> gLock;

// True when a process of this machine with the id is running (or cannot be asked: a process of
// another user is still a process).
bool processRunning(qint64 pid) {
    if (pid <= 0)
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

// True when another running copy holds the lock. A copy keeps its lock file locked while it
// runs, so a file that this process can lock too is no copy's; else the file names the process
// (one of another machine cannot be seen from here, and counts as running).
bool heldByARunningCopy(const QLockFile& lock, const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        ::close(fd);
        if (held)
            return true;
    }
    qint64 pid = 0;
    QString host;
    QString app;
    if (!lock.getLockInfo(&pid, &host, &app))
        return false; // not locked and naming no process: left cut short by a copy that ended
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        return true;
    return processRunning(pid);
}

SingleInstanceResult fromErrno(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return {LockOutcome::DiskFull, QString::fromLocal8Bit(std::strerror(error))};
    case EROFS:
        return {LockOutcome::ReadOnly, QString::fromLocal8Bit(std::strerror(error))};
    case EACCES:
    case EPERM:
        return {LockOutcome::NoRights, QString::fromLocal8Bit(std::strerror(error))};
    default:
        return {LockOutcome::Other, QString::fromLocal8Bit(std::strerror(error))};
    }
}

// Why no lock file can be made in the folder: a file of the lock's size is made there, written
// and removed again, and the system's answer is kept. Taken when the folder takes it.
SingleInstanceResult whyNoLockFile(const QString& folder, const QString& programName) {
    const QByteArray probe =
        QFile::encodeName(folder + QLatin1Char('/') + programName +
                          QStringLiteral(".lock-check-%1").arg(qint64(::getpid())));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return fromErrno(errno);
    // As much as the lock file holds: the process, the program and the machine.
    const QByteArray content(256, ' ');
    int error = 0;
    for (qsizetype done = 0; done < content.size();) {
        const ssize_t n = ::write(fd, content.constData() + done, size_t(content.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        done += n;
    }
    if (!error && ::fsync(fd) != 0 && errno != EINVAL)
        error = errno;
    ::close(fd);
    ::unlink(probe.constData());
    return error ? fromErrno(error) : SingleInstanceResult{};
}

} // namespace

SingleInstanceResult takeSingleInstanceLock(const QString& programFolder,
                                            const QString& programName) {
    const QString path = programFolder + QLatin1Char('/') + programName + QStringLiteral(".lock");
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);
    // A lock file that no copy holds is removed and the lock taken again, once; one that still
    // cannot be made names its cause.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (lock->tryLock(0)) {
            gLock = std::move(lock);
            return {};
        }
        if (lock->error() == QLockFile::LockFailedError) {
            if (heldByARunningCopy(*lock, path))
                return {LockOutcome::AnotherCopy, QString()};
            // A stale lock that was not taken over: removing it fails where the folder cannot
            // be written, and the check below names why.
            lock->removeStaleLockFile();
        }
        SingleInstanceResult cause = whyNoLockFile(programFolder, programName);
        if (cause.outcome != LockOutcome::Taken)
            return cause;
    }
    return {LockOutcome::Other, QString()}; // the folder takes a file, yet not the lock file
}

bool acquireSingleInstanceLock(const QString& programFolder, const QString& programName) {
    return takeSingleInstanceLock(programFolder, programName).outcome == LockOutcome::Taken;
}

void releaseSingleInstanceLock() { gLock.reset(); }

} // namespace platform
