// An operator's action at any moment of an automatic batch: "スキップ", a drop of another photo, "中断" or
// "左９０度回転" arrives at the K-th real message pump of the batch, for every K, each case in a process of
// its own. The batch is three photos of one colour each, large enough to be reduced on loading, so that
// the next one is always being made ahead. Whatever the moment, the program neither crashes nor hangs,
// the window is not left busy, and every sheet it writes is a whole JPEG whose slots all show the photo
// the sheet is named after.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BatchWindowFixture.h"
#include "Buttons.h"
#include "FaceWindowFixture.h"
#include "Messages.h"
#include "StdCtrls.h"
#include "Unit2.h"
#include "Watchdog.h"
#include "WinApi.h"

namespace {

namespace fs = std::filesystem;

enum class Action { Skip, Drop, Abort, TurnLeft };

struct ActionName {
    Action What;
    const char* Name;
};
const ActionName kActions[] = {{Action::Skip, "skip"},
                               {Action::Drop, "drop"},
                               {Action::Abort, "abort"},
                               {Action::TurnLeft, "turn_left"}};

// The button the action clicks; null for the drop.
TBitBtn* ButtonOf(Action What) {
    switch (What) {
        case Action::Skip:
            return Form1->BitBtn10;
        case Action::Abort:
            return Form1->BitBtn11;
        case Action::TurnLeft:
            return Form1->BitBtn4;
        case Action::Drop:
            break;
    }
    return nullptr;
}

// As the operator's hand: a hidden or disabled button takes no click.
bool Clickable(Action What) {
    TBitBtn* button = ButtonOf(What);
    return button == nullptr || (button->Visible() && button->Enabled());
}

// Whether the window turns the action away at once: the skip, the drop and the turn do nothing while it
// is busy ("中断" is taken at any time).
bool Refused(Action What) { return What != Action::Abort && Form1->State().Busy; }

struct Photo {
    const char* Name;
    TColor Colour;
};
// The batch, and the photo dropped into it from another folder.
const Photo kBatch[] = {{"p0.jpg", clRed}, {"p1.jpg", clLime}, {"p2.jpg", clBlue}};
const Photo kDropped = {"dropped.jpg", clYellow};

// What a case is told by the run that sweeps.
const char kCaseVariable[] = "LUMORA_INTERRUPTION";

class BatchInterruptions : public face_test::FaceWindowTest {
  protected:
    void SetUp() override {
        face_test::FaceWindowTest::SetUp();
        TestSeams::RecordShellOpens(true);
        // The recognition's fixed pauses only make each case longer; what runs during them runs all the same.
        TestSeams::SkipSleeps(true);
        // One look for a face a photo (none is found on one colour), and no box for it.
        Form2->CheckBox15->SetChecked(false);
        Form2->CheckBox9->SetChecked(true);
        Form2->TrackBar6->SetPosition(1000);
        // Held for the whole case, so that each recognition's load of the library is only counted.
        library_ = LoadLibraryA((Form1->State().AppFolder + "libfacedetect.so").c_str());
    }
    void TearDown() override {
        if (library_ != nullptr) FreeLibrary(library_);
        face_test::FaceWindowTest::TearDown();
    }
    HMODULE library_ = nullptr;

    static void WritePhoto(const std::string& Path, TColor Colour, int LongSide) {
        TBitmap bitmap;
        bitmap.SetPixelFormat(pf24bit);
        bitmap.SetSize(LongSide * 2 / 3, LongSide);
        bitmap.Canvas()->Brush()->SetColor(Colour);
        bitmap.Canvas()->FillRect(Rect(0, 0, bitmap.Width(), bitmap.Height()));
        TJPEGImage jpeg;
        jpeg.Assign(&bitmap);
        jpeg.SaveToFile(Path);
    }

    std::string BatchFolder() { return Folder() + "batch/"; }
    std::string OtherFolder() { return Folder() + "other/"; }

