// Readings of the designer's input texts: whole numbers, decimal numbers and
// the test for a decimal text. None of them ever throws.
#pragma once

#include <string>

namespace designer {

// The whole text as a 32-bit signed integer: leading blanks, an optional
// sign, decimal digits. Anything else (empty, other characters, trailing
// blanks, out of range) reads as 0.
int IntegerReading(const std::string& text);

// Same rule, but tells whether the text was a whole number at all.
bool TryIntegerReading(const std::string& text, int& value);

// True when the whole text, blanks around it allowed, is a decimal number:
// optional sign, digits with at most one ".", optional exponent. Names such
// as "nan" or "inf", full-width digits and values beyond double range are
// not numbers.
bool IsFloatText(const std::string& text);

// The decimal number of the text, or 0.0 when IsFloatText is false.
double FloatFromText(const std::string& text);

}  // namespace designer
