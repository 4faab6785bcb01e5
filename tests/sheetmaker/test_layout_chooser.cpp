// The layout chooser filled at start, choosing a layout there or in the layout dialog, and what a
// refused layout leaves in force.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Dialogs.h"
#include "IniFiles.h"
#include "MainWindowForms.h"
#include "SpecialFiles.h"
#include "StdCtrls.h"
#include "StringList.h"
#include "SysUtils.h"
#include "Watchdog.h"

namespace {

// Two slots of different sizes: the limits must come from the widest and from the tallest.
const char* const kTwoSlots =
    "[Paper]\t\r\ndpi=600\r\nwidth=2000\r\nheight=3000\r\nphoto_ct=2\r\nphoto_ct_per_person=1\r\n"
    "haar_top=25\r\nhaar_bottom=9\r\ntext=FILENAME\r\nfont=Tahoma\r\nfontsize=30\r\nbg_img_name=bg.jpg\r\n"
    "[Layout0]\r\nwidth=500\r\nheight=600\r\nhny=50\r\nbny=100\r\ncx=300\r\ncy=400\r\nr=-1.5\r\n"
    "[Layout1]\r\nwidth=700\r\nheight=550\r\ncx=1000\r\ncy=400\r\n";
const char* const kNoPaperWidth =
    "[Paper]\r\nheight=3000\r\nphoto_ct=1\r\n[Layout0]\r\nwidth=5\r\nheight=5\r\n";

class LayoutChooser : public MainWindowForms {
  protected:
    void PrepareFolder() override {
        for (const char* name :
             {"b.ini", "A.ini", "lumora.ini", "Lumora.ini", "oldLumora.ini.old.ini", "note.txt"})
            WriteFile(name, kTwoSlots);
        WriteFile("SHEET.INI", kTwoSlots);
        WriteFile("bad.ini", kNoPaperWidth);
        std::filesystem::create_directories(Folder() + "dir.ini");
        std::filesystem::create_directories(Folder() + "Frame");
    }

    void ExpectBuiltInInForce() {
        EXPECT_EQ(Form1->State().PaperInfo[0].dpi, 300);
        EXPECT_EQ(Form1->State().PaperInfo[0].width, 1051);
        EXPECT_EQ(Form1->State().PaperInfo[0].photo_ct, 4);
        EXPECT_EQ(Form1->State().LayoutInfo[3].cx, 750);
        EXPECT_EQ(Form1->State().HaarTop, 30);
        EXPECT_EQ(Form1->State().Limits.MaxSlotWidth, 378);
        EXPECT_EQ(Form1->State().Limits.FrameMaxHeight, 2480);
    }
};

TEST_F(LayoutChooser, ListsTheLayoutFilesOfTheProgramFolderSortedWithoutRegardToCase) {
    StartForms();
    std::vector<std::string> items;
    for (int i = 0; i < Form1->ComboBox2->Items().Count(); ++i) items.push_back(Form1->ComboBox2->Items()[i]);
    // Names holding "Lumora.ini" are passed over; a folder named like a layout file is listed.
    EXPECT_EQ(items, (std::vector<std::string>{"", "A", "b", "bad", "dir", "lumora", "SHEET"}));
    EXPECT_EQ(Form1->ComboBox2->ItemIndex(), -1);

    TStringList paths;
    EXPECT_EQ(Form1->ListLayoutFiles(&paths), 6);
    ASSERT_EQ(paths.Count(), 6);
    EXPECT_EQ(paths[0], Folder() + "A.ini");
    EXPECT_EQ(paths[5], Folder() + "SHEET.INI");

    // An empty program folder adds nothing.
    Arrange(Form1).AppFolder = Folder() + "Frame/";
    TStringList none;
    EXPECT_EQ(Form1->ListLayoutFiles(&none), 0);
    EXPECT_EQ(none.Count(), 0);
}

TEST_F(LayoutChooser, ChoosingALayoutReadsItAndSaysSo) {
    StartForms();
    const std::vector<MessageBoxRecord> boxes = ChooseLayout("b");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, Folder() + "b.iniを正常に読込みました。");
    EXPECT_EQ(boxes[0].Caption, "レイアウトファイル");
    EXPECT_EQ(boxes[0].Flags, MB_OK);
    EXPECT_TRUE(
        TestSeams::SaveControlGrab(Form1, std::string(LUMORA_SCREENSHOT_DIR) + "/lumora-layout-chosen.png"));

