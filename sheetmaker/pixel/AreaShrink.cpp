#include "AreaShrink.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

int ShrinkRefusal(int sw, int sh, int w, int h) {
    // Callers never pass empty sizes; refuse them before the ratios divide by them.
    if (sw <= 0 || sh <= 0 || w <= 0 || h <= 0) return -11;
    // Ratios in whole hundredths, truncated before they are compared.
    if (std::abs(sw * 100 / sh - w * 100 / h) > 3) return -10;
    if (sw == w && sh == h) return ShrinkSameSize;
    if (sw > PixelPlane::Side || sh > PixelPlane::Side) return -12;
    if (w > PixelPlane::Side || h > PixelPlane::Side) return -13;
    if (w * 100 < sw || h * 100 < sh) return -14;
    if (sw <= w || sh <= h) return -15;
    return 0;
}

SpanWeights AreaSpan(int index, int sourceLength, int targetLength) {
    // Products reach 9800 * 9800 * 100, beyond 32 bits.
    const int64_t a = int64_t{index} * sourceLength * 100 / targetLength;
    const int64_t b = int64_t{index + 1} * sourceLength * 100 / targetLength - 1;
    const int c0 = static_cast<int>(a / 100), c1 = static_cast<int>(b / 100);
    SpanWeights span;
    span.first = c0;
    span.weights.assign(c1 - c0 + 1, 100);
    span.weights.front() = static_cast<int>((c0 + 1) * 100 - a);
    // Applied last, so a span of one pixel gets this weight; it is one hundredth short and may be 0.
    span.weights.back() = static_cast<int>(b - int64_t{c1} * 100);
    return span;
}

namespace {

// All spans of one axis, flattened.
struct Axis {
    std::vector<int> first, count, offset;
    std::vector<uint32_t> weights, sum;
    uint32_t maxSum = 0;
    std::vector<double> inverseSum;

