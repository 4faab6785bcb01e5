#pragma once
// An automatic batch run as the program runs it, in a fresh process of the test program: the program's
// start-up (allocator settings, application, the toolkit's threads), its forms, a folder of portraits
// dropped on the window and worked through by "自動連続処理を行う". Nothing is warmed up before. The
// process writes what the batch left behind into a report, which the test that started it compares.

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

namespace program_batch {

// Where the batch process writes its report, and the folder of the portraits it links instead of making
// its own; set by the test that starts it.
inline const char kReportVariable[] = "LUMORA_PROGRAM_BATCH_REPORT";
inline const char kPhotosVariable[] = "LUMORA_PROGRAM_BATCH_PHOTOS";

class ProgramBatch : public MainWindowForms {
  protected:
    // The portraits of the batch, written into the program folder's "portraits" before the forms exist.
    virtual std::vector<portraits::Spec> Photos() const { return portraits::SmallSet(); }

    void PrepareFolder() override {
        for (const std::string& name : face_test::ProgramFiles())
            std::filesystem::create_symlink(std::string(LUMORA_PROGRAM_DIR) + "/" + name, Folder() + name);
        const char* made = std::getenv(kPhotosVariable);
        if (made != nullptr) {
            std::filesystem::copy(
                made, Folder() + "portraits",
                std::filesystem::copy_options::recursive | std::filesystem::copy_options::create_hard_links);
            return;
        }
        ForceDirectories(Folder() + "portraits");
        const std::vector<portraits::Spec> photos = Photos();
        for (size_t i = 0; i < photos.size(); ++i)
            portraits::Write(LUMORA_FIXTURE_DIR, photos[i],
                             Folder() + "portraits/p" + std::to_string(i) + ".jpg");
    }

    // The batch, in the process started for it. The report: "ended at start-up" when the program could
    // not start; else the photos worked through, whether the window was left busy, each file written
    // (name and a hash of its bytes), the error log's lines without their dates, and the boxes shown.
    void RunBatch(const std::function<void()>& BeforeDrop = nullptr) {
        const char* report = std::getenv(kReportVariable);
        ASSERT_NE(report, nullptr);
        std::ofstream out(report);
        UseProgramAllocatorSettings();
        Application->Initialize();
        if (Application->Terminated()) {
            out << "ended at start-up\n";
            return;
        }
        StartForms();
        TestSeams::InstallMessageBoxResponder(IDNO);
        TestSeams::RecordShellOpens(true);
        if (BeforeDrop) BeforeDrop();
        // Delivered as the toolkit delivers a drop: what escapes the handler goes to the application's box.
        Application->RunGuarded([&] {
            ASSERT_TRUE(DeliverFileDrop(Form1->ScrollBox1, {Folder() + "portraits"}, TPoint(20, 20)));
        });
        Form1->CheckBox3->SetChecked(true);
        TestSeams::MouseClick(Form1->BitBtn3, 10, 10);
        // The batch is over: the report is the test's own business, made without the batch's limit.
        testsupport::LiftAddressSpaceLimit();
        out << "photos " << Form1->State().BatchIndex << "\nbusy " << Form1->State().Busy << "\n"
            << Outputs();
        // Not part of the report: how much the batch took.
        std::printf("VmPeak %lld kB, VmHWM %lld kB\n", testsupport::ProcessStatusKilobytes("VmPeak:"),
                    testsupport::ProcessStatusKilobytes("VmHWM:"));
    }

  private:
    std::string Outputs() {
        std::map<std::string, std::string> files;
        const auto add = [&](const std::filesystem::path& path) {
            std::string bytes = ReadFileBytes(path.string());
            for (size_t at = bytes.find(Folder()); at != std::string::npos; at = bytes.find(Folder(), at))
                bytes.replace(at, Folder().size(), "<folder>/");
            files[std::filesystem::relative(path, Folder()).string()] = bytes;
        };
        for (const char* sub : {"写真シート", "トリミング画像", "認識画像"})
            if (std::filesystem::is_directory(Folder() + sub))
                for (const auto& entry : std::filesystem::recursive_directory_iterator(Folder() + sub))
                    if (entry.is_regular_file()) add(entry.path());
        if (FileExists(Folder() + "lumora_temp.jpg")) add(Folder() + "lumora_temp.jpg");
        if (FileExists(Folder() + "自動認識エラーログ.txt")) add(Folder() + "自動認識エラーログ.txt");
        std::ostringstream out;
        for (const auto& [name, bytes] : files) {
            if (name != "自動認識エラーログ.txt") {
                out << name << " " << std::hash<std::string>()(bytes) << "\n";
                continue;
            }
            // Each line starts with the date and time of its writing; the kind follows after two blanks.
            std::istringstream lines(bytes);
            for (std::string line; std::getline(lines, line);)
                out << "log" << line.substr(std::min(line.find("  "), line.size())) << "\n";
        }
        for (const MessageBoxRecord& box : TestSeams::MessageBoxes())
            out << "box " << box.Caption << " " << box.Text << "\n";
        return out.str();
    }
};

struct BatchRun {
    testsupport::ChildResult Child;
    std::string Report, Log;
};

// Runs the test Filter (a disabled one that calls RunBatch) in a fresh process, with the environment
// plus Added and an address space of AddressSpace bytes (0: no limit), on the portraits of the program
// folder Folder; its report and output are kept in Folder under Tag.
inline BatchRun RunBatchProcess(const std::string& Filter, std::vector<std::string> Added,
                                const std::string& Folder, const std::string& Tag,
                                long long AddressSpace = 0) {
    const std::string report = Folder + "report-" + Tag + ".txt";
    const std::string log = Folder + "log-" + Tag + ".txt";
    Added.push_back(std::string(kReportVariable) + "=" + report);
    Added.push_back(std::string(kPhotosVariable) + "=" + Folder + "portraits");
    BatchRun run;
    run.Child = testsupport::RunThisProgram({"--gtest_also_run_disabled_tests", "--gtest_filter=" + Filter},
                                            Added, log, std::chrono::minutes(4), AddressSpace);
    // A process that ended before it could report leaves its output to say why.
    if (FileExists(report)) run.Report = ReadFileBytes(report);
    if (FileExists(log)) run.Log = ReadFileBytes(log);
    return run;
}

}  // namespace program_batch
