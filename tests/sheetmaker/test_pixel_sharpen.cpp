// Sharpening: the luma step, its clamps and the pixels it leaves alone, against a plain per-pixel version.

#include <gtest/gtest.h>

#include <algorithm>

#include "PixelTestPicture.h"
#include "Sharpen.h"
#include "SharpenDivision.h"

namespace {

// Every output pixel from the untouched input, step by step.
TestPicture ReferenceSharpen(const TestPicture& in) {
    // The output starts as a copy, so the border and every skipped pixel keep their input value;
    // all reads go to `in`, so no pixel sharpened earlier in the loop feeds a later pixel's blur.
    TestPicture out = in;
    const int w = in.width, h = in.height;
    // Binomial 3 x 3 weights that sum to 16, so each channel sum divided by 16 below is a weighted
    // mean of the neighbourhood, with the centre counting four times.
    const int kernel[3][3] = {{1, 2, 1}, {2, 4, 2}, {1, 2, 1}};
    // The weights add up to 256 and the sum is divided by 255, so a grey level g gives about g
    // (grey 100: 25600 / 255 = 100), white gives 256, and a very dark pixel such as blue 1 gives
    // 151 / 255 = 0.
    auto luma = [](int r, int g, int b) { return (28 * r + 77 * g + 151 * b) / 255; };
    // Only inner pixels are visited, so a picture narrower or shorter than 3 pixels comes back
    // unchanged.
    for (int y = 1; y < h - 1; ++y) {
        for (int x = 1; x < w - 1; ++x) {
            const uint32_t v = in.Get(x, y);
            // A pixel equal to 255 (the key colour 0x0000FF) is left as it is, yet it still enters
            // its neighbours' sums, because those read every neighbour from `in`.
            if (v == 255) continue;
            int sum[3] = {0, 0, 0};
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const uint32_t n = in.Get(x + dx, y + dy);
                    const int k = kernel[dy + 1][dx + 1];
                    sum[0] += k * static_cast<int>(n >> 16);
                    sum[1] += k * static_cast<int>((n >> 8) & 255);
                    sum[2] += k * static_cast<int>(n & 255);
                }
            const int R = v >> 16, G = (v >> 8) & 255, B = v & 255;
            // Each channel mean is truncated before the luma is taken. For example, grey 100 amid
            // grey 20 gives (4 * 100 + 12 * 20) / 16 = 40.
            const int Y = luma(R, G, B), Yb = luma(sum[0] / 16, sum[1] / 16, sum[2] / 16);
            // Moves the luma away from the blur by half the difference, with C++ division
            // truncating toward zero: Y = 20 and Yb = 42 give 20 - 22 / 2 = 9.
            const int Y2 = Y - (Yb - Y) / 2;
            // Luma 0 is turned to black here, before the ratio below divides by Y.
            if (Y == 0) {
                out.Set(x, y, 0);
                continue;
            }
            auto clamp = [](int c) { return static_cast<uint32_t>(std::min(255, std::max(0, c))); };
            // Each channel is scaled by Y2 / Y, multiplying before dividing, and then held to
            // 0..255. Grey 100 with Y2 = 130 gives 100 * 130 / 100 = 130, or 0x82 per channel.
            out.Set(x, y, clamp(R * Y2 / Y) << 16 | clamp(G * Y2 / Y) << 8 | clamp(B * Y2 / Y));
        }
    }
    return out;
}

// The picture is taken by value and sharpened in place through its view, so the caller's picture
// stays untouched; by default the fastest runnable kernel is used.
TestPicture Sharpened(TestPicture p, SharpenKernel kernel = FastestSharpenKernel()) {
    SharpenPixels(p.View(), kernel);
    return p;
}

// Only Avx2 gets its own label; every other kernel is reported as "plain".
const char* KernelName(SharpenKernel kernel) { return kernel == SharpenKernel::Avx2 ? "AVX2" : "plain"; }

TEST(PixelSharpen, ReciprocalDividesExactlyBelowTheClamp) {
    // Every quotient the clamp to 255 leaves to the division, for every luma.
    for (uint32_t y = 1; y <= 256; ++y) {
        // For every divisor y from 1 to 256, the multiply-and-shift must match n / y for every n
        // whose quotient is below 256, the range left after the clamp. The first mismatch ends the
        // test.
        const uint32_t m = SharpenReciprocal(static_cast<int>(y));
        for (uint32_t n = 0; n < 256 * y; ++n)
            if ((n * m) >> SharpenReciprocalShift != n / y) {
                ADD_FAILURE() << n << " div " << y;
                return;
            }
    }
    // Luma 0 never reaches the division, and its reciprocal is expected to be 0.
    EXPECT_EQ(SharpenReciprocal(0), 0u);
}

