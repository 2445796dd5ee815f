#pragma once
// The integrity check of a database file in a thread of its own, for a repair that rebuilds the
// rows meanwhile.
#include <QString>

#include <atomic>
#include <exception>
#include <functional>
#include <future>

namespace data {

// The integrity check of a file, in a thread of its own: a repair rebuilds the rows
// meanwhile, and a sound file's rebuild stops once the check has found it sound. Asked at each
// page the rebuild reads: whether the check has ended is one load of a flag.
class BackgroundCheck {
public:
    // `hook`, where set, is called in the check's thread before it reads the file (tests).
    BackgroundCheck(const QString& path, std::function<void()> hook);
    BackgroundCheck(const BackgroundCheck&) = delete;
    BackgroundCheck& operator=(const BackgroundCheck&) = delete;
    ~BackgroundCheck() {
        if (verdict_.valid())
            verdict_.wait();
    }

    // True once the check has ended and found the file sound (or failed: the rebuild is then
    // of no use either).
    bool endedSound() { return taken() && (!damaged_ || failure_); }
    // True once the check has ended and found the file damaged.
    bool endedDamaged() { return taken() && damaged_ && !failure_; }
    // Whether the file is damaged, once the check has ended; throws the check's own failure.
    bool damaged() {
        if (!verdictTaken_)
            verdict_.wait();
        taken();
        if (failure_)
            std::rethrow_exception(failure_);
        return damaged_;
    }

private:
    // Whether the check has ended; its verdict taken then.
    bool taken();

    std::atomic<bool> ended_{false}; // set by the check's thread as its last step
    std::future<bool> verdict_;      // after ended_, which the thread sets
    bool verdictTaken_ = false;
    bool damaged_ = false;
    std::exception_ptr failure_;
};

} // namespace data
