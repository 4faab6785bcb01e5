// Batch entries that do not load (empty, cut off, a FIFO, a link loop, a broken link, a device, deleted
// while the batch runs): passed over with a line in the error log and a word in the status bar, for the
// drop and for the automatic loop; never composed, never a hang.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "BatchWindowFixture.h"
#include "Buttons.h"
#include "Unit2.h"
#include "Watchdog.h"

namespace {

namespace fs = std::filesystem;
using batch_test::Decode;
using batch_test::Near;
using batch_test::ReadBytes;

enum class Kind { Empty, CutOff, Fifo, LinkLoop, BrokenLink, Device };

const char* const kPassedOver = "  画像読込エラー(スキップ):  ";

class UnreadableEntries : public batch_test::BatchWindowTest {
  protected:
    // A batch entry named Path that does not load, of the kind asked for.
    void MakeEntry(Kind kind, const std::string& path) {
        switch (kind) {
            case Kind::Empty:
                std::ofstream(path, std::ios::binary).flush();
                break;
            case Kind::CutOff: {
                const std::string whole = ReadBytes(Photo(path));
                std::ofstream(path, std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() / 3);
                break;
            }
            case Kind::Fifo:
                ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
                break;
            case Kind::LinkLoop:
                ASSERT_EQ(symlink(path.c_str(), path.c_str()), 0);
                break;
            case Kind::BrokenLink:
                ASSERT_EQ(symlink((path + ".gone").c_str(), path.c_str()), 0);
                break;
            case Kind::Device:
                ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0);
                break;
        }
    }

    void Press() { ClickMakeSheet(); }
    void DropWatched(const std::string& folder) {
        testsupport::Watchdog watchdog(std::chrono::seconds(20), "the drop of " + folder);
        Drop({folder});
    }

    // No save folder: the log lies in the photo folder, the program folder here.
    std::string Log() { return ReadBytes(Form1->State().PhotoFolder + "自動認識エラーログ.txt"); }
    bool Logged(const std::string& entry) {
        return Log().find(kPassedOver + entry + "\n") != std::string::npos;
    }
};

}  // namespace

TEST_F(UnreadableEntries, TheFirstEntryOfADroppedFolderIsPassedOver) {
    const struct {
        Kind kind;
        const char* why;
    } cases[] = {
        {Kind::Empty, "0 bytes"},        {Kind::CutOff, "cut off"},           {Kind::Fifo, "a FIFO"},
        {Kind::LinkLoop, "a link loop"}, {Kind::BrokenLink, "a broken link"}, {Kind::Device, "a device"},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        TestSeams::ClearMessageBoxes();
        const std::string name = "drop" + std::to_string(row++);
        const std::string folder = MakeFolder(name);
        MakeEntry(c.kind, folder + "a.jpg");
        Photo(folder + "b.jpg");
        Photo(folder + "c.jpg");

        DropWatched(Folder() + name);
        EXPECT_EQ(Form1->State().PhotoPath, folder + "b.jpg");
        EXPECT_EQ(Form1->State().BatchIndex, 1);
        EXPECT_TRUE(Form1->State().BatchMode);
        EXPECT_TRUE(Form1->BitBtn10->Visible());
        EXPECT_TRUE(Logged(folder + "a.jpg")) << Log();
        EXPECT_EQ(Status(2), "読込不可のためスキップ: a.jpg");
        EXPECT_EQ(Status(0), "サブフォルダ数 0  全ファイル数 3   JPEGファイル数 3");
        EXPECT_TRUE(BoxTexts().empty()) << BoxTexts()[0];
        if (c.kind == Kind::Fifo) photo_test::SaveGrab("lumora-folder-drop-fifo-first-entry-passed-over.png");

        // The one-person sheet of the photo that opened, every slot filled from it.
        Press();
        const std::string sheetPath = Form1->State().PhotoFolder + "写真シート/b.jpg";
        ASSERT_TRUE(FileExists(sheetPath));
        const auto sheet = Decode(sheetPath);
        for (int i = 0; i < 4; ++i) EXPECT_FALSE(Near(SlotColour(sheet.get(), i), clWhite)) << "slot " << i;
        if (c.kind == Kind::Empty)
            fs::copy_file(sheetPath,
                          std::string(LUMORA_SCREENSHOT_DIR) + "/lumora-sheet-after-empty-first-entry.jpg",
                          fs::copy_options::overwrite_existing);
        // Sheets are not overwritten by default: the next row's b.jpg must not be taken as done.
        fs::remove_all(Form1->State().PhotoFolder + "写真シート");
    }
}

