// The inputs of the designer's window: counts, presets, caption options,
// the font and picture dialogs and the bookkeeping of unsaved changes.
#include "support_window.h"

namespace {
// Caption of the slot-count and per-person warnings, the same as the save boxes.
const char* const kSaveTitle = "Pelmoraサイズ設定　保存";
const char* const kTitle = "Pelmoraサイズ設定";
const char* const kUnsavedQuestion = "保存されていませんが、保存して終了しますか？";
const char* const kExitQuestion = "終了して宜しいですか？";
}  // namespace

TEST_F(DesignerWindowTest, StartState) {
    EXPECT_EQ(Window->Caption(), kTitle);
    EXPECT_EQ(Window->ClientWidth(), 910);
    EXPECT_EQ(Window->ClientHeight(), 794);
    EXPECT_EQ(Window->StringGrid1->RowCount(), 5);
    EXPECT_EQ(Window->StringGrid1->Cells(3, 0), "回転角");
    // The row label column is numbered up to 401 even while only 5 rows show.
    EXPECT_EQ(Window->StringGrid1->Cells(0, 401), "401");
    EXPECT_EQ(Window->StringGrid1->ColWidths(0), 40);
    EXPECT_EQ(Window->StringGrid1->ColWidths(3), 64);
    EXPECT_EQ(Window->Edit14->Text(), "ＭＳ 明朝");
    EXPECT_EQ(Window->Edit17->Text(), "見本　氏名");
    EXPECT_EQ(Window->ComboBox1->Text(), "用紙サイズ選択");
    EXPECT_EQ(Window->ComboBox1->Items().Count(), 9);
    EXPECT_TRUE(Window->GroupBox2->Enabled());
    EXPECT_TRUE(Window->InputsSaved);
    EXPECT_FALSE(Window->InputsModified);
    // Each entry gives an edit, its MaxLength and whether it takes digits only; a MaxLength of 0
    // (Edit7) means no limit.
    const std::tuple<TEdit*, int, bool> Limits[] = {
        {Window->Edit1, 6, false}, {Window->Edit6, 4, false},  {Window->Edit5, 3, true},
        {Window->Edit13, 3, true}, {Window->Edit15, 4, false}, {Window->Edit18, 3, true},
        {Window->Edit7, 0, false},
    };
    for (const auto& [Edit, Length, Digits] : Limits) {
        EXPECT_EQ(Edit->MaxLength(), Length) << Edit->Text();
        EXPECT_EQ(Edit->NumbersOnly(), Digits) << Edit->Text();
    }
    EXPECT_TRUE(Window->Edit17->ReadOnly());
    EXPECT_TRUE(TestSeams::MessageBoxes().empty());
}

// Each keystroke resizes the grid to one header row plus one per slot and copies the count into
// Edit13: "5" gives 6 rows.
TEST_F(DesignerWindowTest, TypingTheSlotCountKeyByKey) {
    Window->Show();
    Window->Edit5->SetText("");
    TestSeams::TypeText(Window->Edit5, "5");
    EXPECT_EQ(Window->StringGrid1->RowCount(), 6);
    EXPECT_EQ(Window->Edit13->Text(), "5");
    TestSeams::TypeText(Window->Edit5, "x0");  // digits only
    EXPECT_EQ(Window->Edit5->Text(), "50");
    EXPECT_EQ(Window->StringGrid1->RowCount(), 51);
    EXPECT_EQ(Window->Edit13->Text(), "50");
    EXPECT_TRUE(TestSeams::MessageBoxes().empty());
    // "500" is over the 400 slots, so the box appears. The edit keeps what was typed, but the grid
    // and Edit13 stay at the last accepted 50.
    TestSeams::TypeText(Window->Edit5, "01");  // three characters at most
    EXPECT_EQ(Window->Edit5->Text(), "500");
    ASSERT_EQ(TestSeams::MessageBoxes().size(), 1u);
    EXPECT_EQ(TestSeams::MessageBoxes()[0].Text, "枠数が多過ぎます。");
    EXPECT_EQ(TestSeams::MessageBoxes()[0].Caption, kSaveTitle);
    EXPECT_EQ(Window->StringGrid1->RowCount(), 51);
    EXPECT_EQ(Window->Edit13->Text(), "50");

    TestSeams::ClearMessageBoxes();
    // Emptying the edit changes neither the grid nor Edit13 and shows no box.
    Window->Edit5->SetText("");
    EXPECT_EQ(Window->StringGrid1->RowCount(), 51);
    EXPECT_EQ(Window->Edit13->Text(), "50");
    EXPECT_TRUE(TestSeams::MessageBoxes().empty());
    EXPECT_TRUE(Window->InputsModified);
}

