#pragma once
#include <QString>

namespace platform {

// What became of the attempt to take the program's lock.
enum class LockOutcome {
    Taken,       // this copy holds the lock
    AnotherCopy, // another running copy of the program holds it
    DiskFull,    // the disk of the program folder has no room for the lock file
    ReadOnly,    // the program folder is on a read-only disk or share
    NoRights,    // the user may not write in the program folder
    Other,       // any other failure to make the lock file (see the reason)
};

struct SingleInstanceResult {
    LockOutcome outcome = LockOutcome::Taken;
    QString reason; // the system's words for a lock file that could not be made; "" otherwise
};

// Takes the program's lock file in the program folder ("<program>.lock"). The lock lasts until
// the process ends (a stale lock of a crashed copy is taken over). Only a lock that a running
// copy holds is AnotherCopy; a lock file that cannot be made gives its cause.
SingleInstanceResult takeSingleInstanceLock(const QString& programFolder,
                                            const QString& programName);
// True when the lock was taken (takeSingleInstanceLock(...).outcome == Taken).
bool acquireSingleInstanceLock(const QString& programFolder, const QString& programName);
// Gives the lock back (for tests; a program keeps it until it ends).
void releaseSingleInstanceLock();

} // namespace platform
