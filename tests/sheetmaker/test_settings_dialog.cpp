// The settings dialog: design values, the face-cascade check, the buttons; the memory report lines.

#include <gtest/gtest.h>

#include <string>

#include "Buttons.h"
#include "ComCtrls.h"
#include "MainWindowForms.h"
#include "MemoryReport.h"
#include "StdCtrls.h"
#include "WinApi.h"

namespace {

using SettingsDialog = MainWindowForms;

// The dialog is read straight after StartForms, before any Show or click, so every value here is
// the state the forms are built with. Later tests rely on these defaults; for instance, CheckBox4
// starts checked, so clearing it and checking it again is a real change.
TEST_F(SettingsDialog, EverySettingStartsAtItsDesignValue) {
    StartForms();
    EXPECT_EQ(Form2->Caption(), "設定");
    EXPECT_EQ(Form2->ClientWidth(), 572);
    EXPECT_EQ(Form2->ClientHeight(), 662);
    EXPECT_EQ(Form2->BorderStyle(), bsDialog);
    // The height is left out of each entry because every check box is expected at 17 pixels.
    struct Box {
        TCheckBox* box;
        int left, top, width;
        const char* caption;
        bool checked;
    };
    const Box boxes[] = {
        {Form2->CheckBox16, 8, 48, 417, "長辺が3000pixel以上の画像は縮小してから自動認識する", true},
        {Form2->CheckBox4, 8, 72, 177, "画像読込時に自動認識を行う", true},
        {Form2->CheckBox9, 240, 72, 185, "自動認識出来ないのをスキップ", false},
        {Form2->CheckBox7, 8, 96, 185, "背景色で頭頂位置を補正する", true},
        {Form2->CheckBox11, 8, 120, 249, "画像の90％以上の場合は認識エラーとする", true},
        {Form2->CheckBox12, 8, 144, 217, "画像の上半分のみを対象に検出する", true},
        {Form2->CheckBox14, 8, 168, 121, "顎も検出する", true},
        {Form2->CheckBox3, 8, 192, 137, "顔認識結果を表示する", true},
        {Form2->CheckBox15, 8, 216, 225, "90度回転して再認識を行う", false},
        {Form2->CheckBox1, 8, 248, 129, "センタートンボ出力", true},
        {Form2->CheckBox2, 8, 272, 121, "コーナートンボ出力", true},
        {Form2->CheckBox5, 8, 296, 121, "目盛の出力", true},
        {Form2->CheckBox8, 8, 328, 177, "同名のファイルは上書きしない", true},
        {Form2->CheckBox10, 8, 352, 153, "トリミング画像も保存する", true},
        {Form2->CheckBox6, 8, 376, 129, "認識結果画像を保存", true},
    };
    // SCOPED_TRACE adds the caption to any failure inside the loop, so a mismatch names the box
    // and not just the loop.
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.caption);
        EXPECT_EQ(b.box->Caption(), b.caption);
        EXPECT_EQ(b.box->Checked(), b.checked);
        // Bounds takes left, top, width and height, so the first entry expects the rectangle from
        // (8, 48) to (425, 65).
        EXPECT_EQ(b.box->BoundsRect(), Bounds(b.left, b.top, b.width, 17));
    }
    struct Bar {
        const char* name;
        TTrackBar* bar;
        int left, top, min, max, position, page, frequency;
    };
    // All five bars share left edge 309 and the 169 x 25 size checked in the loop; only range,
    // start position, page size and tick frequency differ.
    const Bar bars[] = {
        {"Jpeg画質", Form2->TrackBar4, 309, 136, 0, 100, 90, 10, 10},
        {"頭頂部の背景色比率", Form2->TrackBar3, 309, 192, 50, 100, 80, 1, 5},
        {"背景色とする色範囲", Form2->TrackBar1, 309, 248, 0, 100, 50, 1, 5},
        {"自動検出精度", Form2->TrackBar2, 309, 296, 1, 10, 3, 1, 5},
        {"顔最小サイズ", Form2->TrackBar6, 309, 344, 100, 1000, 200, 1, 100},
    };
    for (const Bar& b : bars) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(b.bar->BoundsRect(), Bounds(b.left, b.top, 169, 25));
        EXPECT_EQ(b.bar->Min(), b.min);
        EXPECT_EQ(b.bar->Max(), b.max);
        EXPECT_EQ(b.bar->Position(), b.position);
        EXPECT_EQ(b.bar->PageSize(), b.page);
        EXPECT_EQ(b.bar->Frequency(), b.frequency);
    }
    // The sizing tests fill this read-only memo with the eleven memory-report lines.
    EXPECT_EQ(Form2->Memo1->BoundsRect(), Bounds(16, 408, 481, 177));
    EXPECT_TRUE(Form2->Memo1->ReadOnly());
    EXPECT_EQ(Form2->Memo1->ScrollBars(), ssVertical);
    EXPECT_EQ(Form2->BitBtn1->Caption(), "レイアウト読み込み");
    // Because BitBtn1 is the default button, PressDefaultButton in a later test reaches the layout
    // dialog.
    EXPECT_TRUE(Form2->BitBtn1->Default());
    EXPECT_EQ(Form2->BitBtn11->Caption(), "閉じる");
    EXPECT_EQ(Form2->BitBtn11->Layout(), blGlyphTop);
    // The cascade is not looked for at start, even though this program folder has none.
    EXPECT_TRUE(TestSeams::MessageBoxes().empty());
}

