#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "ImageView.h"
#include "PixelPlane.h"

// ShrinkRefusal's answer when the sizes are equal: the caller draws the source onto the target unchanged.
constexpr int ShrinkSameSize = 1;
// Its refusals.
constexpr int ShrinkProportionsDiffer = -10;  // by more than 3 hundredths of width / height
constexpr int ShrinkNoSize = -11;             // a side of 0 or less
constexpr int ShrinkSourceTooLarge = -12;     // a side over 9800 pixels
constexpr int ShrinkTargetTooLarge = -13;
constexpr int ShrinkBeyondHundredth = -14;  // stronger than 1/100 on a side
constexpr int ShrinkNotSmaller = -15;       // not a reduction on both sides
// The main window's reduction stopped because its message pump ran another operation on the buffers or
// on its target.
constexpr int ShrinkInterrupted = -16;

// The checks of the high-quality reduction of sw x sh to w x h, in their order: 0 to go on,
// ShrinkSameSize, or the refusal (no size, proportions, source too large, target too large, beyond a
// hundredth, not smaller).
int ShrinkRefusal(int sw, int sh, int w, int h);

// The source span of one target column (or row) and its weights in hundredths of a source pixel.
struct SpanWeights {
    int first = 0;
    std::vector<int> weights;
};
SpanWeights AreaSpan(int index, int sourceLength, int targetLength);

// The kernels of the first pass, which weighs the source rows of each target row: the plain loop and its
// vectorised variants (AreaShrinkSimd.cpp). All give the same pixels.
enum class ShrinkKernel { Plain, Sse2, Avx2 };
// The kernels this build runs on this processor, the plain one first and the fastest last.
std::vector<ShrinkKernel> RunnableShrinkKernels();
// The fastest of them: the one the reduction uses unless told otherwise.
ShrinkKernel FastestShrinkKernel();

// Area average of `source` into `target` (already sized, smaller on both sides; the sizes must have passed
// ShrinkRefusal with 0), where interior pixels of luma 0 become black. Reads the source's rows straight,
// target row by target row; with threads > 1 the target rows are shared among up to that many threads
// (the caller's included): helpers that cannot be started, or have no memory, leave their rows to the
// others, and std::bad_alloc is raised only when no thread could take them. Source and target must not
// overlap. A kernel the processor cannot run is replaced
// by the plain one.
void AreaShrink(const ConstImageView& source, const ImageView& target, int threads = 1,
                ShrinkKernel kernel = FastestShrinkKernel());

// The same average of a sw x sh source read row by row, top to bottom: nextRow writes the next source row
// (3 x sw bytes) where it is told, and is called sh times in all. On one thread. Throws what nextRow throws.
// rowsDone, when given, hears the number of target rows finished after each one.
void AreaShrinkRows(int sw, int sh, const std::function<void(uint8_t*)>& nextRow, const ImageView& target,
                    ShrinkKernel kernel = FastestShrinkKernel(),
                    const std::function<void(int)>& rowsDone = nullptr);
