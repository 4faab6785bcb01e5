// The sharpening built for AVX2: the same row loops as the plain kernel, with the per-pixel step written
// for eight pixels at a time. Every header is read before the target switch, so that only the loops
// themselves are built for it.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "ImageView.h"
#include "Sharpen.h"
#include "SharpenDivision.h"

#if LUMORA_X86_KERNELS

#include <immintrin.h>

LUMORA_AVX2_BEGIN
#include "SharpenRows.h"

namespace {

// (n + n / 256 + 1) / 256 of n = 28 R + 77 G + 151 B, as LumaOf.
inline __m256i LumaAvx2(__m256i r, __m256i g, __m256i b) {
    const __m256i n = _mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(r, _mm256_set1_epi32(28)),
                                                        _mm256_mullo_epi32(g, _mm256_set1_epi32(77))),
                                       _mm256_mullo_epi32(b, _mm256_set1_epi32(151)));
    return _mm256_srli_epi32(
        _mm256_add_epi32(_mm256_add_epi32(n, _mm256_srli_epi32(n, 8)), _mm256_set1_epi32(1)), 8);
}

// As Scaled: the product clamped to 0 .. top, times the reciprocal, the top 8 bits of 32.
inline __m256i ScaledAvx2(__m256i c, __m256i y2, __m256i top, __m256i m) {
    const __m256i n =
        _mm256_min_epi32(_mm256_max_epi32(_mm256_mullo_epi32(c, y2), _mm256_setzero_si256()), top);
    return _mm256_srli_epi32(_mm256_mullo_epi32(n, m), SharpenReciprocalShift);
}

inline __m256i Load(const int32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
inline void Store(int32_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

void PixelStepAvx2(const PixelRows& p, int from, int to, const uint32_t* reciprocals) {
    const int* table = reinterpret_cast<const int*>(reciprocals);
    const __m256i one = _mm256_set1_epi32(1), zero = _mm256_setzero_si256(), blue = _mm256_set1_epi32(255);
    int x = from;
    for (; x + 8 <= to; x += 8) {
        const __m256i R = Load(p.r + x), G = Load(p.g + x), B = Load(p.b + x);
        const __m256i Y = LumaAvx2(R, G, B);
        const __m256i Yb = LumaAvx2(Load(p.br + x), Load(p.bg + x), Load(p.bb + x));
        // (Yb - Y) / 2 cut toward zero: a negative difference is raised by 1 before the shift.
        const __m256i d = _mm256_sub_epi32(Yb, Y);
        const __m256i Y2 =
            _mm256_sub_epi32(Y, _mm256_srai_epi32(_mm256_add_epi32(d, _mm256_srli_epi32(d, 31)), 1));
        const __m256i m = _mm256_i32gather_epi32(table, Y, 4);
        const __m256i top = _mm256_max_epi32(_mm256_sub_epi32(_mm256_slli_epi32(Y, 8), one), zero);
        const __m256i key =
            _mm256_cmpeq_epi32(_mm256_or_si256(_mm256_or_si256(R, G), _mm256_xor_si256(B, blue)), zero);
        Store(p.outR + x, _mm256_blendv_epi8(ScaledAvx2(R, Y2, top, m), R, key));
        Store(p.outG + x, _mm256_blendv_epi8(ScaledAvx2(G, Y2, top, m), G, key));
        Store(p.outB + x, _mm256_blendv_epi8(ScaledAvx2(B, Y2, top, m), B, key));
    }
    PixelStep(p, x, to, reciprocals);
}

}  // namespace

void SharpenPixelsAvx2(const ImageView& picture) { SharpenRows<PixelStepAvx2>(picture); }
LUMORA_AVX2_END

#endif
