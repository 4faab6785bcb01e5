// Reading the image file handed to the library: size checks on the header the decoder reads, then a grey
// decode.
#ifndef LUMORA_FACEDETECT_IMAGE_FILE_H
#define LUMORA_FACEDETECT_IMAGE_FILE_H

#include <cstdint>
#include <string>

#include <opencv2/core.hpp>

namespace facedetect_lib {

// Refused before decoding: no decoded picture may reach this many pixels.
constexpr std::uint64_t kMaxPixels = 100000000;
constexpr std::uint64_t kMaxFileBytes = std::uint64_t(1) << 30;

// Loads the file as 8-bit grey; returns 0 or a facedetect status (-2, -3, -4).
int LoadGreyImage(const std::string& path, cv::Mat& grey);

}  // namespace facedetect_lib

#endif
