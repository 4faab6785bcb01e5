#include "Rotate.h"

#include <cmath>
#include <vector>

#include "PixelPlane.h"

namespace {

// The value every target pixel takes from source pixel (x, y), row after row: the smoothed mean, or the
// pixel itself for small targets. Built whole before the target is written, so a target that shares the
// source's memory never feeds its own samples.
void SampleValues(const ConstImageView& source, bool smooth, std::vector<uint32_t>& out) {
    const int w = source.width, h = source.height;
    out.resize(static_cast<std::size_t>(w) * h);
    if (!smooth) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                out[static_cast<std::size_t>(y) * w + x] = PackBgr(source.Row(y) + 3 * x);
        return;
    }
    // The kernel is 1 2 1 across times 1 2 1 down, and the cells inside the source form a rectangle, so
    // both the sums and the weight sums separate.
    std::vector<int32_t> column(3 * static_cast<std::size_t>(w));
    for (int y = 0; y < h; ++y) {
        const uint8_t* above = y > 0 ? source.Row(y - 1) : nullptr;
        const uint8_t* center = source.Row(y);
        const uint8_t* below = y + 1 < h ? source.Row(y + 1) : nullptr;
        for (int n = 0; n < 3 * w; ++n) column[n] = 2 * center[n];
        if (above)
            for (int n = 0; n < 3 * w; ++n) column[n] += above[n];
        if (below)
            for (int n = 0; n < 3 * w; ++n) column[n] += below[n];
        const int rowWeight = 2 + (above ? 1 : 0) + (below ? 1 : 0);
        uint32_t* dst = out.data() + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            const bool left = x > 0, right = x + 1 < w;
            const int weight = rowWeight * (2 + left + right);
            uint32_t packed = 0;
            for (int ch = 2; ch >= 0; --ch) {
                const int n = 3 * x + ch;
                int32_t sum = 2 * column[n];
                if (left) sum += column[n - 3];
                if (right) sum += column[n + 3];
                packed = packed << 8 | static_cast<uint32_t>(weight == 16 ? sum >> 4 : sum / weight);
            }
            dst[x] = packed;
        }
    }
}

}  // namespace

int RotatePixels(const ConstImageView& source, const ImageView& target, double angleTenths) {
    const int wt = target.width, ht = target.height;
    if (wt > PixelPlane::Side || ht > PixelPlane::Side) return -1;
    const int ws = source.width, hs = source.height;
    const int cxt = wt / 2, cyt = ht / 2, cxs = ws / 2, cys = hs / 2;
    // The circle constant is 3.141592, and the order of operations is kept for the same doubles.
    const double d = angleTenths * 0.1;
    const double theta = 3.141592 * d / 180;
    const double C = std::cos(theta), S = std::sin(theta);

    static std::vector<uint32_t> samples;
    SampleValues(source, wt >= 10 || ht >= 10, samples);

    // dx * C and dx * S per column give the same doubles as computing them per pixel.
    std::vector<double> xc(wt), xs(wt);
    for (int x = 0; x < wt; ++x) {
        const int dx = x - cxt;
        xc[x] = dx * C;
        xs[x] = dx * S;
    }
    for (int y = 0; y < ht; ++y) {
        // The y axis points up, from Ht - y rather than Ht - 1 - y.
        const int dy = ht - y - cyt;
        const double dyS = dy * S, dyC = dy * C;
        uint8_t* row = target.Row(y);
        for (int x = 0; x < wt; ++x) {
            const double u = xc[x] - dyS, v = xs[x] + dyC;
            const int sx = static_cast<int>(u) + cxs;
            const int sy = hs - static_cast<int>(v) - cys;
            uint32_t value = 0;
            if (sx >= 0 && sx < ws && sy >= 0 && sy < hs)
                value = samples[static_cast<std::size_t>(sy) * ws + sx];
            if (x + 1 < wt)
                StoreBgrWide(row + 3 * x, value);
            else
                StoreBgr(row + 3 * x, value);
        }
    }
    return 0;
}
