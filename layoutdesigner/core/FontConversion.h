// Caption font size: whole millimetres in the layout, points in the font
// dialog (1 pt = 0.35278 mm).
#pragma once

#include <string>

namespace designer {

// Millimetres text to the dialog's start size in points; a text that is not
// a whole number counts as 20 mm.
int FontPointsFromMmText(const std::string& mmText);

// (m x 100000 + 17639) / 35278, cut toward zero.
int MmToFontPoints(int mm);

// (s x 35278 + 17639) / 100000, cut toward zero. The added term is half of
// 35278, not half of 100000.
int FontPointsToMm(int points);

}  // namespace designer
