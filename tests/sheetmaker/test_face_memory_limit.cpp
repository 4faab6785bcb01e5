// An automatic batch given less address space than it takes at its peak, as on a machine whose memory
// runs out: the program's own helper threads that cannot start leave their work to the window thread, and
// the batch ends with the out-of-memory box or as a plain run ends; the process never ends by itself.
// Each batch runs in a child process of its own under RLIMIT_AS. The child first works through one photo
// without a limit, so that the libraries' thread pools (the toolkit's, OpenCV's) are up before the limit
// is set: those pools end or hang the process when they cannot grow, and they are not the program's. The
// batch is one photo: its load, recognition, face crop, composition and preview.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Buttons.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "MainWindowForms.h"
#include "Messages.h"
#include "Portraits.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "Watchdog.h"

namespace {

namespace fs = std::filesystem;

const char kOutOfMemoryBox[] = "Grupello\t作業用のメモリが足りません。メモリを増設して下さい。";

struct BatchEnd {
    testsupport::ChildResult Child;
    long long StartedKb = 0;  // the child's address space before the batch, its libraries warmed up
    bool Busy = true;
    int Sheets = 0;
    std::vector<std::string> Boxes;  // title, a tab, text
};

class BatchUnderMemoryLimit : public MainWindowForms {
  protected:
    void PrepareFolder() override {
        for (const char* name : {"libfacedetect.so", "haarcascade_frontalface_default.xml", "ago.xml"})
            fs::create_symlink(std::string(LUMORA_PROGRAM_DIR) + "/" + name, Folder() + name);
        // The batch's photo is far larger than the warm-up's, so that the batch needs memory beyond what
        // the warm-up left mapped: the work bitmaps keep their storage between photos.
        ForceDirectories(Folder() + "warm-up");
        portraits::Write(LUMORA_FIXTURE_DIR, portraits::SmallSet()[0], Folder() + "warm-up/p0.jpg");
        ForceDirectories(Folder() + "portraits");
        portraits::Write(LUMORA_FIXTURE_DIR, {"portrait-oval-office.jpg", 6000, false, 0},
                         Folder() + "portraits/p0.jpg");
    }

    // Drops the folder as the toolkit delivers a drop (what escapes the handler goes to the application's
    // error box) and runs it through "自動連続処理を行う".
    void RunFolder(const std::string& Name) {
        for (const char* made : {"写真シート", "トリミング画像", "認識画像", "自動認識エラーログ.txt"})
            fs::remove_all(Folder() + made);
        TestSeams::ClearMessageBoxes();
        Application->RunGuarded(
            [&] { DeliverFileDrop(Form1->ScrollBox1, {Folder() + Name}, TPoint(20, 20)); });
        Form1->CheckBox3->SetChecked(true);
        TestSeams::MouseClick(Form1->BitBtn3, 10, 10);
    }

    // The batch in a child, under LimitKb of address space (0: none), its photo reduced on load or kept
    // whole as Reduce says; the child tells what it saw through a file, since all else of it ends with it.
    BatchEnd RunBatch(long long LimitKb, bool Reduce) {
        const std::string report = Folder() + "report.txt";
        std::remove(report.c_str());
        BatchEnd end;
        end.Child = testsupport::RunInChild(
            [&] {
                StartForms();
                TestSeams::InstallMessageBoxResponder(IDNO);
                TestSeams::RecordShellOpens(true);
                RunFolder("warm-up");
                const long long started = testsupport::ProcessStatusKilobytes("VmSize:");
                Form2->CheckBox16->SetChecked(Reduce);
                if (LimitKb > 0 && !testsupport::LimitAddressSpace(LimitKb << 10)) return 2;
                RunFolder("portraits");
                std::ofstream out(report);
                out << started << "\n" << Form1->State().Busy << "\n";
                int sheets = 0;
                if (fs::is_directory(Folder() + "写真シート"))
                    for (const fs::directory_entry& e : fs::directory_iterator(Folder() + "写真シート"))
                        sheets += e.is_regular_file();
                out << sheets << "\n";
                // One line a box: only the box's first line is kept.
                for (const MessageBoxRecord& box : TestSeams::MessageBoxes())
                    out << box.Caption << "\t" << box.Text.substr(0, box.Text.find('\n')) << "\n";
                return 0;
            },
            std::chrono::seconds(240));
        std::ifstream in(report);
        std::string line;
        if (std::getline(in, line)) end.StartedKb = std::atoll(line.c_str());
        if (std::getline(in, line)) end.Busy = line != "0";
        if (std::getline(in, line)) end.Sheets = std::atoi(line.c_str());
        while (std::getline(in, line)) end.Boxes.push_back(line);
        return end;
    }
};

TEST_F(BatchUnderMemoryLimit, EndsWithTheBoxOrAsAPlainRunNeverByEndingTheProcess) {
    if (LUMORA_TEST_SANITIZED) GTEST_SKIP() << "an address-space limit does not work under a sanitizer";
    // What the batch may show under a limit: what it shows without one, the out-of-memory box, and the
    // application's error box for a want of memory that no step catches (the platform's texts).
    std::vector<std::string> allowed;
    long long startedKb = 0;
    for (const bool reduce : {true, false}) {
        const BatchEnd plain = RunBatch(0, reduce);
        ASSERT_EQ(plain.Child.ExitCode, 0);
        ASSERT_EQ(plain.Sheets, 1);
        allowed.insert(allowed.end(), plain.Boxes.begin(), plain.Boxes.end());
        startedKb = plain.StartedKb;
    }
    // A folder whose only photo cannot be opened for want of memory is passed over as one that does not
    // open, and said so.
    for (const char* box : {kOutOfMemoryBox, "\tOut of system resources", "\tOut of memory",
                            "Pelmora\tこのフォルダ内の画像は読み込めませんでした。"})
        allowed.push_back(box);
    // Limits from the address space in use when the batch starts (what the warm-up left mapped and the
    // batch reuses) down to far below it, where the photo cannot even be loaded. Reduced as it is read,
    // the photo may fit in what the helper threads' heaps hold in reserve; kept whole it cannot.
    bool cut = false;
    for (const bool reduce : {true, false})
        for (const long long belowMb : {0LL, 50LL, 100LL, 400LL}) {
            SCOPED_TRACE(std::to_string(belowMb) + " MB below the address space in use" +
                         (reduce ? "" : ", photo kept whole"));
            const BatchEnd end = RunBatch(startedKb - belowMb * 1024LL, reduce);
            EXPECT_FALSE(end.Child.TimedOut);
            EXPECT_EQ(end.Child.Signal, 0);
            EXPECT_EQ(end.Child.ExitCode, 0);
            EXPECT_FALSE(end.Busy);
            for (const std::string& box : end.Boxes)
                EXPECT_NE(std::find(allowed.begin(), allowed.end(), box), allowed.end()) << box;
            cut = cut || end.Sheets == 0;
        }
    // The limits did bite.
    EXPECT_TRUE(cut);
}

}  // namespace
