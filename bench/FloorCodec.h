#pragma once
// Plain libjpeg-turbo decoding and encoding for the batch benchmark's floor: no copies, no checks beyond
// the library's own.

#include <cstddef>
#include <string>
#include <vector>

namespace floor_codec {

// The JPEG bytes decoded into rows of blue, green, red bytes.
std::vector<unsigned char> Decode(const std::string& bytes, int& width, int& height);

// The centre SheetWidth x SheetHeight of the picture encoded at quality 90; the size of the result.
size_t EncodeSheet(const std::vector<unsigned char>& pixels, int width, int height, int sheetWidth,
                   int sheetHeight);

}  // namespace floor_codec
