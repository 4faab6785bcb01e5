// The main window right after start and after "新規作成": controls, state, layout, memory report.

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>

#include "Buttons.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Graphics.h"
#include "MainWindowForms.h"
#include "RealInput.h"
#include "StdCtrls.h"
#include "StringList.h"
#include "SysUtils.h"
#include "TResizeCtrl.h"
#include "WinApi.h"

namespace {

using MainWindowStart = MainWindowForms;

// One row of the expected table: a name for the trace, a getter for the control, and its Enabled
// and Visible flags after StartForms and again after the "新規作成" click.
struct ControlState {
    const char* name;
    // The getter reads Form1 only when it is called, so building the table touches no form.
    std::function<TControl*()> control;
    bool enabledAtStart, visibleAtStart;
    bool enabledAfterNew, visibleAfterNew;
};

// BitBtn10, BitBtn11, CheckBox3, Image2, Image3, Edit1 and Edit2 are enabled yet hidden in both
// columns, so Enabled alone would wrongly mark them as usable.
std::vector<ControlState> ControlStates() {
    // "新規作成", "写真選択", "設定" and "終了(&C)" are usable; the work controls are not. After a reset
    // the empty view and "選択範囲/回転を保持する" are hidden as well.
    return {
        {"BitBtn1", [] { return Form1->BitBtn1; }, true, true, true, true},
        {"BitBtn2", [] { return Form1->BitBtn2; }, true, true, true, true},
        {"BitBtn9", [] { return Form1->BitBtn9; }, false, true, false, true},
        {"BitBtn3", [] { return Form1->BitBtn3; }, false, true, false, true},
        {"BitBtn16", [] { return Form1->BitBtn16; }, true, true, true, true},
        {"BitBtn10", [] { return Form1->BitBtn10; }, true, false, true, false},
        {"BitBtn11", [] { return Form1->BitBtn11; }, true, false, true, false},
        {"BitBtn14", [] { return Form1->BitBtn14; }, true, true, true, true},
        {"Edit3", [] { return Form1->Edit3; }, true, true, true, true},
        {"CheckBox4", [] { return Form1->CheckBox4; }, true, true, true, false},
        {"CheckBox2", [] { return Form1->CheckBox2; }, true, true, true, true},
        {"CheckBox1", [] { return Form1->CheckBox1; }, true, true, true, true},
        {"CheckBox3", [] { return Form1->CheckBox3; }, true, false, true, false},
        {"CheckBox5", [] { return Form1->CheckBox5; }, false, true, false, true},
        {"ComboBox1", [] { return Form1->ComboBox1; }, false, true, false, true},
        {"ComboBox2", [] { return Form1->ComboBox2; }, true, true, true, true},
        {"SpeedButton1", [] { return Form1->SpeedButton1; }, false, true, false, true},
        {"BitBtn4", [] { return Form1->BitBtn4; }, false, true, false, true},
        {"BitBtn5", [] { return Form1->BitBtn5; }, false, true, false, true},
        {"BitBtn6", [] { return Form1->BitBtn6; }, false, true, false, true},
        {"BitBtn7", [] { return Form1->BitBtn7; }, false, true, false, true},
        {"BitBtn8", [] { return Form1->BitBtn8; }, false, true, false, true},
        {"Image1", [] { return Form1->Image1; }, true, true, true, false},
        {"Image2", [] { return Form1->Image2; }, true, false, true, false},
        {"Image3", [] { return Form1->Image3; }, true, false, true, false},
        {"Edit1", [] { return Form1->Edit1; }, true, false, true, false},
        {"Edit2", [] { return Form1->Edit2; }, true, false, true, false},
    };
}

TEST_F(MainWindowStart, ControlsAreEnabledAndShownAsDesigned) {
    StartForms();
    for (const ControlState& s : ControlStates()) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.control()->Enabled(), s.enabledAtStart);
        EXPECT_EQ(s.control()->Visible(), s.visibleAtStart);
    }
    // Beyond the table, the start sets the check states. CheckBox1 ("シャープ処理を行う") is the only one
    // checked, and the head-size button starts up.
    EXPECT_FALSE(Form1->SpeedButton1->Down());
    EXPECT_FALSE(Form1->CheckBox4->Checked());
    EXPECT_FALSE(Form1->CheckBox2->Checked());
    EXPECT_TRUE(Form1->CheckBox1->Checked());
    EXPECT_FALSE(Form1->CheckBox3->Checked());
}

