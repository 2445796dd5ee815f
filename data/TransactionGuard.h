#pragma once
// The one guard of every save that owns a transaction.
//
//     data::TransactionGuard guard;      // begins a transaction (nested in an open one)
//     guard.keep(CurrentClient);         // the records this save writes, as they are now
//     AddClientRecord();                 // gives CurrentClient its id, stamps its date
//     guard.commit();                    // stored; the records keep their new ids and dates
//
// When anything throws before commit() returns (a write, or the commit itself), the guard
// rolls the transaction back and puts every kept record back as it was when it was kept:
// no record is left holding an id or a stamped date of a row that was never stored. A
// failed commit rolls back, restores and rethrows. Keep every record that the save's
// routines write into (ids, stamped dates, the work records of the component lists).
#include <functional>
#include <vector>

namespace data {

class TransactionGuard {
public:
    // A save takes the write lock of the open databases at once, waiting its turn while
    // another program writes; a read sees every open database as it stood at its first
    // read and writes nothing.
    enum class Lock { Read, AtOnce };

    // Begins the transaction; a lock that cannot be had throws (nothing is begun then).
    explicit TransactionGuard(Lock lock = Lock::AtOnce);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    // Snapshots `record`; a rollback copies the snapshot back. The record must outlive
    // the guard (the current records are process-wide).
    template <class Rec> void keep(Rec& record) {
        restores_.push_back([&record, snapshot = record] { record = snapshot; });
    }

    // Commits. On failure rolls back, restores the kept records and rethrows.
    void commit();
    // Rolls back now and restores the kept records (the destructor does the same for a
    // guard that was neither committed nor rolled back).
    void rollback();
    bool active() const { return active_; }

private:
    void restore();

    std::vector<std::function<void()>> restores_;
    bool active_ = false;
};

} // namespace data
