// The vectorised row kernels of the reduction's first pass. They give exactly the plain loops' sums; the
// reduction picks one at run time (AreaShrink.cpp).
#include "AreaShrinkKernels.h"

#if LUMORA_X86_KERNELS

#include <immintrin.h>

namespace {

// SSE2, 16 bytes a step: bytes widened to 16-bit lanes, multiplied there (a product is below 2^16),
// then widened to the 32-bit sums.
template <bool Accumulate>
void RowSse2(uint32_t* sums, const uint8_t* row, std::size_t n, uint32_t weight) {
    const __m128i w = _mm_set1_epi16(static_cast<short>(weight));
    const __m128i zero = _mm_setzero_si128();
    std::size_t k = 0;
    for (; k + 16 <= n; k += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + k));
        const __m128i low = _mm_mullo_epi16(_mm_unpacklo_epi8(bytes, zero), w);
        const __m128i high = _mm_mullo_epi16(_mm_unpackhi_epi8(bytes, zero), w);
        __m128i part[4] = {_mm_unpacklo_epi16(low, zero), _mm_unpackhi_epi16(low, zero),
                           _mm_unpacklo_epi16(high, zero), _mm_unpackhi_epi16(high, zero)};
        auto* out = reinterpret_cast<__m128i*>(sums + k);
        for (int q = 0; q < 4; ++q) {
            if (Accumulate) part[q] = _mm_add_epi32(part[q], _mm_loadu_si128(out + q));
            _mm_storeu_si128(out + q, part[q]);
        }
    }
    (Accumulate ? AddRowPlain : SetRowPlain)(sums + k, row + k, n - k, weight);
}

}  // namespace

LUMORA_AVX2_BEGIN
namespace {

// AVX2, 32 bytes a step: each run of 8 bytes widened straight to 32-bit lanes whose high halves are 0,
// so a multiply-add of 16-bit pairs against (weight, 0) gives the products.
template <bool Accumulate>
void RowAvx2(uint32_t* sums, const uint8_t* row, std::size_t n, uint32_t weight) {
    const __m256i w = _mm256_set1_epi32(static_cast<int>(weight));
    std::size_t k = 0;
    for (; k + 32 <= n; k += 32) {
        auto* out = reinterpret_cast<__m256i*>(sums + k);
        for (int q = 0; q < 4; ++q) {
            const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + k + 8 * q));
            __m256i part = _mm256_madd_epi16(_mm256_cvtepu8_epi32(bytes), w);
            if (Accumulate) part = _mm256_add_epi32(part, _mm256_loadu_si256(out + q));
            _mm256_storeu_si256(out + q, part);
        }
    }
    (Accumulate ? AddRowPlain : SetRowPlain)(sums + k, row + k, n - k, weight);
}

}  // namespace
LUMORA_AVX2_END

const RowKernels Sse2RowKernels = {RowSse2<false>, RowSse2<true>};
const RowKernels Avx2RowKernels = {RowAvx2<false>, RowAvx2<true>};

#endif
