#pragma once
// The heap of the process while one large piece of work runs on the program's main thread (the
// repair of a database file: tens of megabytes allocated, freed and allocated again). Each first
// touch of a page of memory is a call into the system, and in a virtual machine such a call
// can cost tens of microseconds: a repair that touches some thousands of fresh pages spends a
// tenth of its time there. While a WorkingHeap lives, the heap keeps what it has grown to
// instead of handing each freed block back to the system, grows in one large step, and that
// step may be backed by large pages (one touch for two megabytes). When the last WorkingHeap
// ends, the heap gives back what it no longer uses and grows as before.
//
// Nothing else changes: a system or C library without these controls runs the work as it
// would without one. Nested or overlapping WorkingHeaps count as one.
#include <cstddef>

namespace platform {

class WorkingHeap {
public:
    // `room`: how much the heap grows by at once while the work runs.
    explicit WorkingHeap(std::size_t room = std::size_t(64) << 20);
    ~WorkingHeap();
    WorkingHeap(const WorkingHeap&) = delete;
    WorkingHeap& operator=(const WorkingHeap&) = delete;
};

} // namespace platform