// Clicking BitBtn1 runs the reset path, and the same table is checked against its after-new
// columns.
TEST_F(MainWindowStart, NewWorkspaceLeavesTheControlsAsAfterAReset) {
    StartForms();
    Form1->BitBtn1->Click();
    for (const ControlState& s : ControlStates()) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.control()->Enabled(), s.enabledAfterNew);
        EXPECT_EQ(s.control()->Visible(), s.visibleAfterNew);
    }
}

// The top row of buttons steps by 88 while each is 89 wide, so neighbours overlap by one pixel.
// For example, BitBtn1 covers x 0 to 88 and BitBtn2 starts at 88.
TEST_F(MainWindowStart, ControlsSitWhereDesignedWithTheirTexts) {
    StartForms();
    struct Design {
        const char* name;
        std::function<TControl*()> control;
        int left, top, width, height;
        std::string caption;
    };
    // Each kind of control keeps its text in its own property, so the lambda tries the kinds in
    // turn. Any other control, such as the images, yields "", which is what their rows expect.
    auto caption = [](TControl* c) -> std::string {
        if (auto* b = dynamic_cast<TButton*>(c)) return b->Caption();
        if (auto* b = dynamic_cast<TSpeedButton*>(c)) return b->Caption();
        if (auto* b = dynamic_cast<TCheckBox*>(c)) return b->Caption();
        if (auto* l = dynamic_cast<TLabel*>(c)) return l->Caption();
        if (auto* e = dynamic_cast<TEdit*>(c)) return e->Text();
        if (auto* b = dynamic_cast<TComboBox*>(c)) return b->Text();
        return "";
    };
    // The view Image1 and the preview Image3 are both 780 by 520, Image3 offset to 88,48. Image2
    // is a 1200 by 1200 overlay at the origin.
    const Design designs[] = {
        {"BitBtn1", [] { return Form1->BitBtn1; }, 0, 0, 89, 41, "新規作成"},
        {"BitBtn2", [] { return Form1->BitBtn2; }, 88, 0, 89, 41, "写真選択"},
        {"BitBtn9", [] { return Form1->BitBtn9; }, 176, 0, 89, 41, "顔自動認識"},
        {"BitBtn3", [] { return Form1->BitBtn3; }, 264, 0, 89, 41, "シート作成"},
        {"BitBtn16", [] { return Form1->BitBtn16; }, 352, 0, 89, 41, "設定"},
        {"BitBtn10", [] { return Form1->BitBtn10; }, 440, 0, 65, 41, "スキップ"},
        {"BitBtn11", [] { return Form1->BitBtn11; }, 504, 0, 65, 41, "中断"},
        {"Edit3", [] { return Form1->Edit3; }, 96, 52, 393, 20, ""},
        {"Image4", [] { return Form1->Image4; }, 496, 48, 25, 25, ""},
        {"CheckBox4", [] { return Form1->CheckBox4; }, 578, 32, 175, 17, "選択範囲/回転を保持する"},
        {"CheckBox2", [] { return Form1->CheckBox2; }, 578, 48, 169, 17, "シート保存時にフォルダを開く"},
        {"CheckBox1", [] { return Form1->CheckBox1; }, 578, 62, 129, 17, "シャープ処理を行う"},
        {"CheckBox3", [] { return Form1->CheckBox3; }, 762, 32, 119, 17, "自動連続処理を行う"},
        {"CheckBox5", [] { return Form1->CheckBox5; }, 762, 62, 113, 17, "背景色を指定"},
        {"ComboBox1", [] { return Form1->ComboBox1; }, 640, 4, 89, 20, "100%"},
        {"Edit4", [] { return Form1->Edit4; }, 784, 4, 65, 20, "0"},
        {"Label4", [] { return Form1->Label4; }, 784, 88, 193, 12, "レイアウト設定ファイル"},
        {"ComboBox2", [] { return Form1->ComboBox2; }, 784, 100, 209, 20, ""},
        {"SpeedButton1", [] { return Form1->SpeedButton1; }, 8, 80, 129, 41, "頭部サイズ指定"},
        {"BitBtn4", [] { return Form1->BitBtn4; }, 136, 80, 129, 41, "左９０度回転"},
        {"BitBtn6", [] { return Form1->BitBtn6; }, 264, 80, 129, 41, "左0.1度回転"},
        {"BitBtn7", [] { return Form1->BitBtn7; }, 392, 80, 129, 41, "右0.1度回転"},
        {"BitBtn5", [] { return Form1->BitBtn5; }, 520, 80, 129, 41, "右９０度回転"},
        {"BitBtn8", [] { return Form1->BitBtn8; }, 648, 80, 129, 41, "回転リセット"},
        {"Image1", [] { return Form1->Image1; }, 0, 0, 780, 520, ""},
        {"Image2", [] { return Form1->Image2; }, 0, 0, 1200, 1200, ""},
        {"Image3", [] { return Form1->Image3; }, 88, 48, 780, 520, ""},
    };
    for (const Design& d : designs) {
        SCOPED_TRACE(d.name);
        TControl* c = d.control();
        EXPECT_EQ(c->Left(), d.left);
        EXPECT_EQ(c->Top(), d.top);
        EXPECT_EQ(c->Width(), d.width);
        EXPECT_EQ(c->Height(), d.height);
        EXPECT_EQ(caption(c), d.caption);
    }
    EXPECT_EQ(Form1->BitBtn14->Caption(), "終了(&C)");
    EXPECT_EQ(Form1->BitBtn14->Layout(), blGlyphTop);
    EXPECT_EQ(Form1->Edit3->Hint(), "ここへ保存先フォルダをドラッグ＆ドロップします。");
    EXPECT_TRUE(Form1->Edit3->ShowHint());
    EXPECT_TRUE(Form1->Edit4->ReadOnly());
    EXPECT_EQ(Form1->Image3->Cursor(), crSizeAll);
    EXPECT_TRUE(Form1->Image2->Transparent());
    // CommaText joins the items with commas, so this checks the four zoom steps and their order in
    // one comparison.
    EXPECT_EQ(Form1->ComboBox1->Items().CommaText(), "100%,120%,150%,200%");
    EXPECT_EQ(Form1->SpeedButton1->GroupIndex(), 1);
    EXPECT_TRUE(Form1->SpeedButton1->AllowAllUp());
    // Four status panels with fixed widths, checked item by item below.
    ASSERT_EQ(Form1->StatusBar1->Panels()->Count(), 4);
    const int widths[] = {300, 500, 200, 50};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Form1->StatusBar1->Panels()->Items(i)->Width(), widths[i]);
    EXPECT_EQ(Form1->StatusBar1->Height(), 25);
    // These four buttons must carry a picture, not only a caption.
    for (TBitBtn* b : {Form1->BitBtn1, Form1->BitBtn3, Form1->BitBtn14, Form1->BitBtn8})
        EXPECT_FALSE(b->Glyph()->Empty());
}

