#pragma once
// Replays a fuzzing corpus under the ordinary build, so every file that once crashed or found new paths
// keeps being read without a crash.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "SysUtils.h"

namespace fuzz {

using Entry = int (*)(const uint8_t*, size_t);

inline void Replay(const std::string& Folder, Entry Read) {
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

}  // namespace fuzz
