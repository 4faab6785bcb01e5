#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "JpegOutput.h"
#include "SpecialFiles.h"
#include "Watchdog.h"

namespace {

using Bytes = std::vector<unsigned char>;

std::string TempPath(const char* name) { return std::string(::testing::TempDir()) + name; }

void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Start of a file as the encoder writes it: SOI, then a JFIF APP0 segment with unit 0 and density 1.
Bytes JfifHead() {
    Bytes b = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J',  'F',  'I',  'F',  0x00,
               0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0xFF, 0xD9};
    return b;
}

}  // namespace

TEST(JfifDensity, WritesUnitAndDensityAtApp0PlusEleven) {
    struct {
        int dpi;
        Bytes expected;
    } const cases[] = {{300, {0x01, 0x01, 0x2C, 0x01, 0x2C}},
                       {65535, {0x01, 0xFF, 0xFF, 0xFF, 0xFF}},
                       {1, {0x01, 0x00, 0x01, 0x00, 0x01}}};
    const std::string path = TempPath("jfif_density.jpg");
    for (const auto& c : cases) {
        WriteBytes(path, JfifHead());
        EXPECT_TRUE(jpegout::PatchJfifDensity(path, c.dpi));
        const Bytes after = ReadBytes(path);
        ASSERT_EQ(after.size(), JfifHead().size());
        EXPECT_EQ(Bytes(after.begin() + 13, after.begin() + 18), c.expected) << c.dpi;
        const Bytes head = JfifHead();
        EXPECT_EQ(Bytes(after.begin(), after.begin() + 13), Bytes(head.begin(), head.begin() + 13));
    }
}

TEST(JfifDensity, LeavesFileUntouched) {
    Bytes exif = JfifHead();
    exif[6] = 'E';  // first FF E0 is not JFIF; a later JFIF does not count either
    Bytes noSoi = JfifHead();
    noSoi[1] = 0xD9;
    Bytes late(220, 0);
    late[0] = 0xFF;
    late[1] = 0xD8;
    const Bytes app0 = {0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F'};
    std::copy(app0.begin(), app0.end(), late.begin() + 194);  // beyond position 193

    struct {
        const char* name;
        Bytes bytes;
        int dpi;
        bool result;
    } const cases[] = {
        {"dpi 0", JfifHead(), 0, false},    {"dpi 65536", JfifHead(), 65536, false},
        {"not JFIF", exif, 300, true},      {"no FF D8", noSoi, 300, true},
        {"APP0 too late", late, 300, true}, {"short file", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J'}, 300, true},
    };
    const std::string path = TempPath("jfif_untouched.jpg");
    for (const auto& c : cases) {
        WriteBytes(path, c.bytes);
        EXPECT_EQ(jpegout::PatchJfifDensity(path, c.dpi), c.result) << c.name;
        EXPECT_EQ(ReadBytes(path), c.bytes) << c.name;
    }
    EXPECT_TRUE(jpegout::PatchJfifDensity(TempPath("no_such_file.jpg"), 300));
}

// The patch opens the file it was given for update: a special file put in the sheet's place is passed
// over at once, and a write the file-size limit refuses leaves the file as it was, without a signal.
TEST(JfifDensity, SpecialFilesAndTheFileSizeLimit) {
    const std::string path = TempPath("jfif_special.jpg");
    for (const testsupport::SpecialFile& kind : testsupport::kSpecialFiles) {
        ASSERT_TRUE(testsupport::MakeSpecialFile(kind.Kind, path)) << kind.What;
        testsupport::Watchdog watchdog(std::chrono::seconds(5), std::string("patching a ") + kind.What);
        EXPECT_TRUE(jpegout::PatchJfifDensity(path, 300)) << kind.What;
    }
    std::filesystem::remove_all(path);

    WriteBytes(path, JfifHead());
    const testsupport::ChildResult child = testsupport::RunInChild(
        [&] { return jpegout::PatchJfifDensity(path, 300) ? 0 : 1; }, std::chrono::seconds(10), 8);
    EXPECT_FALSE(child.TimedOut);
    EXPECT_EQ(child.Signal, 0);
    EXPECT_EQ(child.ExitCode, 0);
    EXPECT_EQ(ReadBytes(path), JfifHead());
}

TEST(JpegOutputFolder, FolderPartOfPath) {
    EXPECT_EQ(jpegout::FolderOf("/sheet.jpg"), "/");
    EXPECT_EQ(jpegout::FolderOf("/a/b.jpg"), "/a");
    EXPECT_EQ(jpegout::FolderOf("/写真/シート/x.jpg"), "/写真/シート");
    EXPECT_EQ(jpegout::FolderOf("x.jpg"), ".");
}