// Values in force once StartForms returns, before any click.
TEST_F(MainWindowStart, StateAfterStart) {
    StartForms();
    EXPECT_EQ(Form1->Caption(), "Pelmora");
    EXPECT_EQ(Form1->State().MessageTitle, "Pelmora");
    EXPECT_EQ(Form1->Width(), 1024);
    EXPECT_EQ(Form1->Height(), 755);
    EXPECT_FALSE(Form1->State().StartingUp);
    EXPECT_FALSE(Form1->State().Busy);
    EXPECT_EQ(Form1->State().ZoomPercent, 100);
    EXPECT_EQ(Form1->State().PrevZoomPercent, 100);
    EXPECT_EQ(Form1->State().ViewSide, 520);
    EXPECT_EQ(Form1->State().PhotoLongSide, 0);
    EXPECT_EQ(Form1->State().PhotoPath, "");
    // AppFolder and PhotoFolder both end in "/", one character more than GetCurrentDirectory
    // gives, as the next check shows.
    EXPECT_EQ(Form1->State().AppFolder, Folder());
    EXPECT_EQ(Form1->State().PhotoFolder, Folder());
    EXPECT_EQ(GetCurrentDirectory() + "/", Folder());
    EXPECT_EQ(Form1->State().HaarTop, 30);
    EXPECT_EQ(Form1->State().HaarBottom, 7);
    EXPECT_EQ(Form1->State().PaperInfo[0].dpi, 300);
    EXPECT_EQ(Form1->State().LayoutInfo[3].cx, 750);
    EXPECT_EQ(Form1->State().LayoutInfo[3].cy, 935);
    // Widest and tallest slot, five times each, and the frame's proportions.
    EXPECT_EQ(Form1->State().Limits, (SlotLimits{378, 496, 1890, 2480, 378, 496}));
    ASSERT_NE(Form1->State().BatchList, nullptr);
    EXPECT_EQ(Form1->State().BatchList->Count(), 0);
    const MainWindowState& state = Form1->State();
    // All eight work bitmaps exist after start as 10 by 10, 24-bit placeholders. The out-of-memory
    // start leaves every one of them null instead.
    for (const TBitmap* b :
         {state.PhotoBitmap.get(), state.SheetBitmap.get(), state.WorkBitmap.get(), state.RotatedBitmap.get(),
          state.SquarePhotoBitmap.get(), state.PristineBitmap.get(), state.ViewBitmap.get(),
          state.BackgroundBitmap.get()}) {
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Width(), 10);
        EXPECT_EQ(b->Height(), 10);
        EXPECT_EQ(b->PixelFormat(), pf24bit);
    }
    // No control is attached to the resize frame yet.
    EXPECT_EQ(ResizeFrame->Control(), nullptr);
    // No layout file in the program folder: only the empty first item, nothing chosen.
    ASSERT_EQ(Form1->ComboBox2->Items().Count(), 1);
    EXPECT_EQ(Form1->ComboBox2->Items()[0], "");
    EXPECT_EQ(Form1->ComboBox2->ItemIndex(), -1);
    // A normal start raises no message box at all.
    EXPECT_TRUE(TestSeams::MessageBoxes().empty());
}

