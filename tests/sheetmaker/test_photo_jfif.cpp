/*
 * Tests the JFIF density patcher and the folder helper. JfifHead builds a 22-byte file: SOI, a
 * 16-byte APP0 "JFIF" segment with unit 0 and density 1 by 1, then EOI. Each patch test edits a
 * copy and compares bytes 13 to 17 (the unit byte, then X and Y density as big-endian 16-bit
 * values) against the head's untouched first 13 bytes. A dpi outside 1 to 65535 returns false;
 * input that does not match this layout returns true and stays byte for byte as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "JpegOutput.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Start of a file as the encoder writes it: SOI, then a JFIF APP0 segment with unit 0 and density 1.
Bytes JfifHead() {
    // Offsets: SOI at 0, APP0 marker at 2, length at 4, "JFIF\0" at 6, version at 11 and 12, unit
    // at 13, X density at 14 and 15, Y density at 16 and 17, thumbnail sizes at 18 and 19.
    Bytes b = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J',  'F',  'I',  'F',  0x00,
               0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0xFF, 0xD9};
    return b;
}

}  // namespace

// Unit 1 means dots per inch; 300 is 0x012C, so the five bytes read 01 01 2C 01 2C.
TEST(JfifDensity, WritesUnitAndDensityAtApp0PlusEleven) {
    struct {
        int dpi;
        Bytes expected;
    } const cases[] = {{300, {0x01, 0x01, 0x2C, 0x01, 0x2C}},
                       {65535, {0x01, 0xFF, 0xFF, 0xFF, 0xFF}},
                       {1, {0x01, 0x00, 0x01, 0x00, 0x01}}};
    for (const auto& c : cases) {
        Bytes after = JfifHead();
        EXPECT_TRUE(jpegout::PatchJfifDensity(after, c.dpi));
        ASSERT_EQ(after.size(), JfifHead().size());
        // Streaming the dpi names the failing case.
        EXPECT_EQ(Bytes(after.begin() + 13, after.begin() + 18), c.expected) << c.dpi;
        const Bytes head = JfifHead();
        EXPECT_EQ(Bytes(after.begin(), after.begin() + 13), Bytes(head.begin(), head.begin() + 13));
    }
    // Bytes that end inside the density get all five.
    const Bytes head = JfifHead();
    // Fifteen bytes end in the middle of the X density; the patch grows the vector to 18 so all
    // five bytes fit.
    Bytes shortened(head.begin(), head.begin() + 15);
    EXPECT_TRUE(jpegout::PatchJfifDensity(shortened, 300));
    EXPECT_EQ(shortened.size(), 18u);
    EXPECT_EQ(Bytes(shortened.begin() + 13, shortened.end()), cases[0].expected);
}

TEST(JfifDensity, LeavesOtherBytesUntouched) {
    Bytes exif = JfifHead();
    // Turning "JFIF" into "EFIF" leaves an APP0 that is not JFIF; the result is still true, and
    // nothing is written.
    exif[6] = 'E';  // first FF E0 is not JFIF; a later JFIF does not count either
    Bytes noSoi = JfifHead();
    noSoi[1] = 0xD9;
    Bytes late(220, 0);
    late[0] = 0xFF;
    late[1] = 0xD8;
    const Bytes app0 = {0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F'};
    // The APP0 starts at offset 194, outside the range the patcher searches, so it is not found.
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
        {"empty", {}, 300, true},
    };
    for (const auto& c : cases) {
        Bytes bytes = c.bytes;
        EXPECT_EQ(jpegout::PatchJfifDensity(bytes, c.dpi), c.result) << c.name;
        // Refusals and non-matching layouts alike must leave the bytes unchanged.
        EXPECT_EQ(bytes, c.bytes) << c.name;
    }
}

TEST(JpegOutputFolder, FolderPartOfPath) {
    // A file in the root keeps "/", a bare name gives ".", and multi-byte UTF-8 folder names are
    // cut only at the last slash.
    EXPECT_EQ(jpegout::FolderOf("/sheet.jpg"), "/");
    EXPECT_EQ(jpegout::FolderOf("/a/b.jpg"), "/a");
    EXPECT_EQ(jpegout::FolderOf("/写真/シート/x.jpg"), "/写真/シート");
    EXPECT_EQ(jpegout::FolderOf("x.jpg"), ".");
}
