// The application's boxes and dialogs under the test seams, the standard error box and the style manager.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "Buttons.h"
#include "Dialogs.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "TestSeams.h"

namespace {

class GuiSeams : public ::testing::Test {
  protected:
    // Resetting the seams both before and after each test keeps one test's queued answers,
    // responders and records out of the next.
    void SetUp() override { TestSeams::Reset(); }
    void TearDown() override { TestSeams::Reset(); }
};

// Queued answers are used in the order they were queued, so the first box gets IDCANCEL and the
// second IDNO, even though each would otherwise give its first button.
TEST_F(GuiSeams, MessageBoxRecordsTextTitleAndButtonsAndGivesTheScriptedAnswers) {
    TestSeams::InstallMessageBoxResponder();
    TestSeams::QueueMessageBoxAnswer(IDCANCEL);
    TestSeams::QueueMessageBoxAnswer(IDNO);
    EXPECT_EQ(Application->MessageBox("保存されていませんが、保存して終了しますか？", "Pelmoraサイズ設定",
                                      MB_YESNOCANCEL),
              IDCANCEL);
    EXPECT_EQ(Application->MessageBox("終了して宜しいですか？", "Pelmoraサイズ設定", MB_YESNO), IDNO);
    // With the queue empty each box gets its first button.
    EXPECT_EQ(Application->MessageBox("a", "t", MB_YESNO), IDYES);
    EXPECT_EQ(Application->MessageBox("b", "t", MB_OK | MB_ICONINFORMATION), IDOK);

    // There is one record per box in call order: the two answered from the queue and the two
    // answered by default, four in all.
    const auto& boxes = TestSeams::MessageBoxes();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].Text, "保存されていませんが、保存して終了しますか？");
    EXPECT_EQ(boxes[0].Caption, "Pelmoraサイズ設定");
    EXPECT_EQ(boxes[0].Flags, MB_YESNOCANCEL);
    // A record keeps the answer that was given as well as the request; here that is the second
    // queued answer.
    EXPECT_EQ(boxes[1].Answer, IDNO);
    EXPECT_EQ(boxes[3].Flags, MB_OK | MB_ICONINFORMATION);
}

// No responder is installed here, yet the box is still recorded and gives its first button, and
// both dialogs return false as a cancel would.
TEST_F(GuiSeams, UnscriptedBoxesAndDialogsNeverWaitOnTheOffscreenScreen) {
    EXPECT_EQ(Application->MessageBox("顔認識用のXMLデータが見つかりません。", "Pelmora", MB_YESNOCANCEL),
              IDYES);
    EXPECT_EQ(TestSeams::MessageBoxes().size(), 1u);
    TOpenDialog open(nullptr);
    EXPECT_FALSE(open.Execute());
    TFontDialog font(nullptr);
    EXPECT_FALSE(font.Execute());
}

TEST_F(GuiSeams, DefaultAnswerReplacesTheFirstButtonWhenGiven) {
    // A default given to the responder answers every box the queue does not answer, in place of
    // the first button.
    TestSeams::InstallMessageBoxResponder(IDNO);
    EXPECT_EQ(Application->MessageBox("q", "t", MB_YESNO), IDNO);
}

TEST_F(GuiSeams, FileDialogReturnsTheScriptedPathAndRecordsHowItWasSet) {
    // One path and one cancel are queued, so the third Execute finds the queue empty.
    TestSeams::QueueFileDialogResult("/tmp/layouts/layout.ini");
    TestSeams::QueueFileDialogCancel();
    TSaveDialog dialog(nullptr);
    dialog.SetTitle("保存");
    dialog.SetInitialDir("/home/operator/Documents");
    dialog.SetFilter("ini files (*.ini)|*.ini|All files (*.*)|*.*");
    // The options form a set, and only the listed ones are in it; ofFileMustExist is left out so
    // the record can show that it is absent.
    dialog.SetOptions(
        {ofOverwritePrompt, ofHideReadOnly, ofPathMustExist, ofNoReadOnlyReturn, ofEnableSizing});
    dialog.SetFileName("layout");
    // The first Execute takes the queued path, which replaces FileName and becomes the only entry
    // of Files().
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), "/tmp/layouts/layout.ini");
    ASSERT_EQ(dialog.Files().Count(), 1);
    EXPECT_EQ(dialog.Files()[0], "/tmp/layouts/layout.ini");
    EXPECT_FALSE(dialog.Execute());
    EXPECT_FALSE(dialog.Execute());  // an empty queue cancels as well

    // There is one record per Execute, each holding the dialog's settings as they were when it
    // opened.
    const auto& records = TestSeams::FileDialogs();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].Kind, TFileDialogKind::Save);
    EXPECT_EQ(records[0].Title, "保存");
    EXPECT_EQ(records[0].InitialDir, "/home/operator/Documents");
    EXPECT_EQ(records[0].FileName, "layout");
    EXPECT_TRUE(records[0].Options.Contains(ofOverwritePrompt));
    EXPECT_FALSE(records[0].Options.Contains(ofFileMustExist));
    // The second opening proposes the path chosen in the first.
    EXPECT_EQ(records[1].FileName, "/tmp/layouts/layout.ini");
}

