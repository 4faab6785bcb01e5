#include "image_file.h"

#include <cstring>

#include "facedetect.h"
#include "jpeg_grey.h"
#include "png_grey.h"
#include "regular_file.h"

namespace facedetect_lib {
namespace {

const unsigned char kJpegMagic[3] = {0xFF, 0xD8, 0xFF};
const unsigned char kPngMagic[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

bool StartsWith(const std::string& bytes, const unsigned char* magic, size_t length) {
    return bytes.size() >= length && std::memcmp(bytes.data(), magic, length) == 0;
}

std::uint32_t BigEndian32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// The size in the IHDR chunk, which the PNG decoder requires as the first chunk at this very place.
int DecodePngGrey(const std::string& bytes, cv::Mat& grey) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() < 24 || std::memcmp(b + 12, "IHDR", 4) != 0) return FACEDETECT_IMAGE_INVALID;
    const std::uint32_t width = BigEndian32(b + 16);
    const std::uint32_t height = BigEndian32(b + 20);
    if (width == 0 || height == 0) return FACEDETECT_IMAGE_INVALID;
    if (std::uint64_t(width) * height >= kMaxPixels) return FACEDETECT_IMAGE_TOO_LARGE;
    // A damaged PNG is left to the decoder, which checks every chunk.
    cv::Mat decoded(int(height), int(width), CV_8UC1);
    const int status = DecodePng(b, bytes.size(), decoded.data, decoded.step);
    if (status == 0) grey = decoded;
    return status;
}
}  // namespace

int LoadGreyImage(const std::string& path, cv::Mat& grey) {
    RegularFile file(path);
    if (!file.IsOpen()) return FACEDETECT_IMAGE_UNREADABLE;
    if (file.Size() > kMaxFileBytes) return FACEDETECT_IMAGE_TOO_LARGE;
    // Look at the signature first, so that a large file of another kind is not read in whole.
    std::string bytes;
    if (!file.Read(sizeof kPngMagic, bytes)) return FACEDETECT_IMAGE_UNREADABLE;
    const bool jpeg = StartsWith(bytes, kJpegMagic, sizeof kJpegMagic);
    if (!jpeg && !StartsWith(bytes, kPngMagic, sizeof kPngMagic)) return FACEDETECT_IMAGE_INVALID;
    bytes.reserve(size_t(file.Size()));
    if (!file.Read(kMaxFileBytes + 1 - bytes.size(), bytes)) return FACEDETECT_IMAGE_UNREADABLE;
    if (bytes.size() > kMaxFileBytes) return FACEDETECT_IMAGE_TOO_LARGE;  // grew while it was read

    if (jpeg)
        return DecodeJpegGrey(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), kMaxPixels,
                              grey);
    return DecodePngGrey(bytes, grey);
}

}  // namespace facedetect_lib
