#pragma once
// Code page 932 (Shift-JIS as Windows has it) at the edges of files; UTF-8 everywhere inside.

#include <string>

// Characters that code page 932 cannot hold become "?"; broken UTF-8 input becomes "?" too.
std::string Utf8ToCp932(const std::string& Utf8);
// Broken sequences become "?"; never throws on odd bytes.
std::string Cp932ToUtf8(const std::string& Cp932);
bool IsValidUtf8(const std::string& Bytes);
// Text of a file: valid UTF-8 is taken as UTF-8 (a leading byte-order mark kept), else code page 932.
std::string DecodeTextFile(const std::string& Bytes);
// Lead byte of a double-byte character of code page 932 (81-9F, E0-FC).
bool IsCp932LeadByte(unsigned char B);