class MainWindowWithLayouts : public MainWindowForms {
  protected:
    // Runs before the forms start, leaving three files in the program folder: two layout files
    // whose extensions differ in letter case, and one file that is no layout.
    void PrepareFolder() override {
        WriteFile("Passport.ini", "[Paper]\r\n");
        WriteFile("visa b.INI", "[Paper]\r\n");
        WriteFile("notes.txt", "x");
    }
};

// Items show the file name without its extension, after the empty first item. "visa b.INI" is
// listed despite its upper-case extension, and notes.txt is left out.
TEST_F(MainWindowWithLayouts, ChooserListsTheLayoutFilesByName) {
    StartForms();
    ASSERT_EQ(Form1->ComboBox2->Items().Count(), 3);
    EXPECT_EQ(Form1->ComboBox2->Items()[0], "");
    EXPECT_EQ(Form1->ComboBox2->Items()[1], "Passport");
    EXPECT_EQ(Form1->ComboBox2->Items()[2], "visa b");
    EXPECT_EQ(Form1->ComboBox2->ItemIndex(), -1);
    // Listing is not reading: the built-in layout stays in force.
    EXPECT_EQ(Form1->State().Limits.MaxSlotWidth, 378);
}

// Nearly every piece of workspace state is set through Arrange and the controls. The expectations
// then sort them into what ResetWorkspace clears and what it keeps.
TEST_F(MainWindowStart, ResetWorkspaceClearsTheWorkAndKeepsTheRest) {
    StartForms();
    Form1->Image1->SetVisible(true);
    Form1->Image3->SetVisible(true);
    Form1->Edit1->SetText("/photos/a.jpg");
    Form1->Edit2->SetText("kept");
    Form1->Edit3->SetText("/out/");
    Form1->Edit4->SetText("12.3");
    Form1->ComboBox1->SetItemIndex(3);
    Arrange(Form1).ZoomPercent = 200;
    Arrange(Form1).PrevZoomPercent = 150;
    Arrange(Form1).SlotCursor = 2;
    Arrange(Form1).RotationTenths = 123;
    Arrange(Form1).TiltTenths = -40;
    Arrange(Form1).BatchMode = true;
    Arrange(Form1).BatchIndex = 5;
    Arrange(Form1).AbortRequested = true;
    Arrange(Form1).PickingBackColor = true;
    Arrange(Form1).Busy = true;
    Arrange(Form1).PhotoPath = "/photos/a.jpg";
    Arrange(Form1).PhotoFolder = "/photos/";
    Arrange(Form1).PhotoLongSide = 910;
    Arrange(Form1).BatchList->Add("/photos/a.jpg");
    Form1->BitBtn10->SetVisible(true);
    Form1->CheckBox3->SetVisible(true);
    Form1->CheckBox3->SetChecked(true);
    Form1->CheckBox5->SetEnabled(true);
    Form1->CheckBox1->SetChecked(false);
    Form1->CheckBox2->SetChecked(true);
    // A changed caption on the sheet button must go back to plain "シート作成".
    Form1->BitBtn3->SetCaption("シート作成(2)");
    Arrange(Form1).PhotoBitmap->SetSize(300, 200);
    Arrange(Form1).SheetBitmap->SetSize(1051, 1500);
    Arrange(Form1).BackgroundBitmap->SetSize(40, 30);
    // A setting in the dialog and a status text, set here to show that the reset leaves both
    // alone.
    Form2->TrackBar4->SetPosition(55);
    Form1->StatusBar1->Panels()->Items(0)->SetText("status kept");

    // The single call under test. It must also clear Busy, set true above.
    Form1->ResetWorkspace();

    EXPECT_FALSE(Form1->Image1->Visible());
    EXPECT_FALSE(Form1->Image3->Visible());
    EXPECT_EQ(Form1->Edit1->Text(), "");
    EXPECT_EQ(Form1->Edit4->Text(), "0");
    EXPECT_EQ(Form1->ComboBox1->ItemIndex(), 0);
    EXPECT_EQ(Form1->State().ZoomPercent, 100);
    EXPECT_EQ(Form1->State().PrevZoomPercent, 100);
    EXPECT_EQ(Form1->State().SlotCursor, 0);
    EXPECT_EQ(Form1->State().RotationTenths, 0);
    EXPECT_EQ(Form1->State().TiltTenths, 0);
    EXPECT_FALSE(Form1->State().BatchMode);
    EXPECT_EQ(Form1->State().BatchIndex, 0);
    EXPECT_FALSE(Form1->State().AbortRequested);
    EXPECT_FALSE(Form1->State().PickingBackColor);
    EXPECT_FALSE(Form1->State().Busy);
    EXPECT_FALSE(Form1->BitBtn10->Visible());
    EXPECT_FALSE(Form1->CheckBox3->Visible());
    EXPECT_FALSE(Form1->CheckBox3->Checked());
    EXPECT_FALSE(Form1->CheckBox4->Visible());
    EXPECT_FALSE(Form1->CheckBox5->Enabled());
    EXPECT_FALSE(Form1->BitBtn3->Enabled());
    EXPECT_EQ(Form1->BitBtn3->Caption(), "シート作成");
    // Photo and sheet bitmaps shrink back to 10 by 10, while the background picture keeps its 40
    // by 30.
    EXPECT_EQ(Form1->State().PhotoBitmap->Width(), 10);
    EXPECT_EQ(Form1->State().SheetBitmap->Height(), 10);
    EXPECT_EQ(Form1->State().BackgroundBitmap->Width(), 40);
    // The view is repainted black. 779,519 is the last pixel of the 780 by 520 view, so both
    // corners are covered.
    EXPECT_EQ(Form1->Image1->Picture()->Bitmap()->Canvas()->Pixels(0, 0), clBlack);
    EXPECT_EQ(Form1->Image1->Picture()->Bitmap()->Canvas()->Pixels(779, 519), clBlack);
    EXPECT_EQ(Form1->Image4->Picture()->Bitmap()->Canvas()->Pixels(24, 24), clWhite);
    // The preview on Form3 is made opaque and painted white.
    EXPECT_FALSE(Form3->Image1->Transparent());
    EXPECT_EQ(Form3->Image1->Picture()->Bitmap()->Canvas()->Pixels(543, 711), clWhite);

    // Kept as they were.
    EXPECT_EQ(Form1->State().PhotoPath, "/photos/a.jpg");
    EXPECT_EQ(Form1->State().PhotoFolder, "/photos/");
    EXPECT_EQ(Form1->State().AppFolder, Folder());
    EXPECT_EQ(Form1->State().PhotoLongSide, 910);
    EXPECT_EQ(Form1->State().ViewSide, 520);
    EXPECT_EQ(Form1->State().BatchList->Count(), 1);
    EXPECT_EQ(Form1->Edit2->Text(), "kept");
    EXPECT_EQ(Form1->Edit3->Text(), "/out/");
    EXPECT_FALSE(Form1->CheckBox1->Checked());
    EXPECT_TRUE(Form1->CheckBox2->Checked());
    EXPECT_EQ(Form2->TrackBar4->Position(), 55);
    EXPECT_EQ(Form1->StatusBar1->Panels()->Items(0)->Text(), "status kept");
    // The built-in layout's limits survive the reset.
    EXPECT_EQ(Form1->State().Limits.MaxSlotWidth, 378);
}

