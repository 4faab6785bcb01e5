// The designer as the operator meets it: keys go to whatever widget has the focus, and the font dialog
// and the message boxes are the toolkit's real windows, found among the top-level widgets and answered
// by pressing their buttons.
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>

#include "AquaGraphiteStyle.h"
#include "CaptionFit.h"
#include "RealDialogs.h"
#include "RealInput.h"
#include "Watchdog.h"
#include "support_window.h"

namespace {

using namespace std::chrono_literals;
using testsupport::DialogKind;
using testsupport::DialogWatcher;
using testsupport::RealDialog;

class DesignerOperatorTest : public DesignerWindowTest {
  protected:
    void SetUp() override {
        DesignerWindowTest::SetUp();
        // Nothing is scripted: every box and dialog is a real window that the test answers itself.
        TestSeams::Reset();
        TestSeams::UseRealDialogs();
        Window->Show();
        Activate();
    }

    void Activate() { ASSERT_TRUE(testsupport::ActivateWindow(Window)); }

    // A click on the control, as the operator gives it the focus.
    void ClickInto(TControl* Control) { testsupport::ClickAt(Control, 5, Control->Height() / 2); }

    // Each character a key press to the widget that has the focus at that moment.
    static void TypeKeys(const std::string& Keys) {
        for (char c : Keys) {
            ASSERT_TRUE(testsupport::KeyClickOnFocus(c)) << "no widget has the focus";
            testsupport::ProcessEvents();
        }
    }

    static void SelectAllOnFocus() {
        ASSERT_TRUE(testsupport::KeyClickOnFocus('a', TShiftState() << ssCtrl));
    }

    // Every message box that shows: its text recorded, OK pressed.
    static std::unique_ptr<DialogWatcher> AnswerBoxes(std::vector<std::string>& Texts) {
        return std::make_unique<DialogWatcher>(DialogKind::MessageBox, [&Texts](RealDialog& Box) {
            Texts.push_back(Box.Text());
            EXPECT_TRUE(Box.Press(IDOK));
        });
    }
};

TEST_F(DesignerOperatorTest, TypedSlotCountStaysInItsBoxWhileTheTableGrows) {
    testsupport::Watchdog guard(20s, "typing the slot count");
    std::vector<std::string> boxes;
    const auto answer = AnswerBoxes(boxes);

    ClickInto(Window->Edit5);
    ASSERT_TRUE(testsupport::HasFocus(Window->Edit5));
    SelectAllOnFocus();
    TypeKeys("12");
    EXPECT_TRUE(testsupport::HasFocus(Window->Edit5));
    EXPECT_EQ(Window->Edit5->Text(), "12");
    EXPECT_EQ(Window->StringGrid1->RowCount(), 13);
    EXPECT_EQ(Window->Edit13->Text(), "12");
    for (int Row = 1; Row <= 12; ++Row)
        for (int Col = 1; Col <= 3; ++Col)
            EXPECT_EQ(Window->StringGrid1->Cells(Col, Row), "") << Row << "," << Col;

    // The sequence of the slot count: 6 rows, 51 rows, then the box, and the table keeps 51.
    SelectAllOnFocus();
    TypeKeys("5");
    EXPECT_EQ(Window->StringGrid1->RowCount(), 6);
    EXPECT_EQ(Window->Edit13->Text(), "5");
    TypeKeys("0");
    EXPECT_EQ(Window->StringGrid1->RowCount(), 51);
    EXPECT_EQ(Window->Edit13->Text(), "50");
    EXPECT_TRUE(boxes.empty());
    TypeKeys("0");
    EXPECT_EQ(Window->Edit5->Text(), "500");
    EXPECT_EQ(boxes, std::vector<std::string>{"枠数が多過ぎます。"});
    EXPECT_EQ(Window->StringGrid1->RowCount(), 51);
    EXPECT_EQ(Window->Edit13->Text(), "50");
    for (int Row = 1; Row <= 50; ++Row)
        for (int Col = 1; Col <= 3; ++Col)
            EXPECT_EQ(Window->StringGrid1->Cells(Col, Row), "") << Row << "," << Col;

    // A click into the table still opens the cell's editor, and what is typed there lands in that cell.
    // The window is active again after the box, as a window manager would make it.
    Activate();
    ASSERT_TRUE(testsupport::ClickCell(Window->StringGrid1, 3, 2));
    TypeKeys("2");
    TypeKeys("\r");  // Return
    EXPECT_EQ(Window->StringGrid1->Cells(3, 2), "2");
    EXPECT_EQ(Window->Edit5->Text(), "500");
}

TEST_F(DesignerOperatorTest, KeysTypedRightAfterAClickIntoTheTableLandInTheCell) {
    testsupport::Watchdog guard(30s, "typing into the slot table");
    // From the chin margin into a cell, typing at once or after a short pause: the cell under the click is
    // the table's current one (row 1, 横位置) or another one.
    const struct {
        int Col, Row, PauseMs;
        const char* Keys;
    } cases[] = {
        {1, 1, 0, "25.5"}, {1, 1, 60, "25.5"}, {1, 1, 150, "31"},   {2, 1, 0, "12.5"},
        {2, 1, 150, "7"},  {1, 2, 0, "40"},    {3, 2, 100, "-1.5"},
    };
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.Col) + "," + std::to_string(c.Row) + " after " +
                                 std::to_string(c.PauseMs) + " ms";
        ClickInto(Window->Edit12);
        ASSERT_TRUE(testsupport::HasFocus(Window->Edit12)) << what;
        SelectAllOnFocus();
        TypeKeys("3");
        ASSERT_TRUE(testsupport::ClickCell(Window->StringGrid1, c.Col, c.Row)) << what;
        if (c.PauseMs > 0) testsupport::WaitWithEvents(c.PauseMs);
        TypeKeys(c.Keys);
        TypeKeys("\r");
        EXPECT_EQ(Window->StringGrid1->Cells(c.Col, c.Row), c.Keys) << what;
        EXPECT_EQ(Window->Edit12->Text(), "3") << what;
    }
}

