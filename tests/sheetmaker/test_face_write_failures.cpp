// A recognition that cannot write its files fails as a recognition: the face-crop folder "認識画像" read-only
// or full, or a file-size limit below the recognition image. The box names the file, the error log names
// the photo, the photo is not turned to be tried again, and an automatic batch never composes it with a
// frame that was never fitted: with "自動認識出来ないのをスキップ" it passes over the photo, otherwise it
// stops there.

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Buttons.h"
#include "FaceWindowFixture.h"
#include "Messages.h"
#include "Portraits.h"
#include "StdCtrls.h"
#include "Unit2.h"
#include "Watchdog.h"

namespace {

namespace fs = std::filesystem;

enum class Fault { ReadOnlyFolder, FullFolder, FileSizeLimit };

const char* const kLogKind = "  自動顔認識エラー(保存失敗):  ";
// Far below the recognition image of any photo here, far above a line of the error log.
constexpr rlim_t kFileSizeLimit = 16 * 1024;

class UnwrittenRecognition : public face_test::FaceWindowTest {
  protected:
    void SetUp() override {
        FaceWindowTest::SetUp();
        TestSeams::RecordShellOpens(true);
        TestSeams::SkipSleeps(true);
        photos_ = Folder() + "photos/";
        ForceDirectories(photos_);
        const portraits::Spec specs[] = {{"portrait-oval-office.jpg", 1500, false, 0},
                                         {"astronaut.jpg", 1600, true, 0},
                                         {"portrait-oval-office.jpg", 1700, true, 0}};
        for (int i = 0; i < 3; ++i) portraits::Write(LUMORA_FIXTURE_DIR, specs[i], Photo(i));
        // One person a sheet: each photo composed gives a sheet of its own name.
        Arrange(Form1).PaperInfo[0].photo_ct_per_person = Form1->State().PaperInfo[0].photo_ct;
    }
    void TearDown() override {
        Unmount();
        FaceWindowTest::TearDown();
    }

    std::string Photo(int i) const { return photos_ + "p" + std::to_string(i) + ".jpg"; }

    // Puts the fault in place for a save folder Out; false when this machine cannot make it.
    bool Make(Fault F, const std::string& Out) {
        const std::string faces = Out + "認識画像";
        ForceDirectories(faces);
        switch (F) {
            case Fault::ReadOnlyFolder:
                if (mount("lumora-test", faces.c_str(), "tmpfs", MS_RDONLY, "size=64k") == 0) {
                    mounted_ = faces;
                    return true;
                }
                // Without the right to mount, a folder without write permission, which binds all but root.
                return geteuid() != 0 && chmod(faces.c_str(), 0555) == 0;
            case Fault::FullFolder: {
                if (mount("lumora-test", faces.c_str(), "tmpfs", 0, "size=64k") != 0) return false;
                mounted_ = faces;
                std::ofstream filler(faces + "/filler", std::ios::binary);
                const std::string block(1024, 'f');
                while (filler.write(block.data(), block.size()).flush()) {
                }
                return true;
            }
            case Fault::FileSizeLimit: {
                getrlimit(RLIMIT_FSIZE, &limit_);
                struct rlimit rl = limit_;
                rl.rlim_cur = kFileSizeLimit;
                oldSignal_ = signal(SIGXFSZ, SIG_IGN);
                limited_ = setrlimit(RLIMIT_FSIZE, &rl) == 0;
                return limited_;
            }
        }
        return false;
    }
    void Unmake() {
        if (limited_) {
            setrlimit(RLIMIT_FSIZE, &limit_);
            signal(SIGXFSZ, oldSignal_);
            limited_ = false;
        }
        Unmount();
    }
    void Unmount() {
        if (!mounted_.empty()) umount2(mounted_.c_str(), MNT_DETACH);
        mounted_.clear();
    }

    // The file the recognition of photo i cannot write under the fault.
    std::string Unwritable(Fault F, const std::string& Out, int i) const {
        if (F == Fault::FileSizeLimit) return Folder() + "lumora_temp.jpg";
        return Out + "認識画像/p" + std::to_string(i) + ".jpg";
    }
    static std::string Box(Fault F, const std::string& File) {
        return std::string(F == Fault::FileSizeLimit ? "一時保存ファイルの保存に失敗しました。"
                                                     : "ファイルの保存に失敗しました。") +
               "\n" + File;
    }

    std::string photos_;
    std::string mounted_;
    bool limited_ = false;
    struct rlimit limit_ {};
    void (*oldSignal_)(int) = SIG_DFL;
};

}  // namespace

TEST_F(UnwrittenRecognition, IsLoggedNamedAndNeverComposed) {
    const struct {
        Fault F;
        const char* What;
    } faults[] = {{Fault::ReadOnlyFolder, "read-only 認識画像"},
                  {Fault::FullFolder, "full 認識画像"},
                  {Fault::FileSizeLimit, "file-size limit"}};
    int run = 0;
    for (const auto& fault : faults)
        for (const bool skip : {true, false}) {
            SCOPED_TRACE(std::string(fault.What) + (skip ? ", passed over" : ", stopping"));
            const std::string out = Folder() + "out" + std::to_string(run++) + "/";
            Form1->Edit3->SetText(out);
            if (!Make(fault.F, out)) {
                std::printf("%s skipped: this machine cannot make it\n", fault.What);
                continue;
            }
            Form2->CheckBox9->SetChecked(skip);
            Form2->CheckBox15->SetChecked(true);  // a turned photo would be tried again
            TestSeams::ClearMessageBoxes();
            {
                testsupport::Watchdog watchdog(std::chrono::seconds(120), "the batch");
                ASSERT_TRUE(DeliverFileDrop(Form1->ScrollBox1, {Folder() + "photos"}, TPoint(20, 20)));
                Form1->CheckBox3->SetChecked(true);
                Form1->BitBtn3->Click();
            }
            Unmake();

            // Nothing composed: no sheet, no trimmed copy.
            for (int i = 0; i < 3; ++i) EXPECT_FALSE(FileExists(out + "p" + std::to_string(i) + ".jpg")) << i;
            EXPECT_FALSE(fs::exists(out + "トリミング画像"));
            EXPECT_EQ(Form1->State().RotationTenths, 0);
            const int failed = skip ? 3 : 1;
            std::vector<std::string> boxes;
            for (int i = 0; i < failed; ++i) boxes.push_back(Box(fault.F, Unwritable(fault.F, out, i)));
            if (skip) boxes.push_back("保存しました。");
            EXPECT_EQ(face_test::BoxTexts(), boxes);
            const std::string log = ReadFileBytes(out + "自動認識エラーログ.txt");
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(log.find(kLogKind + Photo(i) + "\n") != std::string::npos, i < failed) << i << "\n"
                                                                                                 << log;
            if (skip) {
                EXPECT_EQ(Form1->State().BatchIndex, 3);
            } else {
                // Stopped at the first photo, which stays in the workspace for the operator.
                EXPECT_EQ(Form1->State().BatchIndex, 0);
                EXPECT_EQ(Form1->State().PhotoPath, Photo(0));
                EXPECT_TRUE(Form1->BitBtn3->Enabled());
            }
            EXPECT_FALSE(Form1->State().Busy);
        }
}
