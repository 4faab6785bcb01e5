// libFuzzer target: any bytes handed to the face library's PNG decoder as the library hands it an image
// file, a buffer sized from the IHDR chunk at its fixed place. Checks that can only fail through a fault
// abort.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "facedetect.h"
#include "png_grey.h"

namespace {

// Far below the library's own limit, so that the fuzzer keeps exploring.
constexpr std::uint64_t kFuzzMaxPixels = 1000000;

std::uint32_t BigEndian32(const uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size < 24 || std::memcmp(Data + 12, "IHDR", 4) != 0) return 0;
    const std::uint32_t width = BigEndian32(Data + 16), height = BigEndian32(Data + 20);
    if (width == 0 || height == 0 || std::uint64_t(width) * height >= kFuzzMaxPixels) return 0;
    // The decoder must write inside the rows and nowhere else: a guard byte after them stays.
    std::vector<unsigned char> rows(std::size_t(width) * height + 1, 0x5A);
    const int status = facedetect_lib::DecodePng(Data, Size, rows.data(), width);
    if (status != 0 && status != FACEDETECT_IMAGE_INVALID && status != FACEDETECT_OUT_OF_MEMORY) std::abort();
    if (rows.back() != 0x5A) std::abort();
    return 0;
}
