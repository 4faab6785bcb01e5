// "シート作成" through the main window: the slot cursor across presses, the automatic batch with its
// abort, the partial last sheet, the background picture, the log separator and the folder opened after.

#include <algorithm>
#include <functional>
#include <fstream>
#include <iterator>

#include "BatchWindowFixture.h"
#include "Buttons.h"
#include "ReadingLimits.h"
#include "RealInput.h"
#include "SpecialFiles.h"
#include "Unit2.h"
#include "Watchdog.h"

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class MakeSheet : public batch_test::BatchWindowTest {
  protected:
    // A folder of n photos p0.jpg, p1.jpg, ...
    std::string Photos(const std::string& name, int n) {
        const std::string folder = MakeFolder(name);
        for (int i = 0; i < n; ++i) Photo(folder + "p" + std::to_string(i) + ".jpg");
        return folder;
    }
    // Automatic loop: "自動連続処理を行う" and recognition on load (which finds no face cascade here
    // and says so in a box).
    void Automatic() {
        Form1->CheckBox3->SetChecked(true);
        Form2->CheckBox4->SetChecked(true);
    }
    void Press() { Form1->BitBtn3->Click(); }
    int Count(const std::string& text) {
        const std::vector<std::string> texts = BoxTexts();
        return static_cast<int>(std::count(texts.begin(), texts.end(), text));
    }
    std::string SheetFolder() { return Form1->State().PhotoFolder + "写真シート/"; }
};

}  // namespace

TEST_F(MakeSheet, SlotCursorRunsOverTheSheetAcrossPresses) {
    const std::string folder = Photos("single", 1);
    PhotosPerPerson(1);
    Drop({folder + "p0.jpg"});
    std::string cursors;
    for (int press = 0; press < 4; ++press) {
        EXPECT_FALSE(FileExists(SheetFolder() + "Index_0000.jpg")) << press;
        Press();
        cursors += std::to_string(Form1->State().SlotCursor);
        EXPECT_TRUE(Form1->BitBtn3->Enabled());
        EXPECT_FALSE(Form1->State().Busy);
    }
    EXPECT_EQ(cursors, "1230");
    // The crop of the centred frame is exactly the largest slot.
    EXPECT_EQ(Form1->State().PhotoBitmap->Width(), 378);
    EXPECT_EQ(Form1->State().PhotoBitmap->Height(), 496);
    const std::string sheet = SheetFolder() + "Index_0000.jpg";
    ASSERT_TRUE(FileExists(sheet));
    EXPECT_EQ(ReadBytes(sheet).substr(13, 5), std::string("\x01\x01\x2C\x01\x2C", 5));  // 300 dpi
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"保存しました。"}));
}

TEST_F(MakeSheet, PressWhileBusyIsIgnored) {
    const std::string folder = Photos("busy", 1);
    PhotosPerPerson(1);
    Drop({folder + "p0.jpg"});
    Arrange(Form1).Busy = true;
    Press();
    EXPECT_EQ(Form1->State().SlotCursor, 0);
    EXPECT_TRUE(Form1->State().Busy);
}

TEST_F(MakeSheet, ASheetThatCannotBeMadeGetsTheOutOfMemoryBoxAndFreesTheWindow) {
    const std::string folder = Photos("huge", 1);
    PhotosPerPerson(1);
    Drop({folder + "p0.jpg"});
    // A sheet wider than any bitmap, as the records would be if memory ran out (the layout reader refuses
    // such a paper): the program's own box, the photo kept, the window free for the next press.
    Arrange(Form1).PaperInfo[0].width = 70000;
    TestSeams::ClearMessageBoxes();
    EXPECT_NO_THROW(Press());
    ASSERT_EQ(TestSeams::MessageBoxes().size(), 1u);
    const MessageBoxRecord& box = TestSeams::MessageBoxes()[0];
    EXPECT_EQ(box.Text, "作業用のメモリが足りません。メモリを増設して下さい。");
    EXPECT_EQ(box.Caption, "Grupello");
    EXPECT_EQ(box.Flags, MB_OK);
    EXPECT_EQ(Form1->State().SlotCursor, 0);
    EXPECT_FALSE(Form1->State().Busy);
    EXPECT_FALSE(Form1->BitBtn11->Visible());
    EXPECT_TRUE(Form1->BitBtn3->Enabled());

    // With the paper back in reach the same photo is composed.
    Arrange(Form1).PaperInfo[0].width = 1051;
    Press();
    EXPECT_EQ(Form1->State().SlotCursor, 1);
}

