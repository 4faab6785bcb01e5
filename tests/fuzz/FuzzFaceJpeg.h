#pragma once
// Entry point shared by the face library's JPEG fuzz target and its corpus replay: any bytes decoded to
// grey as the library decodes the image file it is handed, with the pixel limit checked on the frame
// header the decoder reads. Checks that can only fail through a fault abort.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <opencv2/core.hpp>

#include "facedetect.h"
#include "jpeg_grey.h"

namespace fuzz {

inline int FaceJpeg(const uint8_t* Data, size_t Size, std::uint64_t MaxPixels) {
    const auto require = [](bool condition) {
        if (!condition) std::abort();
    };
    cv::Mat grey;
    const int status = facedetect_lib::DecodeJpegGrey(Data, Size, MaxPixels, grey);
    if (status != 0) {
        require(status == FACEDETECT_IMAGE_INVALID || status == FACEDETECT_IMAGE_TOO_LARGE);
        require(grey.empty());
        return 0;
    }
    require(grey.type() == CV_8UC1 && grey.cols > 0 && grey.rows > 0);
    require(std::uint64_t(grey.cols) * std::uint64_t(grey.rows) < MaxPixels);
    // Every row is there: touch the last pixel.
    volatile unsigned char last = grey.at<unsigned char>(grey.rows - 1, grey.cols - 1);
    (void)last;
    return 0;
}

}  // namespace fuzz