// Unlike a bare ResetWorkspace, the "新規作成" click also drops the photo path and moves the slot
// cursor back to 0. The output folder and the dialog's CheckBox8 stay as they were.
TEST_F(MainWindowStart, NewWorkspaceDropsThePhotoAndAHalfFilledSheet) {
    StartForms();
    Arrange(Form1).PhotoPath = "/photos/a.jpg";
    Arrange(Form1).SlotCursor = 2;
    Form1->Edit3->SetText("/out/");
    Form2->CheckBox8->SetChecked(false);
    Form1->BitBtn1->Click();
    EXPECT_EQ(Form1->State().PhotoPath, "");
    EXPECT_EQ(Form1->State().SlotCursor, 0);
    EXPECT_TRUE(Form1->BitBtn2->Enabled());
    EXPECT_EQ(Form1->Edit3->Text(), "/out/");
    EXPECT_FALSE(Form2->CheckBox8->Checked());
    // photo_ct 4 shows the built-in layout is still in force after the click.
    EXPECT_EQ(Form1->State().PaperInfo[0].photo_ct, 4);
}

// With Busy set, the click is refused as a whole. Path, cursor and flag stay, and the button
// itself is not disabled.
TEST_F(MainWindowStart, NewWorkspaceIsRefusedWhileALongOperationRuns) {
    StartForms();
    Arrange(Form1).PhotoPath = "/photos/a.jpg";
    Arrange(Form1).SlotCursor = 2;
    Arrange(Form1).Busy = true;
    Form1->BitBtn1->Click();
    EXPECT_TRUE(Form1->State().Busy);
    EXPECT_EQ(Form1->State().PhotoPath, "/photos/a.jpg");
    EXPECT_EQ(Form1->State().SlotCursor, 2);
    EXPECT_TRUE(Form1->BitBtn1->Enabled());
}

