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

// Switches to the toolkit's own dialogs for each test, and removes the test's folder afterwards if
// FolderWith made one.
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
        // The name joins the process id and the current test's name, so neither parallel processes
        // nor tests in one run share a folder.
        folder_ = std::filesystem::temp_directory_path() /
                  ("lumora-real-dialog-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        std::ofstream(folder_ / FileName) << Bytes;
        return folder_;
    }

    // The entries of the folder last changed at this local time.
    static void SetChanged(const std::filesystem::path& Folder, std::initializer_list<const char*> Names,
                           int Year, int Month, int Day, int Hour, int Minute) {
        // mktime takes years from 1900 and months from 0, so 2024 and 3 become 124 and 2.
        std::tm changed{};
        changed.tm_year = Year - 1900;
        changed.tm_mon = Month - 1;
        changed.tm_mday = Day;
        changed.tm_hour = Hour;
        changed.tm_min = Minute;
        // A value of -1 lets mktime decide whether daylight saving applies on that date, so the
        // dialog shows the local time exactly as it was given.
        changed.tm_isdst = -1;
        // Access and modification times are set alike, with the microseconds at zero.
        const timeval times[2] = {{std::mktime(&changed), 0}, {std::mktime(&changed), 0}};
        // An ASSERT inside a void helper returns only from the helper; the failure message names
        // the entry that could not be changed.
        for (const char* name : Names) ASSERT_EQ(utimes((Folder / name).c_str(), times), 0) << name;
    }

  private:
    std::filesystem::path folder_;
};

TEST_F(RealDialogTest, MessageBoxButtonsReadJapanese) {
    const struct {
        unsigned Flags;
        std::vector<std::string> Buttons;
        // Press and Answer are the same in every case, so MessageBox must return the answer of the
        // button that was pressed.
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
        // The watcher reads the button texts while the box is shown, then presses one, which
        // closes it and lets MessageBox return.
        DialogWatcher answer(DialogKind::MessageBox, [&](RealDialog& Box) {
            buttons = Box.ButtonTexts();
            EXPECT_TRUE(Box.Press(c.Press));
        });
        EXPECT_EQ(Application->MessageBox("保存しました。", "Pelmora", c.Flags), c.Answer);
        // Both lists are sorted, so only the set of texts is checked, not their order on screen.
        std::sort(buttons.begin(), buttons.end());
        std::vector<std::string> expected = c.Buttons;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(buttons, expected) << c.Flags;
    }
}