TEST_F(DesignerOperatorTest, FontDialogStartsOnTheNamedFontAndGivesItBackUntouched) {
    testsupport::Watchdog guard(20s, "the font dialog");
    // What the operator sees in the dialog's family, style and size boxes, and whether any effect shows.
    std::vector<std::string> shown;
    bool effects = true;
    std::optional<std::pair<std::string, int>> change;  // family and points
    DialogWatcher accept(DialogKind::FontDialog, [&](RealDialog& Dialog) {
        shown = Dialog.EditTexts();
        effects = Dialog.ShowsCheckBox();
        if (change) Dialog.SetCurrentFont(change->first, change->second);
        Dialog.Accept();
    });
    // The family the preview draws "ＭＳ 明朝" with.
    const std::string mincho = testsupport::FontFamilyShown("ＭＳ 明朝");
    ASSERT_EQ(mincho, "IPAMincho");

    // "ＭＳ 明朝" at 5 mm, as the window starts: the dialog opens on it at 14 points, and OK without a
    // change leaves both boxes as they were.
    ClickInto(Window->BitBtn6);
    ASSERT_EQ(accept.Seen(), 1);
    ASSERT_GE(shown.size(), 3u);  // family, style, size, then the sample
    EXPECT_EQ(shown[0], mincho);
    EXPECT_EQ(shown[2], "14");
    EXPECT_FALSE(effects);
    EXPECT_EQ(Window->Edit14->Text(), "ＭＳ 明朝");
    EXPECT_EQ(Window->Edit15->Text(), "5");
    EXPECT_EQ(Window->Edit17->Font()->Name(), "ＭＳ 明朝");

    // Another family and size chosen in the dialog come back as chosen.
    Window->Edit15->SetText("7");
    change = std::make_pair("IPAGothic", 16);
    ClickInto(Window->BitBtn6);
    ASSERT_EQ(accept.Seen(), 2);
    EXPECT_EQ(shown[0], mincho);
    EXPECT_EQ(shown[2], "20");
    EXPECT_EQ(Window->Edit14->Text(), "IPAGothic");
    EXPECT_EQ(Window->Edit15->Text(), "5");
    EXPECT_EQ(Window->Edit17->Font()->Size(), 16);
}

