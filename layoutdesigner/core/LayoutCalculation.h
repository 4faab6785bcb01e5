// The calculation: the checks of the inputs and the text of the layout file.
#pragma once

#include <string>
#include <vector>

#include "DesignerInputs.h"
#include "Graphics.h"
#include "Jpeg.h"

namespace designer {

constexpr int kMaxSlots = 400;

// Messages of the first checks, each starting with a line break; empty when
// every input passes.
std::string FirstCheckMessages(const DesignerInputs& in);

// Messages of the cross checks on millimetres; run only after the first
// checks passed.
std::string CrossCheckMessages(const DesignerInputs& in);

// The ranges in which the main program's layout reader takes a layout: the
// paper and the outer frame from 1 pixel, every length, centre and margin
// within kMaxLengthPixels of 0 (the longest side of a sheet's JPEG file), the
// paper and the outer frame within one bitmap, the caption font within
// kMaxFontPixels, the resolution from 1 to kMaxDpi (the JPEG header's density
// field), and slot 0's outer height above its two margins together.
constexpr int kMaxLengthPixels = JpegMaxSide < MaxBitmapSide ? JpegMaxSide : MaxBitmapSide;
constexpr long long kMaxAreaPixels = MaxBitmapPixels;
constexpr int kMaxFontPixels = MaxFontHeight;
constexpr int kMaxDpi = 65535;

// Messages of the pixel checks, run only after the cross checks passed: every
// value of the layout text outside the ranges above, naming its field and its
// key. Empty when the main program takes every value.
std::string PixelRangeMessages(const DesignerInputs& in);

// The messages of "計算": those of the first checks, else of the cross checks,
// else of the pixel checks. Empty when the layout text can be written.
std::string CalculationMessages(const DesignerInputs& in);

// Pixels of a length text in the current mode at the inputs' resolution.
int LengthPixels(const DesignerInputs& in, const std::string& text);

// The "r=" line of a rotation cell.
std::string RotationLine(const std::string& cell, bool integerMode);

// Every line of the layout file, without line ends.
std::vector<std::string> LayoutLines(const DesignerInputs& in);

}  // namespace designer
