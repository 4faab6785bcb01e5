// PNG files decoded to grey by libpng directly, as OpenCV's reading in grey does it.
#ifndef LUMORA_FACEDETECT_PNG_GREY_H
#define LUMORA_FACEDETECT_PNG_GREY_H

#include <cstddef>

namespace facedetect_lib {

// Decodes the PNG file in data into rows of step bytes, as many and as wide as its header says (the caller
// has checked and sized them). Colours become their luma (0.299 R + 0.587 G + 0.114 B), transparency is
// dropped, 16-bit samples are cut to 8. Returns 0, FACEDETECT_IMAGE_INVALID (damaged, cut off, another size
// than its header's) or FACEDETECT_OUT_OF_MEMORY.
int DecodePng(const unsigned char* data, std::size_t size, unsigned char* out, std::size_t step);

}  // namespace facedetect_lib

#endif