TEST_F(DesignerOperatorTest, CalculateRefusesAPaperTheSheetMakerRefusesAndNamesIt) {
    testsupport::Watchdog guard(30s, "calculating");
    std::vector<std::string> boxes;
    const auto answer = AnswerBoxes(boxes);
    TypeWorkedExample();
    const struct {
        TEdit* Edit;
        const char* Typed;
        const char* Message;
    } cases[] = {
        {Window->Edit1, "-89", "\n用紙幅の計算結果 width=-1051 が1から65500ピクセルの範囲にありません。"},
        {Window->Edit2, "0.0001", "\n用紙高さの計算結果 height=0 が1から65500ピクセルの範囲にありません。"},
    };
    for (const auto& c : cases) {
        const std::string before = c.Edit->Text();
        ClickInto(c.Edit);
        SelectAllOnFocus();
        TypeKeys(c.Typed);
        ASSERT_EQ(c.Edit->Text(), c.Typed);
        boxes.clear();
        ClickInto(Window->BitBtn1);
        EXPECT_EQ(boxes, std::vector<std::string>{c.Message}) << c.Typed;
        EXPECT_EQ(Window->Memo1->Text(), "") << c.Typed;
        Activate();
        c.Edit->SetText(before);
    }
    // The worked example itself is written.
    ClickInto(Window->BitBtn1);
    EXPECT_NE(Window->Memo1->Text(), "");
}

// UTF-16 in little-endian order with its byte-order mark, as another editor might save a layout.
std::string Utf16(const std::string& Ascii) {
    std::string Bytes = "\xff\xfe";
    for (char C : Ascii) Bytes += std::string{C, '\0'};
    return Bytes;
}

TEST_F(DesignerOperatorTest, ReloadOfAFileWithoutInputsSaysSoAndKeepsEveryInput) {
    const std::string Worked = FixtureBytes("layout-worked-example.ini");
    const std::string Layout = Worked.substr(0, Worked.find("[INPUT]"));
    const struct {
        const char* What;
        std::string Bytes;
    } Files[] = {
        {"empty", ""},
        {"utf16", Utf16(Worked)},
        {"layout", Layout},
    };
    const std::string Folder = TempFolder();
    Window->LastFolder = Folder;
    for (const auto& File : Files) WriteBytes(Folder + File.What + ".ini", File.Bytes);
    for (const auto& File : Files) {
        testsupport::Watchdog guard(30s, std::string("reloading the file ") + File.What);
        const std::string Name = std::string(File.What) + ".ini";
        // What the operator typed before.
        Window->Edit1->SetText("123");
        Window->Edit5->SetText("6");
        Window->Edit6->SetText("600");
        Window->Edit14->SetText("IPAGothic");
        Window->CheckBox2->SetChecked(false);
        Window->StringGrid1->SetCells(1, 1, "12.5");
        ASSERT_TRUE(Window->InputsModified);

        DialogWatcher choose(DialogKind::FileDialog,
                             [&](RealDialog& Dialog) { Dialog.TypeNameAndAccept(Name); });
        std::vector<std::string> boxes;
        const auto answer = AnswerBoxes(boxes);
        ClickInto(Window->BitBtn4);
        EXPECT_EQ(choose.Seen(), 1) << File.What;
        EXPECT_EQ(boxes,
                  std::vector<std::string>{Folder + Name +
                                           "には入力値（[INPUT]）がありません。\n入力値は変更していません。"})
            << File.What;
        EXPECT_EQ(Window->Edit1->Text(), "123") << File.What;
        EXPECT_EQ(Window->Edit5->Text(), "6") << File.What;
        EXPECT_EQ(Window->Edit6->Text(), "600") << File.What;
        EXPECT_EQ(Window->Edit14->Text(), "IPAGothic") << File.What;
        EXPECT_FALSE(Window->CheckBox2->Checked()) << File.What;
        EXPECT_EQ(Window->StringGrid1->Cells(1, 1), "12.5") << File.What;
        EXPECT_EQ(Window->StringGrid1->RowCount(), 7) << File.What;
        // Still unsaved: the question on exit keeps them.
        EXPECT_TRUE(Window->InputsModified) << File.What;
        Activate();
    }
}