TEST_F(MakeSheet, AutomaticBatchSavesThePartialLastSheet) {
    const std::string folder = Photos("six", 6);
    PhotosPerPerson(1);
    Drop({Folder() + "six"});
    Automatic();
    Press();
    EXPECT_EQ(Form1->State().BatchIndex, 6);
    EXPECT_TRUE(FileExists(SheetFolder() + "Index_0000.jpg"));
    // Two persons on the last sheet: saved under the next free number, with its density.
    const std::string partial = SheetFolder() + "Index_0001.jpg";
    ASSERT_TRUE(FileExists(partial));
    EXPECT_EQ(ReadBytes(partial).substr(13, 5), std::string("\x01\x01\x2C\x01\x2C", 5));
    EXPECT_FALSE(FileExists(SheetFolder() + "Index_0002.jpg"));
    EXPECT_EQ(Count("保存しました。"), 1);
    EXPECT_EQ(BoxTexts().back(), "保存しました。");
    EXPECT_FALSE(Form1->BitBtn3->Enabled());
    EXPECT_FALSE(Form1->BitBtn11->Visible());
    EXPECT_FALSE(Form1->State().Busy);
    EXPECT_TRUE(Form1->State().BatchMode);
    // Once written, the partial sheet is not written again by a later photo.
    EXPECT_EQ(Form1->State().SlotCursor, 0);
}

TEST_F(MakeSheet, OnePersonSheetsAreNamedAfterTheirPhotos) {
    const std::string folder = Photos("named", 3);
    Drop({Folder() + "named"});
    Automatic();
    Press();
    for (const char* name : {"p0.jpg", "p1.jpg", "p2.jpg"})
        EXPECT_TRUE(FileExists(SheetFolder() + name)) << name;
    EXPECT_FALSE(FileExists(SheetFolder() + "Index_0000.jpg"));
    EXPECT_EQ(Count("保存しました。"), 1);
    EXPECT_EQ(Form1->State().SlotCursor, 0);
}

TEST_F(MakeSheet, AbortTakesEffectAfterTheNextPhotoIsOpened) {
    const std::string folder = Photos("abort", 4);
    PhotosPerPerson(1);
    Drop({Folder() + "abort"});
    Automatic();
    // The operator presses "中断" while the first step moves on to the second photo.
    WhenRotationShown(1, [] { Form1->BitBtn11->Click(); });
    Press();
    EXPECT_EQ(Form1->State().BatchIndex, 1);
    EXPECT_EQ(Form1->State().PhotoPath, folder + "p1.jpg");
    EXPECT_EQ(Form1->State().SlotCursor, 1);
    // The second photo was recognised (its library box) before the loop stopped.
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"DLLの読み込みに失敗しました。(1)", "中断しました。"}));
    EXPECT_FALSE(Form1->BitBtn11->Visible());
    EXPECT_TRUE(Form1->BitBtn3->Enabled());
    EXPECT_FALSE(Form1->State().Busy);
}