    // The folder is dropped (the first photo is opened and recognised, the second made ahead), then
    // "シート作成" runs the automatic batch; Hook runs at each real pump of the press.
    void RunBatch(std::function<void(int)> Hook) {
        ForceDirectories(BatchFolder());
        ForceDirectories(OtherFolder());
        // The last photo has a long side of 3000: its load, which the batch's second step takes over from
        // what was made ahead, goes through the reduction's steps (keeping its size). The others are small.
        for (const Photo& p : kBatch)
            WritePhoto(BatchFolder() + p.Name, p.Colour, &p == &kBatch[2] ? 3000 : 1500);
        WritePhoto(OtherFolder() + kDropped.Name, kDropped.Colour, 1500);
        ASSERT_TRUE(DeliverFileDrop(Form1->ScrollBox1, {Form1->State().AppFolder + "batch"}, TPoint(20, 20)));
        Form1->CheckBox3->SetChecked(true);
        TestSeams::OnEveryPump(std::move(Hook));
        {
            testsupport::Watchdog watchdog(std::chrono::seconds(120), "an automatic batch");
            TestSeams::MouseClick(Form1->BitBtn3, 10, 10);
        }
        TestSeams::OnEveryPump(nullptr);
    }

    void Deliver(Action What) {
        if (What == Action::Drop)
            DeliverFileDrop(Form1->ScrollBox1, {OtherFolder() + kDropped.Name}, TPoint(20, 20));
        else if (Clickable(What))
            TestSeams::MouseClick(ButtonOf(What), 5, 5);
    }

