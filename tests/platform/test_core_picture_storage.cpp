// The storage of pictures of a few hundred kilobytes to a few megabytes is kept when they are let go and
// handed to the next picture of the same size. No two pictures may ever get the same block, on any
// thread, and what is kept must go back before an allocation fails for want of room.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "Graphics.h"
#include "Watchdog.h"

namespace {

// Sides whose pictures are kept (about 0.5, 1.5 and 3 MB) and one that is not (30 KB).
constexpr int kSides[] = {400, 700, 1000, 100};

TEST(CorePictureStorage, PicturesMadeAndLetGoOnManyThreadsAtOnceKeepTheirOwnPixels) {
    std::vector<std::thread> threads;
    std::vector<int> faults(8, 0);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t, &faults] {
            for (int round = 0; round < 40; ++round) {
                const int side = kSides[(t + round) % 4];
                TBitmap bitmap;
                bitmap.SetPixelFormat(pf24bit);
                bitmap.SetSize(side, side);
                // A block handed on is white again, like any new picture.
                if (bitmap.ScanLine(side - 1)[3 * side - 1] != 0xFF) ++faults[t];
                const unsigned char mark = static_cast<unsigned char>(t * 40 + round);
                for (int y = 0; y < side; ++y) std::memset(bitmap.ScanLine(y), mark, 3 * size_t(side));
                std::this_thread::yield();
                for (int y = 0; y < side; y += 7)
                    for (int x = 0; x < 3 * side; x += 13)
                        if (bitmap.ScanLine(y)[x] != mark) {
                            ++faults[t];
                            y = side;
                            break;
                        }
            }
        });
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < 8; ++t) EXPECT_EQ(faults[t], 0) << "thread " << t;
}

TEST(CorePictureStorage, KeptBlocksGoBackBeforeAPictureIsRefused) {
    if (LUMORA_TEST_SANITIZED) GTEST_SKIP() << "an address-space limit does not work under a sanitizer";
    const testsupport::ChildResult child = testsupport::RunInChild(
        [] {
            // Four 3 MB blocks kept (12 MB), then room for 2 MB more only.
            {
                std::vector<TBitmap> bitmaps(4);
                for (TBitmap& b : bitmaps) b.SetSize(1000, 1000);
            }
            const long long inUse = testsupport::ProcessStatusKilobytes("VmSize:");
            if (!testsupport::LimitAddressSpace((inUse + 2048) << 10)) return 2;
            // 3.6 MB: not a size that was kept, so it needs room of its own.
            TBitmap other;
            try {
                other.SetSize(1100, 1100);
            } catch (const std::exception&) {
                return 3;
            }
            return 0;
        },
        std::chrono::seconds(60));
    EXPECT_FALSE(child.TimedOut);
    EXPECT_EQ(child.ExitCode, 0);
}

}  // namespace