// The true case switches twelve controls on together, BitBtn1 among them.
TEST_F(MainWindowStart, WorkButtonsSwitchTogetherButNewStaysUsable) {
    StartForms();
    Form1->SetWorkButtonsEnabled(true);
    for (TControl* c : std::initializer_list<TControl*>{
             Form1->BitBtn1, Form1->BitBtn2, Form1->BitBtn3, Form1->BitBtn4, Form1->BitBtn5, Form1->BitBtn6,
             Form1->BitBtn7, Form1->BitBtn8, Form1->BitBtn9, Form1->ComboBox1, Form1->CheckBox5,
             Form1->SpeedButton1})
        EXPECT_TRUE(c->Enabled());
    Form1->SetWorkButtonsEnabled(false);
    // False turns the work controls off but leaves "新規作成" usable, so a stuck workspace can still
    // be reset.
    EXPECT_TRUE(Form1->BitBtn1->Enabled());
    EXPECT_FALSE(Form1->BitBtn2->Enabled());
    EXPECT_FALSE(Form1->SpeedButton1->Enabled());
    // Not work controls: left alone.
    EXPECT_TRUE(Form1->BitBtn16->Enabled());
    EXPECT_TRUE(Form1->ComboBox2->Enabled());
}

// Checking "選択範囲/回転を保持する" clears the dialog's CheckBox4. Unchecking it does not set that box
// again, so the link works one way only.
TEST_F(MainWindowStart, KeepingTheSelectionSwitchesRecognitionOnLoadOff) {
    StartForms();
    ASSERT_TRUE(Form2->CheckBox4->Checked());
    Form1->CheckBox4->SetChecked(true);
    EXPECT_FALSE(Form2->CheckBox4->Checked());
    Form1->CheckBox4->SetChecked(false);
    EXPECT_FALSE(Form2->CheckBox4->Checked());
}

