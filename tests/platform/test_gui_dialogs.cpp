// The toolkit's real message boxes and file dialogs as the operator reads them: found among the top-level
// widgets by a timer, read, and answered by pressing their buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sys/time.h>
#include <unistd.h>

#include "Dialogs.h"
#include "Forms.h"
#include "RealDialogs.h"
#include "TestSeams.h"
#include "Watchdog.h"

namespace {

using namespace std::chrono_literals;
using testsupport::DialogKind;
using testsupport::DialogWatcher;
using testsupport::RealDialog;

class RealDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TestSeams::Reset();
        TestSeams::UseRealDialogs();
    }
    void TearDown() override {
        TestSeams::Reset();
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }

    // A fresh folder of this test and this process, holding one file.
    std::filesystem::path FolderWith(const std::string& FileName, const std::string& Bytes) {
        folder_ = std::filesystem::temp_directory_path() /
                  ("lumora-real-dialog-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        std::ofstream(folder_ / FileName) << Bytes;
        return folder_;
    }

  private:
    std::filesystem::path folder_;
};

TEST_F(RealDialogTest, MessageBoxButtonsReadJapanese) {
    const struct {
        unsigned Flags;
        std::vector<std::string> Buttons;
        int Press;  // the button pressed, by the answer it stands for
        int Answer;
    } cases[] = {
        {MB_OK, {"OK"}, IDOK, IDOK},
        {MB_OKCANCEL, {"OK", "キャンセル"}, IDCANCEL, IDCANCEL},
        {MB_YESNO, {"はい(&Y)", "いいえ(&N)"}, IDNO, IDNO},
        {MB_YESNOCANCEL, {"はい(&Y)", "いいえ(&N)", "キャンセル"}, IDYES, IDYES},
    };
    for (const auto& c : cases) {
        testsupport::Watchdog guard(20s, "a message box");
        std::vector<std::string> buttons;
        DialogWatcher answer(DialogKind::MessageBox, [&](RealDialog& Box) {
            buttons = Box.ButtonTexts();
            EXPECT_TRUE(Box.Press(c.Press));
        });
        EXPECT_EQ(Application->MessageBox("保存しました。", "Pelmora", c.Flags), c.Answer);
        std::sort(buttons.begin(), buttons.end());
        std::vector<std::string> expected = c.Buttons;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(buttons, expected) << c.Flags;
    }
}

TEST_F(RealDialogTest, OpenDialogReadsJapaneseAndShowsEachPatternOnce) {
    testsupport::Watchdog guard(20s, "the open dialog");
    const std::filesystem::path folder = FolderWith("a.bmp", "BM");

    std::vector<std::string> labels, buttons, filters;
    DialogWatcher choose(DialogKind::FileDialog, [&](RealDialog& Dialog) {
        labels = Dialog.LabelTexts();
        buttons = Dialog.ButtonTexts();
        filters = Dialog.NameFilters();
        // The operator picks the third file type and names the file.
        Dialog.SelectNameFilter(2);
        Dialog.TypeNameAndAccept("a.bmp");
    });
    TOpenDialog open(nullptr);
    open.SetFilter("設定ファイル (*.ini)|*.ini|画像ファイル|*.jpg;*.bmp| BMPイメージファイル(*.bmp)|*.bmp");
    open.SetInitialDir(folder.string());
    open.SetOptions({ofFileMustExist});
    ASSERT_TRUE(open.Execute());
    EXPECT_EQ(open.FileName(), (folder / "a.bmp").string());
    EXPECT_EQ(open.FilterIndex(), 3);
    EXPECT_EQ(filters, (std::vector<std::string>{"設定ファイル (*.ini)", "画像ファイル (*.jpg *.bmp)",
                                                 "BMPイメージファイル(*.bmp)"}));
    for (const char* label : {"ファイル名(&N):", "ファイルの種類:"})
        EXPECT_NE(std::find(labels.begin(), labels.end(), label), labels.end()) << label;
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), "開く(&O)"), buttons.end());
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), "キャンセル"), buttons.end());
}

TEST_F(RealDialogTest, SaveDialogAsksInJapaneseBeforeReplacingAFile) {
    testsupport::Watchdog guard(20s, "the save dialog");
    const std::filesystem::path folder = FolderWith("layout.ini", "[Paper]");

    std::vector<std::string> buttons;
    DialogWatcher save(DialogKind::FileDialog, [&](RealDialog& Dialog) {
        buttons = Dialog.ButtonTexts();
        Dialog.AcceptWhenEnabled();
    });
    std::string question;
    std::vector<std::string> answers;
    DialogWatcher replace(DialogKind::MessageBox, [&](RealDialog& Box) {
        question = Box.Text();
        answers = Box.ButtonTexts();
        EXPECT_TRUE(Box.Press(IDYES));
    });
    TSaveDialog dialog(nullptr);
    dialog.SetFilter("ini files (*.ini)|*.ini|All files (*.*)|*.*");
    dialog.SetInitialDir(folder.string());
    dialog.SetFileName("layout.ini");
    dialog.SetOptions({ofOverwritePrompt});
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), (folder / "layout.ini").string());
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), "保存(&S)"), buttons.end());
    EXPECT_EQ(question, "layout.ini は既に存在します。\n置き換えますか?");
    std::sort(answers.begin(), answers.end());
    EXPECT_EQ(answers, (std::vector<std::string>{"いいえ(&N)", "はい(&Y)"}));
}

TEST_F(RealDialogTest, FileListWritesSizesDatesAndTypesInJapanese) {
    testsupport::Watchdog guard(20s, "the file list");
    const std::filesystem::path folder = FolderWith("small.jpg", std::string(100, 'x'));
    std::ofstream(folder / "large.jpg") << std::string(5000, 'x');
    std::filesystem::create_directory(folder / "photos");
    // Every entry last changed on 5 March 2024 at 14:07 local time.
    std::tm changed{};
    changed.tm_year = 2024 - 1900;
    changed.tm_mon = 2;
    changed.tm_mday = 5;
    changed.tm_hour = 14;
    changed.tm_min = 7;
    changed.tm_isdst = -1;
    const timeval times[2] = {{std::mktime(&changed), 0}, {std::mktime(&changed), 0}};
    for (const char* name : {"small.jpg", "large.jpg", "photos"})
        ASSERT_EQ(utimes((folder / name).c_str(), times), 0) << name;

    std::map<std::string, std::vector<std::string>> cells;
    DialogWatcher look(DialogKind::FileDialog, [&](RealDialog& Dialog) {
        cells = Dialog.FileListCells({"small.jpg", "large.jpg", "photos"});
        Dialog.Cancel();
    });
    TOpenDialog open(nullptr);
    open.SetFilter("画像ファイル|*.jpg");
    open.SetInitialDir(folder.string());
    EXPECT_FALSE(open.Execute());
    using Cells = std::vector<std::string>;
    // The system's type database names a JPEG file so, with a blank at the end.
    EXPECT_EQ(cells["small.jpg"], (Cells{"100 バイト", "JPEG 画像 ", "2024/03/05 14:07"}));
    EXPECT_EQ(cells["large.jpg"], (Cells{"4.88 KiB", "JPEG 画像 ", "2024/03/05 14:07"}));
    EXPECT_EQ(cells["photos"], (Cells{"", "フォルダ", "2024/03/05 14:07"}));
}

}  // namespace