TEST_F(GuiSeams, PictureDialogCanReturnSeveralFilesAndStartsWithThePictureFilter) {
    // A path list given as a vector becomes several selected files, and FileName is the first of
    // them.
    TestSeams::QueueFileDialogResult(std::vector<std::string>{"/p/a.jpg", "/p/b.jpg"});
    TOpenPictureDialog dialog(nullptr);
    // The picture dialog's filter already covers JPEG files before anything is set on it.
    EXPECT_NE(dialog.Filter().find("*.jpg"), std::string::npos);
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Files().Count(), 2);
    EXPECT_EQ(dialog.FileName(), "/p/a.jpg");
    EXPECT_EQ(TestSeams::FileDialogs().at(0).Kind, TFileDialogKind::OpenPicture);
}

// The dialog opens with whatever Font holds, and the record keeps that font; a chosen font is
// written back into Font, while a cancel leaves Font unchanged.
TEST_F(GuiSeams, FontDialogStartsFromItsFontAndLeavesTheChosenOneThere) {
    TestSeams::QueueFontDialogResult("ＭＳ ゴシック", 16);
    TestSeams::QueueFontDialogCancel();
    TFontDialog dialog(nullptr);
    dialog.Font()->SetName("ＭＳ 明朝");
    dialog.Font()->SetSize(14);
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Font()->Name(), "ＭＳ ゴシック");
    EXPECT_EQ(dialog.Font()->Size(), 16);
    EXPECT_FALSE(dialog.Execute());
    // The cancel left the size 16 from the first Execute in place.
    EXPECT_EQ(dialog.Font()->Size(), 16);
    ASSERT_EQ(TestSeams::FontDialogs().size(), 2u);
    EXPECT_EQ(TestSeams::FontDialogs()[0].Name, "ＭＳ 明朝");
    EXPECT_EQ(TestSeams::FontDialogs()[0].Size, 14);
}

TEST_F(GuiSeams, ScreenCursorChangesAreRecordedInOrder) {
    // Each SetCursor call appends to the history, so going back to crDefault shows as a third
    // entry rather than undoing the first two.
    Screen->SetCursor(crHourGlass);
    Screen->SetCursor(crSizeAll);
    Screen->SetCursor(crDefault);
    EXPECT_EQ(TestSeams::CursorHistory(), (std::vector<TCursor>{crHourGlass, crSizeAll, crDefault}));
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

// Both handlers throw, yet each throw is caught outside the handler and shown as an error box
// captioned with the application title, and the second click still runs.
TEST_F(GuiSeams, AnErrorEscapingAnEventHandlerGoesToTheStandardErrorBoxAndTheProgramGoesOn) {
    TestSeams::InstallMessageBoxResponder();
    Application->SetTitle("Pelmora");
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    auto* button = new TBitBtn(&form);
    button->SetParent(&form);
    button->SetBounds(10, 10, 100, 30);
    button->OnClick = [](TObject*) { throw EInOutError("ファイルを作成できません"); };
    auto* other = new TBitBtn(&form);
    other->SetParent(&form);
    other->SetBounds(10, 50, 100, 30);
    // Throwing an int exercises the path for a thrown object that is not an error class.
    other->OnClick = [](TObject*) { throw 42; };
    form.Show();
    TestSeams::MouseClick(button, 20, 10);
    TestSeams::MouseClick(other, 20, 10);
    const auto& boxes = TestSeams::MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].Text, "ファイルを作成できません");
    EXPECT_EQ(boxes[0].Caption, "Pelmora");
    // The mask 0xF0 keeps only the icon bits of the flags and leaves the button bits aside.
    EXPECT_EQ(boxes[0].Flags & 0xF0, MB_ICONERROR);
    // A thrown object that is no error shows an empty message.
    EXPECT_EQ(boxes[1].Text, "");
}

TEST_F(GuiSeams, UnknownStyleShowsTheStyleManagersBoxAndAKnownOneIsApplied) {
    TestSeams::InstallMessageBoxResponder();
    // TrySetStyle returns false for a name that is not registered and reports it in a box; once
    // registered, the same name is applied without another box.
    EXPECT_FALSE(TStyleManager::TrySetStyle("Aqua Graphite"));
    ASSERT_EQ(TestSeams::MessageBoxes().size(), 1u);
    EXPECT_EQ(TestSeams::MessageBoxes()[0].Text, "スタイル 'Aqua Graphite' が見つかりません");
    EXPECT_NE(TStyleManager::ActiveStyleName(), "Aqua Graphite");

    TStyleManager::RegisterStyle("Aqua Graphite", "QWidget { background: #3c3f44; color: #e8e8e8; }");
    EXPECT_TRUE(TStyleManager::TrySetStyle("Aqua Graphite"));
    EXPECT_EQ(TStyleManager::ActiveStyleName(), "Aqua Graphite");
    EXPECT_EQ(TestSeams::MessageBoxes().size(), 1u);
    // Registering and selecting an empty style moves the active style away from the one just
    // registered; the result is not checked.
    TStyleManager::RegisterStyle("Windows", "");
    TStyleManager::TrySetStyle("Windows");
}

// Return pressed in the edit reaches the form, which clicks the button marked Default exactly
// once.
TEST_F(GuiSeams, EnterPressesTheFormsDefaultButton) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    auto* button = new TBitBtn(&form);
    button->SetParent(&form);
    button->SetBounds(112, 0, 145, 41);
    button->SetDefault(true);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    edit->SetBounds(10, 60, 100, 21);
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    form.Show();
    // Focus is on the edit rather than the button, so the click can only come from the
    // default-button rule.
    edit->SetFocus();
    TestSeams::PressKey(edit, VK_RETURN);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