    const PAPAER_INFO& paper = Form1->State().PaperInfo[0];
    EXPECT_EQ(paper.dpi, 600);
    EXPECT_EQ(paper.width, 2000);
    EXPECT_EQ(paper.height, 3000);
    EXPECT_EQ(paper.photo_ct, 2);
    EXPECT_EQ(paper.photo_ct_per_person, 1);
    EXPECT_EQ(paper.text, "FILENAME");
    EXPECT_EQ(paper.font, "Tahoma");
    EXPECT_EQ(paper.fontsize, 30);
    EXPECT_EQ(paper.bg_img_name, "bg.jpg");
    EXPECT_EQ(Form1->State().HaarTop, 25);
    EXPECT_EQ(Form1->State().HaarBottom, 9);
    EXPECT_EQ(Form1->State().LayoutInfo[0].r, -1.5f);
    EXPECT_EQ(Form1->State().LayoutInfo[1].cx, 1000);
    // Slots 2 and 3 keep the built-in values, out of force.
    EXPECT_EQ(Form1->State().LayoutInfo[3].cx, 750);
    EXPECT_EQ(Form1->State().LayoutInfo[3].width, 378);
    // Limits from the widest and from the tallest slot.
    EXPECT_EQ(Form1->State().Limits, (SlotLimits{700, 600, 3500, 3000, 700, 600}));

    // An upper-case extension reads from the chooser as well.
    Arrange(Form1).PaperInfo[0].dpi = 1;
    const std::vector<MessageBoxRecord> sheet = ChooseLayout("SHEET");
    ASSERT_EQ(sheet.size(), 1u);
    EXPECT_EQ(sheet[0].Text, Folder() + "SHEET.INIを正常に読込みました。");
    EXPECT_EQ(Form1->State().PaperInfo[0].dpi, 600);
}

TEST_F(LayoutChooser, RefusedLayoutShowsItsReasonAndLeavesTheLayoutInForce) {
    StartForms();
    const std::vector<MessageBoxRecord> boxes = ChooseLayout("bad");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text,
              Folder() + "bad.iniが正常に読込めませんでした。\n用紙の幅 width=0 が1ピクセル未満です。");
    EXPECT_EQ(boxes[0].Caption, "レイアウトファイル");
    ExpectBuiltInInForce();
}

TEST_F(LayoutChooser, EmptyItemAndFolderDoNothing) {
    StartForms();
    EXPECT_TRUE(ChooseLayout("").empty());
    EXPECT_TRUE(ChooseLayout("dir").empty());
    ExpectBuiltInInForce();

    // The reader itself: nothing to read, nothing changed.
    for (const std::string& path : {std::string(), Folder() + "missing.ini", Folder() + "dir.ini"}) {
        EXPECT_FALSE(Form1->ReadLayoutFile(path)) << path;
        EXPECT_EQ(Form1->State().LayoutRefusal, "");
    }
    ExpectBuiltInInForce();

    // A file named ".ini" is what the empty item stands for.
    WriteFile(".ini", kTwoSlots);
    ASSERT_EQ(ChooseLayout("").size(), 1u);
    EXPECT_EQ(Form1->State().PaperInfo[0].dpi, 600);
}

TEST_F(LayoutChooser, LayoutDialogTakesOnlyAnExactIniExtension) {
    StartForms();
    const std::string frame = Folder() + "Frame/";
    WriteFile("Frame/L4.ini", kTwoSlots);
    WriteFile("Frame/SHEET.INI", kTwoSlots);
    TestSeams::QueueFileDialogResult(frame + "SHEET.INI");
    TestSeams::QueueFileDialogResult(frame + "L4.ini");
    EXPECT_EQ(Form1->SelectLayoutFile(), frame + "L4.ini");

    const std::vector<FileDialogRecord>& dialogs = TestSeams::FileDialogs();
    ASSERT_EQ(dialogs.size(), 2u);  // refused once, without a message
    EXPECT_TRUE(TestSeams::MessageBoxes().empty());
    EXPECT_EQ(dialogs[0].Title, "レイアウト設定ファイルの読み込み");
    EXPECT_EQ(dialogs[0].InitialDir, frame);
    EXPECT_EQ(dialogs[0].Filter, "レイアウト設定ファイル (*.ini)|*.ini");
    EXPECT_EQ(dialogs[0].FilterIndex, 1);
    EXPECT_EQ(dialogs[0].Options,
              (TOpenOptions{ofHideReadOnly, ofPathMustExist, ofFileMustExist, ofEnableSizing}));

    TestSeams::QueueFileDialogCancel();
    EXPECT_EQ(Form1->SelectLayoutFile(), "");
}

