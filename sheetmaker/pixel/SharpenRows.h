#pragma once
// The sharpening's row loops, included by Sharpen.cpp for the plain kernel and by SharpenSimd.cpp, which
// compiles the same loops for AVX2. Everything here has internal linkage, so that the two builds of it
// never stand in for each other.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ImageView.h"
#include "SharpenDivision.h"

namespace {

// One picture row split into channels, as 32-bit lanes so the per-pixel arithmetic vectorises.
struct Planes {
    std::vector<int32_t> r, g, b;
    explicit Planes(int w) : r(w), g(w), b(w) {}
};

inline void Split(const uint8_t* row, int w, Planes& out) {
    int32_t *r = out.r.data(), *g = out.g.data(), *b = out.b.data();
    for (int x = 0; x < w; ++x) {
        b[x] = row[3 * x];
        g[x] = row[3 * x + 1];
        r[x] = row[3 * x + 2];
    }
}

// The kernel-weighted 3 x 3 sum div 16 of one channel, for columns 1 .. w - 2.
inline void Blur(const int32_t* above, const int32_t* center, const int32_t* below, int w, int32_t* column,
                 int32_t* out) {
    for (int x = 0; x < w; ++x) column[x] = above[x] + 2 * center[x] + below[x];
    for (int x = 1; x + 1 < w; ++x) out[x] = (column[x - 1] + 2 * column[x] + column[x + 1]) >> 4;
}

// Luma div 255 by shifts: (n + n / 256 + 1) / 256 equals n div 255 for every n up to 255 * 256.
inline int32_t LumaOf(int32_t r, int32_t g, int32_t b) {
    const int32_t n = 28 * r + 77 * g + 151 * b;
    return (n + (n >> 8) + 1) >> 8;
}

// (c * y2) div y clamped to 0..255, for y of 0..256 (0 gives 0). A negative product clamps to 0 whatever
// the quotient; one of 256 * y or more to 255, which (256 * y - 1) div y gives as well. What remains is
// exactly the division by reciprocal (SharpenDivision.h).
inline int32_t Scaled(int32_t c, int32_t y2, int32_t y, uint32_t reciprocal) {
    const int32_t n = std::min(std::max(c * y2, 0), std::max(256 * y - 1, 0));
    return static_cast<int32_t>((static_cast<uint32_t>(n) * reciprocal) >> SharpenReciprocalShift);
}

// The rows the per-pixel step reads and writes, one plane per channel.
struct PixelRows {
    const int32_t *r, *g, *b;     // the row itself
    const int32_t *br, *bg, *bb;  // its blur
    int32_t *outR, *outG, *outB;
};

// The per-pixel step for columns [from, to), branch-free so that it vectorises.
inline void PixelStep(const PixelRows& p, int from, int to, const uint32_t* reciprocals) {
    for (int x = from; x < to; ++x) {
        const int32_t R = p.r[x], G = p.g[x], B = p.b[x];
        const int32_t Y = LumaOf(R, G, B);
        const int32_t Yb = LumaOf(p.br[x], p.bg[x], p.bb[x]);
        // The halving cuts toward zero.
        const int32_t Y2 = Y - (Yb - Y) / 2;
        // Luma 0 has the reciprocal 0 and gives black.
        const uint32_t m = reciprocals[Y];
        // The key colour (0, 0, 255) passes through.
        const int32_t key = -static_cast<int32_t>((R | G | (B ^ 255)) == 0);
        p.outR[x] = (R & key) | (Scaled(R, Y2, Y, m) & ~key);
        p.outG[x] = (G & key) | (Scaled(G, Y2, Y, m) & ~key);
        p.outB[x] = (B & key) | (Scaled(B, Y2, Y, m) & ~key);
    }
}

// Step is PixelStep or a vectorised variant with the same results.
template <void (*Step)(const PixelRows&, int, int, const uint32_t*)>
void SharpenRows(const ImageView& picture) {
    const int w = picture.width, h = picture.height;
    if (w < 3 || h < 3) return;  // every pixel is a border pixel
    Planes above(w), center(w), below(w), blur(w), out(w);
    std::vector<int32_t> column(w);
    const uint32_t* reciprocals = SharpenReciprocals();
    Split(picture.Row(0), w, above);
    Split(picture.Row(1), w, center);
    for (int y = 1; y + 1 < h; ++y) {
        // Row y + 1 is still untouched; rows y - 1 and y are read from their copies.
        Split(picture.Row(y + 1), w, below);
        Blur(above.r.data(), center.r.data(), below.r.data(), w, column.data(), blur.r.data());
        Blur(above.g.data(), center.g.data(), below.g.data(), w, column.data(), blur.g.data());
        Blur(above.b.data(), center.b.data(), below.b.data(), w, column.data(), blur.b.data());
        Step(PixelRows{center.r.data(), center.g.data(), center.b.data(), blur.r.data(), blur.g.data(),
                       blur.b.data(), out.r.data(), out.g.data(), out.b.data()},
             1, w - 1, reciprocals);
        uint8_t* row = picture.Row(y);
        for (int x = 1; x + 1 < w; ++x) {
            row[3 * x] = static_cast<uint8_t>(out.b[x]);
            row[3 * x + 1] = static_cast<uint8_t>(out.g[x]);
            row[3 * x + 2] = static_cast<uint8_t>(out.r[x]);
        }
        std::swap(above, center);
        std::swap(center, below);
    }
}

}  // namespace
