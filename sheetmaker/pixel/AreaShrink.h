#pragma once

#include <functional>
#include <vector>

#include "ImageView.h"
#include "PixelPlane.h"

// ShrinkRefusal's answer when the sizes are equal: the caller draws the source onto the target unchanged.
constexpr int ShrinkSameSize = 1;
// The main window's reduction stopped because its message pump ran another operation on the buffers or
// on its target.
constexpr int ShrinkInterrupted = -16;

// The checks of the high-quality reduction of sw x sh to w x h, in their order: 0 to go on,
// ShrinkSameSize, or the refusal code (-11 zero size, -10 proportions, -12 source too large, -13 target
// too large, -14 stronger than 1/100, -15 not a reduction on both sides).
int ShrinkRefusal(int sw, int sh, int w, int h);

// The source span of one target column (or row) and its weights in hundredths of a source pixel.
struct SpanWeights {
    int first = 0;
    std::vector<int> weights;
};
SpanWeights AreaSpan(int index, int sourceLength, int targetLength);

// Area average of the sw x sh picture held in `source` into `result` (element j * Side + i) and into
// `target` (target.width x target.height, already sized), where interior pixels of luma 0 become black.
// The sizes must have passed ShrinkRefusal with 0. `pump`, when set, is called once per target column
// of each band of up to 128 target rows, so the window stays responsive; when it returns false the
// average stops at once (planes and target partly written) and false is returned, so a pump that let
// something else touch the planes, the target or this function's scratch buffer can end the call before
// it uses them again. Keeps a scratch buffer between calls: one caller at a time.
bool AreaAverage(const PixelPlane& source, int sw, int sh, PixelPlane& result, const ImageView& target,
                 const std::function<bool()>& pump = {});
