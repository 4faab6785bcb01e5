#pragma once
// The row kernels of the reduction's first pass, for AreaShrink.cpp and its vectorised sibling
// AreaShrinkSimd.cpp: one source row weighted into the sums of a target row.

#include <cstddef>
#include <cstdint>

#include "SimdChoice.h"

// Set: sums[k] = weight * row[k]; Add: sums[k] += weight * row[k], for k < n. Weights are at most 100,
// so every product fits in 16 bits.
struct RowKernels {
    void (*Set)(uint32_t* sums, const uint8_t* row, std::size_t n, uint32_t weight);
    void (*Add)(uint32_t* sums, const uint8_t* row, std::size_t n, uint32_t weight);
};

// The plain loops; the vectorised kernels finish the last few bytes of a row with them.
void SetRowPlain(uint32_t* sums, const uint8_t* row, std::size_t n, uint32_t weight);
void AddRowPlain(uint32_t* sums, const uint8_t* row, std::size_t n, uint32_t weight);

#if LUMORA_X86_KERNELS
extern const RowKernels Sse2RowKernels;
extern const RowKernels Avx2RowKernels;
#endif