// Each case gives the slot count, the per-person count and the expected warning. An empty slot
// count makes 1 too many, and "abc" counts as below one. The refused text stays in Edit13.
TEST_F(DesignerWindowTest, PhotosPerPersonWarnings) {
    Window->CheckBox3->SetChecked(false);
    const std::tuple<const char*, const char*, const char*> Cases[] = {
        {"4", "0", "最低１枚の設定が必要です。"},
        {"4", "5", "最大枚数を超えています。"},
        {"", "1", "最大枚数を超えています。"},
        {"4", "abc", "最低１枚の設定が必要です。"},
    };
    for (const auto& [Slots, PerPerson, Message] : Cases) {
        Window->Edit5->SetText(Slots);
        TestSeams::ClearMessageBoxes();
        Window->Edit13->SetText(PerPerson);
        ASSERT_EQ(MessageTexts(), std::vector<std::string>{Message}) << Slots << "/" << PerPerson;
        EXPECT_EQ(TestSeams::MessageBoxes()[0].Caption, kSaveTitle);
        EXPECT_EQ(Window->Edit13->Text(), PerPerson);
    }
}

// Ticking CheckBox3 copies the slot count into Edit13 only when it is positive; an empty or 0
// count leaves "2".
TEST_F(DesignerWindowTest, SameAsSlotCountCopiesOnlyAPositiveCount) {
    Window->CheckBox3->SetChecked(false);
    Window->Edit5->SetText("6");
    Window->Edit13->SetText("2");
    Window->CheckBox3->SetChecked(true);
    EXPECT_EQ(Window->Edit13->Text(), "6");
    for (const char* Slots : {"", "0"}) {
        Window->CheckBox3->SetChecked(false);
        Window->Edit5->SetText(Slots);
        Window->Edit13->SetText("2");
        Window->CheckBox3->SetChecked(true);
        EXPECT_EQ(Window->Edit13->Text(), "2") << Slots;
    }
}

// Index 8 sets 297 × 210 and index 5 sets 102 × 152. Index 0 leaves the sizes, and typing "B5"
// into the combo instead of choosing applies no preset.
TEST_F(DesignerWindowTest, PaperPresets) {
    const auto Choose = [&](int Index) { TestSeams::ChooseComboItem(Window->ComboBox1, Index); };
    Choose(8);
    EXPECT_EQ(Window->Edit1->Text(), "297");
    EXPECT_EQ(Window->Edit2->Text(), "210");
    EXPECT_TRUE(Window->InputsModified);
    Choose(5);
    EXPECT_EQ(Window->Edit1->Text(), "102");
    EXPECT_EQ(Window->Edit2->Text(), "152");
    Choose(0);
    EXPECT_EQ(Window->Edit1->Text(), "102");
    Window->Show();
    Window->ComboBox1->SetText("");
    TestSeams::TypeText(Window->ComboBox1, "B5");
    EXPECT_EQ(Window->Edit2->Text(), "152");
}

// Ticking CheckBox5 unticks CheckBox6. The font group stays enabled while CheckBox5 is ticked and
// is disabled once it is unticked.
TEST_F(DesignerWindowTest, CaptionOptionsExcludeEachOther) {
    Window->CheckBox6->SetChecked(true);
    EXPECT_TRUE(Window->GroupBox2->Enabled());
    Window->CheckBox5->SetChecked(true);
    EXPECT_FALSE(Window->CheckBox6->Checked());
    EXPECT_TRUE(Window->GroupBox2->Enabled());
    EXPECT_TRUE(Window->InputsModified);
    Window->CheckBox5->SetChecked(false);
    EXPECT_FALSE(Window->GroupBox2->Enabled());
}