// The dialog is shown without a modal wait: Click returns with Form2 already visible, at its
// height of 600.
TEST_F(MainWindowStart, SettingsButtonShowsTheDialogWithoutWaiting) {
    StartForms();
    EXPECT_FALSE(Form2->Visible());
    Form1->BitBtn16->Click();
    EXPECT_TRUE(Form2->Visible());
    EXPECT_EQ(Form2->Height(), 600);
}

TEST_F(MainWindowStart, MemoryReportHasElevenLinesInTheirFormats) {
    StartForms();
    Form2->Memo1->Lines().Clear();
    Form1->ShowMemoryStatus();
    const TStrings& lines = Form2->Memo1->Lines();
    ASSERT_EQ(lines.Count(), 11);
    // Labels use full-width spaces and colons, so the patterns must match those characters
    // exactly.
    EXPECT_EQ(lines[0], "プロセスID　　　：" + std::to_string(GetCurrentProcessId()));
    EXPECT_TRUE(std::regex_match(lines[1], std::regex("プロセス・ハンドル　:0x[0-9a-f]+")));
    // Numbers are right-aligned with leading spaces, hence " *" before the digits.
    EXPECT_TRUE(std::regex_match(lines[2], std::regex("ページフォールト数　： *[0-9]+個")));
    const char* const labels[] = {"最大ワーキングセット：",   "現在ワーキングセット：",
                                  "最大ページプール：",       "現在ページプール：",
                                  "最大非ページプール：",     "現在非ページプール：",
                                  "最大ページングファイル：", "現在ページングファイル："};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(lines[3 + i]);
        EXPECT_TRUE(std::regex_match(lines[3 + i], std::regex(std::string(labels[i]) + " *[0-9]+バイト")));
    }
    // The working set is really counted; the pool counters, which Linux lacks, read 0.
    EXPECT_FALSE(std::regex_match(lines[4], std::regex(".*： +0バイト")));
    // The pool counter's exact text pins down its padding: spaces to the left of the 0.
    EXPECT_EQ(lines[6], "現在ページプール：         0バイト");
    // Rewritten as a whole at every refresh, also with the dialog hidden.
    ASSERT_FALSE(Form2->Visible());
    // A second refresh with the dialog hidden still leaves eleven lines, not twenty-two: the memo
    // is replaced, not added to.
    Form1->ShowMemoryStatus();
    EXPECT_EQ(Form2->Memo1->Lines().Count(), 11);
}

TEST_F(MainWindowStart, MemoryReportLeavesThePreviewToThePump) {
    // A report marks the preview for painting and pumps; refreshes that come faster than the pump runs
    // paint it once at the next pump instead of once each.
    StartForms();
    Form3->Show();
    // Pending events are pumped first, so the paint caused by Show is not counted.
    testsupport::ProcessEvents();
    testsupport::PaintCounter paints(Form3->Image1);
    constexpr int Reports = 20;
    // Twenty reports in a row with no pump between them. Fewer than twenty paints proves they are
    // merged, and at least one paint after the pump proves the work is not lost.
    for (int i = 0; i < Reports; ++i) Form1->ShowMemoryStatus();
    EXPECT_LT(paints.Count(), Reports);
    testsupport::ProcessEvents();
    EXPECT_GE(paints.Count(), 1);
}

}  // namespace
