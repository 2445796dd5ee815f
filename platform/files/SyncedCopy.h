#pragma once
// A copy of a file made in a thread of its own while the program goes on with other work, and
// put under its name only whole: the bytes go to "<target>.part" (PartOfCopy), which is synced
// to the disk and checked (its size and first block are those of the file), and only then
// takes the target's name, the rename synced as well. A copy that fails (no room, no right to
// write the folder) or is stopped leaves no part file and no target.
//
// The thread works on the two files and their folder through handles of its own and touches
// nothing of the program's: no Qt object, no global state; what it found is read only once it
// has ended. Reading the file through a handle of its own and closing it ends no lock of it that
// the program holds through the engine's handles only where those locks are owned by their
// handle (as FileHold's is); the engine's own read locks end, which is harmless while such a
// hold keeps every other program from writing.
#include <QString>

#include <functional>
#include <stop_token>
#include <string>
#include <thread>

namespace platform {

// "<target>.part": where a copy to `target` is written until it is whole and synced. A part
// file left by a process stopped dead is never a whole copy.
QString PartOfCopy(const QString& target);

class SyncedCopy {
public:
    // Starts copying the file at `from` to `target`, which must not exist (a copy is never
    // put over a file). `partWritten`, when set, is called once from the copy's own thread,
    // after the first bytes are in the part file (for tests that stop the process there).
    SyncedCopy(const QString& from, const QString& target, std::function<void()> partWritten = {});
    // Stops the copy where it is and waits for its thread; the part file goes, and so does the
    // target unless finish() gave it to the caller.
    ~SyncedCopy();
    SyncedCopy(const SyncedCopy&) = delete;
    SyncedCopy& operator=(const SyncedCopy&) = delete;

    // Waits for the copy to end. True when the target is there, whole, synced and checked: it is
    // the caller's from then on. False when the copy failed, nothing of it left; error() says
    // why (an errno value).
    bool finish();
    int error() const { return error_; }

private:
    int copy(const std::stop_token& stop);

    const std::string from_;
    const std::string target_;
    const std::string part_;
    const std::string folder_;
    const std::function<void()> partWritten_;
    // Written by the thread only, read once it has ended.
    int error_ = 0;
    bool whole_ = false;
    bool given_ = false;
    // Last, so that it starts once everything it reads is set.
    std::jthread thread_;
};

} // namespace platform
