// An automatic batch of eight portraits in a process whose address space is limited from its start, as
// the shell's `ulimit -v` limits it, with nothing warmed up. From 1.8 GB on it ends with the same files as
// without a limit; below, it ends the same way or stops cleanly with the out-of-memory box, the window
// not busy: never a hang, never a process that ends by itself, never a good photo logged as unreadable,
// never the box of a face library that did not load, and every file it did write is whole and the same.

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramBatchFixture.h"
#include "Unit2.h"

namespace {

using program_batch::BatchRun;
using program_batch::RunBatchProcess;

const char kOutOfMemoryBox[] = "box Grupello 作業用のメモリが足りません。メモリを増設して下さい。";

std::vector<std::string> Lines(const std::string& Text) {
    std::vector<std::string> lines;
    std::istringstream in(Text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool Contains(const std::vector<std::string>& Lines, const std::string& Line) {
    return std::find(Lines.begin(), Lines.end(), Line) != Lines.end();
}

struct Limits {
    const char* Name;
    std::vector<int> Megabytes;
    bool SameFiles;  // else the same files or a clean stop
};

void PrintTo(const Limits& L, std::ostream* Out) { *Out << L.Name; }

class BatchUnderMemoryLimit : public program_batch::ProgramBatch,
                              public ::testing::WithParamInterface<Limits> {
  protected:
    std::vector<portraits::Spec> Photos() const override { return portraits::BatchSet(8); }
};

TEST_P(BatchUnderMemoryLimit, DISABLED_Batch) { RunBatch(); }

TEST_P(BatchUnderMemoryLimit, EndsAsWithoutALimitOrStopsCleanly) {
    if (LUMORA_TEST_SANITIZED) GTEST_SKIP() << "an address-space limit does not work under a sanitizer";
    const std::string batch = std::string("Limits/BatchUnderMemoryLimit.DISABLED_Batch/") + GetParam().Name;
    const BatchRun plain = RunBatchProcess(batch, {}, Folder(), "none");
    ASSERT_FALSE(plain.Child.TimedOut) << plain.Log;
    ASSERT_EQ(plain.Child.ExitCode, 0) << plain.Log;
    ASSERT_EQ(plain.Report.rfind("photos 8\nbusy 0\n", 0), 0u) << plain.Report;
    const std::vector<std::string> expected = Lines(plain.Report);
    for (const int megabytes : GetParam().Megabytes) {
        SCOPED_TRACE(std::to_string(megabytes) + " MB of address space");
        const BatchRun run = RunBatchProcess(batch, {}, Folder(), std::to_string(megabytes),
                                             static_cast<long long>(megabytes) << 20);
        EXPECT_FALSE(run.Child.TimedOut) << "hung\n" << run.Log;
        EXPECT_EQ(run.Child.Signal, 0) << run.Log;
        EXPECT_EQ(run.Child.ExitCode, 0) << run.Log;
        if (GetParam().SameFiles || run.Report == plain.Report) {
            EXPECT_EQ(run.Report, plain.Report) << run.Log;
            continue;
        }
        // Stopped: said with the out-of-memory box, the window free again, no box or log line the batch
        // does not give without a limit, and every sheet, trimmed copy and face crop written is the one it
        // writes without a limit (the sample list and the temporary image are those of fewer photos).
        const std::vector<std::string> lines = Lines(run.Report);
        ASSERT_GE(lines.size(), 2u) << run.Report << run.Log;
        EXPECT_EQ(lines[1], "busy 0");
        EXPECT_TRUE(Contains(lines, kOutOfMemoryBox)) << run.Report;
        for (size_t i = 2; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            const bool growing =
                line.rfind("lumora_temp.jpg ", 0) == 0 || line.find("positive.txt ") != std::string::npos;
            EXPECT_TRUE(growing || line == kOutOfMemoryBox || Contains(expected, line)) << line;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Limits, BatchUnderMemoryLimit,
                         ::testing::Values(Limits{"From1800MB", {2100, 1800}, true},
                                           Limits{"Below1800MB", {1500, 1200, 900, 600}, false},
                                           Limits{"FarBelow", {450, 320, 240}, false}),
                         [](const ::testing::TestParamInfo<Limits>& info) { return info.param.Name; });

// A photo that there is no memory to load is no bad photo: the out-of-memory box says why the batch stops,
// nothing is logged, and it stays the next photo of the batch. Large photos are loaded whole for this.
class PhotoWithoutMemory : public program_batch::ProgramBatch {
  protected:
    std::vector<portraits::Spec> Photos() const override {
        return {
            {"portrait-oval-office.jpg", 3000}, {"portrait-oval-office.jpg", 9800}, {"astronaut.jpg", 3000}};
    }
};

TEST_F(PhotoWithoutMemory, DISABLED_Batch) {
    RunBatch([] {
        Form2->CheckBox16->SetChecked(false);
        // Room for the first photo and the face library, not for the 9800-pixel one (230 MB decoded).
        const long long inUse = testsupport::ProcessStatusKilobytes("VmSize:") << 10;
        ASSERT_TRUE(testsupport::LimitAddressSpace(inUse + (350LL << 20)));
    });
}

TEST_F(PhotoWithoutMemory, IsNeitherLoggedNorPassedOver) {
    if (LUMORA_TEST_SANITIZED) GTEST_SKIP() << "an address-space limit does not work under a sanitizer";
    const BatchRun run = RunBatchProcess("PhotoWithoutMemory.DISABLED_Batch", {}, Folder(), "limited");
    ASSERT_FALSE(run.Child.TimedOut) << "hung\n" << run.Log;
    ASSERT_EQ(run.Child.ExitCode, 0) << run.Log;
    const std::vector<std::string> lines = Lines(run.Report);
    ASSERT_GE(lines.size(), 2u) << run.Report;
    // The first photo composed, the second still the next one.
    EXPECT_EQ(lines[0], "photos 0");
    EXPECT_EQ(lines[1], "busy 0");
    EXPECT_TRUE(Contains(lines, kOutOfMemoryBox)) << run.Report;
    EXPECT_NE(run.Report.find("写真シート/p0.jpg "), std::string::npos) << run.Report;
    EXPECT_EQ(run.Report.find("写真シート/p1.jpg "), std::string::npos) << run.Report;
    EXPECT_EQ(run.Report.find("画像読込エラー"), std::string::npos) << run.Report;
    EXPECT_EQ(run.Report.find("読み込めませんでした"), std::string::npos) << run.Report;
}

}  // namespace
