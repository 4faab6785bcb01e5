// The photo made ahead when memory runs out at its start. A program of its own: it replaces the allocation
// functions, which nothing else here should run under.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "PhotoPrefetch.h"
#include "PhotoWindowFixture.h"

// Allocations of one thread refused from a chosen one on, as when memory runs out: the other threads
// allocate as usual.
namespace {
thread_local long tAllocationsLeft = -1;  // -1: nothing refused
thread_local bool tRefused = false;
}  // namespace

void* operator new(std::size_t Size) {
    if (tAllocationsLeft == 0) {
        tRefused = true;
        throw std::bad_alloc();
    }
    if (tAllocationsLeft > 0) --tAllocationsLeft;
    if (void* p = std::malloc(Size == 0 ? 1 : Size)) return p;
    throw std::bad_alloc();
}
// Not inlined: the compiler would see free() take what operator new returned.
[[gnu::noinline]] void operator delete(void* P) noexcept { std::free(P); }
[[gnu::noinline]] void operator delete(void* P, std::size_t) noexcept { std::free(P); }

namespace {

// A start that runs out of memory, at whichever of its allocations, raises nothing: either nothing is made
// ahead and the photo is loaded as usual, or the job was taken up whole (without a thread of its own
// when only the thread could not be had). Later starts make the photo again.
TEST(PhotoPrefetchAlone, AStartWithoutMemoryRaisesNothingAndLeavesNothingHalfMade) {
    const std::string folder = photo_test::TempFolder("prefetch-no-memory");
    const std::string path = photo_test::MakeJpeg(folder + "p.jpg", 1200, 900);
    const PhotoPrefetch::Settings settings{true, 500, 90};
    for (long n = 0;; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " refused");
        PhotoPrefetch prefetch;
        bool raised = false;
        tRefused = false;
        tAllocationsLeft = n;
        try {
            prefetch.Start(path, settings);
        } catch (...) {
            raised = true;
        }
        tAllocationsLeft = -1;
        EXPECT_FALSE(raised);
        const bool pending = prefetch.Pending();
        std::unique_ptr<PhotoPrefetch::Result> ready = prefetch.Take(path, settings);
        EXPECT_EQ(ready != nullptr, pending);
        if (ready) {
            EXPECT_EQ(ready->Photo.Width(), 1200);
        }
        prefetch.Start(path, settings);
        ASSERT_NE(prefetch.Take(path, settings), nullptr);
        // Every allocation of the start has been refused once.
        if (!tRefused) break;
    }
}

}  // namespace
