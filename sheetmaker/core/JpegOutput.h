#pragma once
// File-level rules of the JPEG files the program writes: where a file's folder is, and the resolution
// written into the JFIF header the encoder made, before the bytes go to the file.

#include <string>
#include <vector>

namespace jpegout {

// Folder part of a file path: the text before the last "/", without it; the root keeps its "/".
// A bare file name lies in the current folder (".").
std::string FolderOf(const std::string& path);

// Writes unit 1 (dots per inch) and dpi as X and Y density at APP0 + 11 of the first FF E0 segment of a
// JPEG file's bytes, when that segment is JFIF and lies within the first 200 bytes. False only for a dpi
// outside 1..65535 (the bytes are not touched); true otherwise, also when nothing could be patched. The
// bytes are patched before they are written: a file never exists without its density.
bool PatchJfifDensity(std::vector<unsigned char>& bytes, int dpi);

}  // namespace jpegout
