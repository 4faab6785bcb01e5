#include "AreaShrink.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// All spans of one axis as runs of a fixed number of taps: short spans are padded with weight 0 so the
// inner loops have a fixed trip count.
struct Axis {
    int taps = 0;
    std::vector<int> first;
    std::vector<uint32_t> weights;  // taps per target index
    std::vector<double> inverseSum;
    uint32_t maxSum = 0;
    // The same weights two at a time, w[t] | w[t + 1] << 16, padded to an even count.
    int pairs = 0;
    std::vector<uint32_t> pairWeights;

    Axis(int sourceLength, int targetLength) {
        std::vector<SpanWeights> spans;
        for (int t = 0; t < targetLength; ++t) {
            spans.push_back(AreaSpan(t, sourceLength, targetLength));
            taps = std::max(taps, static_cast<int>(spans.back().weights.size()));
        }
        for (const SpanWeights& span : spans) {
            first.push_back(span.first);
            uint32_t sum = 0;
            for (int k = 0; k < taps; ++k) {
                const uint32_t w = k < static_cast<int>(span.weights.size()) ? span.weights[k] : 0;
                weights.push_back(w);
                sum += w;
            }
            inverseSum.push_back(1.0 / sum);
            maxSum = std::max(maxSum, sum);
        }
        pairs = (taps + 1) / 2;
        for (int t = 0; t < targetLength; ++t)
            for (int k = 0; k < 2 * pairs; k += 2) {
                const uint32_t* w = weights.data() + static_cast<std::size_t>(t) * taps;
                pairWeights.push_back(w[k] | (k + 1 < taps ? w[k + 1] : 0) << 16);
            }
    }
};

// Target rows done per band: the column sums of a band stay in cache for the second pass.
constexpr int BandRows = 128;
// How many columns ahead the passes fetch: each column is on its own page, beyond the prefetcher's reach.
constexpr int PrefetchColumns = 4;

#if defined(__SSE2__)
// The weighted sums of one span of packed pixels, two pixels per step: their bytes side by side as
// B0 B1 G0 G1 R0 R1 0 0 in 16-bit lanes, times w0 w1 w0 w1 ..., added in pairs into B, G, R, 0. Pairs
// is the axis's pair count when small enough to unroll, else 0. A span of odd length reads one pixel
// past its end with weight 0 (the planes keep slack after their last element).
template <int Pairs>
inline __m128i SpanSum(const uint32_t* p, const uint32_t* pairWeights, int pairs) {
    const __m128i zero = _mm_setzero_si128();
    __m128i acc = zero;
    for (int t = 0; t < (Pairs ? Pairs : pairs); ++t) {
        const __m128i two = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 2 * t));
        const __m128i mixed = _mm_unpacklo_epi8(_mm_unpacklo_epi8(two, _mm_srli_si128(two, 4)), zero);
        acc = _mm_add_epi32(acc, _mm_madd_epi16(mixed, _mm_set1_epi32(static_cast<int>(pairWeights[t]))));
    }
    return acc;
}
#endif

// First pass: per source column, the row-weighted sums of each target row of the band, by channel.
template <int Pairs>
void ColumnSums(const PixelPlane& source, int sw, const Axis& rows, int i0, int n, uint32_t* sr, uint32_t* sg,
                uint32_t* sb) {
    const int firstRow = rows.first[i0], lastRow = rows.first[i0 + n - 1] + 2 * rows.pairs;
    for (int c = 0; c < sw; ++c) {
        if (c + PrefetchColumns < sw) {
            const uint32_t* ahead = source.Column(c + PrefetchColumns);
            for (int r = firstRow; r < lastRow; r += 16) __builtin_prefetch(ahead + r);
        }
        const uint32_t* col = source.Column(c);
        uint32_t* outR = sr + static_cast<std::size_t>(c) * BandRows;
        uint32_t* outG = sg + static_cast<std::size_t>(c) * BandRows;
        uint32_t* outB = sb + static_cast<std::size_t>(c) * BandRows;
        int k = 0;
#if defined(__SSE2__)
        const auto span = [&](int item) {
            const int i = i0 + item;
            return SpanSum<Pairs>(col + rows.first[i],
                                  rows.pairWeights.data() + static_cast<std::size_t>(i) * rows.pairs,
                                  rows.pairs);
        };
        // Four target rows at a time, turned from pixel order (B, G, R, 0) into channel order.
        for (; k + 4 <= n; k += 4) {
            const __m128i a0 = span(k), a1 = span(k + 1), a2 = span(k + 2), a3 = span(k + 3);
            const __m128i bg01 = _mm_unpacklo_epi32(a0, a1), bg23 = _mm_unpacklo_epi32(a2, a3);
            const __m128i r01 = _mm_unpackhi_epi32(a0, a1), r23 = _mm_unpackhi_epi32(a2, a3);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(outB + k), _mm_unpacklo_epi64(bg01, bg23));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(outG + k), _mm_unpackhi_epi64(bg01, bg23));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(outR + k), _mm_unpacklo_epi64(r01, r23));
        }
#endif
        for (; k < n; ++k) {
            const int i = i0 + k;
            const uint32_t* p = col + rows.first[i];
            const uint32_t* w = rows.weights.data() + static_cast<std::size_t>(i) * rows.taps;
            uint32_t r = 0, g = 0, b = 0;
            for (int t = 0; t < rows.taps; ++t) {
                r += w[t] * (p[t] >> 16);
                g += w[t] * ((p[t] >> 8) & 0xFF);
                b += w[t] * (p[t] & 0xFF);
            }
            outR[k] = r;
            outG[k] = g;
            outB[k] = b;
        }
        // The second pass runs over whole bands; rows past the picture weigh in as 0.
        for (k = n; k < BandRows; ++k) outR[k] = outG[k] = outB[k] = 0;
    }
}

