// Bad input gets a negative status and no rectangles; nothing escapes the library and the process goes on.
#include <filesystem>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <iterator>
#include <tuple>

#include <opencv2/imgcodecs.hpp>

#include "Sanitizers.h"
#include "SpecialFiles.h"
#include "Watchdog.h"
#include "support_library.h"

namespace {

using Byte = unsigned char;
using Bytes = std::vector<Byte>;

Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

std::string ReadText(const std::string& path) {
    const Bytes bytes = ReadFile(path);
    return std::string(bytes.begin(), bytes.end());
}

// Offset of the first frame header (FF C0 or FF C2) of a JPEG file.
size_t FrameHeader(const Bytes& jpeg) {
    for (size_t i = 2; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) return i;
    return 0;
}

Bytes Astronaut() { return ReadFile(FixtureFile("astronaut.jpg")); }

// The astronaut's file with the frame header claiming another size; the file stays complete.
Bytes AstronautClaiming(int width, int height) {
    Bytes jpeg = Astronaut();
    const size_t sof = FrameHeader(jpeg);
    jpeg[sof + 5] = height >> 8;
    jpeg[sof + 6] = height & 0xFF;
    jpeg[sof + 7] = width >> 8;
    jpeg[sof + 8] = width & 0xFF;
    return jpeg;
}

// The astronaut's file whose real frame header claims 30000 x 30000 and hides behind FF 00, a stuffed
// zero that the decoder steps over but a marker walk can take for a segment; that walk lands on a copy
// of the true 512 x 512 header inside a comment the decoder skips.
Bytes AstronautHidingItsFrameHeader() {
    const Bytes jpeg = Astronaut();
    const size_t sof = FrameHeader(jpeg);
    const size_t sofLength = 2 + (jpeg[sof + 2] << 8 | jpeg[sof + 3]);
    const Bytes decoy(jpeg.begin() + sof, jpeg.begin() + sof + sofLength);
    Bytes real = decoy;
    real[5] = real[7] = 30000 >> 8;
    real[6] = real[8] = 30000 & 0xFF;
    const size_t pseudo = 2 + real.size() + 4;  // the bytes a walk skips after FF 00
    const size_t comment = 2 + decoy.size();
    Bytes out(jpeg.begin(), jpeg.begin() + sof);
    out.insert(out.end(), {0xFF, 0x00, Byte(pseudo >> 8), Byte(pseudo & 0xFF)});
    out.insert(out.end(), real.begin(), real.end());
    out.insert(out.end(), {0xFF, 0xFE, Byte(comment >> 8), Byte(comment & 0xFF)});
    out.insert(out.end(), decoy.begin(), decoy.end());
    out.insert(out.end(), jpeg.begin() + sof + sofLength, jpeg.end());
    return out;
}

Bytes PngClaiming(unsigned width, unsigned height) {
    Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (unsigned value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) png.push_back((value >> shift) & 0xFF);
    png.insert(png.end(), {8, 0, 0, 0, 0, 0, 0, 0, 0});  // depth, colour type, ..., CRC
    return png;
}

struct BadCase {
    const char* what;
    int status;
    // Prepares the folder and returns the image and cascade names to pass.
    std::function<std::pair<std::string, std::string>(const TempFolder&)> make;
};

std::pair<std::string, std::string> WithFaceCascade(const std::string& image) {
    return {image, kFaceCascade};
}

std::pair<std::string, std::string> ImageBytes(const TempFolder& t, const Bytes& bytes) {
    WriteFile(t.File("image"), bytes);
    return WithFaceCascade(t.File("image"));
}

std::pair<std::string, std::string> ChinFileNaming(const TempFolder& t, const std::string& model) {
    WriteFile(t.File("strip.jpg"), Astronaut());
    WriteText(t.File("ago.xml"), "<?xml version=\"1.0\"?>\n<opencv_storage>\n<landmark_model>" + model +
                                     "</landmark_model>\n</opencv_storage>\n");
    return {t.File("strip.jpg"), t.File("ago.xml")};
}

const BadCase kBadCases[] = {
    {"missing image", -2, [](const TempFolder& t) { return WithFaceCascade(t.File("none.jpg")); }},
    {"folder as image", -2, [](const TempFolder& t) { return WithFaceCascade(t.File("")); }},
    {"empty file", -3, [](const TempFolder& t) { return ImageBytes(t, {}); }},
    {"text file", -3,
     [](const TempFolder& t) {
         const std::string text = "hello, not a picture\n";
         return ImageBytes(t, Bytes(text.begin(), text.end()));
     }},
    {"JPEG signature only", -3,
     [](const TempFolder& t) {
         return ImageBytes(t, {0xFF, 0xD8, 0xFF});
     }},
    {"JPEG cut in half", -3,
     [](const TempFolder& t) {
         Bytes jpeg = Astronaut();
         jpeg.resize(jpeg.size() / 2);
         return ImageBytes(t, jpeg);
     }},
    {"JPEG of an unsupported precision", -3,
     [](const TempFolder& t) {
         Bytes jpeg = Astronaut();
         jpeg[FrameHeader(jpeg) + 4] = 7;
         return ImageBytes(t, jpeg);
     }},
    {"JPEG claiming 0 x 512", -3,
     [](const TempFolder& t) { return ImageBytes(t, AstronautClaiming(0, 512)); }},
    {"PNG cut in half", -3,
     [](const TempFolder& t) {
         Bytes png;
         cv::imencode(".png", cv::imread(FixtureFile("astronaut.jpg")), png);
         png.resize(png.size() / 2);
         return ImageBytes(t, png);
     }},
    {"PNG header only", -3, [](const TempFolder& t) { return ImageBytes(t, PngClaiming(512, 512)); }},
    {"JPEG claiming 10000 x 10000", -4,
     [](const TempFolder& t) { return ImageBytes(t, AstronautClaiming(10000, 10000)); }},
    {"JPEG claiming 65535 x 65535", -4,
     [](const TempFolder& t) { return ImageBytes(t, AstronautClaiming(65535, 65535)); }},
    {"JPEG hiding a 30000 x 30000 frame header", -4,
     [](const TempFolder& t) { return ImageBytes(t, AstronautHidingItsFrameHeader()); }},
    {"JPEG file over 1 GiB", -4,
     [](const TempFolder& t) {
         WriteFile(t.File("image"), Astronaut());
         std::filesystem::resize_file(t.File("image"), (std::uintmax_t(1) << 30) + 1);  // sparse
         return WithFaceCascade(t.File("image"));
     }},
    {"PNG claiming 20000 x 5000", -4,
     [](const TempFolder& t) { return ImageBytes(t, PngClaiming(20000, 5000)); }},
    {"missing cascade", -5,
     [](const TempFolder& t) { return std::make_pair(FixtureFile("astronaut.jpg"), t.File("none.xml")); }},
    {"text file as cascade", -5,
     [](const TempFolder& t) {
         WriteText(t.File("cascade.xml"), "not a cascade\n");
         return std::make_pair(FixtureFile("astronaut.jpg"), t.File("cascade.xml"));
     }},
    {"malformed XML as cascade", -5,
     [](const TempFolder& t) {
         WriteText(t.File("cascade.xml"),
                   "<?xml version=\"1.0\"?>\n<opencv_storage>\n<cascade>\n<stageType>");
         return std::make_pair(FixtureFile("astronaut.jpg"), t.File("cascade.xml"));
     }},
    {"photo as cascade", -5,
     [](const TempFolder&) {
         return std::make_pair(FixtureFile("astronaut.jpg"), FixtureFile("astronaut.jpg"));
     }},
    {"chin file naming no model", -5,
     [](const TempFolder& t) {
         WriteText(t.File("ago.xml"), "<opencv_storage><landmark_model></landmark_model></opencv_storage>\n");
         return std::make_pair(FixtureFile("astronaut.jpg"), t.File("ago.xml"));
     }},
    {"chin file naming a missing model", -6,
     [](const TempFolder& t) { return ChinFileNaming(t, "none.dat"); }},
    {"chin file naming a photo as model", -6,
     [](const TempFolder& t) { return ChinFileNaming(t, FixtureFile("astronaut.jpg")); }},
    {"chin file naming a text as model", -6,
     [](const TempFolder& t) {
         WriteText(t.File("model.dat"), std::string(100000, 'x'));
         return ChinFileNaming(t, "model.dat");
     }},
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BadCase& c, std::ostream* out) { *out << c.what; }

class FaceLibBadInputTest : public FaceLibraryTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(FaceLibBadInputTest, FailsWithItsStatusAndNoRectangles) {
    TempFolder temp;
    const auto [image, cascade] = GetParam().make(temp);
    // A good search first, so that the failure must also drop the rectangles kept from it.
    lib.setMinSize(50, 50);
    ASSERT_EQ(0, lib.facedetect(FixtureFile("astronaut.jpg").c_str(), 0, kFaceCascade, 0, 3));

