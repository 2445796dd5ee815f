// The heap while a large piece of work runs: memory freed during the work is used again
// without touching fresh pages, and given back to the system when the work ends.
#include "platform/WorkingHeap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

// The sanitizers' allocator keeps freed blocks aside for a while and has a heap of its own.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLON_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QUILLON_OWN_ALLOCATOR 1
#endif

#if defined(__GLIBC__) && defined(__linux__) && !defined(QUILLON_OWN_ALLOCATOR)
#include <malloc.h>
#include <sys/resource.h>

namespace {

// The pages this thread has touched for the first time so far.
long freshPages() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// Allocates 16 MiB in blocks of 4 KiB (as a database's page cache does), writes each, frees
// them all; gives the fresh pages that took.
long allocateAndFree() {
    std::vector<void*> blocks;
    blocks.reserve(4096);
    const long before = freshPages();
    for (int i = 0; i < 4096; ++i) {
        char* p = static_cast<char*>(std::malloc(4096));
        for (int k = 0; k < 4096; k += 512)
            p[k] = char(i);
        blocks.push_back(p);
    }
    const long touched = freshPages() - before;
    for (void* p : blocks)
        std::free(p);
    return touched;
}

// The free top of the main heap.
size_t freeTop() { return mallinfo2().keepcost; }

TEST(WorkingHeap, KeepsFreedMemoryForTheWorkAndGivesItBackAfter) {
    // Without one, the blocks freed go back to the system and are touched afresh.
    allocateAndFree();
    EXPECT_GT(allocateAndFree(), 1000);
    {
        platform::WorkingHeap heap;
        allocateAndFree();
        EXPECT_LT(allocateAndFree(), 50);
        {
            // An inner one changes nothing, nor does its end.
            std::optional<platform::WorkingHeap> inner;
            inner.emplace();
            inner.reset();
            EXPECT_LT(allocateAndFree(), 50);
        }
        EXPECT_GT(freeTop(), size_t(16) << 20);
    }
    EXPECT_LT(freeTop(), size_t(1) << 20);
    allocateAndFree();
    EXPECT_GT(allocateAndFree(), 1000);
}

} // namespace
#endif