// Grid cells, Edit18, Edit20, CheckBox1, 2 and 4 and the memo do not mark the inputs as unsaved;
// Edit11 does.
TEST_F(DesignerWindowTest, ChangesThatDoNotCountAsUnsaved) {
    Window->StringGrid1->SetCells(1, 1, "10");
    Window->Edit18->SetText("7");
    Window->Edit20->SetText("12");
    Window->CheckBox1->SetChecked(false);
    Window->CheckBox2->SetChecked(false);
    Window->CheckBox4->SetChecked(true);
    Window->Memo1->SetText("edited");
    EXPECT_TRUE(Window->InputsSaved);
    EXPECT_FALSE(Window->InputsModified);
    Window->Edit11->SetText("5");
    EXPECT_FALSE(Window->InputsSaved);
    EXPECT_TRUE(Window->InputsModified);
}

// The dialog's start size comes from Edit15 in millimetres. "5" opens at 14 points, and empty and
// "5.5" both open at 57. "1" opens at the preview's current size. Cancelling leaves Edit15
// untouched.
TEST_F(DesignerWindowTest, FontDialogStartSizeAndResult) {
    const int PreviewPoints = Window->Edit17->Font()->Size();
    const std::pair<const char*, int> StartSizes[] = {{"", 57}, {"5.5", 57}, {"5", 14}, {"1", PreviewPoints}};
    for (const auto& [Millimetres, Points] : StartSizes) {
        Window->Edit15->SetText(Millimetres);
        TestSeams::QueueFontDialogCancel();
        Window->BitBtn6->Click();
        ASSERT_FALSE(TestSeams::FontDialogs().empty());
        EXPECT_EQ(TestSeams::FontDialogs().back().Size, Points) << Millimetres;
        EXPECT_EQ(TestSeams::FontDialogs().back().Name, "ＭＳ 明朝");
        EXPECT_FALSE(TestSeams::FontDialogs().back().Options.Contains(fdEffects));
        EXPECT_EQ(Window->Edit15->Text(), Millimetres);
    }
    // Accepted sizes come back as millimetres: 16 pt gives "5", 17 gives "6" and 72 gives "25".
    // The family and size also go to the Edit17 preview.
    const std::pair<int, const char*> Results[] = {{16, "5"}, {17, "6"}, {72, "25"}};
    for (const auto& [Points, Millimetres] : Results) {
        TestSeams::QueueFontDialogResult("ＭＳ ゴシック", Points);
        Window->BitBtn6->Click();
        EXPECT_EQ(Window->Edit15->Text(), Millimetres) << Points;
        EXPECT_EQ(Window->Edit14->Text(), "ＭＳ ゴシック");
        EXPECT_EQ(Window->Edit17->Font()->Name(), "ＭＳ ゴシック");
        EXPECT_EQ(Window->Edit17->Font()->Size(), Points);
    }
}

// "bg.JPG" and "bg.jpeg" are refused and the dialog repeats, with no message box, until "bg.jpg"
// is taken.
TEST_F(DesignerWindowTest, BackgroundPictureNeedsALowerCaseExtension) {
    const std::string Folder = TempFolder();
    TestSeams::QueueFileDialogResult(Folder + "bg.JPG");
    TestSeams::QueueFileDialogResult(Folder + "bg.jpeg");
    TestSeams::QueueFileDialogResult(Folder + "bg.jpg");
    Window->BitBtn5->Click();
    ASSERT_EQ(TestSeams::FileDialogs().size(), 3u);
    EXPECT_EQ(TestSeams::FileDialogs()[0].Title, "背景画像ファイルの指定");
    EXPECT_EQ(TestSeams::FileDialogs()[0].Kind, TFileDialogKind::OpenPicture);
    EXPECT_EQ(Window->Edit16->Text(), Folder + "bg.jpg");
    EXPECT_EQ(Window->LastFolder, Folder);
    EXPECT_TRUE(Window->InputsModified);
    EXPECT_FALSE(Window->CheckBox4->Checked());
    EXPECT_TRUE(TestSeams::MessageBoxes().empty());

    // The next dialog of any kind opens in that folder; a cancel changes nothing.
    TestSeams::QueueFileDialogCancel();
    // The reload dialog opens in the folder the picture came from; it is cancelled here.
    Window->BitBtn4->Click();
    EXPECT_EQ(TestSeams::FileDialogs().back().InitialDir, Folder);
    TestSeams::QueueFileDialogCancel();
    Window->BitBtn5->Click();
    EXPECT_EQ(Window->Edit16->Text(), Folder + "bg.jpg");
}

// ---- leaving

