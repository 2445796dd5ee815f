#include "platform/files/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

QString errorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QByteArray nativeName(const QString& path) { return QFile::encodeName(path); }

// The temporary name: the target's name, our mark, the process and a number of this process.
constexpr QStringView kTemporaryMark = u".quillon-";
constexpr QStringView kTemporaryTail = u".tmp";

// The process of a temporary name; empty for any other name.
QStringView temporaryNameProcess(QStringView name) {
    // The mark follows a target's name of at least one character; only the last mark can be
    // followed by numbers alone.
    const qsizetype mark = name.lastIndexOf(kTemporaryMark);
    if (mark < 1)
        return {};
    return LeftoverProcess(name.sliced(mark + kTemporaryMark.size()), kTemporaryTail);
}

QString temporaryFor(const QString& target) {
    static std::atomic<unsigned> next{0};
    return target + QStringLiteral(".quillon-%1-%2.tmp").arg(::getpid()).arg(next++);
}

mode_t modeOf(QFileDevice::Permissions p) {
    mode_t m = 0;
    const std::pair<QFileDevice::Permission, mode_t> bits[] = {
        {QFileDevice::ReadOwner, S_IRUSR},  {QFileDevice::WriteOwner, S_IWUSR},
        {QFileDevice::ExeOwner, S_IXUSR},   {QFileDevice::ReadUser, S_IRUSR},
        {QFileDevice::WriteUser, S_IWUSR},  {QFileDevice::ExeUser, S_IXUSR},
        {QFileDevice::ReadGroup, S_IRGRP},  {QFileDevice::WriteGroup, S_IWGRP},
        {QFileDevice::ExeGroup, S_IXGRP},   {QFileDevice::ReadOther, S_IROTH},
        {QFileDevice::WriteOther, S_IWOTH}, {QFileDevice::ExeOther, S_IXOTH},
    };
    for (const auto& [bit, mode] : bits)
        if (p.testFlag(bit))
            m |= mode;
    return m;
}

// Puts `from` in place of `to` only when no file named `to` is there.
int renameKeepingExisting(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without that rename: a second name refuses an existing file as well.
    if (::link(from.constData(), to.constData()) != 0)
        return errno;
    ::unlink(from.constData());
    return 0;
}

