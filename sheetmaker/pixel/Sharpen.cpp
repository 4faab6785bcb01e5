#include "Sharpen.h"

#include <algorithm>
#include <cstring>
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

inline int32_t LumaOf(int32_t r, int32_t g, int32_t b) { return (28 * r + 77 * g + 151 * b) / 255; }

// (c * y2) div y clamped to 0..255. The quotient is at most 97920 / 1 and its fraction, when not 0, is at
// least 1/256 from the next integer, far beyond float's rounding at these sizes, so the float quotient
// truncates to the exact integer one. Negative numerators clamp to 0 whatever the rounding.
inline int32_t Scaled(int32_t c, int32_t y2, int32_t y) {
    const float q = static_cast<float>(c * y2) / static_cast<float>(y);
    return static_cast<int32_t>(std::min(255.0f, std::max(0.0f, q)));
}

}  // namespace

void SharpenPixels(const ImageView& picture) {
    const int w = picture.width, h = picture.height;
    if (w < 3 || h < 3) return;  // every pixel is a border pixel
    Planes above(w), center(w), below(w), blur(w), out(w);
    std::vector<int32_t> column(w), luma(w), blurLuma(w);
    Split(picture.Row(0), w, above);
    Split(picture.Row(1), w, center);
    for (int y = 1; y + 1 < h; ++y) {
        // Row y + 1 is still untouched; rows y - 1 and y are read from their copies.
        Split(picture.Row(y + 1), w, below);
        Blur(above.r.data(), center.r.data(), below.r.data(), w, column.data(), blur.r.data());
        Blur(above.g.data(), center.g.data(), below.g.data(), w, column.data(), blur.g.data());
        Blur(above.b.data(), center.b.data(), below.b.data(), w, column.data(), blur.b.data());
        for (int x = 1; x + 1 < w; ++x) {
            const int32_t Y = LumaOf(center.r[x], center.g[x], center.b[x]);
            const int32_t Yb = LumaOf(blur.r[x], blur.g[x], blur.b[x]);
            // The halving cuts toward zero.
            const int32_t Y2 = Y - (Yb - Y) / 2;
            const int32_t Ysafe = std::max(Y, 1);
            const bool black = Y == 0;
            out.r[x] = black ? 0 : Scaled(center.r[x], Y2, Ysafe);
            out.g[x] = black ? 0 : Scaled(center.g[x], Y2, Ysafe);
            out.b[x] = black ? 0 : Scaled(center.b[x], Y2, Ysafe);
        }
        uint8_t* row = picture.Row(y);
        for (int x = 1; x + 1 < w; ++x) {
            // The key colour passes through.
            if (center.r[x] == 0 && center.g[x] == 0 && center.b[x] == 255) continue;
            row[3 * x] = static_cast<uint8_t>(out.b[x]);
            row[3 * x + 1] = static_cast<uint8_t>(out.g[x]);
            row[3 * x + 2] = static_cast<uint8_t>(out.r[x]);
        }
        std::swap(above, center);
        std::swap(center, below);
    }
}
