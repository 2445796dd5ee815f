#pragma once
// A database file that may only be read: while a ReadOnlyFile lives, every open of the file for
// writing that SQLite makes is refused by the system with "Permission denied" (EACCES), as for a
// file whose write permission is gone or that lies on a write-protected disk. SQLite then opens
// it for reading only, so the program's whole path from the open to the message is the one a
// read-only file takes (permissions alone would not stop the tests, which run as root).
#include <QFileInfo>
#include <QString>

#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/types.h>

namespace test {

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString& path) {
        file() = QFileInfo(path).canonicalFilePath().toStdString();
        vfs_ = sqlite3_vfs_find(nullptr);
        original() = vfs_->xGetSystemCall(vfs_, "open");
        vfs_->xSetSystemCall(vfs_, "open", reinterpret_cast<sqlite3_syscall_ptr>(&refuseWrite));
    }
    ~ReadOnlyFile() {
        vfs_->xSetSystemCall(vfs_, "open", original());
        file().clear();
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

private:
    using OpenCall = int (*)(const char*, int, int);
    static int refuseWrite(const char* name, int flags, int mode) {
        if ((flags & O_ACCMODE) != O_RDONLY && !file().empty() && file() == name)
            return errno = EACCES, -1;
        return reinterpret_cast<OpenCall>(original())(name, flags, mode);
    }
    static std::string& file() {
        static std::string path;
        return path;
    }
    static sqlite3_syscall_ptr& original() {
        static sqlite3_syscall_ptr call = nullptr;
        return call;
    }
    sqlite3_vfs* vfs_ = nullptr;
};

} // namespace test
