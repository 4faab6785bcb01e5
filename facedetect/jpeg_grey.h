// JPEG files decoded to grey by libjpeg directly, so that the pixel limit is checked on the very frame
// header the decoder reads and before any pixel memory is taken. (A scan of our own for the header can be
// led to another frame header than the decoder's, e.g. one hidden behind a stuffed FF 00 pseudo-segment.)
#ifndef LUMORA_FACEDETECT_JPEG_GREY_H
#define LUMORA_FACEDETECT_JPEG_GREY_H

#include <cstddef>
#include <cstdint>

#include <opencv2/core.hpp>

namespace facedetect_lib {

// 8-bit grey as OpenCV's reading in grey gives it: the luma channel, or for CMYK files the luma of the
// colours. Returns 0, FACEDETECT_IMAGE_INVALID (damaged, cut off before its end marker, not a JPEG),
// FACEDETECT_IMAGE_TOO_LARGE (maxPixels or more) or FACEDETECT_OUT_OF_MEMORY (for the decoder's own
// memory; the picture's raises cv::Exception).
int DecodeJpegGrey(const unsigned char* data, std::size_t size, std::uint64_t maxPixels, cv::Mat& grey);

}  // namespace facedetect_lib

#endif