TEST_F(DesignerWindowTest, ExitWithoutChangesAsksOnlyWhetherToQuit) {
    // A grid edit alone is not unsaved, so only the quit question is asked, with Yes/No. No keeps
    // the window and Yes hides it.
    Window->Show();
    Window->StringGrid1->SetCells(1, 1, "10");
    TestSeams::QueueMessageBoxAnswer(IDNO);
    Window->BitBtn3->Click();
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{kExitQuestion});
    EXPECT_EQ(TestSeams::MessageBoxes()[0].Flags, MB_YESNO);
    EXPECT_TRUE(Window->Visible());
    TestSeams::QueueMessageBoxAnswer(IDYES);
    Window->BitBtn3->Click();
    EXPECT_FALSE(Window->Visible());
}

// Yes to saving with nothing calculated runs into the save's refusal, so the window stays open.
TEST_F(DesignerWindowTest, ExitYesWithNothingComputedStaysOpen) {
    Window->Show();
    Window->Edit1->SetText("89");
    TestSeams::QueueMessageBoxAnswer(IDYES);
    Window->BitBtn3->Click();
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{kUnsavedQuestion, "計算が行われていません。"}));
    EXPECT_EQ(TestSeams::MessageBoxes()[0].Flags, MB_YESNOCANCEL);
    EXPECT_EQ(TestSeams::MessageBoxes()[0].Caption, kTitle);
    EXPECT_TRUE(Window->Visible());
}

// No to saving and No to quitting keep the window. A later Close asks nothing and closes: the
// first No gave up the changes.
TEST_F(DesignerWindowTest, ExitNoThenNoGivesUpTheChanges) {
    Window->Show();
    Window->Edit1->SetText("89");
    TestSeams::QueueMessageBoxAnswer(IDNO);
    TestSeams::QueueMessageBoxAnswer(IDNO);
    Window->BitBtn3->Click();
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{kUnsavedQuestion, kExitQuestion}));
    EXPECT_TRUE(Window->Visible());
    TestSeams::ClearMessageBoxes();
    Window->Close();
    EXPECT_TRUE(TestSeams::MessageBoxes().empty());
    EXPECT_FALSE(Window->Visible());
}

// Each round appends a digit to Edit1 so the inputs are modified again before FormCloseQuery is
// called directly. Yes also stays unsaved because the save refuses.
TEST_F(DesignerWindowTest, CloseQuestionAnswers) {
    const std::tuple<int, bool, bool> Cases[] = {
        // answer, may close, still unsaved
        {IDNO, true, true},
        {IDCANCEL, false, true},
        {IDYES, false, true},  // nothing computed: the save refuses
    };
    for (const auto& [Answer, MayClose, Unsaved] : Cases) {
        Window->Edit1->SetText(Window->Edit1->Text() + "1");
        TestSeams::ClearMessageBoxes();
        TestSeams::QueueMessageBoxAnswer(Answer);
        bool CanClose = true;
        Window->FormCloseQuery(Window, CanClose);
        EXPECT_EQ(CanClose, MayClose) << Answer;
        EXPECT_EQ(MessageTexts().front(), kUnsavedQuestion);
        EXPECT_EQ(!Window->InputsSaved, Unsaved) << Answer;
    }
}

// The close box with No closes at once, without the quit question that BitBtn3 then asks.
TEST_F(DesignerWindowTest, CloseBoxWithUnsavedChangesAndNoClosesWithoutTheExitQuestion) {
    Window->Show();
    Window->Edit1->SetText("89");
    TestSeams::QueueMessageBoxAnswer(IDNO);
    TestSeams::ClickCloseBox(Window);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{kUnsavedQuestion});
    EXPECT_FALSE(Window->Visible());
}

// Calculating first gives the save its text. Yes then leads to the queued file dialog, and the
// written file must equal the fixture.
TEST_F(DesignerWindowTest, CloseQuestionYesSavesThenCloses) {
    TypeWorkedExample();
    Window->BitBtn1->Click();
    const std::string Path = TempFolder() + "closing.ini";
    TestSeams::QueueMessageBoxAnswer(IDYES);
    TestSeams::QueueFileDialogResult(Path);
    bool CanClose = true;
    Window->FormCloseQuery(Window, CanClose);
    EXPECT_TRUE(CanClose);
    EXPECT_EQ(FileBytes(Path), FixtureBytes("layout-worked-example.ini"));
}
