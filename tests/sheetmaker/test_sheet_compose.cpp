// Composing sheets through the main window: slots, marks, scale, background, rotation, saving, preview.

#include "SheetWindowFixture.h"

using namespace sheet_test;

namespace {

// This is the question asked when the crop is smaller than the slot it must fill. The tests
// compare box texts with it exactly, line breaks included.
const char* const kTooSmall =
    "選択範囲が出力先サイズより小さいので拡大されます。\n画質が悪くなる可能性があります。\n中断しますか？";
// These are the expected density bytes of a saved JPEG header, compared through DensityBytes for
// both the sheet and the trimmed copy.
const std::string kDpi300("\x01\x01\x2C\x01\x2C", 5);

class SheetCompose : public SheetWindow {};

// One person fills all four built-in slots, so a single ComposeSheet call both draws and saves the
// sheet. The test then checks, in turn, the file, the sheet in memory, the marks, the message, the
// preview and the trimmed copy.
TEST_F(SheetCompose, BuiltInLayoutFromThePortrait) {
    const std::string photo = UsePhoto("portrait.jpg");
    SetPortraitCrop();
    ASSERT_EQ(Form1->ComposeSheet(Form1), 0);

    // One person fills the sheet: it is saved at once under the photo's name, with the dpi in its header.
    const std::string sheetPath = photos_ + "写真シート/portrait.jpg";
    ASSERT_TRUE(FileExists(sheetPath));
    EXPECT_EQ(DensityBytes(sheetPath), kDpi300);
    const auto saved = Decode(sheetPath);
    // 1051 x 1500 is the built-in sheet size; the geometry tests use the same figures for the
    // scale and the marks.
    EXPECT_EQ(saved->Width(), 1051);
    EXPECT_EQ(saved->Height(), 1500);
    KeepOutput(sheetPath, "lumora-sheet-builtin.jpg");

    TBitmap* s = Form1->State().SheetBitmap.get();
    ASSERT_EQ(s->Width(), 1051);
    ASSERT_EQ(s->Height(), 1500);
    // The four slots hold the same photo and nothing else covers them.
    EXPECT_FALSE(AllWhite(SlotRegion(0)));
    // Comparing every slot with slot 0 shows that all four hold the same pixels and that no mark
    // crosses any of them.
    for (int i = 1; i < 4; ++i) EXPECT_EQ(SlotRegion(i), SlotRegion(0)) << "slot " << i;

    // Each pixel sits at a stroke end or one pixel beyond it, so a mark a pixel too long or too
    // short fails. Strokes stop one pixel short of their end point: the base line from 230 to 820
    // is black at 819 and white at 820.
    const struct {
        int x, y;
        TColor colour;
        const char* what;
    } pixels[] = {
        {230, 1441, clBlack, "first tick, top"}, {230, 1451, clBlack, "first tick, bottom"},
        {820, 1441, clBlack, "last tick"},       {231, 1445, clWhite, "between ticks"},
        {230, 1440, clWhite, "above the ticks"}, {819, 1452, clBlack, "base line"},
        {820, 1452, clWhite, "base line end"},   {230, 1453, clWhite, "below the base line"},
        {75, 366, clBlack, "centre mark start"}, {74, 366, clWhite, "before the centre mark"},
        {301, 69, clBlack, "centre mark top"},   {301, 68, clWhite, "above the centre mark"},
        {65, 130, clBlack, "corner arm start"},  {64, 130, clWhite, "before the corner arm"},
        {111, 130, clBlack, "corner arm"},       {124, 72, clBlack, "corner column arm"},
        {124, 71, clWhite, "corner arm end"},    {537, 130, clBlack, "top-right arm start"},
    };
    for (const auto& p : pixels) EXPECT_EQ(PixelAt(s, p.x, p.y), p.colour) << p.what;

    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"保存しました。"});
    EXPECT_EQ(TestSeams::MessageBoxes()[0].Caption, "Pelmora");
    EXPECT_EQ(Form1->StatusBar1->Panels()->Items(0)->Text(), "保存しました。:" + sheetPath);
    EXPECT_EQ(Form1->State().SlotCursor, 0);

    // Preview at the preview image's height.
    EXPECT_EQ(Form3->Image1->Width(), 498);
    EXPECT_EQ(Form3->Image1->Picture()->Width(), 498);
    EXPECT_EQ(Form3->Image1->Picture()->Height(), 712);
    Form3->Show();
    // ProcessMessages lets the shown form paint before its screen grab is written.
    Application->ProcessMessages();
    EXPECT_TRUE(TestSeams::SaveControlGrab(
        Form3, std::string(LUMORA_SCREENSHOT_DIR) + "/lumora-preview-builtin.png"));

    // The trimmed copy is the slot photo.
    const std::string trimmed = photos_ + "トリミング画像/portrait.jpg";
    ASSERT_TRUE(FileExists(trimmed));
    EXPECT_EQ(DensityBytes(trimmed), kDpi300);
    const auto copy = Decode(trimmed);
    // The trimmed copy has the size of the largest built-in slot, 378 x 496.
    EXPECT_EQ(copy->Width(), 378);
    EXPECT_EQ(copy->Height(), 496);
}