TEST_F(SettingsDialog, SwitchingRecognitionOnWithoutTheCascadeSwitchesItOffAgain) {
    StartForms();
    // The root is a folder other than the program folder, so the final directory check can tell
    // that switching recognition on moved the current directory back to the program folder.
    SetCurrentDirectoryA("/");
    Form2->CheckBox4->SetChecked(false);
    EXPECT_TRUE(TestSeams::MessageBoxes().empty());
    EXPECT_EQ(GetCurrentDirectory(), "/");  // switching off does nothing

    // With no cascade file in the program folder, checking the box raises exactly one OK box and
    // then clears the check again.
    Form2->CheckBox4->SetChecked(true);
    ASSERT_EQ(TestSeams::MessageBoxes().size(), 1u);
    EXPECT_EQ(TestSeams::MessageBoxes()[0].Text, "顔認識用のXMLデータが見つかりません。");
    EXPECT_EQ(TestSeams::MessageBoxes()[0].Caption, "Pelmora");
    EXPECT_EQ(TestSeams::MessageBoxes()[0].Flags, MB_OK);
    EXPECT_FALSE(Form2->CheckBox4->Checked());
    EXPECT_EQ(GetCurrentDirectory() + "/", Folder());
}

class SettingsDialogWithCascade : public MainWindowForms {
  protected:
    // The override puts a cascade file in the program folder before the forms start; the file
    // holds only an empty storage element.
    void PrepareFolder() override { WriteFile("haarcascade_frontalface_default.xml", "<opencv_storage/>"); }
};

TEST_F(SettingsDialogWithCascade, SwitchingRecognitionOnFindsTheCascade) {
    StartForms();
    // The box is cleared first so the next SetChecked(true) is a real change. The directory is
    // moved away only after that, so the final check shows the lookup itself returned to the
    // program folder.
    Form2->CheckBox4->SetChecked(false);
    SetCurrentDirectoryA("/");
    Form2->CheckBox4->SetChecked(true);
    EXPECT_TRUE(TestSeams::MessageBoxes().empty());
    EXPECT_TRUE(Form2->CheckBox4->Checked());
    EXPECT_EQ(GetCurrentDirectory() + "/", Folder());
}

// Show sets the outer height to 600. Closing with BitBtn11 only hides the form, so the second Show
// finds the check box and track bar as they were left.
TEST_F(SettingsDialog, ShowSetsTheHeightAndCloseHidesKeepingTheValues) {
    StartForms();
    Form2->Show();
    EXPECT_EQ(Form2->Height(), 600);
    Form2->CheckBox9->SetChecked(true);
    Form2->TrackBar2->SetPosition(7);
    Form2->BitBtn11->Click();
    EXPECT_FALSE(Form2->Visible());
    Form2->Show();
    EXPECT_TRUE(Form2->CheckBox9->Checked());
    EXPECT_EQ(Form2->TrackBar2->Position(), 7);
}

TEST_F(SettingsDialog, EnterPressesLoadLayoutWhichOpensTheLayoutDialog) {
    StartForms();
    Form2->Show();
    // The cancel is queued before the key press so the file dialog returns at once; only the count
    // of opened dialogs is checked, and no layout is loaded.
    TestSeams::QueueFileDialogCancel();
    Form2->PressDefaultButton(false);
    EXPECT_EQ(TestSeams::FileDialogs().size(), 1u);
}

// The report is tested without a window. Counters fill a right-aligned field ten characters wide;
// 123 gets seven leading spaces, and a wider value is printed whole.
TEST(MemoryReportLines, FormatsEachCounter) {
    MemoryReportValues v;
    v.ProcessId = 4242;
    // The handle is printed in hexadecimal with a 0x prefix and no padding.
    v.ProcessHandle = reinterpret_cast<const void*>(0x1f);
    v.PageFaultCount = 123;
    v.PeakWorkingSetSize = 50331648;
    v.WorkingSetSize = 1234567890;
    v.QuotaPeakPagedPoolUsage = 1;
    v.QuotaPagedPoolUsage = 0;
    // 12345678901 has eleven digits, one more than the field, so its line has no leading spaces at
    // all.
    v.QuotaPeakNonPagedPoolUsage = 12345678901UL;  // wider than the field: printed in full
    v.QuotaNonPagedPoolUsage = 7;
    v.PeakPagefileUsage = 99;
    v.PagefileUsage = 100;
    const std::vector<std::string> lines = MemoryReportLines(v);
    const std::vector<std::string> expected = {
        "プロセスID　　　：4242",
        "プロセス・ハンドル　:0x1f",
        "ページフォールト数　：       123個",
        "最大ワーキングセット：  50331648バイト",
        "現在ワーキングセット：1234567890バイト",
        "最大ページプール：         1バイト",
        "現在ページプール：         0バイト",
        "最大非ページプール：12345678901バイト",
        "現在非ページプール：         7バイト",
        "最大ページングファイル：        99バイト",
        "現在ページングファイル：       100バイト",
    };
    EXPECT_EQ(lines, expected);
}

}  // namespace