// The colour of the control's picture on screen, in its top Rows rows (all of them when 0), that lies
// farthest from its most common colour (the background): its text.
TColor Ink(TControl* Control, int Rows = 0) {
    TBitmap img;
    TestSeams::GrabControl(Control, &img);
    std::map<uint32_t, int> counts;  // by R << 16 | G << 8 | B
    const int height = Rows > 0 ? std::min(Rows, img.Height()) : img.Height();
    for (int y = 0; y < height; ++y) {
        const uint8_t* p = img.ScanLine(y);
        for (int x = 0; x < img.Width(); ++x, p += 3) ++counts[uint32_t{p[2]} << 16 | p[1] << 8 | p[0]];
    }
    const auto channel = [](uint32_t rgb, int shift) { return static_cast<int>(rgb >> shift & 255); };
    const uint32_t background = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                                    return a.second < b.second;
                                })->first;
    uint32_t ink = background;
    int far = -1;
    for (const auto& [rgb, n] : counts) {
        int d = 0;
        for (int shift : {16, 8, 0}) d += std::abs(channel(rgb, shift) - channel(background, shift));
        if (d > far) far = d, ink = rgb;
    }
    return RGB(channel(ink, 16), channel(ink, 8), channel(ink, 0));
}

std::string ColourName(TColor C) {
    char name[8];
    std::snprintf(name, sizeof name, "#%02x%02x%02x", GetRValue(C), GetGValue(C), GetBValue(C));
    return name;
}

void ExpectNear(TColor Seen, TColor Expected, const char* What) {
    EXPECT_LE(std::abs(GetRValue(Seen) - GetRValue(Expected)), 40) << What << " " << ColourName(Seen);
    EXPECT_LE(std::abs(GetGValue(Seen) - GetGValue(Expected)), 40) << What << " " << ColourName(Seen);
    EXPECT_LE(std::abs(GetBValue(Seen) - GetBValue(Expected)), 40) << What << " " << ColourName(Seen);
}

TEST_F(DesignerOperatorTest, LabelsOfADisabledGroupAreGreyedAsTheStyleGreysThem) {
    // The plain look greys with the desktop style's palette; the program's dark style has its own text
    // colours for usable and disabled controls, and its own colour for a usable group's caption.
    const struct {
        bool Styled;
        TColor Usable, Caption, Disabled;
    } looks[] = {
        {false, testsupport::PaletteWindowText(true), testsupport::PaletteWindowText(true),
         testsupport::PaletteWindowText(false)},
        {true, RGB(0xe8, 0xea, 0xed), RGB(0x9f, 0xd3, 0xf5), RGB(0x8a, 0x8f, 0x96)},
    };
    // The group's caption stands in its top rows, above "フォント名" (at 24).
    const int captionRows = 16;
    for (const auto& look : looks) {
        if (look.Styled) {
            TStyleManager::RegisterStyle(designer::kAquaGraphiteName, designer::AquaGraphiteStyleSheet());
            ASSERT_TRUE(TStyleManager::TrySetStyle(designer::kAquaGraphiteName));
        }
        const std::string name = look.Styled ? "styled" : "plain";
        // "フォント名" and the caption of the font group, which the caption options switch.
        ClickInto(Window->CheckBox5);
        ASSERT_TRUE(Window->GroupBox2->Enabled());
        ExpectNear(Ink(Window->Label10), look.Usable, (name + ", usable").c_str());
        ExpectNear(Ink(Window->GroupBox2, captionRows), look.Caption, (name + ", usable caption").c_str());
        ClickInto(Window->CheckBox5);
        ASSERT_FALSE(Window->GroupBox2->Enabled());
        ASSERT_TRUE(Window->Label10->Enabled());
        ExpectNear(Ink(Window->Label10), look.Disabled, (name + ", disabled").c_str());
        ExpectNear(Ink(Window->GroupBox2, captionRows), look.Disabled, (name + ", disabled caption").c_str());
    }
    EXPECT_TRUE(TestSeams::SaveControlGrab(
        Window, std::string(LUMORA_SCREENSHOT_DIR) + "/designer-font-group-disabled.png"));
    testsupport::ClearStyleSheet();
}

TEST_F(DesignerOperatorTest, EveryCaptionShowsWhole) {
    // In the plain look and in the program's own style, whose buttons have wider margins.
    for (bool styled : {false, true}) {
        if (styled) {
            TStyleManager::RegisterStyle(designer::kAquaGraphiteName, designer::AquaGraphiteStyleSheet());
            ASSERT_TRUE(TStyleManager::TrySetStyle(designer::kAquaGraphiteName));
        }
        for (const auto& fit : testsupport::CaptionFits(Window)) {
            EXPECT_LE(fit.Needed, fit.Shown) << fit.Caption << (styled ? " styled" : " plain");
            EXPECT_EQ(fit.Covers, nullptr) << fit.Caption;
        }
    }
    testsupport::ClearStyleSheet();
}

}  // namespace