TEST_F(SheetCompose, TooSmallCropAsks) {
    UsePhoto("portrait.jpg");
    MarksOff();
    Form1->CheckBox1->SetChecked(false);
    Form2->CheckBox10->SetChecked(false);

    // Exactly the largest slot: no question, and the crop goes in unchanged.
    SetCrop(portrait_.get(), 100, 100, 378, 496);
    // After SetCrop the photo bitmap holds the cropped area, so its top-left 378 x 496 is what the
    // slot must show pixel for pixel.
    const std::string crop = Region(Form1->State().PhotoBitmap.get(), 0, 0, 378, 496);
    EXPECT_EQ(Form1->ComposeSheet(Form1), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"保存しました。"});
    EXPECT_EQ(SlotRegion(2), crop);

    // Wider but lower than the largest slot: asked; Yes stops before anything is drawn.
    TestSeams::ClearMessageBoxes();
    // The sheet is shrunk to 10 x 10 beforehand, so an unchanged width after the Yes answer proves
    // that no new sheet was drawn.
    Arrange(Form1).SheetBitmap->SetSize(10, 10);
    // 600 is wider than 378 but 400 is lower than 496; one side that is too small is enough to
    // raise the question.
    SetCrop(portrait_.get(), 0, 0, 600, 400);
    TestSeams::QueueMessageBoxAnswer(IDYES);
    EXPECT_EQ(Form1->ComposeSheet(Form1), -1);
    ASSERT_EQ(TestSeams::MessageBoxes().size(), 1u);
    EXPECT_EQ(TestSeams::MessageBoxes()[0].Text, kTooSmall);
    // Only the low four bits, the button set, are compared, so other flag bits may vary.
    EXPECT_EQ(TestSeams::MessageBoxes()[0].Flags & 0xF, MB_YESNO);
    EXPECT_EQ(Form1->State().SheetBitmap->Width(), 10);

    // No: the crop is stretched into the slot.
    TestSeams::ClearMessageBoxes();
    TestSeams::QueueMessageBoxAnswer(IDNO);
    EXPECT_EQ(Form1->ComposeSheet(Form1), 0);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kTooSmall, "保存しました。"}));
    TBitmap stretched;
    stretched.SetSize(378, 496);
    // The expected slot comes from the same StretchDraw of the crop onto a 378 x 496 bitmap, so
    // the comparison is pixel exact.
    stretched.Canvas()->StretchDraw(Rect(0, 0, 378, 496), Form1->State().PhotoBitmap.get());
    EXPECT_EQ(SlotRegion(0), Region(&stretched, 0, 0, 378, 496));

    // The automatic batch that skips what it cannot use stops without a word.
    TestSeams::ClearMessageBoxes();
    // With batch mode, CheckBox3 of the main window and CheckBox9 of the settings all set, the
    // same too-small crop returns -1 without any box.
    Arrange(Form1).BatchMode = true;
    Form1->CheckBox3->SetChecked(true);
    Form2->CheckBox9->SetChecked(true);
    EXPECT_EQ(Form1->ComposeSheet(Form1), -1);
    EXPECT_TRUE(TestSeams::MessageBoxes().empty());
}

TEST_F(SheetCompose, LargestSlotIsTakenOverTheWholeLayout) {
    UsePhoto("portrait.jpg");
    // The grid slots are 100 x 100, but the second is enlarged to 300 x 300. A 200 x 200 crop is
    // therefore too small only against that slot, so the question shows the largest slot of the
    // whole layout is used.
    SetGridLayout(700, 400, 2, 1, 100, 100, 2);
    Arrange(Form1).LayoutInfo[1].width = 300;
    Arrange(Form1).LayoutInfo[1].height = 300;
    SetCrop(portrait_.get(), 0, 0, 200, 200);
    TestSeams::QueueMessageBoxAnswer(IDYES);
    EXPECT_EQ(Form1->ComposeSheet(Form1), -1);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kTooSmall});
}

