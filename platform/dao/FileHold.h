#pragma once
// A database file held by this program while it is replaced as a whole (the repair): no
// other program may begin to write it until the hold ends. The hold is the engine's own write
// lock as every program's engine sees it, taken through a file handle of its own, so that it
// lasts while this program reads the file's bytes directly and closes other handles of the
// file, and ends only with the hold. Programs that only read the file are not held up: the
// file does not change under them. Take it while this program has no transaction open on the
// file: the end of the hold closes a handle of the file, which ends this program's other locks
// of it.
#include <QString>

namespace platform::dao {

class FileHold {
public:
    FileHold() = default;
    // Takes the hold of the file at `path`, waiting out another program's write as the engine
    // waits (3 seconds). Errors: 3260 when another program goes on writing beyond the wait,
    // 3024 when the file is not there, 3051 when it cannot be opened at all. A transaction
    // that another program left unfinished when it was stopped is rolled back first, as the
    // engine does before it reads. A file in write-ahead mode (another program's choice; this
    // program writes rollback journals) first gets the commits of its log, and is put back
    // into rollback mode, which the hold holds; error 3261 when a log with commits stays
    // beside a file that they cannot be taken into (nothing changed).
    static FileHold take(const QString& path);
    ~FileHold() { release(); }
    FileHold(FileHold&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileHold& operator=(FileHold&& other) noexcept;
    FileHold(const FileHold&) = delete;
    FileHold& operator=(const FileHold&) = delete;

    bool held() const { return fd_ >= 0; }
    // Ends the hold; nothing when none is held.
    void release();

private:
    // The hold of a file in rollback mode: the engine's write lock.
    static FileHold takeRollbackHold(const QString& path);
    int fd_ = -1;
};

} // namespace platform::dao
