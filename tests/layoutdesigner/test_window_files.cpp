// "ファイルに保存" and "入力値読込み": dialogs, extension rules, the written
// bytes and the restored inputs.
#include <filesystem>

#include "SpecialFiles.h"
#include "Watchdog.h"
#include "support_window.h"

namespace {

// Caption carried by the save path's message boxes; the refusal test checks it on the first box
// shown.
const char* const kSaveTitle = "Pelmoraサイズ設定　保存";

// The INPUT section of a layout file in code page 932 with CR LF.
std::string InputSection(const std::vector<std::string>& Lines) {
    // The section header ends in a tab before CR LF, the same form the save tests put in the memo;
    // each given line gets its own CR LF, so {"EDIT1=210"} yields "...[INPUT]\r\nEDIT1=210\r\n".
    std::string Text = "[Paper]\t\r\ndpi=300\r\n[INPUT]\r\n";
    for (const auto& Line : Lines) Text += Line + "\r\n";
    return Text;
}

}  // namespace

// For each typed name, two dialog results are queued. The window must refuse the first pick,
// whether it has no extension, another extension or upper-case ".INI", and show the dialog again
// proposing "layout.ini" in the picked folder.
TEST_F(DesignerWindowTest, SaveProposesAnIniName) {
    const std::string Folder = TempFolder();
    for (const char* Typed : {"layout", "layout.txt", "layout.INI"}) {
        Window->Memo1->SetText("[Paper]\t\r\n");
        // The dialog log is cleared each round, so indexes 0 and 1 refer only to this click's
        // dialogs.
        TestSeams::ClearFileDialogs();
        TestSeams::QueueFileDialogResult(Folder + Typed);
        TestSeams::QueueFileDialogResult(Folder + "layout.ini");
        Window->BitBtn2->Click();
        const auto& Dialogs = TestSeams::FileDialogs();
        ASSERT_EQ(Dialogs.size(), 2u) << Typed;
        EXPECT_EQ(Dialogs[0].Kind, TFileDialogKind::Save);
        EXPECT_EQ(Dialogs[0].Title, "保存");
        EXPECT_EQ(Dialogs[0].Filter, "ini files (*.ini)|*.ini|All files (*.*)|*.*");
        // Only the repeated dialog proposes a name; the first opens with none.
        EXPECT_EQ(Dialogs[0].FileName, "");
        EXPECT_EQ(Dialogs[1].FileName, "layout.ini") << Typed;
        EXPECT_EQ(Dialogs[1].InitialDir, Folder);
        EXPECT_EQ(Dialogs[0].Options, (TOpenOptions{ofOverwritePrompt, ofHideReadOnly, ofPathMustExist,
                                                    ofNoReadOnlyReturn, ofEnableSizing}));
        // No file is written under a refused name.
        EXPECT_FALSE(std::filesystem::exists(Folder + Typed)) << Typed;
    }
    // Only the accepted name holds bytes, and they are exactly the memo text: it already ended in
    // CR LF, so nothing is added.
    EXPECT_EQ(FileBytes(Folder + "layout.ini"), "[Paper]\t\r\n");
    // The chosen folder is remembered with its trailing separator, as TempFolder gives it.
    EXPECT_EQ(Window->LastFolder, Folder);
}

// The old file is 5000 bytes, far longer than the new text, so any leftover bytes would show if
// the save did not replace the whole file.
TEST_F(DesignerWindowTest, SaveReplacesAnExistingFileWhole) {
    const std::string Path = TempFolder() + "layout.ini";
    WriteBytes(Path, std::string(5000, 'x'));
    Window->Memo1->SetText("a\r\nb");
    Window->Edit1->SetText("1");
    TestSeams::QueueFileDialogResult(Path);
    Window->BitBtn2->Click();
    // The memo "a\r\nb" gains a final CR LF when written: 4 characters in, 6 bytes out.
    EXPECT_EQ(FileBytes(Path), "a\r\nb\r\n");
    // Edit1 was changed first, so the inputs were modified; a successful save sets both flags
    // back.
    EXPECT_TRUE(Window->InputsSaved);
    EXPECT_FALSE(Window->InputsModified);
}

// Edit1 is set but the memo is empty (nothing calculated), so the save refuses before any dialog
// opens.
TEST_F(DesignerWindowTest, SaveRefusalsAndCancel) {
    Window->Edit1->SetText("1");
    Window->BitBtn2->Click();
    ASSERT_EQ(MessageTexts(), std::vector<std::string>{"計算が行われていません。"});
    EXPECT_EQ(TestSeams::MessageBoxes()[0].Caption, kSaveTitle);
    EXPECT_TRUE(TestSeams::FileDialogs().empty());

    Window->Memo1->SetText("x");
    // This time there is text but the dialog is cancelled: nothing counts as saved and no folder
    // is remembered.
    TestSeams::QueueFileDialogCancel();
    Window->BitBtn2->Click();
    EXPECT_FALSE(Window->InputsSaved);
    EXPECT_TRUE(Window->LastFolder.empty());
}

