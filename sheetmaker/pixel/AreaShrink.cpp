#include "AreaShrink.h"

#include "AreaShrinkKernels.h"
#include "HelperThread.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include <atomic>
#include <exception>
#include <functional>
#include <new>
#include <vector>

int ShrinkRefusal(int sw, int sh, int w, int h) {
    // Callers never pass empty sizes; refuse them before the ratios divide by them.
    if (sw <= 0 || sh <= 0 || w <= 0 || h <= 0) return ShrinkNoSize;
    // Ratios in whole hundredths, truncated before they are compared.
    if (std::abs(sw * 100 / sh - w * 100 / h) > 3) return ShrinkProportionsDiffer;
    if (sw == w && sh == h) return ShrinkSameSize;
    if (sw > PixelPlane::Side || sh > PixelPlane::Side) return ShrinkSourceTooLarge;
    if (w > PixelPlane::Side || h > PixelPlane::Side) return ShrinkTargetTooLarge;
    if (w * 100 < sw || h * 100 < sh) return ShrinkBeyondHundredth;
    if (sw <= w || sh <= h) return ShrinkNotSmaller;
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

    Axis(int sourceLength, int targetLength) {
        std::vector<SpanWeights> spans;
        for (int t = 0; t < targetLength; ++t) {
            spans.push_back(AreaSpan(t, sourceLength, targetLength));
            taps = std::max(taps, static_cast<int>(spans.back().weights.size()));
        }
        for (const SpanWeights& span : spans) {
            // A padded span starts early enough that its taps stay inside the source.
            const int start = std::min(span.first, sourceLength - taps);
            const int skip = span.first - start;
            first.push_back(start);
            uint32_t sum = 0;
            for (int k = 0; k < taps; ++k) {
                const int at = k - skip;
                const uint32_t w =
                    at >= 0 && at < static_cast<int>(span.weights.size()) ? span.weights[at] : 0;
                weights.push_back(w);
                sum += w;
            }
            inverseSum.push_back(1.0 / sum);
            maxSum = std::max(maxSum, sum);
        }
    }
};

// A quotient of at most 256 that is an exact integer or at least 1 / 10^8 below the next one, computed
// with a reciprocal: the bias lifts exact results over rounding error and stays below that gap.
constexpr double QuotientBias = 1.0 / (1 << 30);

// First pass of one target row: the row-weighted sums of its source rows, byte by byte (blue, green, red
// of every source column). Sums stay below 255 x 10^4.
template <typename RowOf>
void RowSums(const RowKernels& kernels, int width, const RowOf& rowOf, const Axis& rows, int i,
             uint32_t* sums) {
    const std::size_t n = static_cast<std::size_t>(width) * 3;
    const uint32_t* w = rows.weights.data() + static_cast<std::size_t>(i) * rows.taps;
    const int r0 = rows.first[i];
    int t = 0;
    while (t < rows.taps && w[t] == 0) ++t;
    kernels.Set(sums, rowOf(r0 + t), n, w[t]);
    for (++t; t < rows.taps; ++t) {
        if (w[t] != 0) kernels.Add(sums, rowOf(r0 + t), n, w[t]);
    }
}

RowKernels KernelsFor(ShrinkKernel kernel) {
#if LUMORA_X86_KERNELS
    if (kernel == ShrinkKernel::Sse2) return Sse2RowKernels;
    if (kernel == ShrinkKernel::Avx2 && ProcessorRunsAvx2()) return Avx2RowKernels;
#endif
    return {SetRowPlain, AddRowPlain};
}

// Second pass of one target row: the column-weighted sums of the first pass for every target column,
// divided by the weight sums, written as blue, green, red; interior pixels of luma 0 turn black. Acc is
// uint32_t when the sums are known to fit, else uint64_t.
template <typename Acc, int Taps>
void ColumnSums(const Axis& cols, const Axis& rows, int i, int h, const uint32_t* sums, uint8_t* out) {
    const int w = static_cast<int>(cols.first.size());
    const int taps = Taps ? Taps : cols.taps;
    const double rowInverse = rows.inverseSum[i];
    const bool innerRow = i > 0 && i < h - 1;
    for (int j = 0; j < w; ++j) {
        const uint32_t* wt = cols.weights.data() + static_cast<std::size_t>(j) * taps;
        const uint32_t* p = sums + static_cast<std::size_t>(cols.first[j]) * 3;
        Acc b = 0, g = 0, r = 0;
        for (int t = 0; t < taps; ++t) {
            const Acc wc = wt[t];
            b += wc * p[3 * t];
            g += wc * p[3 * t + 1];
            r += wc * p[3 * t + 2];
        }
        const double inverse = cols.inverseSum[j] * rowInverse;
        const int32_t R = static_cast<int32_t>(static_cast<double>(r) * inverse + QuotientBias);
        const int32_t G = static_cast<int32_t>(static_cast<double>(g) * inverse + QuotientBias);
        const int32_t B = static_cast<int32_t>(static_cast<double>(b) * inverse + QuotientBias);
        // Pixels whose luma (28 R + 77 G + 151 B) div 255 is 0 are shown black, except on the border.
        const bool black = innerRow && j > 0 && j < w - 1 && 28 * R + 77 * G + 151 * B < 255;
        uint8_t* q = out + 3 * j;
        q[0] = black ? 0 : static_cast<uint8_t>(B);
        q[1] = black ? 0 : static_cast<uint8_t>(G);
        q[2] = black ? 0 : static_cast<uint8_t>(R);
    }
}

