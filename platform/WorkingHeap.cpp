#include "platform/WorkingHeap.h"

#include <algorithm>
#include <mutex>

#if defined(__GLIBC__) && defined(__linux__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#define QUILLON_WORKING_HEAP 1
#endif

namespace platform {

namespace {

std::mutex gMutex;
int gDepth = 0; // the WorkingHeaps alive

#ifdef QUILLON_WORKING_HEAP
// The C library's own settings: a heap grows by 128 KiB beyond what is asked, and a free top of
// more than 128 KiB goes back to the system.
constexpr int kUsualPad = 128 * 1024;
constexpr int kUsualTrim = 128 * 1024;
// A free top of the heap up to this size stays while the work runs.
constexpr int kKeptTop = 1 << 30;
constexpr std::uintptr_t kLargePage = std::uintptr_t(2) << 20;

// Grows the main heap now (by `room` beyond its top) and asks the system for large pages over
// its free top and what it grew by. Blocks smaller than the size that the library maps on its
// own are taken from the top until the heap grows, then given back to it; where this thread's
// blocks come from another heap than the main one, nothing grows and nothing is asked.
void growWithLargePages() {
    const std::uintptr_t top = mallinfo2().keepcost; // the free top of the main heap
    char* const before = static_cast<char*>(sbrk(0));
    constexpr std::size_t kBlock = 96 * 1024;
    constexpr int kMostBlocks = 64;
    void* blocks[kMostBlocks];
    int taken = 0;
    while (taken < kMostBlocks && sbrk(0) == before) {
        void* p = std::malloc(kBlock);
        if (!p)
            break;
        blocks[taken++] = p;
    }
    char* const after = static_cast<char*>(sbrk(0));
    if (after > before && std::uintptr_t(before) > top) {
        const std::uintptr_t from =
            (std::uintptr_t(before) - top + kLargePage - 1) & ~(kLargePage - 1);
        const std::uintptr_t to = std::uintptr_t(after) & ~(kLargePage - 1);
        if (to > from)
            madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
    }
    for (int i = 0; i < taken; ++i)
        std::free(blocks[i]);
}
#endif

} // namespace

WorkingHeap::WorkingHeap([[maybe_unused]] std::size_t room) {
    const std::lock_guard<std::mutex> lock(gMutex);
    if (gDepth++ > 0)
        return;
#ifdef QUILLON_WORKING_HEAP
    mallopt(M_TRIM_THRESHOLD, kKeptTop);
    mallopt(M_TOP_PAD, int(std::min<std::size_t>(room, kKeptTop / 2)));
    growWithLargePages();
#endif
}

WorkingHeap::~WorkingHeap() {
    const std::lock_guard<std::mutex> lock(gMutex);
    if (--gDepth > 0)
        return;
#ifdef QUILLON_WORKING_HEAP
    mallopt(M_TOP_PAD, kUsualPad);
    mallopt(M_TRIM_THRESHOLD, kUsualTrim);
    malloc_trim(0);
#endif
}

} // namespace platform
