// Two windows started from one program folder, each running an automatic batch of its own photos into a
// save folder of its own at the same time, write exactly what each writes alone: neither ever hands the
// face library the other's photo. Each window is a process of this program (the case below), told its
// folders through the environment; the two of a run wait for each other before they start.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Buttons.h"
#include "FaceWindowFixture.h"
#include "Portraits.h"
#include "StdCtrls.h"
#include "Watchdog.h"

namespace {

namespace fs = std::filesystem;

// What a window is told: its program folder, its photos, its save folder, and where the windows of the run
// meet and how many they are.
const char kCaseVariable[] = "LUMORA_TWO_WINDOWS";

struct WindowCase {
    std::string Program, Photos, Save, Meeting;
    int Windows = 1;
};

std::string Told(const WindowCase& C) {
    return C.Program + "\n" + C.Photos + "\n" + C.Save + "\n" + C.Meeting + "\n" + std::to_string(C.Windows);
}

bool ReadTold(const char* Text, WindowCase& C) {
    std::istringstream in(Text);
    std::string windows;
    return std::getline(in, C.Program) && std::getline(in, C.Photos) && std::getline(in, C.Save) &&
           std::getline(in, C.Meeting) && std::getline(in, windows) &&
           (C.Windows = std::atoi(windows.c_str())) > 0;
}

// The forms over the program folder the case is told, shared with the other window.
class OneWindow : public MainWindowForms {
  protected:
    void SetUp() override {
        const char* told = std::getenv(kCaseVariable);
        ASSERT_NE(told, nullptr);
        ASSERT_TRUE(ReadTold(told, told_));
        MainWindowForms::SetUp();
        TestSeams::SetProgramFilePath(told_.Program + "Lumora");
        StartForms();
        Application->ProcessMessages();
    }
    WindowCase told_;
};

// One window's batch, as the operator runs it: the save folder dropped on its box, the photos' folder
// dropped on the view, "自動連続処理を行う" ticked and "シート作成" pressed.
TEST_F(OneWindow, DISABLED_Batch) {
    TestSeams::RecordShellOpens(true);
    TestSeams::InstallMessageBoxResponder(IDNO);
    // Both windows run flat out: their recognitions follow each other as closely as they can.
    TestSeams::SkipSleeps(true);
    {
        const std::string me = told_.Meeting + std::to_string(getpid());
        std::ofstream(me).flush();
        testsupport::Watchdog watchdog(std::chrono::seconds(60), "the other window");
        while (static_cast<int>(std::distance(fs::directory_iterator(told_.Meeting),
                                              fs::directory_iterator())) < told_.Windows)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(DeliverFileDrop(Form1->Edit3, {told_.Save}, TPoint(3, 3)));
    ASSERT_TRUE(DeliverFileDrop(Form1->ScrollBox1, {told_.Photos}, TPoint(20, 20)));
    Form1->CheckBox3->SetChecked(true);
    {
        testsupport::Watchdog watchdog(std::chrono::seconds(180), "an automatic batch");
        Form1->BitBtn3->Click();
    }
    EXPECT_EQ(Form1->State().BatchIndex, Form1->State().BatchList->Count());
}

// Runs the window of C in a fresh process of this program, its output kept in Log.
testsupport::ChildResult RunWindow(const WindowCase& C, const std::string& Log) {
    return testsupport::RunThisProgram(
        {"--gtest_also_run_disabled_tests", "--gtest_filter=OneWindow.DISABLED_Batch"},
        {std::string(kCaseVariable) + "=" + Told(C)}, Log, std::chrono::minutes(4));
}

// Every file under a save folder with its bytes; the dates of the error log's lines taken out.
std::map<std::string, std::string> Outputs(const std::string& Save) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Save)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = fs::relative(entry.path(), Save).string();
        std::string bytes = ReadFileBytes(entry.path().string());
        if (name == "自動認識エラーログ.txt")
            bytes =
                std::regex_replace(bytes, std::regex(R"(\d{4}/\d{2}/\d{2} \d{1,2}:\d{2}:\d{2})"), "<time>");
        files[name] = bytes;
    }
    return files;
}