// A quotient of at most 256 that is an exact integer or at least 1 / 10^8 below the next one, computed
// with a reciprocal: the bias lifts exact results over rounding error and stays below that gap.
constexpr double QuotientBias = 1.0 / (1 << 30);

// Second pass: per target column, the column-weighted sums of the first pass, divided by the weight
// sums, stored in the result plane and written to the target rows of the band. Acc is int32_t when
// the sums are known to fit, else int64_t.
template <typename Acc>
bool RowSums(const Axis& cols, const Axis& rows, int i0, int n, const uint32_t* sr, const uint32_t* sg,
             const uint32_t* sb, PixelPlane& result, const ImageView& target,
             const std::function<bool()>& pump) {
    const int w = target.width, h = target.height;
    uint8_t* rowPtr[BandRows];
    for (int k = 0; k < n; ++k) rowPtr[k] = target.Row(i0 + k);
    // The band's row inverses, padded past the last row.
    double rowInverse[BandRows];
    for (int k = 0; k < BandRows; ++k) rowInverse[k] = k < n ? rows.inverseSum[i0 + k] : 1.0;
    for (int j = 0; j < w; ++j) {
        if (pump && !pump()) return false;
        if (j + PrefetchColumns < w) __builtin_prefetch(result.Column(j + PrefetchColumns) + i0, 1);
        Acc ar[BandRows] = {}, ag[BandRows] = {}, ab[BandRows] = {};
        const uint32_t* wt = cols.weights.data() + static_cast<std::size_t>(j) * cols.taps;
        for (int t = 0; t < cols.taps; ++t) {
            const Acc wc = static_cast<Acc>(wt[t]);
            if (wc == 0) continue;
            const std::size_t base = static_cast<std::size_t>(cols.first[j] + t) * BandRows;
            for (int k = 0; k < BandRows; ++k) {
                ar[k] += wc * static_cast<Acc>(sr[base + k]);
                ag[k] += wc * static_cast<Acc>(sg[base + k]);
                ab[k] += wc * static_cast<Acc>(sb[base + k]);
            }
        }
        // Straight loops over the whole band, so that they vectorise.
        const double colInverse = cols.inverseSum[j];
        uint32_t packed[BandRows], shown[BandRows];
        for (int k = 0; k < BandRows; ++k) {
            const double inverse = colInverse * rowInverse[k];
            const int32_t r = static_cast<int32_t>(static_cast<double>(ar[k]) * inverse + QuotientBias);
            const int32_t g = static_cast<int32_t>(static_cast<double>(ag[k]) * inverse + QuotientBias);
            const int32_t b = static_cast<int32_t>(static_cast<double>(ab[k]) * inverse + QuotientBias);
            packed[k] = static_cast<uint32_t>(r << 16 | g << 8 | b);
            // Pixels whose luma (28 R + 77 G + 151 B) div 255 is 0 are shown black, except on the border.
            shown[k] = 28 * r + 77 * g + 151 * b < 255 ? 0 : packed[k];
        }
        if (j == 0 || j == w - 1) std::copy(packed, packed + n, shown);
        if (i0 == 0) shown[0] = packed[0];
        if (i0 + n == h) shown[n - 1] = packed[n - 1];
        std::copy(packed, packed + n, result.Column(j) + i0);
        for (int k = 0; k < n; ++k) {
            // Columns go left to right, so the byte a wide store spills over is written next.
            if (j + 1 < w)
                StoreBgrWide(rowPtr[k] + 3 * j, shown[k]);
            else
                StoreBgr(rowPtr[k] + 3 * j, shown[k]);
        }
    }
    return true;
}

void ColumnSumsFor(const PixelPlane& source, int sw, const Axis& rows, int i0, int n, uint32_t* sr,
                   uint32_t* sg, uint32_t* sb) {
    switch (rows.pairs) {
        case 1:
            return ColumnSums<1>(source, sw, rows, i0, n, sr, sg, sb);
        case 2:
            return ColumnSums<2>(source, sw, rows, i0, n, sr, sg, sb);
        default:
            return ColumnSums<0>(source, sw, rows, i0, n, sr, sg, sb);
    }
}

}  // namespace

bool AreaAverage(const PixelPlane& source, int sw, int sh, PixelPlane& result, const ImageView& target,
                 const std::function<bool()>& pump) {
    const int w = target.width, h = target.height;
    const Axis cols(sw, w), rows(sh, h);
    const bool narrow = uint64_t{255} * rows.maxSum * cols.maxSum <= INT32_MAX;
    // The band's first-pass sums, kept between calls so that large reductions do not fault in fresh pages.
    static std::vector<uint32_t> sums;
    sums.resize(std::max(sums.size(), static_cast<std::size_t>(sw) * BandRows * 3));
    uint32_t* sr = sums.data();
    uint32_t* sg = sr + static_cast<std::size_t>(sw) * BandRows;
    uint32_t* sb = sg + static_cast<std::size_t>(sw) * BandRows;
    // Marked first: a stopped call has written part of the extent.
    result.MarkWritten(w, h);
    for (int i0 = 0; i0 < h; i0 += BandRows) {
        const int n = std::min(BandRows, h - i0);
        ColumnSumsFor(source, sw, rows, i0, n, sr, sg, sb);
        const bool done = narrow ? RowSums<int32_t>(cols, rows, i0, n, sr, sg, sb, result, target, pump)
                                 : RowSums<int64_t>(cols, rows, i0, n, sr, sg, sb, result, target, pump);
        if (!done) return false;
    }
    return true;
}
