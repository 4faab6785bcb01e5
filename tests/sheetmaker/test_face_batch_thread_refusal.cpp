// An automatic batch in a process whose threads the system refuses after the first few: started as the
// program starts, with nothing warmed up, it must end with the same files as when every thread starts.
// The helper threads of the program do their work where it was asked for; the toolkit's painter and the
// face library must not wait for threads that never came. Each batch is a fresh process of this program
// with a preloaded library that makes pthread_create fail after the first N threads, and a time limit
// that turns a hang into a failure.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "AllocatorSettings.h"
#include "Buttons.h"
#include "FaceWindowFixture.h"
#include "Messages.h"
#include "Portraits.h"
#include "StdCtrls.h"
#include "Watchdog.h"

namespace {

namespace fs = std::filesystem;

const char kReportVariable[] = "LUMORA_THREAD_REFUSAL_REPORT";

class BatchThreadRefusal : public MainWindowForms {
  protected:
    void PrepareFolder() override {
        for (const std::string& name : face_test::ProgramFiles())
            fs::create_symlink(std::string(LUMORA_PROGRAM_DIR) + "/" + name, Folder() + name);
        ForceDirectories(Folder() + "portraits");
        const std::vector<portraits::Spec> photos = portraits::SmallSet();
        for (size_t i = 0; i < photos.size(); ++i)
            portraits::Write(LUMORA_FIXTURE_DIR, photos[i],
                             Folder() + "portraits/p" + std::to_string(i) + ".jpg");
    }

    // What the batch left behind, one line a file (its bytes, the folder of this process taken out), and
    // the boxes it showed.
    std::string Outputs() {
        std::map<std::string, std::string> files;
        const auto add = [&](const fs::path& path) {
            std::string bytes = ReadFileBytes(path.string());
            for (size_t at = bytes.find(Folder()); at != std::string::npos; at = bytes.find(Folder(), at))
                bytes.replace(at, Folder().size(), "<folder>/");
            files[fs::relative(path, Folder()).string()] = bytes;
        };
        for (const char* sub : {"写真シート", "トリミング画像", "認識画像"})
            if (fs::is_directory(Folder() + sub))
                for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Folder() + sub))
                    if (entry.is_regular_file()) add(entry.path());
        add(Folder() + "lumora_temp.jpg");
        std::ostringstream out;
        for (const auto& [name, bytes] : files) {
            // Log lines start with the date and time of their writing.
            std::string kept = bytes;
            if (name == "自動認識エラーログ.txt") {
                std::istringstream lines(bytes);
                kept.clear();
                for (std::string line; std::getline(lines, line);)
                    kept += line.substr(line.find("  ")) + "\n";
            }
            out << name << " " << std::hash<std::string>()(kept) << "\n";
        }
        for (const MessageBoxRecord& box : TestSeams::MessageBoxes()) out << "box " << box.Text << "\n";
        return out.str();
    }
};

// The batch as the program runs it, told where to report by the test below.
TEST_F(BatchThreadRefusal, DISABLED_Batch) {
    const char* report = std::getenv(kReportVariable);
    ASSERT_NE(report, nullptr);
    std::ofstream out(report);
    // The program's own start-up, before anything has started a thread.
    UseProgramAllocatorSettings();
    Application->Initialize();
    if (Application->Terminated()) {
        out << "ended at start-up\n";
        return;
    }
    StartForms();
    TestSeams::InstallMessageBoxResponder(IDNO);
    TestSeams::RecordShellOpens(true);
    ASSERT_TRUE(DeliverFileDrop(Form1->ScrollBox1, {Folder() + "portraits"}, TPoint(20, 20)));
    Form1->CheckBox3->SetChecked(true);
    TestSeams::MouseClick(Form1->BitBtn3, 10, 10);
    out << "photos " << Form1->State().BatchIndex << "\n" << Outputs();
}

struct BatchRun {
    testsupport::ChildResult Child;
    std::string Report, Log;
};

// The batch in a fresh process of this program; Allowed threads, or all when negative.
BatchRun RunBatch(int Allowed, const std::string& Folder) {
    const std::string report = Folder + "report-" + std::to_string(Allowed) + ".txt";
    const std::string log = Folder + "log-" + std::to_string(Allowed) + ".txt";
    std::vector<std::string> added{std::string(kReportVariable) + "=" + report};
    if (Allowed >= 0) {
        added.push_back("LD_PRELOAD=" LUMORA_THREAD_LIMIT_SHIM);
        added.push_back("LUMORA_THREADS_ALLOWED=" + std::to_string(Allowed));
    }
    BatchRun run;
    run.Child = testsupport::RunThisProgram(
        {"--gtest_also_run_disabled_tests", "--gtest_filter=BatchThreadRefusal.DISABLED_Batch"}, added, log,
        std::chrono::minutes(3));
    run.Report = ReadFileBytes(report);
    run.Log = ReadFileBytes(log);
    return run;
}

// With no thread at all the toolkit cannot paint a window (its painter waits for threads of its pool,
// whatever the program does): the program then ends at start-up and says why, before it has touched a file.
TEST_F(BatchThreadRefusal, SameFilesWhateverThreadsTheSystemRefuses) {
    const BatchRun plain = RunBatch(-1, Folder());
    ASSERT_FALSE(plain.Child.TimedOut) << plain.Log;
    ASSERT_EQ(plain.Child.ExitCode, 0) << plain.Log;
    ASSERT_EQ(plain.Report.rfind("photos 4\n", 0), 0u) << plain.Report;
    for (const int allowed : {0, 2, 5, 20}) {
        SCOPED_TRACE(std::to_string(allowed) + " threads allowed");
        const BatchRun run = RunBatch(allowed, Folder());
        EXPECT_FALSE(run.Child.TimedOut) << "hung\n" << run.Log;
        EXPECT_EQ(run.Child.Signal, 0) << run.Log;
        EXPECT_EQ(run.Child.ExitCode, 0) << run.Log;
        if (allowed > 0) {
            EXPECT_EQ(run.Report, plain.Report) << run.Log;
        } else {
            EXPECT_EQ(run.Report, "ended at start-up\n");
            EXPECT_NE(run.Log.find("no thread can be started for drawing the windows"), std::string::npos)
                << run.Log;
        }
    }
}

}  // namespace
