// The calculation: the checks of the inputs and the text of the layout file.
#pragma once

#include <string>
#include <vector>

#include "DesignerInputs.h"

namespace designer {

constexpr int kMaxSlots = 400;

// Messages of the first checks, each starting with a line break; empty when
// every input passes.
std::string FirstCheckMessages(const DesignerInputs& in);

// Messages of the cross checks on millimetres; run only after the first
// checks passed.
std::string CrossCheckMessages(const DesignerInputs& in);

// Messages of the pixel checks, run only after the cross checks passed: a
// converted value beyond what the main program can make a sheet of names its
// field. Empty when every value fits.
std::string PixelRangeMessages(const DesignerInputs& in);

// Pixels of a length text in the current mode at the inputs' resolution.
int LengthPixels(const DesignerInputs& in, const std::string& text);

// The "r=" line of a rotation cell.
std::string RotationLine(const std::string& cell, bool integerMode);

// Every line of the layout file, without line ends.
std::vector<std::string> LayoutLines(const DesignerInputs& in);

}  // namespace designer
