#include "data/TransactionGuard.h"

#include "platform/dao/Dao.h"

namespace data {

TransactionGuard::TransactionGuard(Lock lock) {
    platform::dao::DBEngine().beginTrans(lock == Lock::Read
                                             ? platform::dao::TransactionLock::Read
                                             : platform::dao::TransactionLock::Write);
    active_ = true;
}

TransactionGuard::~TransactionGuard() {
    if (!active_)
        return;
    try {
        rollback();
    } catch (...) {
        // A destructor must not throw; the records are put back all the same.
        restore();
    }
}

void TransactionGuard::commit() {
    try {
        platform::dao::DBEngine().commitTrans();
        active_ = false;
        restores_.clear();
    } catch (...) {
        rollback();
        throw;
    }
}

void TransactionGuard::rollback() {
    if (!active_)
        return;
    active_ = false;
    struct RestoreOnExit {
        TransactionGuard* g;
        ~RestoreOnExit() { g->restore(); }
    } restoreOnExit{this};
    platform::dao::DBEngine().rollback();
}

void TransactionGuard::restore() {
    // Latest first, so that a record kept twice ends as it was at its first keep.
    for (auto it = restores_.rbegin(); it != restores_.rend(); ++it)
        (*it)();
    restores_.clear();
}

} // namespace data
