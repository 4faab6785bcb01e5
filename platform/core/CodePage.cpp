#include "CodePage.h"

#include <cerrno>

#include <iconv.h>

namespace {

// Length of the UTF-8 sequence starting at S[i] when it is well formed, else 0.
size_t Utf8SequenceLength(const std::string& S, size_t i) {
    const auto at = [&](size_t k) { return static_cast<unsigned char>(S[k]); };
    const unsigned char c = at(i);
    if (c < 0x80) return 1;
    size_t len;
    unsigned min;
    unsigned cp;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2, min = 0x80, cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3, min = 0x800, cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4, min = 0x10000, cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + len > S.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        if ((at(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (at(i + k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

// Converts with iconv; an input unit the target cannot take (or broken input) becomes one "?".
// SkipUnit tells how many input bytes make the unit that failed.
template <typename SkipUnit>
std::string Convert(const char* To, const char* From, const std::string& In, SkipUnit skipUnit) {
    std::string out;
    if (In.empty()) return out;
    iconv_t cd = iconv_open(To, From);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        for (unsigned char c : In) out += c < 0x80 ? static_cast<char>(c) : '?';
        return out;
    }
    out.reserve(In.size() * 3 / 2 + 8);
    size_t pos = 0;
    char buf[4096];
    while (pos < In.size()) {
        char* inPtr = const_cast<char*>(In.data() + pos);
        size_t inLeft = In.size() - pos;
        char* outPtr = buf;
        size_t outLeft = sizeof buf;
        const size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        const int err = errno;
        out.append(buf, static_cast<size_t>(outPtr - buf));
        pos = static_cast<size_t>(inPtr - In.data());
        if (r != static_cast<size_t>(-1)) break;
        if (err == E2BIG) continue;
        // EILSEQ or EINVAL: replace the unit that failed and go on after it.
        out += '?';
        pos += skipUnit(In, pos);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return out;
}

}  // namespace

bool IsCp932LeadByte(unsigned char B) { return (B >= 0x81 && B <= 0x9F) || (B >= 0xE0 && B <= 0xFC); }

bool IsValidUtf8(const std::string& Bytes) {
    for (size_t i = 0; i < Bytes.size();) {
        const size_t len = Utf8SequenceLength(Bytes, i);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

std::string Utf8ToCp932(const std::string& Utf8) {
    return Convert("CP932", "UTF-8", Utf8, [](const std::string& s, size_t i) {
        const size_t len = Utf8SequenceLength(s, i);
        return len == 0 ? size_t{1} : len;
    });
}

std::string Cp932ToUtf8(const std::string& Cp932) {
    return Convert("UTF-8", "CP932", Cp932, [](const std::string& s, size_t i) {
        // A lead byte followed by a byte that cannot trail it: drop only the lead, so an ASCII byte
        // after it survives.
        (void)s;
        (void)i;
        return size_t{1};
    });
}

std::string DecodeTextFile(const std::string& Bytes) {
    return IsValidUtf8(Bytes) ? Bytes : Cp932ToUtf8(Bytes);
}