TEST(PixelSharpen, InnerPixelsByTheLumaRule) {
    struct Case {
        const char* what;
        uint32_t centre, around, expected;
    } cases[] = {
        {"uniform area keeps its value", 0x4080C0, 0x4080C0, 0x4080C0},
        {"luma 0 becomes black", 0x080000, 0x080000, 0x000000},
        {"luma 0 (blue 1) becomes black", 0x000001, 0x000001, 0x000000},
        {"key colour passes through", 0x0000FF, 0x000000, 0x0000FF},
        {"white beside dark clamps to white", 0xFFFFFF, 0x202020, 0xFFFFFF},
        // Y = 100, Yb = (4 * 100 + 12 * 20) div 16 grey 40 -> luma 40: Y' = 100 - (40 - 100) / 2 = 130.
        {"grey beside dark brightens", 0x646464, 0x141414, 0x828282},
        // Y = 20, blur (80 + 600) div 16 = grey 42 with luma 42: Y' = 20 - 22 / 2 = 9.
        {"dark beside bright darkens", 0x141414, 0x323232, 0x090909},
    };
    for (const Case& c : cases) {
        // A 3 x 3 picture has a single inner pixel, the centre, so only its neighbourhood decides
        // the result.
        TestPicture p(3, 3, c.around);
        p.Set(1, 1, c.centre);
        EXPECT_EQ(Sharpened(p).Get(1, 1), c.expected) << c.what;
    }
}

TEST(PixelSharpen, BordersAndSmallPicturesUnchanged) {
    // Sizes with a side below 3 have no inner pixel, so each picture must come back identical.
    for (auto size : {std::pair<int, int>{1, 1}, {2, 5}, {5, 2}, {2, 2}}) {
        const TestPicture p = RandomPicture(size.first, size.second, 3);
        EXPECT_EQ(Sharpened(p), p) << size.first << "x" << size.second;
    }
    // With 9 x 7, rows 0 and 6 and columns 0 and 8 are the border that must stay as it was.
    const TestPicture p = RandomPicture(9, 7, 4);
    const TestPicture s = Sharpened(p);
    for (int x = 0; x < 9; ++x) {
        EXPECT_EQ(s.Get(x, 0), p.Get(x, 0));
        EXPECT_EQ(s.Get(x, 6), p.Get(x, 6));
    }
    for (int y = 0; y < 7; ++y) {
        EXPECT_EQ(s.Get(0, y), p.Get(0, y));
        EXPECT_EQ(s.Get(8, y), p.Get(8, y));
    }
}

TEST(PixelSharpen, KeyColourStillCountsInItsNeighboursBlur) {
    // A blue pixel beside grey: it stays blue, and the grey pixel's blur includes it.
    TestPicture p(5, 3, 0x808080);
    p.Set(1, 1, 0x0000FF);
    const TestPicture s = Sharpened(p);
    EXPECT_EQ(s.Get(1, 1), 0x0000FFu);
    EXPECT_EQ(s, ReferenceSharpen(p));
    // The grey pixel at (2, 1) changes only because the blue pixel enters its blur.
    EXPECT_NE(s.Get(2, 1), 0x808080u);
}

TEST(PixelSharpen, MatchesPlainVersionOnRandomPictures) {
    // Widths around the vector lengths, so that every kernel's tail is met.
    const int sizes[][2] = {{3, 3}, {4, 7}, {17, 5}, {64, 48}, {101, 3}, {3, 101}, {10, 4}, {11, 4}};
    // Few grey levels and dark colours hit the exact quotients, the clamps and luma 0.
    std::mt19937 rng(99);
    // An 8-colour palette picture drawn with a fixed seed, so each run meets the same quotients,
    // clamps and luma-0 pixels.
    TestPicture palettePicture(60, 40);
    const uint32_t palette[] = {0x000000, 0x000001, 0x0000FF, 0xFFFFFF,
                                0x010101, 0x808080, 0x0A0000, 0xFF00FF};
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) palettePicture.Set(x, y, palette[rng() % 8]);
    for (const SharpenKernel kernel : RunnableSharpenKernels()) {
        // The seed is reset for each kernel, so every kernel is compared on the same random
        // pictures.
        uint32_t seed = 10;
        for (const auto& s : sizes) {
            const TestPicture p = RandomPicture(s[0], s[1], seed++);
            EXPECT_EQ(Sharpened(p, kernel), ReferenceSharpen(p))
                << s[0] << "x" << s[1] << " " << KernelName(kernel);
        }
        // The palette picture is passed by value to each kernel, so later kernels still see the
        // unsharpened input.
        EXPECT_EQ(Sharpened(palettePicture, kernel), ReferenceSharpen(palettePicture)) << KernelName(kernel);
    }
}

}  // namespace
