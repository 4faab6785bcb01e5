// Area-average reduction: refusals, span weights, exact sums and the black rule, and each of its kernels,
// plain and vectorised, against a plain four-fold loop.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <cstdlib>
#include <random>

#include "AreaShrink.h"
#include "Graphics.h"
#include "HelperThread.h"
#include "Jpeg.h"
#include "PixelPacking.h"
#include "PixelTestPicture.h"
#include "Watchdog.h"

namespace {

// The reduction as a plain loop over every target pixel and every source pixel of its span.
TestPicture ReferenceShrink(const TestPicture& src, int W, int H, std::vector<uint32_t>* values = nullptr) {
    const int sw = src.width, sh = src.height;
    TestPicture out(W, H);
    if (values) values->assign(static_cast<std::size_t>(W) * H, 0);
    for (int i = 0; i < H; ++i) {
        for (int j = 0; j < W; ++j) {
            const long long a = (long long)j * sw * 100 / W, b = (long long)(j + 1) * sw * 100 / W - 1;
            const long long c0 = a / 100, c1 = b / 100;
            const long long ra = (long long)i * sh * 100 / H, rb = (long long)(i + 1) * sh * 100 / H - 1;
            const long long r0 = ra / 100, r1 = rb / 100;
            long long sumW = 0, sumR = 0, sumG = 0, sumB = 0;
            for (long long c = c0; c <= c1; ++c) {
                long long wc = 100;
                if (c == c0) wc = (c0 + 1) * 100 - a;
                if (c == c1) wc = b - c1 * 100;
                for (long long r = r0; r <= r1; ++r) {
                    long long wr = 100;
                    if (r == r0) wr = (r0 + 1) * 100 - ra;
                    if (r == r1) wr = rb - r1 * 100;
                    const long long w = wc * wr;
                    const uint32_t v = src.Get((int)c, (int)r);
                    sumW += w;
                    sumR += w * (v >> 16);
                    sumG += w * ((v >> 8) & 255);
                    sumB += w * (v & 255);
                }
            }
            const uint32_t R = sumR / sumW, G = sumG / sumW, B = sumB / sumW;
            const uint32_t v = R << 16 | G << 8 | B;
            if (values) (*values)[(std::size_t)j * H + i] = v;
            const bool inner = j > 0 && j < W - 1 && i > 0 && i < H - 1;
            out.Set(j, i, inner && (R * 28 + G * 77 + B * 151) / 255 == 0 ? 0 : v);
        }
    }
    return out;
}

TestPicture FastShrink(const TestPicture& src, int W, int H, int threads = 1,
                       ShrinkKernel kernel = FastestShrinkKernel()) {
    const int code = ShrinkRefusal(src.width, src.height, W, H);
    EXPECT_EQ(code, 0);
    if (code != 0) return TestPicture(0, 0);
    TestPicture out(W, H);
    AreaShrink(src.View(), out.View(), threads, kernel);
    return out;
}

const char* KernelName(ShrinkKernel kernel) {
    switch (kernel) {
        case ShrinkKernel::Plain:
            return "plain";
        case ShrinkKernel::Sse2:
            return "SSE2";
        case ShrinkKernel::Avx2:
            return "AVX2";
    }
    return "?";
}

TEST(PixelShrinkRefusal, CodesInTheirOrder) {
    struct Case {
        int sw, sh, w, h, code;
    } cases[] = {
        {200, 100, 2, 1, 0},                       // exactly 1/100
        {201, 100, 2, 1, -14},                     // beyond 1/100 by the width
        {100, 100, 100, 50, -10},                  // ratios 100 and 200: proportions come first
        {100, 100, 100, 99, -15},                  // same width
        {100, 100, 50, 52, -10},                   // ratios 100 and 96
        {100, 100, 50, 51, 0},                     // ratio 98 passes
        {100, 100, 100, 100, ShrinkSameSize},      // equal sizes
        {9801, 9801, 100, 100, -12},               // source beyond the buffer
        {9801, 9801, 9801, 9801, ShrinkSameSize},  // equal sizes come before the size limits
        {20000, 20000, 9801, 9801, -12},
        {9800, 9800, 9801, 9801, -13},  // an enlargement beyond the buffer
        {50, 50, 60, 60, -15},          // enlargement
        {0, 100, 1, 1, -11},            // empty sizes are refused before any division
        {100, 100, 0, 0, -11},
        {100, 100, 1, 0, -11},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShrinkRefusal(c.sw, c.sh, c.w, c.h), c.code)
            << c.sw << "x" << c.sh << " to " << c.w << "x" << c.h;
}

TEST(PixelShrinkWeights, SpansInHundredths) {
    struct Case {
        int index, source, target, first;
        std::vector<int> weights;
    } cases[] = {
        {0, 10, 3, 0, {100, 100, 100, 32}},
        {1, 10, 3, 3, {67, 100, 100, 65}},
        {2, 10, 3, 6, {34, 100, 100, 99}},
        {0, 4, 2, 0, {100, 99}},  // halving
        {1, 4, 2, 2, {100, 99}},
    };
    for (const Case& c : cases) {
        const SpanWeights s = AreaSpan(c.index, c.source, c.target);
        EXPECT_EQ(s.first, c.first);
        EXPECT_EQ(s.weights, c.weights) << c.index << " of " << c.source << " to " << c.target;
    }
    // 9999 to 100: column 1 covers 101 source columns weighing 1, 99 times 100, then 97.
    const SpanWeights wide = AreaSpan(1, 9999, 100);
    ASSERT_EQ(wide.weights.size(), 101u);
    EXPECT_EQ(wide.first, 99);
    EXPECT_EQ(wide.weights.front(), 1);
    EXPECT_EQ(wide.weights.back(), 97);
    for (std::size_t k = 1; k + 1 < wide.weights.size(); ++k) EXPECT_EQ(wide.weights[k], 100);
}

TEST(PixelShrink, HalvingWeighsTopLeftMost) {
    // One 255 at the top left of each 2 x 2 block: 2550000 div 39601 = 64.
    TestPicture src(8, 8, 0);
    for (int y = 0; y < 8; y += 2)
        for (int x = 0; x < 8; x += 2) src.Set(x, y, 0xFFFFFF);
    const TestPicture out = FastShrink(src, 4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(out.Get(x, y), 0x404040u) << x << "," << y;
}

TEST(PixelShrink, InteriorLumaZeroTurnsBlackBorderKept) {
    struct Case {
        uint32_t colour;
        bool black;
    } cases[] = {
        {0x000001, true}, {0x090000, true}, {0x010101, false}, {0x0A0000, false}, {0x000002, false},
    };
    for (const Case& c : cases) {
        const TestPicture out = FastShrink(TestPicture(8, 8, c.colour), 4, 4);
        EXPECT_EQ(out.Get(1, 1), c.black ? 0u : c.colour) << std::hex << c.colour;
        EXPECT_EQ(out.Get(2, 2), c.black ? 0u : c.colour);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(out.Get(k, 0), c.colour);
            EXPECT_EQ(out.Get(k, 3), c.colour);
            EXPECT_EQ(out.Get(0, k), c.colour);
            EXPECT_EQ(out.Get(3, k), c.colour);
        }
    }
    // A one-pixel-high target is all border.
    const TestPicture row = FastShrink(TestPicture(40, 4, 0x000001), 10, 1);
    for (int x = 0; x < 10; ++x) EXPECT_EQ(row.Get(x, 0), 0x000001u);
}

TEST(PixelShrink, StrongestReductionIsExact) {
    // 9800 x 100 to 98 x 1: weight sums of 10^8 and channel sums far beyond 32 bits.
    const TestPicture src = RandomPicture(9800, 100, 7);
    EXPECT_EQ(FastShrink(src, 98, 1), ReferenceShrink(src, 98, 1));
    const TestPicture out = FastShrink(TestPicture(200, 100, 0xFFFFFF), 2, 1);
    EXPECT_EQ(out.Get(0, 0), 0xFFFFFFu);
    EXPECT_EQ(out.Get(1, 0), 0xFFFFFFu);
    // 9999 x 100 passes the proportion test but does not fit the buffers.
    EXPECT_EQ(ShrinkRefusal(9999, 100, 100, 1), -12);
}

TEST(PixelShrink, MatchesPlainLoopOnRandomPictures) {
    std::mt19937 rng(2024);
    struct Size {
        int sw, sh, w, h;
    };
    std::vector<Size> sizes = {
        {10, 10, 3, 3},     {101, 67, 100, 66}, {640, 480, 8, 6}, {300, 200, 299, 199}, {123, 456, 41, 152},
        {1000, 10, 100, 1}, {10, 1000, 1, 100}, {257, 129, 4, 2}, {100, 100, 50, 51},   {3000, 40, 75, 1}};
    // Plus random sizes and ratios, each within the accepted range.
    while (sizes.size() < 40) {
        const int sw = 2 + static_cast<int>(rng() % 700), sh = 2 + static_cast<int>(rng() % 700);
        const int w = 1 + static_cast<int>(rng() % (sw - 1));
        const int h = std::max(1, static_cast<int>(int64_t{w} * sh / sw));
        if (ShrinkRefusal(sw, sh, w, h) == 0) sizes.push_back({sw, sh, w, h});
    }
    for (const Size& s : sizes) {
        const TestPicture src = RandomPicture(s.sw, s.sh, rng());
        const TestPicture expected = ReferenceShrink(src, s.w, s.h);
        for (const ShrinkKernel kernel : RunnableShrinkKernels()) {
            EXPECT_EQ(FastShrink(src, s.w, s.h, 1, kernel), expected)
                << s.sw << "x" << s.sh << " to " << s.w << "x" << s.h << " " << KernelName(kernel);
            // Rows shared among threads give the same picture.
            EXPECT_EQ(FastShrink(src, s.w, s.h, 3, kernel), expected)
                << s.sw << "x" << s.sh << " on 3 threads " << KernelName(kernel);
            // So does the source read row by row.
            TestPicture streamed(s.w, s.h);
            int next = 0;
            AreaShrinkRows(
                s.sw, s.sh,
                [&](uint8_t* row) { std::memcpy(row, src.View().Row(next++), 3 * std::size_t(s.sw)); },
                streamed.View(), kernel);
            EXPECT_EQ(next, s.sh);
            EXPECT_EQ(streamed, expected) << s.sw << "x" << s.sh << " row by row " << KernelName(kernel);
        }
    }
    // Pictures of few colours give many exact quotients, where rounding would show.
    for (const Size& s : sizes) {
        TestPicture src(s.sw, s.sh);
        for (int y = 0; y < s.sh; ++y)
            for (int x = 0; x < s.sw; ++x) src.Set(x, y, (rng() & 1) ? 0xFF00FF : 0x00FF01);
        const TestPicture expected = ReferenceShrink(src, s.w, s.h);
        for (const ShrinkKernel kernel : RunnableShrinkKernels())
            EXPECT_EQ(FastShrink(src, s.w, s.h, 1, kernel), expected)
                << s.sw << "x" << s.sh << KernelName(kernel);
    }
}

// The plain kernel is always there, and on this processor the fastest one is what the reduction takes.
TEST(PixelShrink, KernelsChosenAtRunTime) {
    const std::vector<ShrinkKernel> kernels = RunnableShrinkKernels();
    ASSERT_FALSE(kernels.empty());
    EXPECT_EQ(kernels.front(), ShrinkKernel::Plain);
    EXPECT_EQ(FastestShrinkKernel(), kernels.back());
#if defined(__x86_64__)
    EXPECT_NE(std::find(kernels.begin(), kernels.end(), ShrinkKernel::Sse2), kernels.end());
#endif
}

// A whole photo at the sizes the program reduces it to: every kernel gives the plain loop's pixels.
TEST(PixelShrink, EveryKernelOnAWholePhoto) {
    TJPEGImage jpeg;
    jpeg.LoadFromFile(std::string(LUMORA_FIXTURE_DIR) + "/portrait-oval-office.jpg");
    TBitmap bitmap;
    jpeg.AssignTo(&bitmap);
    TestPicture photo(bitmap.Width(), bitmap.Height());
    for (int y = 0; y < photo.height; ++y)
        std::memcpy(photo.View().Row(y), bitmap.ScanLine(y), 3 * std::size_t(photo.width));
    ASSERT_EQ(photo.width, 910);
    ASSERT_EQ(photo.height, 1137);
    // Half size, the view of the first window size, a slot photo, and a thumbnail.
    const int sizes[][2] = {{455, 568}, {418, 523}, {378, 472}, {91, 113}};
    for (const auto& size : sizes) {
        const TestPicture expected = ReferenceShrink(photo, size[0], size[1]);
        for (const ShrinkKernel kernel : RunnableShrinkKernels())
            EXPECT_EQ(FastShrink(photo, size[0], size[1], 2, kernel), expected)
                << size[0] << "x" << size[1] << " " << KernelName(kernel);
    }
}

TEST(PixelPacking, LayoutClearAndOversize) {
    PixelPlane& plane = FirstPlane();
    TestPicture pic = RandomPicture(5, 3, 1);
    ClearAndPackPixels(pic.View(), plane);
    EXPECT_EQ(plane.Data()[4 * PixelPlane::Side + 2], pic.Get(4, 2));
    EXPECT_EQ(plane.At(1, 0), pic.Get(1, 0));
    EXPECT_EQ(plane.Data()[5 * PixelPlane::Side], 0u);  // just outside the picture
    // Too large: the plane is cleared and stays all 0. Only the header matters, so no pixels are needed.
    ConstImageView huge{PixelPlane::Side + 1, 2, 0, pic.bytes.data()};
    ClearAndPackPixels(huge, plane);
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 4; ++y) EXPECT_EQ(plane.At(x, y), 0u);
    EXPECT_EQ(plane.WrittenWidth(), 0);
}