// Makes a rename in `folder` last; a folder that cannot be synced is no failure of the file.
void syncFolder(const QString& folder) {
    const int fd = ::open(nativeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

WholeFile::WholeFile(const QString& path) : path_(path) {}

WholeFile::~WholeFile() { cancel(); }

bool WholeFile::fail(const QString& reason) {
    if (reason_.isEmpty())
        reason_ = reason.isEmpty() ? errorText(EIO) : reason;
    return false;
}

bool WholeFile::failWithErrno(int error) { return fail(errorText(error)); }

bool WholeFile::open() {
    cancel();
    reason_.clear();
    written_ = 0;
    buffer_.clear();
    final_ = path_;
    // A link is followed to its file, so that the link stays a link.
    QFileInfo target(final_);
    for (int depth = 0; depth < 40 && target.isSymLink(); ++depth) {
        final_ = target.symLinkTarget();
        target.setFile(final_);
    }
    struct stat st {};
    const bool exists = ::stat(nativeName(final_).constData(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        return failWithErrno(EISDIR);
    if (exists && ::access(nativeName(final_).constData(), W_OK) != 0)
        return failWithErrno(errno);
    for (int tries = 0; tries < 100 && fd_ < 0; ++tries) {
        temporary_ = temporaryFor(final_);
        fd_ = ::open(nativeName(temporary_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                     exists ? (st.st_mode & 07777) : 0666);
        if (fd_ < 0 && errno != EEXIST) {
            const int error = errno;
            temporary_.clear();
            return failWithErrno(error);
        }
    }
    if (fd_ < 0) {
        temporary_.clear();
        return failWithErrno(EEXIST);
    }
    // The earlier file's permissions, whatever the creation mask.
    if (exists)
        ::fchmod(fd_, st.st_mode & 07777);
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 WholeFile::writeData(const char* data, qint64 size) {
    if (failed())
        return -1;
    buffer_.append(data, size);
    written_ += size;
    if (buffer_.size() >= kBufferSize && !writeBuffer())
        return -1;
    return size;
}

bool WholeFile::writeBuffer() {
    // The system may take a part of a write and refuse the rest only at the next call: go on
    // until every byte is taken or a call refuses, which gives the reason.
    qint64 done = 0;
    while (done < buffer_.size()) {
        const ssize_t n = ::write(fd_, buffer_.constData() + done, size_t(buffer_.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return failWithErrno(errno);
        if (n == 0)
            return failWithErrno(ENOSPC);
        done += n;
    }
    buffer_.clear();
    return true;
}

void WholeFile::dropTemporary() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temporary_.isEmpty())
        ::unlink(nativeName(temporary_).constData());
    temporary_.clear();
    buffer_.clear();
}

bool WholeFile::commit(Existing existing) {
    if (!isOpen() || fd_ < 0)
        return fail(QString());
    QIODevice::close();
    struct stat st {};
    if (failed() || !writeBuffer()) {
        // the reason is set
    } else if (::fstat(fd_, &st) != 0) {
        failWithErrno(errno);
    } else if (st.st_size != written_) {
        // What the disk holds is what counts, whatever the writes returned.
        failWithErrno(ENOSPC);
    } else if (permissions_ && ::fchmod(fd_, modeOf(*permissions_)) != 0) {
        failWithErrno(errno);
    } else if (sync_ && ::fsync(fd_) != 0) {
        failWithErrno(errno);
    } else {
        const int closed = ::close(fd_);
        fd_ = -1;
        if (closed != 0)
            failWithErrno(errno);
    }
    if (failed()) {
        dropTemporary();
        return false;
    }
    const QByteArray from = nativeName(temporary_);
    const QByteArray to = nativeName(final_);
    const int error = existing == Existing::Keep ? renameKeepingExisting(from, to)
                      : ::rename(from.constData(), to.constData()) == 0 ? 0
                                                                        : errno;
    if (error != 0) {
        failWithErrno(error);
        dropTemporary();
        return false;
    }
    temporary_.clear();
    if (sync_)
        syncFolder(QFileInfo(final_).absolutePath());
    return true;
}

void WholeFile::cancel() {
    if (isOpen())
        QIODevice::close();
    dropTemporary();
}

bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* reason) {
    WholeFile file(path);
    const bool ok = file.open() && file.write(bytes) == bytes.size() && file.commit();
    if (!ok) {
        file.cancel();
        if (reason)
            *reason = file.reason();
    }
    return ok;
}

void RemoveWholeFileLeftovers(const QString& folder) {
    if (folder.isEmpty())
        return;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QStringView process = temporaryNameProcess(name);
        if (process.isEmpty())
            continue;
        const QByteArray path = nativeName(dir.filePath(name));
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid())
            continue;
        if (ProcessHasEnded(process.toString()))
            ::unlink(path.constData());
    }
}

QStringView LeftoverProcess(QStringView rest, QStringView tail, Qt::CaseSensitivity cs) {
    const auto digits = [&rest](qsizetype from) {
        qsizetype i = from;
        while (i < rest.size() && rest[i] >= u'0' && rest[i] <= u'9')
            ++i;
        return i - from;
    };
    const qsizetype process = digits(0);
    if (process == 0 || process >= rest.size() || rest[process] != u'-')
        return {};
    const qsizetype number = digits(process + 1);
    if (number == 0 || rest.sliced(process + 1 + number).compare(tail, cs) != 0)
        return {};
    return rest.first(process);
}

bool ProcessHasEnded(const QString& pidText) {
    bool number = false;
    const qint64 pid = pidText.toLongLong(&number);
    if (!number || pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    // A process of that number still there (ours or another user's) keeps its leftovers.
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

} // namespace platform
