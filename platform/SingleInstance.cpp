#include "platform/SingleInstance.h"

#include <QLockFile>
#include <memory>

namespace platform {
namespace {
std::unique_ptr<QLockFile> gLock;
}

bool acquireSingleInstanceLock(const QString& programFolder, const QString& programName) {
    auto lock = std::make_unique<QLockFile>(programFolder + QLatin1Char('/') + programName +
                                            QStringLiteral(".lock"));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    gLock = std::move(lock);
    return true;
}

void releaseSingleInstanceLock() { gLock.reset(); }

} // namespace platform
