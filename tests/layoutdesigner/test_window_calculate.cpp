// "計算" and "ファイルに保存" through the window, with the worked example.
#include "support_window.h"

#include "AquaGraphiteStyle.h"
#include "LayoutCalculation.h"

namespace {
// Caption of the boxes raised by the "計算" button.
const char* const kCalculateTitle = "Pelmoraサイズ設定　計算";
}

TEST_F(DesignerWindowTest, WorkedExampleIsSavedByteForByte) {
    TypeWorkedExample();
    Window->BitBtn1->Click();
    // An empty record means the calculation raised no box; the stream shows the first text if one
    // appears.
    ASSERT_TRUE(TestSeams::MessageBoxes().empty()) << MessageTexts().front();
    EXPECT_EQ(Window->Memo1->Lines().Count(), 87);
    // The first centre, 25.5 mm at 300 dpi, is 301 pixels.
    EXPECT_EQ(Window->Memo1->Lines()[13], "cx=301");

    // The grab shows the window in the program's own style.
    TStyleManager::RegisterStyle(designer::kAquaGraphiteName, designer::AquaGraphiteStyleSheet());
    // Setting the style must raise no box, checked before the window is shown and grabbed.
    EXPECT_TRUE(TStyleManager::TrySetStyle(designer::kAquaGraphiteName));
    EXPECT_TRUE(TestSeams::MessageBoxes().empty());
    Window->Show();
    const std::string Shots = LUMORA_SCREENSHOT_DIR;
    EXPECT_TRUE(TestSeams::SaveControlGrab(Window, Shots + "/designer-worked-example.png"));

    const std::string Path = Shots + "/designer-worked-example.ini";
    // The path is queued before the click, so the save dialog is answered with it.
    TestSeams::QueueFileDialogResult(Path);
    Window->BitBtn2->Click();
    EXPECT_EQ(FileBytes(Path), FixtureBytes("layout-worked-example.ini"));
    EXPECT_TRUE(Window->InputsSaved);
    // Saving marks the inputs as saved and clears the modified flag, and the last folder becomes
    // the saved file's folder with a trailing "/".
    EXPECT_FALSE(Window->InputsModified);
    EXPECT_EQ(Window->LastFolder, Shots + "/");
}

TEST_F(DesignerWindowTest, UntouchedWindowReportsEveryMissingInputInOneBox) {
    Window->BitBtn1->Click();
    ASSERT_EQ(TestSeams::MessageBoxes().size(), 1u);
    const MessageBoxRecord& Box = TestSeams::MessageBoxes().front();
    EXPECT_EQ(Box.Caption, kCalculateTitle);
    EXPECT_EQ(Box.Flags, MB_OK);
    // The untouched window produces the same text as FirstCheckMessages on StartInputs, so the two
    // start states agree.
    EXPECT_EQ(Box.Text, designer::FirstCheckMessages(StartInputs()));
    EXPECT_EQ(Window->Memo1->Text(), "");
    // The calculation leaves the bookkeeping alone.
    EXPECT_TRUE(Window->InputsSaved);
}

TEST_F(DesignerWindowTest, FailedCheckKeepsTheLastResult) {
    TypeWorkedExample();
    Window->BitBtn1->Click();
    const std::string Before = Window->Memo1->Text();
    // Margins of 5 + 10 equal the 15 mm frame, so the check fails at equality; with the inner
    // height at 14, the inner frame check passes.
    Window->Edit8->SetText("15");  // 5 + 10 margins on a 15 mm frame
    Window->Edit10->SetText("14");
    Window->BitBtn1->Click();
    ASSERT_EQ(MessageTexts(), std::vector<std::string>{"\n写真の高さが頭上余白+顎下余白より小さい値です。"});
    // The refused calculation leaves the earlier result in the memo.
    EXPECT_EQ(Window->Memo1->Text(), Before);
}

TEST_F(DesignerWindowTest, SlotCountOver400IsRefusedWithTheGridMessage) {
    TypeWorkedExample();
    Window->CheckBox3->SetChecked(false);
    Window->Edit5->SetText("401");
    // Boxes raised before the click are cleared, so only the calculation's own box is compared.
    TestSeams::ClearMessageBoxes();
    Window->BitBtn1->Click();
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{
                                  "\n表示枚数は最大値400です。\n\n写真の中心位置情報に未定義があります。\n"});
}

TEST_F(DesignerWindowTest, ConversionMembersFollowResolutionAndRounding) {
    const std::tuple<const char*, bool, double, int> Cases[] = {
        {"300", true, 102, 1205}, {"300", false, 102, 1204}, {"abc", true, 297, 3508},
        {"600", true, 25.4, 600}, {"300", false, -1.2, -15},
    };
    for (const auto& [Dpi, Rounding, Mm, Pixels] : Cases) {
        Window->Edit6->SetText(Dpi);
        Window->CheckBox1->SetChecked(Rounding);
        // The window's members use the resolution and rounding currently shown, with "abc" falling
        // back to 300 dpi.
        EXPECT_EQ(Window->MmToPixelsF(Mm), Pixels) << Dpi << " " << Mm;
        // The integer overload is compared only where the millimetres are whole.
        if (Mm == static_cast<int>(Mm)) {
            EXPECT_EQ(Window->MmToPixels(static_cast<int>(Mm)), Pixels);
        }
    }
    EXPECT_TRUE(Window->IsFloatText(" 1.5e3 "));
    EXPECT_EQ(Window->FloatFromText("nan"), 0.0);
}

// A saved layout whose first centre was edited to -1e300 mm, reloaded: "計算" names the cell and writes
// nothing, where the centre was once written as cx=-2147483648.
TEST_F(DesignerWindowTest, ReloadedCentreBeyondASheetIsRefusedNamingItsCell) {
    std::string bytes = FixtureBytes("layout-worked-example.ini");
    const std::string centre = "CX[0]=25.5";
    // Only the first centre's X line in the fixture is replaced, so the rest of the file stays
    // valid.
    bytes.replace(bytes.find(centre), centre.size(), "CX[0]=-1e300");
    const std::string path = TempFolder() + "far.ini";
    WriteBytes(path, bytes);
    TestSeams::QueueFileDialogResult(path);
    Window->BitBtn4->Click();
    // Loading keeps the cell text exactly as it was in the file, without reading it as a number.
    ASSERT_EQ(Window->StringGrid1->Cells(1, 1), "-1e300");

    TestSeams::ClearMessageBoxes();
    Window->BitBtn1->Click();
    ASSERT_EQ(TestSeams::MessageBoxes().size(), 1u);
    EXPECT_EQ(TestSeams::MessageBoxes()[0].Caption, kCalculateTitle);
    EXPECT_EQ(TestSeams::MessageBoxes()[0].Text,
              "\n写真の中心位置 No.1 の横位置の計算結果 cx=-2147483648 "
              "が-65500から65500ピクセルの範囲にありません。");
    // The memo is still empty after the refusal, so nothing was written.
    EXPECT_EQ(Window->Memo1->Text(), "");
}
