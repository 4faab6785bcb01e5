#include "image_file.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <opencv2/imgcodecs.hpp>

#include "facedetect.h"

namespace facedetect_lib {
namespace {

const unsigned char kJpegMagic[3] = {0xFF, 0xD8, 0xFF};
const unsigned char kPngMagic[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

bool StartsWith(const std::vector<unsigned char>& bytes, const unsigned char* magic, size_t length) {
    return bytes.size() >= length && std::memcmp(bytes.data(), magic, length) == 0;
}

std::uint32_t BigEndian16(const unsigned char* p) { return (std::uint32_t(p[0]) << 8) | p[1]; }

std::uint32_t BigEndian32(const unsigned char* p) { return (BigEndian16(p) << 16) | BigEndian16(p + 2); }

bool IsFrameMarker(unsigned marker) {
    // SOF0..SOF15 without DHT (C4), JPG (C8) and DAC (CC)
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

ImageHeader ReadJpegHeader(const std::vector<unsigned char>& b) {
    ImageHeader header;
    const size_t n = b.size();
    size_t p = 2;
    size_t scanStart = 0;
    while (p + 4 <= n) {
        if (b[p] != 0xFF) {  // stray bytes before a marker: skipped, as the decoder does
            ++p;
            continue;
        }
        const unsigned marker = b[p + 1];
        if (marker == 0xFF) {  // fill byte
            ++p;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            p += 2;
            continue;
        }
        if (marker == 0xD9) break;
        const size_t length = BigEndian16(&b[p + 2]);
        if (length < 2 || p + 2 + length > n) break;
        if (IsFrameMarker(marker) && !header.known) {
            if (length < 8) break;
            header.height = BigEndian16(&b[p + 5]);
            header.width = BigEndian16(&b[p + 7]);
            header.known = true;
        }
        if (marker == 0xDA) {
            scanStart = p + 2 + length;
            break;
        }
        p += 2 + length;
    }
    // Inside entropy-coded data a 0xFF byte is always followed by 0x00 or a restart marker, so the first
    // FF D9 after the scan header is the real end marker; a cut-off file has none.
    header.complete = false;
    if (header.known && scanStart > 0) {
        static const unsigned char kEnd[2] = {0xFF, 0xD9};
        header.complete = std::search(b.begin() + scanStart, b.end(), kEnd, kEnd + 2) != b.end();
    }
    return header;
}

ImageHeader ReadPngHeader(const std::vector<unsigned char>& b) {
    ImageHeader header;
    if (b.size() >= 24 && std::memcmp(&b[12], "IHDR", 4) == 0) {
        header.width = BigEndian32(&b[16]);
        header.height = BigEndian32(&b[20]);
        header.known = true;
    }
    return header;  // a damaged PNG is left to the decoder, which checks every chunk
}

bool ReadBytes(std::ifstream& in, std::vector<unsigned char>& bytes, size_t count) {
    bytes.resize(count);
    return count == 0 || bool(in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(count)));
}

}  // namespace

ImageHeader ReadImageHeader(const std::vector<unsigned char>& bytes) {
    if (StartsWith(bytes, kJpegMagic, sizeof kJpegMagic)) return ReadJpegHeader(bytes);
    if (StartsWith(bytes, kPngMagic, sizeof kPngMagic)) return ReadPngHeader(bytes);
    return ImageHeader();
}

int LoadGreyImage(const std::string& path, cv::Mat& grey) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return FACEDETECT_IMAGE_UNREADABLE;
    const std::uintmax_t size = fs::file_size(path, error);
    if (error) return FACEDETECT_IMAGE_UNREADABLE;
    if (size > kMaxFileBytes) return FACEDETECT_IMAGE_TOO_LARGE;

    std::ifstream in(path, std::ios::binary);
    if (!in) return FACEDETECT_IMAGE_UNREADABLE;
    // Look at the signature first, so that a large file of another kind is not read in whole.
    std::vector<unsigned char> bytes;
    const size_t head = std::min<size_t>(size, sizeof kPngMagic);
    if (!ReadBytes(in, bytes, head)) return FACEDETECT_IMAGE_UNREADABLE;
    if (!StartsWith(bytes, kJpegMagic, sizeof kJpegMagic) && !StartsWith(bytes, kPngMagic, sizeof kPngMagic))
        return FACEDETECT_IMAGE_INVALID;
    bytes.resize(size_t(size));
    if (size > head && !in.read(reinterpret_cast<char*>(bytes.data() + head), std::streamsize(size - head)))
        return FACEDETECT_IMAGE_UNREADABLE;

    const ImageHeader header = ReadImageHeader(bytes);
    if (!header.known || !header.complete || header.width == 0 || header.height == 0)
        return FACEDETECT_IMAGE_INVALID;
    if (std::uint64_t(header.width) * header.height >= kMaxPixels) return FACEDETECT_IMAGE_TOO_LARGE;

    grey = cv::imdecode(bytes, cv::IMREAD_GRAYSCALE | cv::IMREAD_IGNORE_ORIENTATION);
    if (grey.empty() || grey.cols != int(header.width) || grey.rows != int(header.height))
        return FACEDETECT_IMAGE_INVALID;
    return 0;
}

}  // namespace facedetect_lib
