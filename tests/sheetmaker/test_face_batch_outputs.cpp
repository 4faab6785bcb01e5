// Everything an automatic batch leaves behind, byte for byte: the sheets, trimmed copies, face crops,
// the sample list, the error log (dates and the test folder taken out), the last temporary image, the
// preview, the view and the boxes shown. The batch is a folder of portraits of 3000 pixels and more
// dropped on the window with the program's default settings and its built-in layout, worked through by
// "自動連続処理を行う". The figures below were taken from the program before its batch was made faster;
// any change to what the batch produces shows here.
//
// LUMORA_PRINT_BATCH_CHECKSUMS=1 prints the figures of the program as it is instead of comparing them
// (to take them anew from a build of another revision); LUMORA_BATCH_PORTRAITS=N runs the benchmark's
// N-photo batch instead of the suite's few photos and only prints.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "Buttons.h"
#include "ExtCtrls.h"
#include "FaceWindowFixture.h"
#include "HelperThread.h"
#include "Portraits.h"
#include "StdCtrls.h"
#include "Unit2.h"
#include "Unit3.h"

namespace {

namespace fs = std::filesystem;

uint64_t Fnv1a(const std::string& bytes) {
    uint64_t hash = 1469598103934665603ULL;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    return hash;
}

std::string PixelsOf(TBitmap* bitmap) {
    std::string bytes = std::to_string(bitmap->Width()) + "x" + std::to_string(bitmap->Height()) + ":";
    for (int y = 0; y < bitmap->Height(); ++y)
        bytes.append(reinterpret_cast<const char*>(bitmap->ScanLine(y)), 3 * size_t(bitmap->Width()));
    return bytes;
}

// Dates and times of the log lines, and the test's own folder, differ from run to run.
std::string Normalised(std::string text, const std::string& folder) {
    for (size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at))
        text.replace(at, folder.size(), "<folder>/");
    return std::regex_replace(text, std::regex(R"(\d{4}/\d{2}/\d{2} \d{1,2}:\d{2}:\d{2})"), "<time>");
}

using Checksums = std::map<std::string, uint64_t>;

// The suite's photos, as the program wrote them before its batch was made faster.
const Checksums kExpected = {
    {"<boxes>", 0x9ea90008d2e4da9dULL},
    {"<preview>", 0x242212fd3d33eaa9ULL},
    {"<view>", 0xcabf852d175323c7ULL},
    {"lumora_temp.jpg", 0x386b843351306283ULL},
    {"トリミング画像/p00.jpg", 0x8c2885ba0da21672ULL},
    {"トリミング画像/p01.jpg", 0x1753e90fb00af521ULL},
    {"トリミング画像/p02.jpg", 0x8d231c3eb26e096fULL},
    {"トリミング画像/p03.jpg", 0x724cbf299a87916cULL},
    {"写真シート/p00.jpg", 0xc475d4b33df81c92ULL},
    {"写真シート/p01.jpg", 0xfa4d7f4450e5f602ULL},
    {"写真シート/p02.jpg", 0x9764be1825e7c302ULL},
    {"写真シート/p03.jpg", 0x5434f141385c340cULL},
    {"自動認識エラーログ.txt", 0x077f16ea600412d5ULL},
    {"認識画像/p00.jpg", 0x99ee8c6c5d490f33ULL},
    {"認識画像/p01.jpg", 0x88172efed9b87360ULL},
    {"認識画像/p02.jpg", 0x232589e8ffb7e9dbULL},
    {"認識画像/positive.txt", 0x0e4e5e3fbbfd6024ULL},
};

class BatchOutputs : public face_test::FaceWindowTest {
  protected:
    Checksums RunBatch(const std::vector<portraits::Spec>& photos) {
        TestSeams::RecordShellOpens(true);
        // "No" to the too-small-crop question: the photo is enlarged and the batch goes on.
        TestSeams::InstallMessageBoxResponder(IDNO);
        const std::string folder = Folder() + "portraits/";
        ForceDirectories(folder);
        for (size_t i = 0; i < photos.size(); ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "p%02zu.jpg", i);
            portraits::Write(LUMORA_FIXTURE_DIR, photos[i], folder + name);
        }
        EXPECT_TRUE(
            DeliverFileDrop(Form1->ScrollBox1, {Form1->State().AppFolder + "portraits"}, TPoint(20, 20)));
        Form1->CheckBox3->SetChecked(true);
        Form1->BitBtn3->Click();
        EXPECT_EQ(Form1->State().BatchIndex, static_cast<int>(photos.size()));

        Checksums sums;
        const std::string base = Form1->State().AppFolder;
        for (const char* sub : {"写真シート", "トリミング画像", "認識画像"}) {
            if (!fs::is_directory(base + sub)) continue;
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(base + sub))
                if (entry.is_regular_file())
                    sums[fs::relative(entry.path(), base).string()] =
                        Fnv1a(ReadFileBytes(entry.path().string()));
        }
        sums["lumora_temp.jpg"] = Fnv1a(ReadFileBytes(base + "lumora_temp.jpg"));
        const std::string log = base + "自動認識エラーログ.txt";
        if (FileExists(log)) sums["自動認識エラーログ.txt"] = Fnv1a(Normalised(ReadFileBytes(log), Folder()));
        sums["<preview>"] = Fnv1a(PixelsOf(Form3->Image1->Picture()->Bitmap()));
        sums["<view>"] = Fnv1a(PixelsOf(Form1->Image1->Picture()->Bitmap()));
        std::string boxes;
        for (const MessageBoxRecord& box : TestSeams::MessageBoxes()) boxes += box.Text + "\n";
        sums["<boxes>"] = Fnv1a(boxes);
        return sums;
    }

    static void Print(const Checksums& sums) {
        for (const auto& [name, hash] : sums)
            std::printf("    {\"%s\", 0x%016llxULL},\n", name.c_str(), static_cast<unsigned long long>(hash));
    }
};

TEST_F(BatchOutputs, UnchangedByteForByte) {
    const char* count = std::getenv("LUMORA_BATCH_PORTRAITS");
    if (count != nullptr) {
        Print(RunBatch(portraits::BatchSet(std::atoi(count))));
        return;
    }
    const Checksums sums = RunBatch(portraits::SmallSet());
    if (std::getenv("LUMORA_PRINT_BATCH_CHECKSUMS") != nullptr) {
        Print(sums);
        return;
    }
    // Every kind of output is there: a sheet, a trimmed copy and a face crop per recognised photo, the
    // sample list and the log of the photo without a face.
    EXPECT_TRUE(sums.count("認識画像/positive.txt"));
    EXPECT_TRUE(sums.count("自動認識エラーログ.txt"));
    EXPECT_EQ(sums, kExpected);
}

// With no helper thread to be had, the reductions, the face passes and the face crops run on the window
// thread, and everything comes out the same.
TEST_F(BatchOutputs, UnchangedWhenNoHelperThreadCanStart) {
    RefuseHelperThreadsForTests(true);
    const Checksums sums = RunBatch(portraits::SmallSet());
    const int refused = HelperThreadsRefusedForTests();
    RefuseHelperThreadsForTests(false);
    EXPECT_GT(refused, 0);
    EXPECT_EQ(sums, kExpected);
}

}  // namespace