    EXPECT_EQ(GetParam().status, lib.facedetect(image.c_str(), 0, cascade.c_str(), 0, 3));
    EXPECT_EQ(0, lib.getRect(-1, -1));
    EXPECT_EQ(0, lib.getRect(2, 0));
}

INSTANTIATE_TEST_SUITE_P(Cases, FaceLibBadInputTest, ::testing::ValuesIn(kBadCases),
                         [](const ::testing::TestParamInfo<BadCase>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// Every file the library reads, as a special file: refused at once with the status of an unreadable file
// of that role, never blocking while the library holds its lock.
TEST_F(FaceLibraryTest, SpecialFilesInEveryRoleAreRefusedAtOnce) {
    const struct {
        const char* role;
        int status;
        // The image and cascade names to pass when the special file takes this role.
        std::function<std::pair<std::string, std::string>(const TempFolder&, const std::string&)> use;
    } roles[] = {
        {"image", -2, [](const TempFolder&, const std::string& special) { return WithFaceCascade(special); }},
        {"cascade or chin file", -5,
         [](const TempFolder&, const std::string& special) {
             return std::make_pair(FixtureFile("astronaut.jpg"), special);
         }},
        {"landmark model", -6,
         [](const TempFolder& t, const std::string& special) { return ChinFileNaming(t, special); }},
    };
    for (const auto& role : roles) {
        for (const testsupport::SpecialFile& kind : testsupport::kSpecialFiles) {
            TempFolder temp;
            const std::string special = temp.File("special.jpg");
            ASSERT_TRUE(testsupport::MakeSpecialFile(kind.Kind, special)) << kind.What;
            const auto [image, cascade] = role.use(temp, special);
            const std::string what = std::string(kind.What) + " as the " + role.role;
            testsupport::Watchdog watchdog(std::chrono::seconds(10), what);
            EXPECT_EQ(role.status, lib.facedetect(image.c_str(), 0, cascade.c_str(), 0, 3)) << what;
            EXPECT_EQ(0, lib.getRect(-1, -1)) << what;
        }
    }
}

// A damaged landmark model whose first matrix claims 2^40 rows: no memory can be had for it, and that is
// the file's fault, not a want of memory.
TEST_F(FaceLibraryTest, ModelClaimingAnAbsurdSizeIsNoModel) {
    if (LUMORA_TEST_SANITIZED) GTEST_SKIP() << "a sanitizer ends the program on a request new cannot give";
    TempFolder temp;
    // dlib's integers: a byte with the count of bytes that follow, then those bytes, lowest first.
    WriteFile(temp.File("model.dat"), {0x01, 0x01, 0x06, 0, 0, 0, 0, 0, 0x01, 0x01, 0x01});
    const auto [image, chin] = ChinFileNaming(temp, "model.dat");
    EXPECT_EQ(-6, lib.facedetect(image.c_str(), 0, chin.c_str(), 0, 3));
}

// Run out of memory, the library says so (-9), whichever file it was reading, and does not call the file
// bad. Each case runs in a fresh process of this program that cuts its address space to a little more
// than it uses once the library is loaded; the cascade and the model are taken under new names, so that
// they are loaded afresh under the limit. A fresh process, because the C library's heaps of a process that
// has run threads hold address space in reserve that a limit does not count twice.
const char kNoMemoryCase[] = "LUMORA_NO_MEMORY_CASE";

TEST_F(FaceLibraryTest, DISABLED_OneCaseWithoutMemory) {
    const char* told = std::getenv(kNoMemoryCase);
    ASSERT_NE(told, nullptr);
    // One heap for every thread: whatever the library asks for beyond the limit must fail.
    mallopt(M_ARENA_MAX, 1);
    TempFolder temp;
    lib.setMinSize(50, 50);
    ASSERT_EQ(0, lib.facedetect(FixtureFile("astronaut.jpg").c_str(), 0, kFaceCascade, 0, 3));
    std::string image = FixtureFile("astronaut.jpg"), cascade = kFaceCascade;
    long long headroomMb = 0;
    const std::string what = told;
    if (what == "image") {
        cv::Mat ramp(6000, 6000, CV_8UC1);
        for (int y = 0; y < ramp.rows; ++y) ramp.row(y).setTo(y * 255 / ramp.rows);
        ASSERT_TRUE(cv::imwrite(temp.File("large.jpg"), ramp));
        image = temp.File("large.jpg");
        headroomMb = 8;  // of the 36 MB it decodes to
    } else if (what == "cascade") {
        std::filesystem::copy_file(kFaceCascade, temp.File("cascade.xml"));
        cascade = temp.File("cascade.xml");
    } else {
        std::tie(image, cascade) = ChinFileNaming(temp, "model.dat");
        std::filesystem::create_symlink(LUMORA_LANDMARK_MODEL, temp.File("model.dat"));
        headroomMb = 32;  // of the model's 100 MB
    }
    const long long inUse = testsupport::ProcessStatusKilobytes("VmSize:") << 10;
    ASSERT_TRUE(testsupport::LimitAddressSpace(inUse + (headroomMb << 20)));
    EXPECT_EQ(-9, lib.facedetect(image.c_str(), 0, cascade.c_str(), 0, 3)) << what;
}

TEST_F(FaceLibraryTest, WantOfMemoryIsSaidAsSuch) {
    if (LUMORA_TEST_SANITIZED) GTEST_SKIP() << "an address-space limit does not work under a sanitizer";
    TempFolder temp;
    for (const char* what : {"image", "cascade", "model"}) {
        const testsupport::ChildResult child = testsupport::RunThisProgram(
            {"--gtest_also_run_disabled_tests",
             "--gtest_filter=FaceLibraryTest.DISABLED_OneCaseWithoutMemory"},
            {std::string(kNoMemoryCase) + "=" + what}, temp.File("log"), std::chrono::seconds(120));
        EXPECT_FALSE(child.TimedOut) << what;
        EXPECT_EQ(child.ExitCode, 0) << what << "\n" << ReadText(temp.File("log"));
    }
}

using FaceLibArgumentsTest = FaceLibraryTest;

TEST_F(FaceLibArgumentsTest, BadArgumentsGiveMinusOne) {
    const std::string photo = FixtureFile("astronaut.jpg");
    struct Call {
        const char* image;
        unsigned char flag;
        const char* cascade;
        int mode;
        int minNeighbours;
    } calls[] = {
        {nullptr, 0, kFaceCascade, 0, 3},
        {photo.c_str(), 0, nullptr, 0, 3},
        {"", 0, kFaceCascade, 0, 3},
        {photo.c_str(), 0, "", 0, 3},
        {photo.c_str(), 1, kFaceCascade, 0, 3},
        {photo.c_str(), 0, kFaceCascade, 2, 3},
        {photo.c_str(), 0, kFaceCascade, -1, 3},
        {photo.c_str(), 0, kFaceCascade, 0, -1},
    };
    for (const Call& c : calls) {
        EXPECT_EQ(-1, lib.facedetect(c.image, c.flag, c.cascade, c.mode, c.minNeighbours));
        EXPECT_EQ(0, lib.getRect(-1, -1));
    }
    // Negative minimum sizes count as no limit.
    lib.setMinSize(-5, -5);
    EXPECT_EQ(0, lib.facedetect(photo.c_str(), 0, kFaceCascade, 0, 3));
}

}  // namespace