class TwoWindows : public face_test::FaceWindowTest {};

TEST_F(TwoWindows, EachWritesWhatItWritesAlone) {
    // Different people in each batch, and one photo without a face each, for the error log.
    const std::vector<portraits::Spec> photos[] = {
        {{"portrait-oval-office.jpg", 1500, false, 0},
         {"astronaut.jpg", 1600, true, 40},
         {"portrait-oval-office.jpg", 1700, true, 0},
         {"", 1500, false, 0},
         {"astronaut.jpg", 1500, false, 0}},
        {{"astronaut.jpg", 1550, false, 0},
         {"portrait-oval-office.jpg", 1650, false, 40},
         {"", 1600, false, 0},
         {"astronaut.jpg", 1750, true, 0},
         {"portrait-oval-office.jpg", 1600, true, 0}},
    };
    const char* const names[] = {"a", "b"};
    for (int w = 0; w < 2; ++w) {
        const std::string folder = Folder() + "photos-" + names[w] + "/";
        ForceDirectories(folder);
        for (size_t i = 0; i < photos[w].size(); ++i)
            portraits::Write(LUMORA_FIXTURE_DIR, photos[w][i], folder + "p" + std::to_string(i) + ".jpg");
    }
    const auto window = [&](int w, const std::string& run, int windows) {
        WindowCase c;
        c.Program = Folder();
        c.Photos = Folder() + "photos-" + names[w];
        c.Save = Folder() + run + "-" + names[w] + "/";
        c.Meeting = Folder() + run + "-meeting/";
        c.Windows = windows;
        ForceDirectories(c.Save);
        ForceDirectories(c.Meeting);
        return c;
    };
    const auto check = [&](const testsupport::ChildResult& r, const std::string& log) {
        EXPECT_TRUE(!r.TimedOut && r.Signal == 0 && r.ExitCode == 0)
            << (r.TimedOut ? "hung" : "") << " signal " << r.Signal << " exit " << r.ExitCode << "\n"
            << ReadFileBytes(log);
    };

    // Each alone, one after the other.
    for (int w = 0; w < 2; ++w) {
        const std::string log = Folder() + "alone-" + names[w] + ".log";
        check(RunWindow(window(w, std::string("alone-") + names[w], 1), log), log);
    }
    // Both at once.
    testsupport::ChildResult together[2];
    {
        std::thread other(
            [&] { together[1] = RunWindow(window(1, "together", 2), Folder() + "together-b.log"); });
        together[0] = RunWindow(window(0, "together", 2), Folder() + "together-a.log");
        other.join();
    }
    for (int w = 0; w < 2; ++w) check(together[w], Folder() + "together-" + names[w] + ".log");

    for (int w = 0; w < 2; ++w) {
        SCOPED_TRACE(names[w]);
        const auto alone = Outputs(Folder() + "alone-" + names[w] + "-" + names[w] + "/");
        const auto both = Outputs(Folder() + "together-" + names[w] + "/");
        // Sheets and trimmed copies of five photos, face crops of the four with a face, the sample list and
        // the log.
        EXPECT_EQ(alone.size(), 16u);
        std::vector<std::string> differ;
        for (const auto& [name, bytes] : alone) {
            const auto it = both.find(name);
            if (it == both.end() || it->second != bytes) differ.push_back(name);
        }
        EXPECT_EQ(differ, std::vector<std::string>{});
        EXPECT_EQ(both.size(), alone.size());
    }
    // The two were running at once: the second took a recognition image of its own.
    EXPECT_TRUE(FileExists(Folder() + "lumora_temp.jpg"));
    EXPECT_TRUE(FileExists(Folder() + "lumora_temp_2.jpg"));
}

}  // namespace