TEST_F(UnreadableEntries, TheAutomaticLoopPassesOverWhatDoesNotLoad) {
    const std::string folder = MakeFolder("loop");
    Photo(folder + "p0.jpg", clRed);
    Photo(folder + "p1.jpg", clGray);  // deleted while the batch runs
    MakeEntry(Kind::Fifo, folder + "p2.jpg");
    Photo(folder + "p3.jpg", clLime);
    MakeEntry(Kind::LinkLoop, folder + "p4.jpg");
    MakeEntry(Kind::CutOff, folder + "p5.jpg");
    Photo(folder + "p6.jpg", clBlue);
    PhotosPerPerson(1);
    DropWatched(Folder() + "loop");
    Form1->CheckBox3->SetChecked(true);
    Form2->CheckBox4->SetChecked(true);
    Form2->CheckBox9->SetChecked(true);
    // p1 goes while the first photo is composed.
    WhenRotationShown(0, [&] { fs::remove(folder + "p1.jpg"); });
    TestSeams::ClearMessageBoxes();
    Press();
    Form1->Edit4->OnChange = nullptr;

    EXPECT_EQ(Form1->State().BatchIndex, 7);
    for (const char* gone : {"p1.jpg", "p2.jpg", "p4.jpg", "p5.jpg"})
        EXPECT_TRUE(Logged(folder + gone)) << gone;
    // Three persons on the sheet, one after the other; no slot from a photo that did not load.
    const std::string sheetPath = Form1->State().PhotoFolder + "写真シート/Index_0000.jpg";
    ASSERT_TRUE(FileExists(sheetPath));
    EXPECT_FALSE(FileExists(Form1->State().PhotoFolder + "写真シート/Index_0001.jpg"));
    const auto sheet = Decode(sheetPath);
    const TColor expected[] = {clRed, clLime, clBlue, clWhite};
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near(SlotColour(sheet.get(), i), expected[i])) << "slot " << i;
    EXPECT_EQ(BoxTexts().back(), "保存しました。");
    fs::copy_file(sheetPath,
                  std::string(LUMORA_SCREENSHOT_DIR) + "/lumora-partial-sheet-entries-passed-over.jpg",
                  fs::copy_options::overwrite_existing);
}

TEST_F(UnreadableEntries, AFolderOfWhichNothingLoadsStartsNoBatch) {
    const std::string folder = MakeFolder("none");
    MakeEntry(Kind::Empty, folder + "a.jpg");
    MakeEntry(Kind::Fifo, folder + "b.jpg");
    MakeEntry(Kind::LinkLoop, folder + "c.jpg");
    Form2->CheckBox4->SetChecked(true);  // nothing to recognise either

    DropWatched(Folder() + "none");
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"このフォルダ内の画像は読み込めませんでした。\n"
                                                   "読み込めなかった画像はエラーログに記録しました。\n" +
                                                   Form1->State().PhotoFolder + "自動認識エラーログ.txt"});
    EXPECT_EQ(TestSeams::MessageBoxes()[0].Flags, MB_OK | MB_ICONWARNING);
    for (const char* entry : {"a.jpg", "b.jpg", "c.jpg"}) EXPECT_TRUE(Logged(folder + entry)) << entry;
    EXPECT_FALSE(Form1->State().BatchMode);
    EXPECT_EQ(Form1->State().BatchIndex, 0);
    EXPECT_EQ(Form1->State().PhotoPath, "");
    EXPECT_FALSE(Form1->BitBtn3->Enabled());
    EXPECT_FALSE(Form1->BitBtn10->Visible());
    EXPECT_EQ(Status(0), "サブフォルダ数 0  全ファイル数 3   JPEGファイル数 3");
    EXPECT_FALSE(Form1->State().Busy);
}

TEST_F(UnreadableEntries, APhotoThatDidNotLoadIsNeverComposed) {
    const std::string folder = MakeFolder("single");
    MakeEntry(Kind::Empty, folder + "a.jpg");
    // Recognition on loading still runs on the empty workspace and switches the work buttons on again.
    Form2->CheckBox4->SetChecked(true);
    Drop({folder + "a.jpg"});
    EXPECT_EQ(Form1->State().PhotoPath, "");
    TestSeams::ClearMessageBoxes();
    Press();
    EXPECT_FALSE(DirectoryExists(folder + "写真シート"));
    EXPECT_EQ(Form1->State().SlotCursor, 0);
    EXPECT_FALSE(Form1->BitBtn3->Enabled());
    EXPECT_TRUE(BoxTexts().empty()) << BoxTexts()[0];
    EXPECT_FALSE(Form1->State().Busy);
}