// BitBtn2Click is called directly so the exception from the failed write reaches the test rather
// than the click handling.
TEST_F(DesignerWindowTest, FailedWriteRaisesAndLeavesTheFlags) {
    const std::string Folder = TempFolder();
    Window->Memo1->SetText("x");
    Window->Edit1->SetText("1");
    // The subfolder does not exist, so opening the file for writing fails.
    TestSeams::QueueFileDialogResult(Folder + "missing/layout.ini");
    EXPECT_ANY_THROW(Window->BitBtn2Click(Window->BitBtn2));
    // The save never creates a missing folder.
    EXPECT_FALSE(std::filesystem::exists(Folder + "missing"));
    // The folder is taken from the dialog's pick before the write is tried, so it names the folder
    // that does not exist.
    EXPECT_EQ(Window->LastFolder, Folder + "missing/");
    EXPECT_FALSE(Window->InputsSaved);
    EXPECT_TRUE(Window->InputsModified);
}

// Through a real mouse click the same failure ends as one box with the error icon and a non-empty
// text.
TEST_F(DesignerWindowTest, FailedWriteByTheOperatorShowsTheErrorBox) {
    Window->Show();
    Window->Memo1->SetText("x");
    TestSeams::QueueFileDialogResult(TempFolder() + "missing/layout.ini");
    TestSeams::MouseClick(Window->BitBtn2, 10, 10);
    ASSERT_EQ(TestSeams::MessageBoxes().size(), 1u);
    EXPECT_TRUE(TestSeams::MessageBoxes()[0].Flags & MB_ICONERROR);
    EXPECT_FALSE(TestSeams::MessageBoxes()[0].Text.empty());
}

// Edit5 is set to 7, which would give 8 rows, so the 5 rows after reloading show that the file's
// inputs replaced it.
TEST_F(DesignerWindowTest, ReloadThenCalculateGivesTheSavedTextAgain) {
    const std::string Folder = TempFolder();
    WriteBytes(Folder + "example.ini", FixtureBytes("layout-worked-example.ini"));
    Window->Edit5->SetText("7");
    // The upper-case extension is refused as on save, so the dialog opens twice.
    TestSeams::QueueFileDialogResult(Folder + "example.INI");  // not taken: shown again
    TestSeams::QueueFileDialogResult(Folder + "example.ini");
    Window->BitBtn4->Click();
    ASSERT_EQ(TestSeams::FileDialogs().size(), 2u);
    EXPECT_EQ(TestSeams::FileDialogs()[0].Title, "設定ファイルの読み込み");
    EXPECT_EQ(TestSeams::FileDialogs()[0].Filter, "設定ファイル (*.ini)|*.ini");
    EXPECT_FALSE(Window->CheckBox2->Checked());
    EXPECT_EQ(Window->StringGrid1->RowCount(), 5);
    EXPECT_EQ(Window->StringGrid1->Cells(2, 4), "79.2");
    EXPECT_TRUE(Window->InputsSaved);
    EXPECT_FALSE(Window->InputsModified);

    // Calculating from the restored inputs and saving again reproduces the fixture byte for byte.
    Window->BitBtn1->Click();
    TestSeams::QueueFileDialogResult(Folder + "again.ini");
    Window->BitBtn2->Click();
    EXPECT_EQ(FileBytes(Folder + "again.ini"), FixtureBytes("layout-worked-example.ini"));
}

// The file sets only five keys. Inputs the operator changed before, such as Edit3 "50", Edit18 "9"
// and CheckBox5, go back to defaults rather than keeping their values.
TEST_F(DesignerWindowTest, ReloadFillsDefaultsForWhatIsMissing) {
    const std::string Path = TempFolder() + "sparse.ini";
    // EDIT5=0 leaves only the grid's header row, so CX[0] has no row to land in.
    WriteBytes(Path, InputSection({"CHECKBOX2=0", "EDIT1=210", "EDIT5=0", "EDIT17=other", "CX[0]=5"}));
    Window->Edit3->SetText("50");
    Window->Edit18->SetText("9");
    Window->CheckBox5->SetChecked(true);
    TestSeams::QueueFileDialogResult(Path);
    Window->BitBtn4->Click();
    EXPECT_EQ(Window->Edit1->Text(), "210");
    EXPECT_EQ(Window->Edit3->Text(), "30");
    EXPECT_EQ(Window->Edit14->Text(), "ＭＳ 明朝");
    EXPECT_EQ(Window->Edit17->Text(), "other");
    EXPECT_EQ(Window->Edit18->Text(), "");
    EXPECT_FALSE(Window->CheckBox2->Checked());
    EXPECT_FALSE(Window->CheckBox5->Checked());
    // With CheckBox5 back off, the font group is disabled, as unticking it by hand does.
    EXPECT_FALSE(Window->GroupBox2->Enabled());
    EXPECT_EQ(Window->StringGrid1->RowCount(), 1);
    EXPECT_EQ(Window->StringGrid1->Cells(1, 1), "");
    EXPECT_TRUE(Window->InputsSaved);
}