    // Every sheet written, in either photo folder: a whole JPEG of the paper's size whose four slots show
    // the one photo it is named after.
    void CheckSheets() {
        EXPECT_FALSE(Form1->State().Busy);
        const PAPAER_INFO& paper = Form1->State().PaperInfo[0];
        for (const std::string& folder : {Form1->State().AppFolder, OtherFolder()}) {
            const std::string sheets = folder + "写真シート";
            if (!fs::is_directory(sheets)) continue;
            for (const fs::directory_entry& entry : fs::directory_iterator(sheets)) {
                const std::string name = entry.path().filename().string();
                SCOPED_TRACE(name);
                const std::string bytes = ReadFileBytes(entry.path().string());
                ASSERT_GE(bytes.size(), 4u);
                EXPECT_EQ(bytes.substr(bytes.size() - 2), "\xFF\xD9");
                std::unique_ptr<TBitmap> sheet = photo_test::Decode(entry.path().string());
                ASSERT_EQ(sheet->Width(), paper.width);
                ASSERT_EQ(sheet->Height(), paper.height);
                TColor colour = clBlack;
                bool known = false;
                for (const Photo& p : {kBatch[0], kBatch[1], kBatch[2], kDropped})
                    if (name == p.Name) {
                        colour = p.Colour;
                        known = true;
                    }
                ASSERT_TRUE(known);
                for (int i = 0; i < paper.photo_ct; ++i) {
                    const LAYOUT_INFO& s = Form1->State().LayoutInfo[i];
                    const TColor seen = sheet->Canvas()->Pixels(s.cx - s.width / 4, s.cy - s.height / 4);
                    EXPECT_TRUE(batch_test::Near(seen, colour)) << "slot " << i << " " << std::hex << seen;
                }
            }
        }
    }
};

// One case, told by the sweep below through the environment: the action's name and the pump's number, or
// 0 for the action at every pump where the window refuses it.
TEST_F(BatchInterruptions, DISABLED_OneCase) {
    const char* told = std::getenv(kCaseVariable);
    ASSERT_NE(told, nullptr);
    char name[32] = "";
    int pump = 0;
    ASSERT_EQ(std::sscanf(told, "%31s %d", name, &pump), 2);
    const ActionName* action = nullptr;
    for (const ActionName& a : kActions)
        if (std::string(name) == a.Name) action = &a;
    ASSERT_NE(action, nullptr);

    bool delivered = false;
    RunBatch([&](int n) {
        if (pump == 0 ? !Refused(action->What) : n != pump) return;
        delivered = true;
        Deliver(action->What);
    });
    EXPECT_TRUE(delivered);
    CheckSheets();
}

// Runs the case in a fresh process of this program, its output kept in Log.
testsupport::ChildResult RunCase(const ActionName& Action, int Pump, const std::string& Log) {
    const std::string told = std::string(kCaseVariable) + "=" + Action.Name + " " + std::to_string(Pump);
    return testsupport::RunThisProgram(
        {"--gtest_also_run_disabled_tests", "--gtest_filter=BatchInterruptions.DISABLED_OneCase"}, {told},
        Log, std::chrono::minutes(3));
}

// The pumps of one action, or every Parts-th of them from Part on (an action taken at every pump is
// swept in parts that run side by side).
struct Sweep {
    ActionName Action;
    int Part = 0, Parts = 1;
};
const Sweep kSweeps[] = {{kActions[0]},       {kActions[1]},       {kActions[2], 0, 3},
                         {kActions[2], 1, 3}, {kActions[2], 2, 3}, {kActions[3]}};

void PrintTo(const Sweep& S, std::ostream* Out) { *Out << S.Action.Name << " " << S.Part << "/" << S.Parts; }

class EveryPump : public BatchInterruptions, public ::testing::WithParamInterface<Sweep> {};

// The batch undisturbed tells how many pumps it has and where the operator could act; then one case for
// each pump where the action is taken, and one for all the pumps where the window refuses it together
// (each of those alone would be the undisturbed batch). A hidden or disabled button cannot be clicked.
TEST_P(EveryPump, NoCrashNoHangNoMixedSheet) {
    const ActionName action = GetParam().Action;
    const int part = GetParam().Part, parts = GetParam().Parts;
    std::vector<bool> possible;
    bool refused = false;
    RunBatch([&](int) {
        possible.push_back(Clickable(action.What) && !Refused(action.What));
        refused = refused || Refused(action.What);
    });
    // Undisturbed, the batch writes a sheet of each photo.
    CheckSheets();
    for (const Photo& p : kBatch) EXPECT_TRUE(FileExists(Form1->State().AppFolder + "写真シート/" + p.Name));
    ASSERT_FALSE(possible.empty());

    const std::string log = Folder() + "case.log";
    const auto start = std::chrono::steady_clock::now();
    int cases = 0;
    for (size_t i = 0; i <= possible.size(); ++i) {
        if (static_cast<int>(i) % parts != part || (i == 0 ? !refused : !possible[i - 1])) continue;
        const int pump = static_cast<int>(i);
        ++cases;
        const testsupport::ChildResult r = RunCase(action, pump, log);
        EXPECT_TRUE(!r.TimedOut && r.Signal == 0 && r.ExitCode == 0)
            << action.Name << " at pump " << pump << " of " << possible.size() << (r.TimedOut ? ": hung" : "")
            << (r.Signal != 0 ? ": signal " + std::to_string(r.Signal) : "") << " (exit " << r.ExitCode
            << ")\n"
            << ReadFileBytes(log);
    }
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: %d cases over %zu pumps in %lld s\n", action.Name, cases, possible.size(),
                static_cast<long long>(seconds));
}

INSTANTIATE_TEST_SUITE_P(BatchInterruptions, EveryPump, ::testing::ValuesIn(kSweeps),
                         [](const ::testing::TestParamInfo<Sweep>& info) {
                             const Sweep& s = info.param;
                             return std::string(s.Action.Name) +
                                    (s.Parts > 1
                                         ? "_" + std::to_string(s.Part + 1) + "_of_" + std::to_string(s.Parts)
                                         : "");
                         });

}  // namespace
