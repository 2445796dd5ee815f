#include "platform/files/SyncedCopy.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

// The copy goes in steps of this many bytes, so that a stop takes effect soon.
constexpr off_t kStep = 4 << 20;
// The first bytes of the copy read back and compared with the file's.
constexpr size_t kFirstBlock = 4096;

std::string nativeName(const QString& path) { return QFile::encodeName(path).toStdString(); }

// A file handle closed when it goes.
class Handle {
public:
    explicit Handle(int fd) : fd_(fd) {}
    ~Handle() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    int get() const { return fd_; }
    // Closes the handle: 0, or the errno of a close that failed (a write the system could not
    // complete may show only there).
    int close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// Writes all `size` bytes at `offset`: 0, or the errno of the write that failed.
int writeAll(int fd, const char* data, size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        data += n;
        size -= size_t(n);
        offset += n;
    }
    return 0;
}

// Reads up to `size` bytes at `offset`; the count read, or -1.
ssize_t readAll(int fd, char* data, size_t size, off_t offset) {
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, data + got, size - got, offset + off_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += size_t(n);
    }
    return ssize_t(got);
}

// Renames `from` to `to` unless `to` is there: 0, or an errno.
int renameKeepingExisting(const char* from, const char* to) {
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without that rename: a second name refuses an existing file as well.
    if (::link(from, to) != 0)
        return errno;
    ::unlink(from);
    return 0;
}

} // namespace

QString PartOfCopy(const QString& target) { return target + QStringLiteral(".part"); }

SyncedCopy::SyncedCopy(const QString& from, const QString& target,
                       std::function<void()> partWritten)
    : from_(nativeName(from)), target_(nativeName(target)), part_(nativeName(PartOfCopy(target))),
      folder_(nativeName(QFileInfo(target).absolutePath())), partWritten_(std::move(partWritten)),
      thread_([this](std::stop_token stop) {
          try {
              error_ = copy(stop);
          } catch (...) {
              ::unlink(part_.c_str());
              error_ = ENOMEM;
          }
          whole_ = error_ == 0;
      }) {}

SyncedCopy::~SyncedCopy() {
    thread_.request_stop();
    if (thread_.joinable())
        thread_.join();
    if (whole_ && !given_)
        ::unlink(target_.c_str());
}

bool SyncedCopy::finish() {
    if (thread_.joinable())
        thread_.join();
    given_ = whole_;
    return whole_;
}

int SyncedCopy::copy(const std::stop_token& stop) {
    Handle in(::open(from_.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st = {};
    if (in.get() < 0 || ::fstat(in.get(), &st) != 0)
        return errno;
    // A part file of a copy stopped dead is no part of this one.
    ::unlink(part_.c_str());
    Handle out(::open(part_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (out.get() < 0)
        return errno;
    const auto fail = [this](int error) {
        ::unlink(part_.c_str());
        return error;
    };
    // The copy bears the file's permissions.
    if (::fchmod(out.get(), st.st_mode & 07777) != 0)
        return fail(errno);
    // The system copies the bytes itself where it can (sharing the blocks on file systems that
    // do); where it cannot, they are read and written here.
    bool byHand = false;
    std::vector<char> buffer;
    bool first = true;
    for (off_t done = 0; done < st.st_size;) {
        if (stop.stop_requested())
            return fail(ECANCELED);
        const size_t step = size_t(std::min(kStep, st.st_size - done));
        ssize_t n = 0;
        if (!byHand) {
            off_t inAt = done;
            off_t outAt = done;
            n = ::copy_file_range(in.get(), &inAt, out.get(), &outAt, step, 0);
            if (n < 0 && (errno == ENOSYS || errno == EXDEV || errno == EINVAL ||
                          errno == EOPNOTSUPP || errno == EBADF)) {
                byHand = true;
                continue;
            }
        } else {
            buffer.resize(size_t(kStep));
            n = readAll(in.get(), buffer.data(), step, done);
            if (n > 0)
                if (const int error = writeAll(out.get(), buffer.data(), size_t(n), done))
                    return fail(error);
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(errno);
        // The file ends before its size: it changed under the copy.
        if (n == 0)
            return fail(EIO);
        done += n;
        if (first && partWritten_)
            partWritten_();
        first = false;
    }
    if (stop.stop_requested())
        return fail(ECANCELED);
    if (::fsync(out.get()) != 0)
        return fail(errno);
    // Sound: as long as the file, and its first block the same.
    struct stat written = {};
    if (::fstat(out.get(), &written) != 0)
        return fail(errno);
    if (written.st_size != st.st_size)
        return fail(EIO);
    {
        Handle check(::open(part_.c_str(), O_RDONLY | O_CLOEXEC));
        if (check.get() < 0)
            return fail(errno);
        char mine[kFirstBlock];
        char theirs[kFirstBlock];
        const ssize_t a = readAll(check.get(), mine, kFirstBlock, 0);
        const ssize_t b = readAll(in.get(), theirs, kFirstBlock, 0);
        if (a < 0 || a != b || std::memcmp(mine, theirs, size_t(a)) != 0)
            return fail(EIO);
    }
    if (const int error = out.close())
        return fail(error);
    if (const int error = renameKeepingExisting(part_.c_str(), target_.c_str()))
        return fail(error);
    // The new name lasts too: a copy that the program counts on must be there after a power
    // loss. A folder that cannot be synced is no failure of the copy.
    Handle folder(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0)
        ::fsync(folder.get());
    return 0;
}

} // namespace platform