TEST_F(MakeSheet, NewWorkspaceDuringTheAutomaticBatch) {
    PhotosPerPerson(1);
    // Pressed while a later step composes its photo: refused as during any long operation, and the batch
    // runs to its end.
    Photos("composing", 3);
    Drop({Folder() + "composing"});
    Automatic();
    WhenRotationShown(1, [] { TestSeams::MouseClick(Form1->BitBtn1, 10, 10); });
    Press();
    EXPECT_EQ(Form1->State().BatchIndex, 3);
    EXPECT_EQ(Form1->State().PhotoPath, Folder() + "composing/p2.jpg");
    EXPECT_TRUE(FileExists(SheetFolder() + "Index_0000.jpg"));
    EXPECT_EQ(Count("保存しました。"), 1);
    EXPECT_FALSE(Form1->BitBtn3->Enabled());

    // Pressed as the operator presses it and taken at the first pump where no step holds the window,
    // between two steps: the workspace is empty, the loop stops and "シート作成" shows disabled.
    Form1->Edit4->OnChange = nullptr;
    Photos("between", 3);
    Drop({Folder() + "between"});
    Automatic();
    TestSeams::ClearMessageBoxes();
    std::function<void()> pressNewWhenTaken = [&pressNewWhenTaken] {
        if (!Form1->State().Busy)
            TestSeams::MouseClick(Form1->BitBtn1, 10, 10);
        else
            TestSeams::PostToMessageLoop(pressNewWhenTaken);
    };
    TestSeams::PostToMessageLoop(pressNewWhenTaken);
    Press();
    testsupport::ProcessEvents();
    EXPECT_EQ(Form1->State().PhotoPath, "");
    EXPECT_FALSE(Form1->State().BatchMode);
    EXPECT_FALSE(Form1->BitBtn3->Enabled());
    EXPECT_FALSE(Form1->BitBtn11->Visible());
    EXPECT_FALSE(Form1->State().Busy);
    for (const std::string& text : BoxTexts())
        EXPECT_EQ(text.find("トリミング画像"), std::string::npos) << text;
}

TEST_F(MakeSheet, UntickingTheAutomaticBoxStopsTheLoopQuietly) {
    Photos("untick", 4);
    PhotosPerPerson(1);
    Drop({Folder() + "untick"});
    Automatic();
    WhenRotationShown(2, [] { Form1->CheckBox3->SetChecked(false); });
    Press();
    EXPECT_EQ(Form1->State().BatchIndex, 2);
    EXPECT_EQ(Form1->State().SlotCursor, 2);
    EXPECT_EQ(Count("中断しました。"), 0);
    EXPECT_EQ(Count("保存しました。"), 0);
}

TEST_F(MakeSheet, StepByStepBatchKeepsOrResetsFrameAndRotation) {
    const std::string folder = Photos("keep", 3);
    PhotosPerPerson(1);
    Drop({Folder() + "keep"});
    const int centredLeft = Form1->Image3->Left();

    // Kept: the next photo opens turned as before with the frame where it was.
    Form1->CheckBox4->SetChecked(true);
    Arrange(Form1).RotationTenths = 30;
    Form1->Image3->SetLeft(centredLeft - 20);
    Press();
    EXPECT_EQ(Form1->State().PhotoPath, folder + "p1.jpg");
    EXPECT_EQ(Form1->State().RotationTenths, 30);
    EXPECT_EQ(Form1->Image3->Left(), centredLeft - 20);

    // Not kept: unturned, the frame centred again.
    Form1->CheckBox4->SetChecked(false);
    Press();
    EXPECT_EQ(Form1->State().PhotoPath, folder + "p2.jpg");
    EXPECT_EQ(Form1->State().RotationTenths, 0);
    EXPECT_EQ(Form1->Edit4->Text(), "0");
    EXPECT_EQ(Form1->Image3->Left(), centredLeft);
    EXPECT_TRUE(Form1->BitBtn3->Enabled());

    // The last photo ends the list: the partial sheet, the box, and no more presses.
    Press();
    EXPECT_EQ(Form1->State().SlotCursor, 0);
    EXPECT_TRUE(FileExists(SheetFolder() + "Index_0000.jpg"));
    EXPECT_FALSE(Form1->BitBtn3->Enabled());
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"保存しました。"}));
}

