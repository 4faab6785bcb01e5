// Replays the fuzzing corpus of the file readers under the ordinary build, so every file that once
// crashed or found new paths keeps being read without a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../fuzz/FuzzEntries.h"

namespace {

using Entry = int (*)(const uint8_t*, size_t);

void Replay(const std::string& Folder, Entry Read) {
    const std::filesystem::path dir = std::filesystem::path(LUMORA_SOURCE_DIR) / "tests/fuzz/corpus" / Folder;
    int files = 0;
    for (const auto& item : std::filesystem::directory_iterator(dir)) {
        if (!item.is_regular_file()) continue;
        const std::string bytes = ReadFileBytes(item.path().string());
        SCOPED_TRACE(item.path().filename().string());
        EXPECT_EQ(Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
        ++files;
    }
    EXPECT_GT(files, 0) << "empty corpus " << dir;
}

TEST(CoreFuzzCorpus, JpegDecoder) { Replay("jpeg", fuzz::Jpeg); }
TEST(CoreFuzzCorpus, BmpLoader) { Replay("bmp", fuzz::Bmp); }
TEST(CoreFuzzCorpus, ProfileReader) { Replay("profile", fuzz::Profile); }
TEST(CoreFuzzCorpus, StringListAndCommaText) { Replay("stringlist", fuzz::StringList); }
TEST(CoreFuzzCorpus, NameListCaptions) { Replay("namelist", fuzz::NameList); }

}  // namespace