// Hand-edited counts are bounded. 100000 gives 401 rows (400 slots), -3 gives 2 rows and "abc"
// gives 1 row.
TEST_F(DesignerWindowTest, ReloadBoundsAHandEditedSlotCount) {
    const std::string Folder = TempFolder();
    const std::pair<const char*, int> Cases[] = {{"EDIT5=100000", 401}, {"EDIT5=-3", 2}, {"EDIT5=abc", 1}};
    for (const auto& [Line, Rows] : Cases) {
        WriteBytes(Folder + "count.ini", InputSection({Line, "CHECKBOX3=0"}));
        TestSeams::QueueFileDialogResult(Folder + "count.ini");
        Window->BitBtn4->Click();
        EXPECT_EQ(Window->StringGrid1->RowCount(), Rows) << Line;
    }
}

// Noise bytes come before an INPUT section whose values are not valid text. The reload must finish
// and fall back to defaults: Edit6 "300" and CheckBox1 ticked.
TEST_F(DesignerWindowTest, ReloadOfAnyBytesDoesNotCrash) {
    const std::string Path = TempFolder() + "noise.ini";
    std::string Noise;
    for (int I = 0; I < 4096; ++I) Noise += static_cast<char>((I * 7919) % 256);
    WriteBytes(Path, Noise + "\n[INPUT]\nEDIT5=\xff\xfe\nCHECKBOX1=\x82");
    TestSeams::QueueFileDialogResult(Path);
    Window->BitBtn4->Click();
    EXPECT_EQ(Window->Edit6->Text(), "300");
    EXPECT_TRUE(Window->CheckBox1->Checked());
}

// A special file, or a file over the profile limit, picked for reloading changes no input: the operator
// is told why it was not read, at once.
TEST_F(DesignerWindowTest, ReloadRefusesSpecialAndOversizedFiles) {
    const std::string Folder = TempFolder();
    const std::string Path = Folder + "special.ini";
    Window->Edit1->SetText("123");
    Window->Edit6->SetText("600");
    for (const testsupport::SpecialFile& Kind : testsupport::kSpecialFiles) {
        ASSERT_TRUE(testsupport::MakeSpecialFile(Kind.Kind, Path)) << Kind.What;
        TestSeams::ClearMessageBoxes();
        TestSeams::QueueFileDialogResult(Path);
        {
            // The watchdog bounds the click, so a reload that blocks on a special file fails the
            // test instead of hanging it.
            testsupport::Watchdog Watchdog(std::chrono::seconds(10), std::string("reloading a ") + Kind.What);
            Window->BitBtn4->Click();
        }
        // A link loop is reported as unreadable; every other special kind is reported as not a
        // regular file.
        const std::string Reason = Kind.Kind == testsupport::SpecialKind::LinkLoop
                                       ? "ファイルを読み込めません。"
                                       : "通常のファイルではありません。";
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{Path + "が読込めませんでした。\n" + Reason})
            << Kind.What;
        ASSERT_EQ(TestSeams::MessageBoxes().size(), 1u);
        EXPECT_EQ(TestSeams::MessageBoxes()[0].Caption, "Pelmoraサイズ設定");
        EXPECT_EQ(Window->Edit1->Text(), "123") << Kind.What;
        EXPECT_EQ(Window->Edit6->Text(), "600") << Kind.What;
    }

    std::filesystem::remove_all(Path);
    const std::string Input = InputSection({"EDIT1=210"});
    // The file is padded with ';' to 1048577 bytes, one over the 1 << 20 limit, and still holds a
    // valid INPUT section, so only its size decides.
    WriteBytes(Path, Input + std::string((1 << 20) + 1 - Input.size(), ';'));
    TestSeams::ClearMessageBoxes();
    TestSeams::QueueFileDialogResult(Path);
    Window->BitBtn4->Click();
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{Path + "が読込めませんでした。\n"
                                                              "ファイルが大きすぎます（1048577 バイト、上限 "
                                                              "1048576 バイト）。"});
    // Edit1 keeps "123" though the file sets 210.
    EXPECT_EQ(Window->Edit1->Text(), "123");
}
