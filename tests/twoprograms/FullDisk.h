#pragma once
// A disk that fills up: while a FullDisk lives, every write that SQLite makes to any database
// file of this process is refused by the system with "No space left on device" (ENOSPC), as on
// a full disk. SQLite's own file layer sees the refused write and reports SQLITE_FULL, so the
// program's whole path from the system call to the message is the one a full disk takes.
#include <sqlite3.h>

#include <array>
#include <cerrno>
#include <sys/types.h>

namespace test {

class FullDisk {
public:
    FullDisk() {
        vfs_ = sqlite3_vfs_find(nullptr);
        for (auto& call : calls_) {
            call.original = vfs_->xGetSystemCall(vfs_, call.name);
            if (call.original)
                vfs_->xSetSystemCall(vfs_, call.name, call.refusal);
        }
    }
    ~FullDisk() {
        for (const auto& call : calls_)
            if (call.original)
                vfs_->xSetSystemCall(vfs_, call.name, call.original);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    static ssize_t refuseWrite(int, const void*, size_t) { return errno = ENOSPC, -1; }
    static ssize_t refusePwrite(int, const void*, size_t, off_t) { return errno = ENOSPC, -1; }

    struct Call {
        const char* name;
        sqlite3_syscall_ptr refusal;
        sqlite3_syscall_ptr original = nullptr;
    };
    sqlite3_vfs* vfs_ = nullptr;
    // The write calls SQLite's file layer may be built to use; whichever it uses is refused.
    std::array<Call, 3> calls_{{
        {"write", reinterpret_cast<sqlite3_syscall_ptr>(&refuseWrite)},
        {"pwrite", reinterpret_cast<sqlite3_syscall_ptr>(&refusePwrite)},
        {"pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(&refusePwrite)},
    }};
};

} // namespace test