TEST_F(MakeSheet, RefusedCropKeepsPhotoAndCursor) {
    const std::string folder = Photos("small", 3);
    PhotosPerPerson(1);
    Drop({Folder() + "small"});
    // A frame smaller than the slot: the composition asks, the operator answers Yes (stop).
    Form1->Image3->SetWidth(100);
    Form1->Image3->SetHeight(131);
    Press();
    EXPECT_EQ(Form1->State().SlotCursor, 0);
    EXPECT_EQ(Form1->State().BatchIndex, 0);
    EXPECT_EQ(Form1->State().PhotoPath, folder + "p0.jpg");
    EXPECT_TRUE(Form1->BitBtn3->Enabled());
    EXPECT_FALSE(Form1->State().Busy);
}

TEST_F(MakeSheet, SilentAutomaticBatchPassesOverARefusedCrop) {
    Photos("silent", 3);
    PhotosPerPerson(1);
    Drop({Folder() + "silent"});
    Automatic();
    Form2->CheckBox9->SetChecked(true);
    Form1->Image3->SetWidth(100);
    Form1->Image3->SetHeight(131);
    Press();
    EXPECT_EQ(Form1->State().BatchIndex, 3);
    // Two photos composed, no empty slot left before them: one partial sheet of two.
    EXPECT_TRUE(FileExists(SheetFolder() + "Index_0000.jpg"));
    EXPECT_FALSE(FileExists(SheetFolder() + "Index_0001.jpg"));
    EXPECT_EQ(Count("保存しました。"), 1);
}

TEST_F(MakeSheet, BackgroundPictureByItsExtension) {
    photo_test::MakeJpeg(Folder() + "bg.Jpg", 120, 90);
    photo_test::MakeJpeg(Folder() + "bg.jpeg", 120, 90);
    TBitmap picture;
    picture.SetSize(30, 20);
    picture.SaveToFile(Folder() + "bg.BMP");

    const struct {
        const char* name;
        int width, height;
        const char* box;
    } cases[] = {
        {"bg.Jpg", 120, 90, nullptr},
        {"bg.BMP", 30, 20, nullptr},
        {"bg.jpeg", 1, 1, "背景画像には.jpgまたは.bmpファイルを指定してください。"},
        {"missing.jpg", 1, 1, nullptr},  // what the last press loaded stays
        {"", 1, 1, nullptr},
    };
    for (const auto& c : cases) {
        TestSeams::ClearMessageBoxes();
        Arrange(Form1).PaperInfo[0].bg_img_name = c.name;
        Form1->LoadBackgroundPicture();
        EXPECT_EQ(Form1->State().BackgroundBitmap->Width(), c.width) << c.name;
        EXPECT_EQ(Form1->State().BackgroundBitmap->Height(), c.height) << c.name;
        EXPECT_EQ(BoxTexts(), c.box ? std::vector<std::string>{c.box} : std::vector<std::string>()) << c.name;
    }
    // An absolute path is used as it stands.
    Arrange(Form1).PaperInfo[0].bg_img_name = Folder() + "bg.Jpg";
    Form1->LoadBackgroundPicture();
    EXPECT_EQ(Form1->State().BackgroundBitmap->Width(), 120);
}

