// Smooth rotation: the mapping, its fixed point and black margins, smoothing by target size, against a
// plain per-pixel version.

#include <gtest/gtest.h>

#include <cmath>

#include "PixelTestPicture.h"
#include "Rotate.h"

namespace {

// Each target pixel looked up and smoothed on its own, from an untouched copy of the source.
TestPicture ReferenceRotate(const TestPicture& src, int wt, int ht, double angleTenths) {
    TestPicture out(wt, ht);
    const int ws = src.width, hs = src.height;
    const int cxt = wt / 2, cyt = ht / 2, cxs = ws / 2, cys = hs / 2;
    const double d = angleTenths * 0.1;
    const double theta = 3.141592 * d / 180;
    const double C = std::cos(theta), S = std::sin(theta);
    const int kernel[3][3] = {{1, 2, 1}, {2, 4, 2}, {1, 2, 1}};
    for (int y = 0; y < ht; ++y) {
        for (int x = 0; x < wt; ++x) {
            const int dx = x - cxt, dy = ht - y - cyt;
            const double u = dx * C - dy * S, v = dx * S + dy * C;
            const int sx = static_cast<int>(std::trunc(u)) + cxs;
            const int sy = hs - static_cast<int>(std::trunc(v)) - cys;
            uint32_t value = 0;
            if (sx >= 0 && sx < ws && sy >= 0 && sy < hs) {
                if (wt >= 10 || ht >= 10) {
                    int sum[3] = {0, 0, 0}, weights = 0;
                    for (int j = -1; j <= 1; ++j)
                        for (int i = -1; i <= 1; ++i) {
                            const int cx = sx + i, cy = sy + j;
                            if (cx < 0 || cx >= ws || cy < 0 || cy >= hs) continue;
                            const int k = kernel[j + 1][i + 1];
                            const uint32_t p = src.Get(cx, cy);
                            weights += k;
                            sum[0] += k * static_cast<int>(p >> 16);
                            sum[1] += k * static_cast<int>((p >> 8) & 255);
                            sum[2] += k * static_cast<int>(p & 255);
                        }
                    value = static_cast<uint32_t>(sum[0] / weights) << 16 |
                            static_cast<uint32_t>(sum[1] / weights) << 8 |
                            static_cast<uint32_t>(sum[2] / weights);
                } else {
                    value = src.Get(sx, sy);
                }
            }
            out.Set(x, y, value);
        }
    }
    return out;
}

TestPicture Rotated(const TestPicture& src, int wt, int ht, double angleTenths) {
    TestPicture out(wt, ht, 0xFFFFFF);
    EXPECT_EQ(RotatePixels(src.View(), out.View(), angleTenths), 0);
    return out;
}

TEST(PixelRotate, SmallTargetAtZeroShiftsByTheRowRule) {
    // 5 x 3 into 5 x 5, no smoothing: target rows 1 to 3 are source rows 0 to 2, rows 0 and 4 black.
    const TestPicture src = RandomPicture(5, 3, 1);
    const TestPicture out = Rotated(src, 5, 5, 0);
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(out.Get(x, 0), 0u);
        EXPECT_EQ(out.Get(x, 4), 0u);
        for (int y = 0; y < 3; ++y) EXPECT_EQ(out.Get(x, y + 1), src.Get(x, y)) << x << "," << y;
    }
}

TEST(PixelRotate, FixedPointIsOneRowBelowTheMiddleForOddHeights) {
    // Target pixel (Wt div 2, Ht - Ht div 2) receives source pixel (Ws div 2, Hs - Hs div 2), at any angle.
    const TestPicture src = RandomPicture(7, 7, 2);
    for (double angle : {0.0, 123.0, 900.0, -450.0})
        EXPECT_EQ(Rotated(src, 7, 7, angle).Get(3, 4), src.Get(3, 4)) << angle;
}