TEST_F(SheetCompose, PersonsShareASheetUnderTheFirstFreeIndexName) {
    UsePhoto("portrait.jpg");
    const std::string out = photos_ + "out/";
    ForceDirectories(out);
    // Index_0000 and Index_0002 already exist, so the first free name is Index_0001. It must
    // appear only once the third call fills slot 4 and completes the sheet.
    std::ofstream(out + "Index_0000.jpg") << "x";
    std::ofstream(out + "Index_0002.jpg") << "x";
    Form1->Edit3->SetText(out);
    Arrange(Form1).BatchMode = true;
    MarksOff();

    // Five slots, two photos a person: slots 0-1, 2-3, then 4, and the sheet is full.
    SetGridLayout(340, 340, 5, 2, 100, 100, 3);
    SetCrop(portrait_.get(), 0, 0, 300, 300);
    const struct {
        int cursor;
        std::vector<bool> filled;
    } steps[] = {
        {0, {true, true, false, false, false}},
        {2, {true, true, true, true, false}},
        {4, {true, true, true, true, true}},
    };
    for (const auto& step : steps) {
        // The cursor is set before each call, so each step covers one person's slots whatever
        // ComposeSheet leaves in it.
        Arrange(Form1).SlotCursor = step.cursor;
        EXPECT_EQ(Form1->ComposeSheet(Form1), 0);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(!AllWhite(SlotRegion(i)), step.filled[i]) << step.cursor << "/" << i;
        EXPECT_EQ(FileExists(out + "Index_0001.jpg"), step.cursor == 4);
        // The preview follows every step.
        EXPECT_EQ(Form3->Image1->Width(), 712);
    }
    // In a batch the status tells, no box interrupts; the trimmed copies go to the save folder's subfolder.
    EXPECT_TRUE(TestSeams::MessageBoxes().empty());
    EXPECT_EQ(Form1->StatusBar1->Panels()->Items(0)->Text(), "保存しました。:" + out + "Index_0001.jpg");
    EXPECT_TRUE(FileExists(out + "トリミング画像/portrait.jpg"));
    // A save folder typed in Edit3 replaces the default sheet subfolder, which is therefore never
    // created.
    EXPECT_FALSE(DirectoryExists(photos_ + "写真シート"));
}

TEST_F(SheetCompose, OnePersonSheetReplacesTheFileOfItsName) {
    UsePhoto("portrait.jpg");
    ForceDirectories(photos_ + "写真シート");
    // The existing file holds three bytes of text; after the call it decodes as the 1051-wide
    // sheet, so a one-person sheet replaces a file of its name, while index names never do.
    std::ofstream(photos_ + "写真シート/portrait.jpg") << "old";
    SetPortraitCrop();
    ASSERT_EQ(Form1->ComposeSheet(Form1), 0);
    EXPECT_EQ(Decode(photos_ + "写真シート/portrait.jpg")->Width(), 1051);
}

// Each case paints the background flat green at a new size. Only 200 x 300, the paper size,
// reaches the sheet, checked at pixel (190, 290); every other size leaves that pixel white.
TEST_F(SheetCompose, BackgroundOfThePaperSize) {
    UsePhoto("portrait.jpg");
    MarksOff();
    Form2->CheckBox10->SetChecked(false);
    SetGridLayout(200, 300, 1, 1, 100, 100, 1);
    Arrange(Form1).PaperInfo[0].bg_img_name = "bg.jpg";
    SetCrop(portrait_.get(), 0, 0, 300, 300);
    const struct {
        int w, h;
        const char* message;
        bool drawn;
    } cases[] = {
        {100, 150, "背景画像サイズエラー(エラーコード):-15", false},
        {300, 300, "背景画像サイズエラー(エラーコード):-10", false},
        {10, 400, nullptr, false},
        {200, 300, nullptr, true},
    };
    for (const auto& c : cases) {
        TestSeams::ClearMessageBoxes();
        TBitmap* bg = Arrange(Form1).BackgroundBitmap.get();
        bg->SetSize(c.w, c.h);
        bg->Canvas()->Brush()->SetColor(RGB(10, 200, 30));
        bg->Canvas()->FillRect(Rect(0, 0, c.w, c.h));
        EXPECT_EQ(Form1->ComposeSheet(Form1), 0);
        const std::vector<std::string> texts = BoxTexts();
        ASSERT_FALSE(texts.empty());
        // A reported background error gives two boxes, the error and then the save notice, so the
        // first text is compared only then; a single box stands for no error message.
        EXPECT_EQ(texts.size() == 2 ? texts[0] : std::string(), c.message ? c.message : "")
            << c.w << "x" << c.h;
        EXPECT_EQ(PixelAt(Form1->State().SheetBitmap.get(), 190, 290), c.drawn ? RGB(10, 200, 30) : clWhite)
            << c.w << "x" << c.h;
    }
}

