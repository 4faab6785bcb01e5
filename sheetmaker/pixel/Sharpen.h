#pragma once

#include <vector>

#include "ImageView.h"
#include "SimdChoice.h"

// The plain loops and the same loops built for AVX2 (SharpenSimd.cpp). Both give the same pixels.
enum class SharpenKernel { Plain, Avx2 };
// The kernels this build runs on this processor, the plain one first and the fastest last.
std::vector<SharpenKernel> RunnableSharpenKernels();
SharpenKernel FastestSharpenKernel();

// Raises the local luma contrast of the picture in place: each inner pixel moves away from the luma of
// its 1 2 1 / 2 4 2 / 1 2 1 blur by half the difference, keeping its colour proportions. The outer rows
// and columns, and inner pixels of the key colour (0, 0, 255), stay as they are; inner pixels of luma 0
// become black. Every pixel is computed from the picture as it was before the call. A kernel the
// processor cannot run is replaced by the plain one.
void SharpenPixels(const ImageView& picture, SharpenKernel kernel = FastestSharpenKernel());

#if LUMORA_X86_KERNELS
void SharpenPixelsAvx2(const ImageView& picture);
#endif
