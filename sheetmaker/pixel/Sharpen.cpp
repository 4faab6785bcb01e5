#include "Sharpen.h"

#include <algorithm>
#include <vector>

namespace {

// One picture row split into channels, as 32-bit lanes so the per-pixel arithmetic vectorises.
struct Planes {
    std::vector<int32_t> r, g, b;
    explicit Planes(int w) : r(w), g(w), b(w) {}
};

void Split(const uint8_t* row, int w, Planes& out) {
    for (int x = 0; x < w; ++x) {
        out.b[x] = row[3 * x];
        out.g[x] = row[3 * x + 1];
        out.r[x] = row[3 * x + 2];
    }
}

// The kernel-weighted 3 x 3 sum div 16 of one channel, for columns 1 .. w - 2.
void Blur(const int32_t* above, const int32_t* center, const int32_t* below, int w, int32_t* column,
          int32_t* out) {
    for (int x = 0; x < w; ++x) column[x] = above[x] + 2 * center[x] + below[x];
    for (int x = 1; x + 1 < w; ++x) out[x] = (column[x - 1] + 2 * column[x] + column[x + 1]) >> 4;
}

// Luma div 255 by shifts: (n + n / 256 + 1) / 256 equals n div 255 for every n up to 255 * 256.
inline int32_t LumaOf(int32_t r, int32_t g, int32_t b) {
    const int32_t n = 28 * r + 77 * g + 151 * b;
    return (n + (n >> 8) + 1) >> 8;
}

// (c * y2) div y clamped to 0..255. The numerator (below 2^17) and y are exact in float. A quotient below
// 256 that is not whole lies at least 1/256 below the next integer, far beyond float's rounding there, so
// the float quotient truncates to the integer one; larger quotients clamp to 255 and negative ones to 0
// whatever the rounding.
inline int32_t Scaled(int32_t c, int32_t y2, int32_t y) {
    const int32_t q = static_cast<int32_t>(static_cast<float>(c * y2) / static_cast<float>(y));
    return std::min(255, std::max(0, q));
}

}  // namespace

void SharpenPixels(const ImageView& picture) {
    const int w = picture.width, h = picture.height;
    if (w < 3 || h < 3) return;  // every pixel is a border pixel
    Planes above(w), center(w), below(w), blur(w), out(w);
    std::vector<int32_t> column(w);
    Split(picture.Row(0), w, above);
    Split(picture.Row(1), w, center);
    for (int y = 1; y + 1 < h; ++y) {
        // Row y + 1 is still untouched; rows y - 1 and y are read from their copies.
        Split(picture.Row(y + 1), w, below);
        Blur(above.r.data(), center.r.data(), below.r.data(), w, column.data(), blur.r.data());
        Blur(above.g.data(), center.g.data(), below.g.data(), w, column.data(), blur.g.data());
        Blur(above.b.data(), center.b.data(), below.b.data(), w, column.data(), blur.b.data());
        // Branch-free over the row, so that it vectorises.
        for (int x = 1; x + 1 < w; ++x) {
            const int32_t R = center.r[x], G = center.g[x], B = center.b[x];
            const int32_t Y = LumaOf(R, G, B);
            const int32_t Yb = LumaOf(blur.r[x], blur.g[x], blur.b[x]);
            // The halving cuts toward zero.
            const int32_t Y2 = Y - (Yb - Y) / 2;
            const int32_t Ysafe = std::max(Y, 1);
            // Luma 0 gives black; the key colour (0, 0, 255) passes through.
            const int32_t shown = -static_cast<int32_t>(Y != 0);
            const int32_t key = -static_cast<int32_t>((R | G | (B ^ 255)) == 0);
            out.r[x] = (R & key) | (Scaled(R, Y2, Ysafe) & shown & ~key);
            out.g[x] = (G & key) | (Scaled(G, Y2, Ysafe) & shown & ~key);
            out.b[x] = (B & key) | (Scaled(B, Y2, Ysafe) & shown & ~key);
        }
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