TEST(PixelRotate, QuarterTurnsPutTheLeftEdgeOnTopOrBottom) {
    // A 9 x 9 picture (no smoothing) with a red band on its left: a clockwise quarter turn carries it
    // to the top, a counter-clockwise one to the bottom.
    TestPicture src(9, 9, 0x808080);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 3; ++x) src.Set(x, y, 0xFF0000);
    auto redRows = [](const TestPicture& p, int from, int to) {
        int n = 0;
        for (int y = from; y < to; ++y)
            for (int x = 0; x < p.width; ++x) n += p.Get(x, y) == 0xFF0000;
        return n;
    };
    const TestPicture cw = Rotated(src, 9, 9, 900), ccw = Rotated(src, 9, 9, -900);
    EXPECT_GE(redRows(cw, 0, 3), 18);
    EXPECT_EQ(redRows(cw, 4, 9), 0);
    EXPECT_GE(redRows(ccw, 6, 9), 9);
    EXPECT_EQ(redRows(ccw, 0, 5), 0);
    EXPECT_EQ(cw, ReferenceRotate(src, 9, 9, 900));
    EXPECT_EQ(ccw, ReferenceRotate(src, 9, 9, -900));
}

TEST(PixelRotate, LargeTargetsAreSmoothedEvenUnturned) {
    // Two halves at angle 0 between 12 x 12 pictures: uniform insides keep their values, the edge softens.
    TestPicture src(12, 12, 0x000000);
    for (int y = 0; y < 12; ++y)
        for (int x = 6; x < 12; ++x) src.Set(x, y, 0xFFFFFF);
    const TestPicture out = Rotated(src, 12, 12, 0);
    EXPECT_EQ(out.Get(2, 5), 0u);
    EXPECT_EQ(out.Get(9, 5), 0xFFFFFFu);
    EXPECT_EQ(out.Get(5, 5), 0x3F3F3Fu);  // 255 * 4 div 16
    EXPECT_EQ(out.Get(6, 5), 0xBFBFBFu);  // 255 * 12 div 16
    EXPECT_EQ(out, ReferenceRotate(src, 12, 12, 0));
}

TEST(PixelRotate, MatchesPlainVersion) {
    struct Case {
        int ws, hs, wt, ht;
        double angle;
    } cases[] = {{40, 30, 50, 50, 123},   {31, 17, 31, 17, 0}, {64, 48, 80, 80, -37.5}, {20, 20, 20, 20, 900},
                 {9, 9, 9, 9, 451},       {1, 1, 12, 12, 0},   {2, 13, 15, 15, 1800},   {25, 11, 10, 3, 3599},
                 {50, 60, 70, 40, -2700}, {33, 33, 9, 9, 12.3}};
    uint32_t seed = 20;
    for (const Case& c : cases) {
        const TestPicture src = RandomPicture(c.ws, c.hs, seed++);
        EXPECT_EQ(Rotated(src, c.wt, c.ht, c.angle), ReferenceRotate(src, c.wt, c.ht, c.angle))
            << c.ws << "x" << c.hs << " into " << c.wt << "x" << c.ht << " by " << c.angle;
    }
}

TEST(PixelRotate, InPlaceReadsTheOriginal) {
    const TestPicture src = RandomPicture(30, 30, 5);
    TestPicture same = src;
    ASSERT_EQ(RotatePixels(same.View(), same.View(), 123), 0);
    EXPECT_EQ(same, ReferenceRotate(src, 30, 30, 123));
}

TEST(PixelRotate, TargetBeyondTheBuffersIsRefusedUntouched) {
    const TestPicture src = RandomPicture(4, 4, 6);
    uint8_t untouched = 0x5A;
    // Only the header is looked at before the refusal.
    const ImageView wide{9801, 1, 0, &untouched}, high{1, 9801, 0, &untouched};
    EXPECT_EQ(RotatePixels(src.View(), wide, 0), -1);
    EXPECT_EQ(RotatePixels(src.View(), high, 0), -1);
    EXPECT_EQ(untouched, 0x5A);
}

}  // namespace
