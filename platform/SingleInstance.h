#pragma once
#include <QString>

namespace platform {

// Takes the program's lock file in the program folder ("<program>.lock"). False when
// another running copy of the same program holds it. The lock lasts until the process
// ends (a stale lock of a crashed copy is taken over).
bool acquireSingleInstanceLock(const QString& programFolder, const QString& programName);
// Gives the lock back (for tests; a program keeps it until it ends).
void releaseSingleInstanceLock();

} // namespace platform
