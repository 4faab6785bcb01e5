// Replays the fuzzing corpus of the file readers under the ordinary build, so every file that once
// crashed or found new paths keeps being read without a crash.
#include <gtest/gtest.h>

#include "../fuzz/CorpusReplay.h"
#include "../fuzz/FuzzEntries.h"

namespace {

using fuzz::Replay;

TEST(CoreFuzzCorpus, JpegDecoder) { Replay("jpeg", fuzz::Jpeg); }
TEST(CoreFuzzCorpus, BmpLoader) { Replay("bmp", fuzz::Bmp); }
TEST(CoreFuzzCorpus, ProfileReader) { Replay("profile", fuzz::Profile); }
TEST(CoreFuzzCorpus, StringListAndCommaText) { Replay("stringlist", fuzz::StringList); }
TEST(CoreFuzzCorpus, NameListCaptions) { Replay("namelist", fuzz::NameList); }

}  // namespace