TEST_F(RealDialogTest, ShortBoxesAreWideEnoughForTheirTitle) {
    for (const char* text : {"保存しました。", "中断しました。", "OK"}) {
        testsupport::Watchdog guard(20s, "a message box");
        int width = 0, needs = 0;
        DialogWatcher answer(DialogKind::MessageBox, [&](RealDialog& Box) {
            width = Box.Width();
            // The two numbers are read while the box is open and compared once it has closed.
            needs = Box.TitleNeeds();
            Box.Press(IDOK);
        });
        Application->MessageBox(text, "Pelmora", MB_OK);
        EXPECT_GE(width, needs) << text;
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
    // Descriptions and patterns alternate between '|' separators. The second description names no
    // pattern, so the dialog adds "(*.jpg *.bmp)", with blanks in place of the ';'. The third
    // already names its pattern, so nothing is added and only its leading blank is dropped.
    open.SetFilter("設定ファイル (*.ini)|*.ini|画像ファイル|*.jpg;*.bmp| BMPイメージファイル(*.bmp)|*.bmp");
    open.SetInitialDir(folder.string());
    // a.bmp exists in the folder, so ofFileMustExist lets the typed name through.
    open.SetOptions({ofFileMustExist});
    ASSERT_TRUE(open.Execute());
    EXPECT_EQ(open.FileName(), (folder / "a.bmp").string());
    // FilterIndex counts from one: the filter selected by index 2 reads back as 3.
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
        // The file name is preset on the dialog, so accepting needs no typing.
        Dialog.AcceptWhenEnabled();
    });
    std::string question;
    std::vector<std::string> answers;
    // A second watcher answers the replace question that ofOverwritePrompt brings up for the
    // existing layout.ini.
    DialogWatcher replace(DialogKind::MessageBox, [&](RealDialog& Box) {
        question = Box.Text();
        answers = Box.ButtonTexts();
        // Answering yes lets Execute return true with the existing file.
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
    // The question names the file alone, without its folder, and puts it on two lines.
    EXPECT_EQ(question, "layout.ini は既に存在します。\n置き換えますか?");
    std::sort(answers.begin(), answers.end());
    EXPECT_EQ(answers, (std::vector<std::string>{"いいえ(&N)", "はい(&Y)"}));
}

TEST_F(RealDialogTest, FileListWritesSizesDatesAndTypesInJapanese) {
    testsupport::Watchdog guard(20s, "the file list");
    const std::filesystem::path folder = FolderWith("small.jpg", std::string(100, 'x'));
    std::ofstream(folder / "large.jpg") << std::string(5000, 'x');
    std::filesystem::create_directory(folder / "photos");
    // All three entries get one time, so each date cell must read the same.
    SetChanged(folder, {"small.jpg", "large.jpg", "photos"}, 2024, 3, 5, 14, 7);

    std::map<std::string, std::vector<std::string>> cells;
    DialogWatcher look(DialogKind::FileDialog, [&](RealDialog& Dialog) {
        // For each name, the watcher gets the size, type and date cells, in that order.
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
    // 5000 bytes is 5000 / 1024 = 4.8828 KiB, written with two decimals; the 100-byte file above
    // is written in bytes.
    EXPECT_EQ(cells["large.jpg"], (Cells{"4.88 KiB", "JPEG 画像 ", "2024/03/05 14:07"}));
    // A folder has an empty size cell.
    EXPECT_EQ(cells["photos"], (Cells{"", "フォルダ", "2024/03/05 14:07"}));
}

// At the size each dialog opens with, the size, type and date of a photo, a layout and a folder show
// whole, with the widest size and date there are.
TEST_F(RealDialogTest, FileListShowsEveryCellWholeAtTheDialogsOwnSize) {
    testsupport::Watchdog guard(60s, "the file lists");
    // 803000 bytes reads as 784.18 KiB, and the layout's 1023 * 1024 + 1000 = 1048552 bytes reads
    // as 1023.98 KiB, just under a MiB.
    const std::filesystem::path folder = FolderWith("portrait.jpg", std::string(803000, 'x'));
    std::ofstream(folder / "layout.ini") << std::string(1023 * 1024 + 1000, ';');
    std::filesystem::create_directory(folder / "photos");
    // The widest date.
    SetChanged(folder, {"portrait.jpg", "layout.ini", "photos"}, 2024, 12, 28, 23, 59);

    TOpenPictureDialog photo(nullptr);
    TOpenDialog layout(nullptr);
    layout.SetFilter("設定ファイル (*.ini)|*.ini");
    TSaveDialog save(nullptr);
    save.SetFilter("ini files (*.ini)|*.ini|All files (*.*)|*.*");
    // Each dialog is paired with the names it should list: the picture dialog shows the photo, and
    // the other two show the layout, each beside the folder.
    const std::pair<TOpenDialog*, std::vector<std::string>> dialogs[] = {
        {&photo, {"portrait.jpg", "photos"}},
        {&layout, {"layout.ini", "photos"}},
        {&save, {"layout.ini", "photos"}},
    };
    for (const auto& [dialog, names] : dialogs) {
        // cut starts non-empty, so a dialog that never appears fails the check below.
        std::vector<std::string> cut = {"not shown"};
        // names and dialog are captured through explicit copies because C++17 lambdas cannot
        // capture structured bindings.
        DialogWatcher look(DialogKind::FileDialog, [&, &names = names, dialog = dialog](RealDialog& Dialog) {
            cut = Dialog.CutFileListCells(names);
            if (dialog == &photo) {
                // Only the picture dialog also saves a screenshot, and saving it must succeed.
                EXPECT_TRUE(Dialog.SaveGrab(std::string(LUMORA_SCREENSHOT_DIR) + "/file-dialog-photos.png"));
            }
            Dialog.Cancel();
        });
        dialog->SetInitialDir(folder.string());
        EXPECT_FALSE(dialog->Execute());
        // An empty list means every cell showed whole; printing Filter tells which dialog failed.
        EXPECT_EQ(cut, std::vector<std::string>{}) << dialog->Filter();
    }
}

}  // namespace
