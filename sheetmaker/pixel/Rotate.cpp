#include "Rotate.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "PixelPlane.h"

namespace {

// The value every target pixel takes from source pixel (x, y), row after row: the smoothed mean, or the
// pixel itself for small targets. One more element past the end holds black for positions outside the
// source. Built whole before the target is written, so a target that shares the source's memory never
// feeds its own samples.
void SampleValues(const ConstImageView& source, bool smooth, std::vector<uint32_t>& out) {
    const int w = source.width, h = source.height;
    const int n = 3 * w;
    out.resize(static_cast<std::size_t>(w) * h + 1);
    out.back() = 0;
    if (!smooth) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                out[static_cast<std::size_t>(y) * w + x] = PackBgr(source.Row(y) + 3 * x);
        return;
    }
    // The kernel is 1 2 1 across times 1 2 1 down, and the cells inside the source form a rectangle, so
    // both the sums and the weight sums separate: a pixel's weight sum is its row's times its column's.
    // Sums reach 16 * 255 and fit 16-bit lanes.
    std::vector<int16_t> column(n), sum(n);
    std::vector<uint8_t> mean(n + 1);  // one spare byte for the wide load of the last pixel
    for (int y = 0; y < h; ++y) {
        const uint8_t* center = source.Row(y);
        for (int i = 0; i < n; ++i) column[i] = static_cast<int16_t>(2 * center[i]);
        if (y > 0) {
            const uint8_t* above = source.Row(y - 1);
            for (int i = 0; i < n; ++i) column[i] = static_cast<int16_t>(column[i] + above[i]);
        }
        if (y + 1 < h) {
            const uint8_t* below = source.Row(y + 1);
            for (int i = 0; i < n; ++i) column[i] = static_cast<int16_t>(column[i] + below[i]);
        }
        for (int i = 3; i + 3 < n; ++i)
            sum[i] = static_cast<int16_t>(column[i - 3] + 2 * column[i] + column[i + 3]);
        // The first and last columns lack a neighbour (a one-pixel-wide source lacks both).
        for (int i = 0; i < 3; ++i)
            sum[i] = static_cast<int16_t>(2 * column[i] + (w > 1 ? column[i + 3] : 0));
        if (w > 1)
            for (int i = n - 3; i < n; ++i) sum[i] = static_cast<int16_t>(column[i - 3] + 2 * column[i]);
        const int rowWeight = 2 + (y > 0) + (y + 1 < h);
        if (rowWeight == 4) {
            for (int i = 3; i + 3 < n; ++i) mean[i] = static_cast<uint8_t>(sum[i] >> 4);
        } else {
            for (int i = 3; i + 3 < n; ++i) mean[i] = static_cast<uint8_t>(sum[i] / (rowWeight * 4));
        }
        for (int x = 0; x<w; x += w> 1 ? w - 1 : 1) {
            const int weight = rowWeight * (2 + (x > 0) + (x + 1 < w));
            for (int i = 3 * x; i < 3 * x + 3; ++i) mean[i] = static_cast<uint8_t>(sum[i] / weight);
        }
        uint32_t* dst = out.data() + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) dst[x] = PackBgrWide(&mean[3 * x]);
    }
}

}  // namespace

int RotatePixels(const ConstImageView& source, const ImageView& target, double angleTenths) {
    const int wt = target.width, ht = target.height;
    if (wt > PixelPlane::Side || ht > PixelPlane::Side) return RotateTargetTooLarge;
    const int ws = source.width, hs = source.height;
    // Sample indexes are ints.
    if (int64_t{ws} * hs >= INT32_MAX) return RotateSourceTooLarge;
    const int cxt = wt / 2, cyt = ht / 2, cxs = ws / 2, cys = hs / 2;
    // The circle constant is 3.141592, and the order of operations is kept for the same doubles.
    const double d = angleTenths * 0.1;
    const double theta = 3.141592 * d / 180;
    const double C = std::cos(theta), S = std::sin(theta);

    // Kept between calls so that turns of photo-sized pictures do not fault in fresh pages each time;
    // rare larger pictures get memory of their own.
    constexpr std::size_t KeptSamples = std::size_t{4096} * 4096;
    static std::vector<uint32_t> kept;
    std::vector<uint32_t> own;
    std::vector<uint32_t>& samples = static_cast<std::size_t>(ws) * hs < KeptSamples ? kept : own;
    SampleValues(source, wt >= 10 || ht >= 10, samples);
    const int outside = static_cast<int>(samples.size() - 1);

    // dx * C and dx * S per column give the same doubles as computing them per pixel.
    std::vector<double> xc(wt), xs(wt);
    std::vector<int> index(wt);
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
        // Where each pixel of the row samples, branch-free so that it vectorises: positions outside the
        // source read the black element past the samples.
        for (int x = 0; x < wt; ++x) {
            const int sx = static_cast<int>(xc[x] - dyS) + cxs;
            const int sy = hs - static_cast<int>(xs[x] + dyC) - cys;
            const bool inside = static_cast<unsigned>(sx) < static_cast<unsigned>(ws) &&
                                static_cast<unsigned>(sy) < static_cast<unsigned>(hs);
            index[x] = inside ? sy * ws + sx : outside;
        }
        // The byte a wide store spills over belongs to the next pixel, written next.
        for (int x = 0; x + 1 < wt; ++x) StoreBgrWide(row + 3 * x, samples[index[x]]);
        if (wt > 0) StoreBgr(row + 3 * (wt - 1), samples[index[wt - 1]]);
    }
    return 0;
}
