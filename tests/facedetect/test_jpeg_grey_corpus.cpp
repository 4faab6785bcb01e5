// Replays the fuzzing corpus of the library's grey JPEG decoder under the ordinary build, with the
// library's own pixel limit, so every file that once crashed or found new paths keeps being read.
#include <gtest/gtest.h>

#include "../fuzz/CorpusReplay.h"
#include "../fuzz/FuzzFaceJpeg.h"
#include "image_file.h"

namespace {

TEST(FaceJpegFuzzCorpus, GreyDecoder) {
    fuzz::Replay("facejpeg", [](const uint8_t* Data, size_t Size) {
        return fuzz::FaceJpeg(Data, Size, facedetect_lib::kMaxPixels);
    });
}

}  // namespace