    Axis(int sourceLength, int targetLength) {
        for (int t = 0; t < targetLength; ++t) {
            const SpanWeights span = AreaSpan(t, sourceLength, targetLength);
            first.push_back(span.first);
            count.push_back(static_cast<int>(span.weights.size()));
            offset.push_back(static_cast<int>(weights.size()));
            uint32_t s = 0;
            for (int w : span.weights) {
                weights.push_back(static_cast<uint32_t>(w));
                s += static_cast<uint32_t>(w);
            }
            sum.push_back(s);
            inverseSum.push_back(1.0 / s);
            maxSum = std::max(maxSum, s);
        }
    }
};

// Target rows done per band: the column sums of a band stay in cache for the second pass.
constexpr int BandRows = 32;

// The three channels of a packed pixel spread 21 bits apart, so one multiply-add weighs all three.
inline uint64_t Spread(uint32_t v) {
    return (v & 0xFFu) | (uint64_t{v & 0xFF00u} << 13) | (uint64_t{v & 0xFF0000u} << 26);
}

// First pass: per source column, the row-weighted sums of each target row of the band.
template <bool Swar>
void ColumnSums(const PixelPlane& source, int sw, const Axis& rows, int i0, int n, uint32_t* sr, uint32_t* sg,
                uint32_t* sb) {
    for (int c = 0; c < sw; ++c) {
        const uint32_t* col = source.Column(c);
        uint32_t* outR = sr + static_cast<std::size_t>(c) * BandRows;
        uint32_t* outG = sg + static_cast<std::size_t>(c) * BandRows;
        uint32_t* outB = sb + static_cast<std::size_t>(c) * BandRows;
        for (int k = 0; k < n; ++k) {
            const int i = i0 + k;
            const uint32_t* p = col + rows.first[i];
            const uint32_t* w = rows.weights.data() + rows.offset[i];
            const int m = rows.count[i];
            if (Swar) {
                uint64_t s = 0;
                for (int t = 0; t < m; ++t) s += w[t] * Spread(p[t]);
                outB[k] = static_cast<uint32_t>(s & 0x1FFFFF);
                outG[k] = static_cast<uint32_t>((s >> 21) & 0x1FFFFF);
                outR[k] = static_cast<uint32_t>(s >> 42);
            } else {
                uint32_t r = 0, g = 0, b = 0;
                for (int t = 0; t < m; ++t) {
                    const uint32_t v = p[t];
                    r += w[t] * (v >> 16);
                    g += w[t] * ((v >> 8) & 0xFF);
                    b += w[t] * (v & 0xFF);
                }
                outR[k] = r;
                outG[k] = g;
                outB[k] = b;
            }
        }
    }
}

// A quotient of at most 256 that is an exact integer or at least 1 / 10^8 below the next one, computed
// with a reciprocal: the bias lifts exact results over rounding error and stays below that gap.
constexpr double QuotientBias = 1.0 / (1 << 30);

inline uint32_t Quotient(uint64_t sum, double inverse) {
    return static_cast<uint32_t>(static_cast<double>(sum) * inverse + QuotientBias);
}

// Second pass: per target column, the column-weighted sums of the first pass, divided by the weight
// sums, stored in the result plane and written to the target rows of the band.
template <typename Acc>
void RowSums(const Axis& cols, const Axis& rows, int i0, int n, const uint32_t* sr, const uint32_t* sg,
             const uint32_t* sb, PixelPlane& result, const ImageView& target,
             const std::function<void()>& pump) {
    const int w = target.width, h = target.height;
    uint8_t* rowPtr[BandRows];
    for (int k = 0; k < n; ++k) rowPtr[k] = target.Row(i0 + k);
    for (int j = 0; j < w; ++j) {
        if (pump) pump();
        Acc ar[BandRows] = {}, ag[BandRows] = {}, ab[BandRows] = {};
        const uint32_t* wt = cols.weights.data() + cols.offset[j];
        for (int t = 0; t < cols.count[j]; ++t) {
            const std::size_t base = static_cast<std::size_t>(cols.first[j] + t) * BandRows;
            const Acc wc = wt[t];
            for (int k = 0; k < BandRows; ++k) {
                ar[k] += wc * sr[base + k];
                ag[k] += wc * sg[base + k];
                ab[k] += wc * sb[base + k];
            }
        }
        uint32_t* out = result.Column(j) + i0;
        const bool borderColumn = j == 0 || j == w - 1;
        for (int k = 0; k < n; ++k) {
            const int i = i0 + k;
            const double inverse = cols.inverseSum[j] * rows.inverseSum[i];
            const uint32_t r = Quotient(ar[k], inverse);
            const uint32_t g = Quotient(ag[k], inverse);
            const uint32_t b = Quotient(ab[k], inverse);
            const uint32_t packed = r << 16 | g << 8 | b;
            out[k] = packed;
            const bool border = borderColumn || i == 0 || i == h - 1;
            // Interior pixels whose luma rounds down to 0 become pure black.
            StoreBgr(rowPtr[k] + 3 * j, border || Luma(r, g, b) != 0 ? packed : 0);
        }
    }
}

}  // namespace

void AreaAverage(const PixelPlane& source, int sw, int sh, PixelPlane& result, const ImageView& target,
                 const std::function<void()>& pump) {
    const int w = target.width, h = target.height;
    const Axis cols(sw, w), rows(sh, h);
    // Each channel of a column sum is at most 255 times a row weight sum; the SWAR lanes hold 21 bits.
    const bool swar = uint64_t{255} * rows.maxSum < (uint64_t{1} << 21);
    const bool narrow = uint64_t{255} * rows.maxSum * cols.maxSum <= UINT32_MAX;
    // The band's first-pass sums; rows past the end of the last band hold stale sums that are never stored.
    std::vector<uint32_t> sums(static_cast<std::size_t>(sw) * BandRows * 3, 0);
    uint32_t* sr = sums.data();
    uint32_t* sg = sr + static_cast<std::size_t>(sw) * BandRows;
    uint32_t* sb = sg + static_cast<std::size_t>(sw) * BandRows;
    for (int i0 = 0; i0 < h; i0 += BandRows) {
        const int n = std::min(BandRows, h - i0);
        if (swar)
            ColumnSums<true>(source, sw, rows, i0, n, sr, sg, sb);
        else
            ColumnSums<false>(source, sw, rows, i0, n, sr, sg, sb);
        if (narrow)
            RowSums<uint32_t>(cols, rows, i0, n, sr, sg, sb, result, target, pump);
        else
            RowSums<uint64_t>(cols, rows, i0, n, sr, sg, sb, result, target, pump);
    }
    result.MarkWritten(w, h);
}