TEST_F(SheetCompose, SlotRotationTurnsThePhotoInsideItsFrame) {
    UsePhoto("portrait.jpg");
    MarksOff();
    Form1->CheckBox1->SetChecked(false);
    Form2->CheckBox10->SetChecked(false);
    // Slots high enough that a twentieth of a degree moves rows 300 pixels from the centre.
    SetGridLayout(1230, 620, 2, 2, 600, 600, 2);
    // The expected image treats 0.25 as 2.5 tenths of a degree. The 2.0 and 3.0 comparisons make
    // sure an angle rounded to whole tenths would not pass.
    Arrange(Form1).LayoutInfo[1].r = 0.25f;
    SetCrop(portrait_.get(), 0, 0, 900, 900);

    // What the slots should hold: the reduction, then for slot 1 a turn by 2.5 tenths of a degree.
    TBitmap crop, reduced;
    crop.Assign(Form1->State().PhotoBitmap.get());
    // The 900 x 900 crop is shrunk to the 600 x 600 slot; unturned slot 0 must match this exactly.
    ASSERT_EQ(Form1->HighQualityShrink(&crop, &reduced, 600, 600), 0);
    auto turnedBy = [&](double tenths) {
        TBitmap turned;
        turned.SetSize(600, 600);
        Form1->RotateBitmapSmooth(&reduced, &turned, tenths);
        return Region(&turned, 0, 0, 600, 600);
    };
    const std::string turned = turnedBy(2.5);
    ASSERT_NE(turned, turnedBy(2.0));
    ASSERT_NE(turned, turnedBy(3.0));

    ASSERT_EQ(Form1->ComposeSheet(Form1), 0);
    EXPECT_EQ(SlotRegion(0), Region(&reduced, 0, 0, 600, 600));
    EXPECT_EQ(SlotRegion(1), turned);
}

TEST_F(SheetCompose, FailedSaveShowsNoPreviewAndNoStatus) {
    UsePhoto("portrait.jpg");
    std::ofstream(photos_ + "plain-file") << "x";
    // The save folder lies under an ordinary file, so it cannot be created, and ComposeSheet
    // returns -4 with one box.
    Form1->Edit3->SetText(photos_ + "plain-file/out/");
    Form1->StatusBar1->Panels()->Items(0)->SetText("before");
    Form2->CheckBox10->SetChecked(false);  // the trimmed copy would fail first, in the same folder
    SetPortraitCrop();
    EXPECT_EQ(Form1->ComposeSheet(Form1), -4);
    ASSERT_EQ(TestSeams::MessageBoxes().size(), 1u);
    // rfind at position 0 tests that the text starts with the message and leaves the rest free.
    EXPECT_EQ(TestSeams::MessageBoxes()[0].Text.rfind("保存先フォルダを作成出来ません。", 0), 0u);
    EXPECT_EQ(Form1->StatusBar1->Panels()->Items(0)->Text(), "before");
    // The status keeps its earlier text, and the preview is left 544 pixels wide.
    EXPECT_EQ(Form3->Image1->Width(), 544);
}

TEST_F(SheetCompose, PreviewOfSheetsOfEveryHeight) {
    UsePhoto("portrait.jpg");
    MarksOff();
    Form2->CheckBox10->SetChecked(false);
    SetCrop(portrait_.get(), 0, 0, 300, 300);
    // Widths follow the 712 preview height: 1500 * 712 / 1051 = 1016.2 gives 1016, and 300 * 712 /
    // 200 = 1068.
    const struct {
        int w, h, pw;
    } cases[] = {
        {1500, 1051, 1016},  // reduced
        {500, 712, 500},     // exactly the preview's height: copied
        {300, 200, 1068},    // lower than the preview: stretched
    };
    for (const auto& c : cases) {
        SetGridLayout(c.w, c.h, 1, 1, 100, 100, 1);
        ASSERT_EQ(Form1->ComposeSheet(Form1), 0);
        TImage* image = Form3->Image1;
        EXPECT_EQ(image->Width(), c.pw) << c.w << "x" << c.h;
        TBitmap* shown = image->Picture()->Bitmap();
        ASSERT_EQ(shown->Width(), c.pw);
        ASSERT_EQ(shown->Height(), 712);
        TBitmap expected;
        expected.SetSize(c.pw, 712);
        // Sheets higher than the preview are matched against HighQualityShrink and all others
        // against a plain StretchDraw; a sheet exactly 712 high is stretched to its own size.
        if (c.h > 712) {
            TBitmap sheet;
            sheet.Assign(Form1->State().SheetBitmap.get());
            ASSERT_EQ(Form1->HighQualityShrink(&sheet, &expected, c.pw, 712), 0);
        } else {
            expected.Canvas()->StretchDraw(Rect(0, 0, c.pw, 712), Form1->State().SheetBitmap.get());
        }
        EXPECT_EQ(Region(shown, 0, 0, c.pw, 712), Region(&expected, 0, 0, c.pw, 712)) << c.w << "x" << c.h;
    }
}

}  // namespace