TEST_F(LayoutChooser, LayoutByDialogReadsSilentlyButNamesARefusal) {
    StartForms();
    Form1->ComboBox2->SetItemIndex(1);
    TestSeams::QueueFileDialogResult(Folder() + "bad.ini");
    Form1->LoadLayoutByDialog();
    ASSERT_EQ(TestSeams::MessageBoxes().size(), 1u);
    EXPECT_EQ(TestSeams::MessageBoxes()[0].Text,
              Folder() + "bad.iniが正常に読込めませんでした。\n用紙の幅 width=0 が1ピクセル未満です。");
    ExpectBuiltInInForce();

    TestSeams::ClearMessageBoxes();
    TestSeams::QueueFileDialogResult(Folder() + "b.ini");
    Form1->LoadLayoutByDialog();
    EXPECT_TRUE(TestSeams::MessageBoxes().empty());
    EXPECT_EQ(Form1->State().PaperInfo[0].dpi, 600);
    EXPECT_EQ(Form1->ComboBox2->ItemIndex(), 1);  // the chooser's selection stays

    TestSeams::QueueFileDialogCancel();
    Form1->LoadLayoutByDialog();
    EXPECT_TRUE(TestSeams::MessageBoxes().empty());
}

// A special file, or a file over the profile limit, picked as a layout is refused at once with its
// reason, and the layout in force stays.
TEST_F(LayoutChooser, SpecialAndOversizedLayoutFilesAreRefusedWithTheirReason) {
    StartForms();
    const std::string special = Folder() + "Frame/special.ini";
    for (const testsupport::SpecialFile& kind : testsupport::kSpecialFiles) {
        ASSERT_TRUE(testsupport::MakeSpecialFile(kind.Kind, special)) << kind.What;
        TestSeams::ClearMessageBoxes();
        TestSeams::QueueFileDialogResult(special);
        {
            testsupport::Watchdog watchdog(std::chrono::seconds(10),
                                           std::string("a layout that is a ") + kind.What);
            Form1->LoadLayoutByDialog();
        }
        // A loop and a folder are no file at all: nothing is read and nothing said.
        const bool opens =
            kind.Kind == testsupport::SpecialKind::Fifo || kind.Kind == testsupport::SpecialKind::DevZeroLink;
        std::vector<std::string> texts;
        for (const MessageBoxRecord& box : TestSeams::MessageBoxes()) texts.push_back(box.Text);
        EXPECT_EQ(texts, opens ? std::vector<std::string>{special + "が正常に読込めませんでした。\n"
                                                                    "通常のファイルではありません。"}
                               : std::vector<std::string>())
            << kind.What;
        ExpectBuiltInInForce();
    }

    // One byte over the limit is refused by its size before it is read; a file of the limit is read.
    const std::string atLimit = kTwoSlots + std::string(IniFileMaxBytes - std::string(kTwoSlots).size(), ';');
    WriteFile("Frame/over.ini", atLimit + ";");
    WriteFile("Frame/limit.ini", atLimit);
    TestSeams::ClearMessageBoxes();
    TestSeams::QueueFileDialogResult(Folder() + "Frame/over.ini");
    Form1->LoadLayoutByDialog();
    ASSERT_EQ(TestSeams::MessageBoxes().size(), 1u);
    EXPECT_EQ(TestSeams::MessageBoxes()[0].Text,
              Folder() +
                  "Frame/over.iniが正常に読込めませんでした。\n"
                  "ファイルが大きすぎます（1048577 バイト、上限 1048576 バイト）。");
    ExpectBuiltInInForce();
    TestSeams::QueueFileDialogResult(Folder() + "Frame/limit.ini");
    Form1->LoadLayoutByDialog();
    EXPECT_EQ(Form1->State().PaperInfo[0].dpi, 600);
}

}  // namespace
