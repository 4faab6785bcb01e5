#include "FontConversion.h"

#include <climits>
#include <cstdint>

#include "NumberText.h"

namespace designer {

namespace {

// Sizes only a hand-edited file can hold would overflow 32 bits; the sums
// are formed in 64 bits and the result bound to int.
int BoundToInt(int64_t value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

int MmToFontPoints(int mm) { return BoundToInt((static_cast<int64_t>(mm) * 100000 + 17639) / 35278); }

int FontPointsToMm(int points) { return BoundToInt((static_cast<int64_t>(points) * 35278 + 17639) / 100000); }

int FontPointsFromMmText(const std::string& mmText) {
    int mm = 0;
    if (!TryIntegerReading(mmText, mm)) mm = 20;
    return MmToFontPoints(mm);
}

}  // namespace designer
