// JPEG encoding and decoding, and what bad files get.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <stdexcept>
#include <vector>

#include "Jpeg.h"
#include "SysUtils.h"
#include "Watchdog.h"

namespace {

const std::string Fixtures = LUMORA_FIXTURE_DIR;

std::vector<unsigned char> Encode(TBitmap& B, int Quality) {
    TJPEGImage j;
    j.SetCompressionQuality(Quality);
    j.Assign(&B);
    return j.SaveToBytes();
}

// A smooth colour gradient, which survives JPEG well.
void Gradient(TBitmap& B, int W, int H) {
    B.SetSize(W, H);
    for (int y = 0; y < H; ++y) {
        unsigned char* row = B.ScanLine(y);
        for (int x = 0; x < W; ++x) {
            row[3 * x + 0] = static_cast<unsigned char>(x * 255 / W);
            row[3 * x + 1] = static_cast<unsigned char>(y * 255 / H);
            row[3 * x + 2] = 200;
        }
    }
}

TEST(CoreJpeg, EncodeThenDecodeKeepsSizeAndColour) {
    TBitmap src;
    Gradient(src, 123, 77);  // sizes that are not multiples of the block size
    const auto bytes = Encode(src, 90);
    TJPEGImage j;
    j.LoadFromBytes(bytes.data(), bytes.size());
    EXPECT_EQ(j.Width(), 123);
    EXPECT_EQ(j.Height(), 77);
    TBitmap out;
    j.AssignTo(&out);
    ASSERT_EQ(out.Width(), 123);
    ASSERT_EQ(out.Height(), 77);
    EXPECT_EQ(out.PixelFormat(), pf24bit);
    long long diff = 0;
    for (int y = 0; y < 77; ++y)
        for (int x = 0; x < 123 * 3; ++x) diff += std::abs(out.ScanLine(y)[x] - src.ScanLine(y)[x]);
    EXPECT_LT(static_cast<double>(diff) / (123 * 77 * 3), 3.0);
}

TEST(CoreJpeg, FileStartsWithTheJfifSegment) {
    TBitmap src;
    Gradient(src, 16, 16);
    const auto b = Encode(src, 75);
    ASSERT_GT(b.size(), 20u);
    const unsigned char head[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00};
    EXPECT_TRUE(std::equal(std::begin(head), std::end(head), b.begin()));
    EXPECT_EQ(b[b.size() - 2], 0xFF);
    EXPECT_EQ(b[b.size() - 1], 0xD9);
    // Baseline: a start-of-frame 0 marker, no progressive one.
    bool sof0 = false, sof2 = false;
    for (size_t i = 0; i + 1 < b.size(); ++i) {
        if (b[i] == 0xFF && b[i + 1] == 0xC0) sof0 = true;
        if (b[i] == 0xFF && b[i + 1] == 0xC2) sof2 = true;
    }
    EXPECT_TRUE(sof0);
    EXPECT_FALSE(sof2);
}

TEST(CoreJpeg, QualityZeroBehavesAsOne) {
    TBitmap src;
    Gradient(src, 64, 48);
    EXPECT_EQ(Encode(src, 0), Encode(src, 1));
    EXPECT_NE(Encode(src, 1), Encode(src, 2));
    EXPECT_LT(Encode(src, 1).size(), Encode(src, 100).size());
}

TEST(CoreJpeg, DecodesTheFixturePhotos) {
    const std::pair<const char*, std::pair<int, int>> photos[] = {{"astronaut.jpg", {512, 512}},
                                                                  {"portrait-oval-office.jpg", {910, 1137}}};
    for (const auto& p : photos) {
        TJPEGImage j;
        j.LoadFromFile(Fixtures + "/" + p.first);
        TBitmap b;
        j.AssignTo(&b);
        EXPECT_EQ(b.Width(), p.second.first) << p.first;
        EXPECT_EQ(b.Height(), p.second.second) << p.first;
    }
}

// The paths without copies give what the image class gives: the same pixels decoded whole or row by row,
// the same bytes encoded from a bitmap or from rows handed over one at a time.
TEST(CoreJpeg, DirectPathsMatchTheImageClass) {
    for (const char* name : {"astronaut.jpg", "portrait-oval-office.jpg"}) {
        const std::string path = Fixtures + "/" + name;
        TJPEGImage j;
        j.LoadFromFile(path);
        TBitmap viaClass, direct;
        j.AssignTo(&viaClass);
        direct.SetSize(3000, 10);  // storage of another size is reused or replaced, never shown
        LoadJpegFile(path, &direct);
        ASSERT_EQ(direct.Width(), viaClass.Width()) << name;
        ASSERT_EQ(direct.Height(), viaClass.Height()) << name;
        TJpegRowReader reader(path);
        EXPECT_EQ(reader.Width(), viaClass.Width());
        std::vector<unsigned char> row(3 * static_cast<size_t>(reader.Width()));
        for (int y = 0; y < viaClass.Height(); ++y) {
            unsigned char* rows[1] = {row.data()};
            reader.ReadRows(rows, 1);
            ASSERT_EQ(0, std::memcmp(direct.ScanLine(y), viaClass.ScanLine(y), row.size()))
                << name << " row " << y;
            ASSERT_EQ(0, std::memcmp(row.data(), viaClass.ScanLine(y), row.size())) << name << " row " << y;
        }
        unsigned char* rows[1] = {row.data()};
        EXPECT_THROW(reader.ReadRows(rows, 1), EJPEG) << "past the last row";

        const std::vector<unsigned char> expected = Encode(viaClass, 85);
        EXPECT_EQ(EncodeJpeg(viaClass, 85), expected) << name;
        EXPECT_EQ(EncodeJpegRows(viaClass.Width(), viaClass.Height(), 85,
                                 [&viaClass](int y) { return viaClass.ScanLine(y); }),
                  expected)
            << name;
    }
    // A file cut short fails on the row reader too, at the latest on the rows it lacks.
    const std::string dir = testing::TempDir() + "core_jpeg_rows/";
    ForceDirectories(dir);
    const std::string good = ReadFileBytes(Fixtures + "/portrait-oval-office.jpg");
    WriteFileAtomic(dir + "cut.jpg", good.substr(0, good.size() / 2));
    EXPECT_THROW(
        {
            TJpegRowReader reader(dir + "cut.jpg");
            std::vector<unsigned char> row(3 * static_cast<size_t>(reader.Width()));
            unsigned char* rows[1] = {row.data()};
            for (int y = 0; y < reader.Height(); ++y) reader.ReadRows(rows, 1);
        },
        EJPEG);
    TBitmap cut;
    EXPECT_THROW(LoadJpegFile(dir + "cut.jpg", &cut), EJPEG);
}

TEST(CoreJpeg, BadFilesThrowAndNeverEndTheProcess) {
    const std::string good = ReadFileBytes(Fixtures + "/astronaut.jpg");
    std::string damaged = good;
    // Overwrite the middle of the entropy-coded data with marker bytes.
    for (size_t i = good.size() / 2; i < good.size() / 2 + 64; ++i) damaged[i] = static_cast<char>(0xFF);
    std::string noFrame = good.substr(0, 2) + std::string(40, '\0');

    // A valid small file whose frame header is patched to claim 20000 x 20000 pixels.
    TBitmap small;
    Gradient(small, 8, 8);
    auto bytes = Encode(small, 90);
    for (size_t i = 0; i + 8 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
            bytes[i + 5] = 0x4E, bytes[i + 6] = 0x20;  // height 20000
            bytes[i + 7] = 0x4E, bytes[i + 8] = 0x20;  // width 20000
            break;
        }
    const std::string enormous(bytes.begin(), bytes.end());

    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"not a JPEG", "BM this is a bitmap header and nothing else"},
        {"truncated", good.substr(0, good.size() / 3)},
        {"header only", good.substr(0, 300)},
        {"damaged", damaged},
        {"no frame", noFrame},
        {"400 million pixels", enormous},
    };
    for (const auto& c : cases) {
        TJPEGImage j;
        EXPECT_THROW(
            j.LoadFromBytes(reinterpret_cast<const unsigned char*>(c.second.data()), c.second.size()), EJPEG)
            << c.first;
    }
    TJPEGImage j;
    EXPECT_THROW(j.LoadFromFile("/nonexistent/photo.jpg"), EJPEG);
}

