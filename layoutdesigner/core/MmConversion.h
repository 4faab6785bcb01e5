// Millimetres to whole pixels at a resolution, as the layout file stores
// every length.
#pragma once

#include <string>

namespace designer {

// The resolution used by the conversion: the resolution text as a decimal
// number, or 300 when it is not one.
double ConversionDpi(const std::string& dpiText);

// mm x dpi / 25.4 to a whole pixel: nearest with halves away from zero when
// rounding is on, else rounded down. The result is bound to the int range.
int MmToPixelsAt(long double mm, double dpi, bool rounding);

}  // namespace designer