template <typename Acc>
void ColumnSumsFor(const Axis& cols, const Axis& rows, int i, int h, const uint32_t* sums, uint8_t* out) {
    switch (cols.taps) {
        case 2:
            return ColumnSums<Acc, 2>(cols, rows, i, h, sums, out);
        case 3:
            return ColumnSums<Acc, 3>(cols, rows, i, h, sums, out);
        case 4:
            return ColumnSums<Acc, 4>(cols, rows, i, h, sums, out);
        case 5:
            return ColumnSums<Acc, 5>(cols, rows, i, h, sums, out);
        default:
            return ColumnSums<Acc, 0>(cols, rows, i, h, sums, out);
    }
}

// Target rows per piece of work handed to a thread.
constexpr int RowsPerPiece = 16;

}  // namespace

void SetRowPlain(uint32_t* sums, const uint8_t* row, std::size_t n, uint32_t weight) {
    for (std::size_t k = 0; k < n; ++k) sums[k] = weight * row[k];
}

void AddRowPlain(uint32_t* sums, const uint8_t* row, std::size_t n, uint32_t weight) {
    for (std::size_t k = 0; k < n; ++k) sums[k] += weight * row[k];
}

std::vector<ShrinkKernel> RunnableShrinkKernels() {
    std::vector<ShrinkKernel> kernels{ShrinkKernel::Plain};
#if LUMORA_X86_KERNELS
    kernels.push_back(ShrinkKernel::Sse2);
    if (ProcessorRunsAvx2()) kernels.push_back(ShrinkKernel::Avx2);
#endif
    return kernels;
}

ShrinkKernel FastestShrinkKernel() {
    static const ShrinkKernel fastest = RunnableShrinkKernels().back();
    return fastest;
}

void AreaShrink(const ConstImageView& source, const ImageView& target, int threads, ShrinkKernel kernel) {
    const RowKernels kernels = KernelsFor(kernel);
    const int w = target.width, h = target.height;
    const Axis cols(source.width, w), rows(source.height, h);
    const bool narrow = uint64_t{255} * rows.maxSum * cols.maxSum <= UINT32_MAX;
    const std::size_t sumCount = static_cast<std::size_t>(source.width) * 3;
    std::atomic<int> next{0};
    const int pieces = (h + RowsPerPiece - 1) / RowsPerPiece;
    // Pieces of target rows taken one after the other until none is left, with one thread's sums.
    const auto takePieces = [&](std::vector<uint32_t>& sums) {
        for (int piece = next++; piece < pieces; piece = next++) {
            const int end = std::min(h, (piece + 1) * RowsPerPiece);
            for (int i = piece * RowsPerPiece; i < end; ++i) {
                RowSums(
                    kernels, source.width, [&source](int r) { return source.Row(r); }, rows, i, sums.data());
                if (narrow)
                    ColumnSumsFor<uint32_t>(cols, rows, i, h, sums.data(), target.Row(i));
                else
                    ColumnSumsFor<uint64_t>(cols, rows, i, h, sums.data(), target.Row(i));
            }
        }
    };
    // A helper without memory for its sums takes no piece: the others do its share.
    const auto helperWork = [&] {
        std::vector<uint32_t> sums;
        try {
            sums.resize(sumCount);
        } catch (const std::bad_alloc&) {
            return;
        }
        takePieces(sums);
    };
    // Each helper needs enough rows to be worth starting. One that cannot start is the last one tried: it
    // runs when joined, and finds no piece left, since this thread takes pieces alongside the others
    // until none is left.
    threads = std::max(1, std::min(threads, pieces));
    std::vector<HelperThread> helpers(static_cast<std::size_t>(threads - 1));
    for (HelperThread& helper : helpers)
        if (!helper.Start(std::ref(helperWork))) break;
    // Without memory for its own sums this thread leaves the rows to the helpers; the call fails only
    // when no thread could take them.
    std::exception_ptr ownFailure;
    try {
        std::vector<uint32_t> sums(sumCount);
        takePieces(sums);
    } catch (const std::bad_alloc&) {
        ownFailure = std::current_exception();
    }
    for (HelperThread& helper : helpers) helper.Join();
    if (ownFailure && next < pieces) std::rethrow_exception(ownFailure);
}

void AreaShrinkRows(int sw, int sh, const std::function<void(uint8_t*)>& nextRow, const ImageView& target,
                    ShrinkKernel kernel, const std::function<void(int)>& rowsDone) {
    const RowKernels kernels = KernelsFor(kernel);
    const int w = target.width, h = target.height;
    const Axis cols(sw, w), rows(sh, h);
    const bool narrow = uint64_t{255} * rows.maxSum * cols.maxSum <= UINT32_MAX;
    // The last rows.taps source rows, row r in slot r % taps: a target row needs rows from first[i] on,
    // and first[i] never goes back.
    const std::size_t rowBytes = static_cast<std::size_t>(sw) * 3;
    std::vector<uint8_t> ring(rowBytes * static_cast<std::size_t>(rows.taps));
    const auto slot = [&](int r) { return ring.data() + rowBytes * static_cast<std::size_t>(r % rows.taps); };
    int read = 0;
    std::vector<uint32_t> sums(rowBytes);
    for (int i = 0; i < h; ++i) {
        for (const int last = rows.first[i] + rows.taps; read < last; ++read) nextRow(slot(read));
        RowSums(kernels, sw, slot, rows, i, sums.data());
        if (narrow)
            ColumnSumsFor<uint32_t>(cols, rows, i, h, sums.data(), target.Row(i));
        else
            ColumnSumsFor<uint64_t>(cols, rows, i, h, sums.data(), target.Row(i));
        if (rowsDone) rowsDone(i + 1);
    }
    // Rows below the last span are read too, so that the source is read to its end.
    for (std::vector<uint8_t> spare(rowBytes); read < sh; ++read) nextRow(spare.data());
}
