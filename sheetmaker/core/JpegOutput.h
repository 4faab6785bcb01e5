#pragma once
// File-level rules of the JPEG files the program writes: where a file's folder is, and the resolution
// patched into the JFIF header after the encoder wrote it.

#include <string>
#include <vector>

namespace jpegout {

// Folder part of a file path: the text before the last "/", without it; the root keeps its "/".
// A bare file name lies in the current folder (".").
std::string FolderOf(const std::string& path);

// Writes unit 1 (dots per inch) and dpi as X and Y density at APP0 + 11 of the file's first FF E0
// segment, when that segment is JFIF and lies within the first 200 bytes. False only for a dpi outside
// 1..65535 (the file is not opened); true otherwise, also when nothing could be patched.
bool PatchJfifDensity(const std::string& path, int dpi);
// The same patch on a file's bytes before they are written, so the file never exists without it.
bool PatchJfifDensity(std::vector<unsigned char>& bytes, int dpi);

}  // namespace jpegout