TEST(PixelPacking, RepackingLeavesNothingOfTheEarlierPicture) {
    PixelPlane& plane = FirstPlane();
    const int sizes[][4] = {{6, 5, 3, 8}, {3, 8, 6, 5}, {6, 5, 6, 5}, {7, 7, 2, 2}, {2, 2, 7, 7}};
    uint32_t seed = 30;
    for (const auto& s : sizes) {
        ClearAndPackPixels(RandomPicture(s[0], s[1], seed++).View(), plane);
        const TestPicture second = RandomPicture(s[2], s[3], seed++);
        ClearAndPackPixels(second.View(), plane);
        bool exact = true;
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 10; ++y)
                exact &= plane.At(x, y) == (x < s[2] && y < s[3] ? second.Get(x, y) : 0u);
        EXPECT_TRUE(exact) << s[0] << "x" << s[1] << " then " << s[2] << "x" << s[3];
    }
    plane.Clear();
    for (int x = 0; x < 10; ++x) EXPECT_EQ(plane.At(x, x), 0u);
}

// Helper threads that cannot be had: the caller does their rows, and the picture is the same.
TEST(PixelShrinkThreads, HelpersThatCannotStartLeaveTheirRowsToTheCaller) {
    const TestPicture src = RandomPicture(900, 600, 11);
    const TestPicture expected = ReferenceShrink(src, 450, 300);

    RefuseHelperThreadsForTests(true);
    EXPECT_EQ(FastShrink(src, 450, 300, 4), expected);
    EXPECT_EQ(HelperThreadsRefusedForTests(), 1);  // the first refusal ends the starting
    RefuseHelperThreadsForTests(false);

    if (LUMORA_TEST_SANITIZED) GTEST_SKIP() << "an address-space limit does not work under a sanitizer";
    // The system's refusal: an address space with room for few thread stacks (8 MB each; the stacks of
    // earlier threads that the C library keeps for reuse are already counted), far fewer than asked for.
    const testsupport::ChildResult child = testsupport::RunInChild(
        [&] {
            TestPicture out(450, 300);
            const long long inUse = testsupport::ProcessStatusKilobytes("VmSize:") * 1024;
            if (inUse == 0 || !testsupport::LimitAddressSpace(inUse + (2 << 20))) return 2;
            AreaShrink(src.View(), out.View(), 16);
            return out == expected ? 0 : 1;
        },
        std::chrono::seconds(60));
    EXPECT_FALSE(child.TimedOut);
    EXPECT_EQ(child.Signal, 0);
    EXPECT_EQ(child.ExitCode, 0);
}

}  // namespace
