// A save folder typed as a relative path, through an automatic batch with recognition and a press after
// it: every file lands under that folder of the program folder, whichever folder the file written before
// it left the program in.

#include <filesystem>
#include <set>

#include "Buttons.h"
#include "FaceWindowFixture.h"
#include "Portraits.h"
#include "StdCtrls.h"

namespace {

namespace fs = std::filesystem;

class RelativeSaveFolder : public face_test::FaceWindowTest {
  protected:
    // Every file below the program folder that the program wrote: its own files, the photos and the
    // recognition's temporary image with its lock file left out.
    std::set<std::string> Written() {
        std::set<std::string> files;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Folder())) {
            if (!entry.is_regular_file() || entry.is_symlink()) continue;
            const std::string path = fs::relative(entry.path(), Folder()).string();
            if (path.rfind("photos/", 0) != 0 && path != "lumora_temp.jpg" && path != ".lumora_temp.lock")
                files.insert(path);
        }
        return files;
    }
};

}  // namespace

TEST_F(RelativeSaveFolder, EveryFileOfEveryPressLandsUnderTheProgramFolder) {
    TestSeams::RecordShellOpens(true);
    const std::string photos = Folder() + "photos/";
    ForceDirectories(photos);
    // A portrait whose face is found and a picture without a face, which the error log takes.
    portraits::Write(LUMORA_FIXTURE_DIR, {"portrait-oval-office.jpg", 3000, false, 0}, photos + "p0.jpg");
    portraits::Write(LUMORA_FIXTURE_DIR, {"", 1200, false, 0}, photos + "p1.jpg");

    Form1->Edit3->SetFocus();
    TestSeams::TypeText(Form1->Edit3, "i1/");
    ASSERT_EQ(Form1->Edit3->Text(), "i1/");
    ASSERT_TRUE(DeliverFileDrop(Form1->ScrollBox1, {Folder() + "photos"}, TPoint(20, 20)));
    Form1->CheckBox3->SetChecked(true);
    Form1->CheckBox2->SetChecked(true);
    Form1->BitBtn3->Click();
    ASSERT_EQ(Form1->State().BatchIndex, 2);

    // One more press on the first photo dropped alone: the log gets its separator line.
    ASSERT_TRUE(DeliverFileDrop(Form1->ScrollBox1, {photos + "p0.jpg"}, TPoint(20, 20)));
    Form1->BitBtn3->Click();

    EXPECT_EQ(Written(), (std::set<std::string>{"i1/p0.jpg", "i1/p1.jpg", "i1/トリミング画像/p0.jpg",
                                                "i1/トリミング画像/p1.jpg", "i1/認識画像/p0.jpg",
                                                "i1/認識画像/positive.txt", "i1/自動認識エラーログ.txt"}));
    const std::string log = ReadFileBytes(Folder() + "i1/自動認識エラーログ.txt");
    EXPECT_NE(log.find(photos + "p1.jpg"), std::string::npos) << log;
    EXPECT_NE(log.find(std::string(32, '-') + "( "), std::string::npos) << log;
    // The folder opened after each press is the same one.
    ASSERT_EQ(TestSeams::ShellOpens().size(), 2u);
    for (const auto& open : TestSeams::ShellOpens()) EXPECT_EQ(open.File, Folder() + "i1/");
}
