/*
 * Reads the designer's input texts as whole or decimal numbers without throwing. TryIntegerReading
 * gathers the digits itself into a long long, and IntegerReading falls back to 0 when it fails.
 * IsFloatText and FloatFromText share ParseFloat, which checks the plain decimal grammar first and
 * only then passes the trimmed span to std::from_chars.
 */
#include "NumberText.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace designer {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Parses the decimal grammar by hand so that only the plain forms pass;
// from_chars alone would also take "inf", "nan" and hexadecimal floats.
bool ParseFloat(const std::string& text, double& value) {
    // Spaces and tabs are trimmed from both ends, so an empty or all-blank text is no number.
    size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    if (begin == end) return false;

    size_t i = begin;
    if (text[i] == '+' || text[i] == '-') ++i;
    // The digits before and after the point are counted together, so "5." and ".5" pass while ".",
    // "+" or "-." fail the zero check below.
    size_t digits = 0;
    while (i < end && IsDigit(text[i])) ++i, ++digits;
    if (i < end && text[i] == '.') {
        ++i;
        while (i < end && IsDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < end && (text[i] == '+' || text[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < end && IsDigit(text[i])) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    // Any leftover character, such as a second "." or a letter, rejects the whole text.
    if (i != end) return false;

    // from_chars takes no leading "+".
    const char* first = text.data() + begin;
    if (*first == '+') ++first;
    double parsed = 0.0;
    auto result = std::from_chars(first, text.data() + end, parsed);
    // A text such as "1e999" passes the grammar but is out of range, so from_chars reports an
    // error and the text fails here.
    if (result.ec != std::errc() || result.ptr != text.data() + end) {
        // Out of double range: not a number here, rather than infinity.
        return false;
    }
    if (!std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

}  // namespace

bool TryIntegerReading(const std::string& text, int& value) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    // A "-" sets negative and a "+" is only skipped; both move past the sign.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // A blank text, or a sign with no digits after it, fails here.
    if (i == text.size()) return false;
    long long magnitude = 0;
    for (; i < text.size(); ++i) {
        // Trailing blanks land here too, since only leading ones were skipped.
        if (!IsDigit(text[i])) return false;
        magnitude = magnitude * 10 + (text[i] - '0');
        // Checking after every digit keeps the magnitude at most INT_MAX + 1, the size of INT_MIN,
        // so a long run of digits cannot overflow the long long.
        if (magnitude > static_cast<long long>(INT_MAX) + 1) return false;
    }
    long long signedValue = negative ? -magnitude : magnitude;
    // "-2147483648" fits, but "2147483648" passes the digit loop and fails here.
    if (signedValue > INT_MAX || signedValue < INT_MIN) return false;
    value = static_cast<int>(signedValue);
    return true;
}

int IntegerReading(const std::string& text) {
    int value = 0;
    return TryIntegerReading(text, value) ? value : 0;
}

bool IsFloatText(const std::string& text) {
    double value = 0.0;
    return ParseFloat(text, value);
}

double FloatFromText(const std::string& text) {
    double value = 0.0;
    return ParseFloat(text, value) ? value : 0.0;
}

}  // namespace designer
