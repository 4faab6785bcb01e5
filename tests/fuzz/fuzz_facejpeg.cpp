// libFuzzer target: see FuzzFaceJpeg.h.
#include "FuzzFaceJpeg.h"

// Far below the library's own limit, so that inputs declaring huge pictures decode quickly and the
// fuzzer keeps exploring; the refusal itself is reached the same way at any limit.
constexpr std::uint64_t kFuzzMaxPixels = 1000000;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    return fuzz::FaceJpeg(Data, Size, kFuzzMaxPixels);
}