// A reading that runs out of memory is no damaged file: EOutOfMemory, whether the file's bytes or the
// decoder's own buffers found no room. Each case runs in a child process whose address space is limited
// to what it uses plus 96 MB; without the limit the same files are read or refused as damaged.
TEST(CoreJpeg, NoMemoryToReadIsNoDamagedFile) {
    if (LUMORA_TEST_SANITIZED) GTEST_SKIP() << "an address-space limit does not work under a sanitizer";
    TBitmap small;
    Gradient(small, 8, 8);
    const std::vector<unsigned char> bytes = Encode(small, 90);
    // The frame header made progressive and 9000 x 9000 pixels: the decoder reserves its coefficient
    // buffers (some 240 MB) before it reads a scan, whose parameters it then refuses.
    std::string progressive(bytes.begin(), bytes.end());
    for (size_t i = 0; i + 8 < progressive.size(); ++i)
        if (progressive[i] == '\xFF' && progressive[i + 1] == '\xC0') {
            progressive[i + 1] = '\xC2';
            progressive[i + 5] = '\x23', progressive[i + 6] = '\x28';  // height 9000
            progressive[i + 7] = '\x23', progressive[i + 8] = '\x28';  // width 9000
            break;
        }
    const std::string folder =
        std::filesystem::temp_directory_path() / ("lumora-jpeg-memory-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string progressiveFile = folder + "/progressive.jpg", largeFile = folder + "/large.jpg";
    WriteFileAtomic(progressiveFile, progressive);
    // A good picture followed by 400 MB that the file system keeps as a hole.
    WriteFileAtomic(largeFile, std::string(bytes.begin(), bytes.end()));
    std::filesystem::resize_file(largeFile, 400ll << 20);

    enum Outcome { Read = 0, NoMemory = 1, Damaged = 2, Other = 3 };
    const auto load = [](const std::string& file, bool limited) {
        return testsupport::RunInChild(
            [&] {
                if (limited && !testsupport::LimitAddressSpace(
                                   (testsupport::ProcessStatusKilobytes("VmSize:") << 10) + (96ll << 20)))
                    return int(Other);
                TBitmap picture;
                try {
                    LoadJpegFile(file, &picture);
                    return int(Read);
                } catch (const EOutOfMemory&) {
                    return int(NoMemory);
                } catch (const EJPEG&) {
                    return int(Damaged);
                } catch (...) {
                    return int(Other);
                }
            },
            std::chrono::seconds(60));
    };
    const struct {
        const char* what;
        std::string file;
        Outcome unlimited;
    } cases[] = {{"the decoder's buffers", progressiveFile, Damaged}, {"the file's bytes", largeFile, Read}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(load(c.file, true).ExitCode, NoMemory);
        EXPECT_EQ(load(c.file, false).ExitCode, c.unlimited);
    }
    std::filesystem::remove_all(folder);
}

// A row source that gives out half-way (by throwing, or with no row), after the encoder's output has grown
// several times (a noisy picture compresses badly): the encoding fails as an error, and its memory is
// freed once.
TEST(CoreJpeg, AnEncodingStoppedHalfWayThrows) {
    const int w = 2000, h = 2000;
    std::vector<unsigned char> row(3 * static_cast<size_t>(w));
    unsigned seed = 1;
    for (unsigned char& b : row) b = static_cast<unsigned char>((seed = seed * 1103515245u + 12345u) >> 16);
    for (const bool throws : {true, false}) {
        EXPECT_THROW(EncodeJpegRows(w, h, 100,
                                    [&row, h, throws](int y) -> const unsigned char* {
                                        if (y == h / 2 && throws) throw std::runtime_error("stopped");
                                        if (y == h / 2) return nullptr;
                                        std::rotate(row.begin(), row.begin() + 3, row.end());
                                        return row.data();
                                    }),
                     EJPEG);
    }
}

TEST(CoreJpeg, FailedWriteLeavesTheOldFile) {
    const std::string dir = testing::TempDir() + "core_jpeg_write/";
    ForceDirectories(dir);
    const std::string path = dir + "sheet.jpg";
    WriteFileAtomic(path, std::string("old"));
    TBitmap src;
    Gradient(src, 8, 8);
    TJPEGImage j;
    j.Assign(&src);
    EXPECT_THROW(j.SaveToFile(dir + "missing/sheet.jpg"), Exception);
    // An empty picture cannot be encoded; the existing file stays as it was.
    TJPEGImage empty;
    EXPECT_THROW(empty.SaveToFile(path), EJPEG);
    EXPECT_EQ(ReadFileBytes(path), "old");
    j.SaveToFile(path);
    EXPECT_GT(FileSizeOf(path), 100);
    std::remove(path.c_str());
}

}  // namespace
