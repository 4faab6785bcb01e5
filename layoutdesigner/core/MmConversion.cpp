#include "MmConversion.h"

#include <climits>
#include <cmath>

#include "NumberText.h"

namespace designer {

namespace {

// 1 / 25.4 taken from the double nearest to 25.4 and kept in extended
// precision (0.039370078740157482516...). Results such as 102 mm -> 1204 px
// without rounding depend on this exact constant.
const long double kInverseInch = 1.0L / static_cast<long double>(25.4);

int BoundToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

// floor(x + 0.5) with the sum rounded to a double before the floor.
double HalfUp(double x) {
    const double shifted = x + 0.5;
    return std::floor(shifted);
}

}  // namespace

double ConversionDpi(const std::string& dpiText) {
    return IsFloatText(dpiText) ? FloatFromText(dpiText) : 300.0;
}

int MmToPixelsAt(long double mm, double dpi, bool rounding) {
    const long double product = mm * static_cast<long double>(dpi);
    const double e = static_cast<double>(product * kInverseInch);
    if (!rounding) return BoundToInt(std::floor(e));
    if (e > 0) return BoundToInt(HalfUp(e));
    if (e < 0) return BoundToInt(-HalfUp(-e));
    return 0;
}

}  // namespace designer