// A background that is a special file, or larger than any picture the decoders take, is refused before
// it is read, and the operator learns that the sheet lacks it; a loop or folder is no file at all, which
// keeps the picture of the last press without a word.
TEST_F(MakeSheet, SpecialAndOversizedBackgroundsAreNamed) {
    const std::string path = Folder() + "bg.jpg";
    Arrange(Form1).PaperInfo[0].bg_img_name = "bg.jpg";
    for (const testsupport::SpecialFile& kind : testsupport::kSpecialFiles) {
        ASSERT_TRUE(testsupport::MakeSpecialFile(kind.Kind, path)) << kind.What;
        TestSeams::ClearMessageBoxes();
        Arrange(Form1).BackgroundBitmap->SetSize(40, 30);  // what an earlier press loaded
        {
            testsupport::Watchdog watchdog(std::chrono::seconds(10),
                                           std::string("a background that is a ") + kind.What);
            Form1->LoadBackgroundPicture();
        }
        const bool opens =
            kind.Kind == testsupport::SpecialKind::Fifo || kind.Kind == testsupport::SpecialKind::DevZeroLink;
        EXPECT_EQ(Form1->State().BackgroundBitmap->Width(), opens ? 1 : 40) << kind.What;
        EXPECT_EQ(BoxTexts(),
                  opens ? std::vector<std::string>{"背景画像「" + path +
                                                   "」が読込めませんでした。\n通常のファイルではありません。"}
                        : std::vector<std::string>())
            << kind.What;
    }

    // One byte over the limit (a sparse file: no disk, and nothing is read).
    std::filesystem::remove_all(path);
    std::ofstream(path) << "x";
    std::filesystem::resize_file(path, reading::kMaxBackgroundBytes + 1);
    TestSeams::ClearMessageBoxes();
    Form1->LoadBackgroundPicture();
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{"背景画像「" + path +
                                       "」が読込めませんでした。\nファイルが大きすぎます（536870913 "
                                       "バイト、上限 536870912 バイト）。"});

    // Through the press: the sheet is composed and saved without the background, after the word on it.
    ASSERT_TRUE(testsupport::MakeSpecialFile(testsupport::SpecialKind::DevZeroLink, path));
    const std::string folder = Photos("zero", 1);
    PhotosPerPerson(4);
    Drop({folder + "p0.jpg"});
    TestSeams::ClearMessageBoxes();
    Press();
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{
                  "背景画像「" + path + "」が読込めませんでした。\n通常のファイルではありません。",
                  "保存しました。"}));
    EXPECT_TRUE(FileExists(SheetFolder() + "p0.jpg"));
}

TEST_F(MakeSheet, SeparatorOnlyInAnExistingErrorLog) {
    const std::string folder = Photos("log", 1);
    const std::string out = MakeFolder("out");
    Form1->Edit3->SetText(out);
    Drop({folder + "p0.jpg"});
    Press();
    EXPECT_FALSE(FileExists(out + "自動認識エラーログ.txt"));

    std::ofstream(out + "自動認識エラーログ.txt") << "earlier line\n";
    Drop({folder + "p0.jpg"});
    Press();
    const std::string log = ReadBytes(out + "自動認識エラーログ.txt");
    const std::string dashes(32, '-');
    ASSERT_EQ(log.rfind("earlier line\n" + dashes + "( ", 0), 0u) << log;
    EXPECT_NE(log.find(" )" + dashes + "\n"), std::string::npos) << log;
}

TEST_F(MakeSheet, OutputFolderOpensAfterThePressWhenAsked) {
    const std::string folder = Photos("open", 1);
    Drop({folder + "p0.jpg"});
    Form1->CheckBox2->SetChecked(true);
    Press();
    ASSERT_EQ(TestSeams::ShellOpens().size(), 1u);
    EXPECT_EQ(TestSeams::ShellOpens()[0].Operation, "open");
    EXPECT_EQ(TestSeams::ShellOpens()[0].ShowCmd, SW_SHOWDEFAULT);
    EXPECT_EQ(TestSeams::ShellOpens()[0].File, folder + "写真シート/");

    const std::string out = MakeFolder("out");
    Form1->Edit3->SetText(out);
    Drop({folder + "p0.jpg"});
    Press();
    ASSERT_EQ(TestSeams::ShellOpens().size(), 2u);
    EXPECT_EQ(TestSeams::ShellOpens()[1].File, out);
}
