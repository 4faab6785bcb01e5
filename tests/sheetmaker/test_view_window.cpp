// The square view, the crop frame placed on it, the zoom and the photo dialog, in the main window.

#include <fstream>

#include "Buttons.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "PhotoWindowFixture.h"
#include "StdCtrls.h"
#include "TResizeCtrl.h"

using photo_test::MakeJpeg;
using photo_test::TempFolder;

namespace {

// Main-window fixture with a fixed scroll-box client and fixed slot limits, so that every expected
// frame and view size below follows from a 533-pixel view and a 3000-pixel photo.
class PhotoView : public photo_test::MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // A client area of 809 x 533 inside the box's 2-pixel border, nothing in it to scroll.
        for (TImage* image : {Form1->Image1, Form1->Image2, Form1->Image3}) image->SetBounds(0, 0, 100, 100);
        Form1->ScrollBox1->SetBounds(8, 124, 813, 537);
        // Largest slot 1063 x 1417 sheet pixels, five times that at most.
        Arrange(Form1).Limits.MaxSlotWidth = 1063;
        Arrange(Form1).Limits.MaxSlotHeight = 1417;
        Arrange(Form1).Limits.FrameMaxWidth = 5 * 1063;
        Arrange(Form1).Limits.FrameMaxHeight = 5 * 1417;
    }

    // Writes a generated JPEG named after its size and opens it; OpenPhoto returns 0 on success,
    // and a failing ASSERT here ends only this helper, so the calling test goes on.
    void Open(int w, int h) {
        const std::string path =
            MakeJpeg(TempFolder("view") + std::to_string(w) + "x" + std::to_string(h) + ".jpg", w, h);
        ASSERT_EQ(Form1->OpenPhoto(path, true), 0);
    }

    static TRect Bounds(TControl* c) { return c->BoundsRect(); }
};

// The view bitmap, where the fitted photo is drawn on black.
TColor ViewPixel(int x, int y) { return Form1->Image1->Picture()->Bitmap()->Canvas()->Pixels(x, y); }
// The crop frame's own bitmap, the overlay of red border and blue inside.
TColor OverlayPixel(int x, int y) { return Form1->Image3->Picture()->Bitmap()->Canvas()->Pixels(x, y); }

}  // namespace

TEST_F(PhotoView, FitsThePhotoIntoTheSquareView) {
    // Every expected number below rests on this 533-pixel height.
    ASSERT_EQ(Form1->ScrollBox1->ClientWidth(), 809);
    ASSERT_EQ(Form1->ScrollBox1->ClientHeight(), 533);
    struct {
        int w, h, fw, fh;
    } const cases[] = {
        {3000, 2000, 533, 355}, {2000, 3000, 355, 533}, {2400, 2400, 533, 533}, {400, 300, 533, 399}};
    for (const auto& c : cases) {
        Open(c.w, c.h);
        EXPECT_EQ(Form1->State().ViewSide, 533);
        EXPECT_EQ(Form1->State().PhotoLongSide, std::max(c.w, c.h));
        EXPECT_EQ(Bounds(Form1->Image1), TRect(0, 0, 533, 533));
        EXPECT_EQ(Form1->Image2->Width(), 533);
        EXPECT_EQ(Form1->State().ViewBitmap->Width(), c.fw) << c.w << "x" << c.h;
        EXPECT_EQ(Form1->State().ViewBitmap->Height(), c.fh) << c.w << "x" << c.h;
        // Centred on black: the first photo row and column, and black just outside them.
        const int x0 = (533 - c.fw) / 2, y0 = (533 - c.fh) / 2;
        // The bottom-right photo pixel must not be black.
        EXPECT_NE(ViewPixel(x0 + c.fw - 1, y0 + c.fh - 1), clBlack) << c.w << "x" << c.h;
        if (x0 > 0) {
            EXPECT_EQ(ViewPixel(x0 - 1, 200), clBlack);
        }
        if (y0 > 0) {
            EXPECT_EQ(ViewPixel(200, y0 - 1), clBlack);
        }
        EXPECT_EQ(Form1->StatusBar1->Panels()->Items(1)->Text().empty(), false);
        if (c.w == 3000) {
            // The first and last photo rows.
            EXPECT_EQ(ViewPixel(0, 88), clBlack);
            EXPECT_NE(ViewPixel(0, 89), clBlack);
            EXPECT_NE(ViewPixel(0, 443), clBlack);
            EXPECT_EQ(ViewPixel(0, 444), clBlack);
        }
    }
}

TEST_F(PhotoView, CentredFrameHasTheLargestSlotSizeAtViewScale) {
    Open(3000, 2000);
    TImage* crop = Form1->Image3;
    // Centred: (533 - 188) / 2 = 172.5 truncates to 172, (533 - 251) / 2 = 141.
    EXPECT_EQ(Bounds(crop), TRect(172, 141, 172 + 188, 141 + 251));
    EXPECT_TRUE(crop->Visible());
    EXPECT_TRUE(crop->Transparent());
    EXPECT_EQ(ResizeFrame->Control(), crop);
    // The resize frame is 14 pixels larger than the crop it holds, 7 on each side; it may grow to
    // five times the largest slot and not shrink below one slot; LimitX is the view side.
    EXPECT_EQ(ResizeFrame->MaxW() - 14, 944);
    EXPECT_EQ(ResizeFrame->MaxH() - 14, 1258);
    EXPECT_EQ(ResizeFrame->MinW() - 14, 188);
    EXPECT_EQ(ResizeFrame->LimitX(), 533);
    EXPECT_FALSE(ResizeFrame->ShowHint());
    EXPECT_TRUE(Form1->BitBtn3->Enabled());
    EXPECT_TRUE(Form1->ComboBox1->Enabled());
    // Blue inside, red frame, blue bottom-left pixel.
    EXPECT_EQ(OverlayPixel(0, 0), clRed);
    EXPECT_EQ(OverlayPixel(187, 250), clRed);
    EXPECT_EQ(OverlayPixel(5, 5), clBlue);
    EXPECT_EQ(OverlayPixel(0, 250), clBlue);
    // Elements 2 and 3 of the overlay rectangle hold its width and height.
    EXPECT_EQ(Form1->State().OverlayRect[2], 188);
    EXPECT_EQ(Form1->State().OverlayRect[3], 251);

    // The first press inside the crop grows it by one pixel to the right and downwards.
    crop->OnMouseDown(crop, mbLeft, TShiftState(), 50, 50);
    EXPECT_TRUE(Form1->State().MouseDragging);
    EXPECT_EQ(Bounds(crop), TRect(172, 141, 172 + 189, 141 + 252));
    crop->OnMouseUp(crop, mbLeft, TShiftState(), 50, 50);
    EXPECT_FALSE(Form1->State().MouseDragging);
}

TEST_F(PhotoView, DragsMoveAndResizeTheFrameAndTheOverlayFollows) {
    // The operator's mouse, delivered to the widgets as the toolkit delivers it.
    Open(3000, 2000);
    TImage* crop = Form1->Image3;
    // Press at (50, 50), move to (30, 40): the crop moves by -20, -10 from (172, 141) to (152,
    // 131), and the grips are hidden until release.
    TestSeams::MousePress(crop, mbLeft, 50, 50);
    TestSeams::MouseMoveTo(crop, 30, 40, ssLeft);
    EXPECT_EQ(crop->Left(), 152);
    EXPECT_EQ(crop->Top(), 131);
    EXPECT_FALSE(ResizeFrame->Grip(0)->Visible());
    TestSeams::MouseRelease(crop, mbLeft, 50, 50);
    EXPECT_TRUE(ResizeFrame->Grip(0)->Visible());

    TResizeGrip* corner = ResizeFrame->Grip(4);
    TestSeams::MousePress(corner, mbLeft, 3, 3);
    TestSeams::MouseMoveTo(corner, 3 + 30, 3, ssLeft);
    // 219 is the 189 left by the first press plus the 30-pixel move; the height keeps the slot's
    // proportion, 219 x 251 / 188 = 292.4, truncated to 292.
    EXPECT_EQ(crop->Width(), 219);
    EXPECT_EQ(crop->Height(), 219 * 251 / 188);
    // The crop's bounds widened by the 7-pixel margin on every side: 152 - 7 = 145, 131 - 7 = 124.
    EXPECT_EQ(Bounds(ResizeFrame), TRect(145, 124, 152 + 219 + 7, 131 + 292 + 7));
    // The overlay is redrawn before each step: it has the size of the step before.
    TestSeams::MouseMoveTo(corner, 3 + 10, 3 - 40, ssLeft);
    EXPECT_EQ(Form1->Image3->Picture()->Bitmap()->Width(), 219);
    EXPECT_EQ(crop->Width(), 229);
    TestSeams::MouseRelease(corner, mbLeft, 3, 3);
    EXPECT_FALSE(Form1->State().MouseDragging);
    EXPECT_EQ(crop->Width(), 229);
    EXPECT_EQ(OverlayPixel(218, 100), clRed);
}

TEST_F(PhotoView, ZoomKeepsTheFrameOnThePhoto) {
    Open(3000, 2000);
    // Zoom item 3 is 200 %: each coordinate is doubled from the previous zoom of 100, and the view
    // side becomes 533 x 2 = 1066.
    Form1->Image3->SetBounds(100, 80, 190, 253);
    TestSeams::ChooseComboItem(Form1->ComboBox1, 3);
    EXPECT_EQ(Form1->State().ZoomPercent, 200);
    EXPECT_EQ(Form1->State().PrevZoomPercent, 100);
    EXPECT_EQ(Form1->State().ViewSide, 1066);
    EXPECT_EQ(Bounds(Form1->Image3), TRect(200, 160, 200 + 380, 160 + 506));
    EXPECT_EQ(ResizeFrame->Control(), Form1->Image3);
    EXPECT_EQ(ResizeFrame->BaseW(), 380);
    // The minimum is recomputed for the new view: 1063 x 1066 / 3000 = 377.
    EXPECT_EQ(ResizeFrame->MinW() - 14, 1063 * 1066 / 3000);
    EXPECT_FALSE(Form1->State().Busy);
    // After a zoom the frame's bottom line lies on the second-last row.
    EXPECT_EQ(OverlayPixel(5, 504), clRed);
    EXPECT_EQ(OverlayPixel(5, 505), clBlue);
    EXPECT_EQ(OverlayPixel(379, 300), clRed);
}

TEST_F(PhotoView, ZoomTo150) {
    Open(3000, 2000);
    Form1->Image3->SetBounds(100, 80, 190, 253);
    // Item 2 is 150 %: 253 x 150 / 100 = 379.5 truncates to 379, and 533 x 1.5 gives 799.
    TestSeams::ChooseComboItem(Form1->ComboBox1, 2);
    EXPECT_EQ(Form1->State().ViewSide, 799);
    EXPECT_EQ(Bounds(Form1->Image3), TRect(150, 120, 150 + 285, 120 + 379));
}

TEST_F(PhotoView, ZoomWhileBusyChangesNothing) {
    Open(3000, 2000);
    const TRect before = Bounds(Form1->Image3);
    // While busy the zoom choice is ignored; Busy is cleared again so the fixture ends in its
    // normal state.
    Arrange(Form1).Busy = true;
    TestSeams::ChooseComboItem(Form1->ComboBox1, 3);
    Arrange(Form1).Busy = false;
    EXPECT_EQ(Form1->State().ZoomPercent, 100);
    EXPECT_EQ(Form1->State().ViewSide, 533);
    EXPECT_EQ(Bounds(Form1->Image3), before);
}

TEST_F(PhotoView, FailedOpenLeavesTheViewAsItWas) {
    Open(3000, 2000);
    const std::string bad = TempFolder("view") + "bad.jpg";
    { std::ofstream(bad) << "not a jpeg"; }
    const std::string status = Form1->StatusBar1->Panels()->Items(1)->Text();
    // An unreadable file returns -1 and keeps the previous photo's status text, view bitmap and
    // frame.
    EXPECT_EQ(Form1->OpenPhoto(bad, true), -1);
    EXPECT_EQ(Form1->StatusBar1->Panels()->Items(1)->Text(), status);
    EXPECT_EQ(Form1->State().ViewBitmap->Width(), 533);
    EXPECT_EQ(ResizeFrame->Control(), Form1->Image3);
}

TEST_F(PhotoView, PhotoDialogOpensThePortraitWithItsFrame) {
    const std::string folderBefore = Form1->State().PhotoFolder;
    const std::string portrait = std::string(LUMORA_FIXTURE_DIR) + "/portrait-oval-office.jpg";
    Form1->ComputeSlotLimits();
    TestSeams::QueueFileDialogResult(portrait);
    Form1->BitBtn2->Click();

    ASSERT_EQ(TestSeams::FileDialogs().size(), 1u);
    const FileDialogRecord& dialog = TestSeams::FileDialogs()[0];
    EXPECT_EQ(dialog.Title, "写真画像の選択");
    // The dialog starts in the folder used before; the chosen file's folder, with a trailing
    // slash, becomes the new photo folder.
    EXPECT_EQ(dialog.InitialDir, folderBefore);
    EXPECT_EQ(dialog.Options, (TOpenOptions{ofFileMustExist, ofEnableSizing}));
    EXPECT_EQ(Form1->State().PhotoFolder, std::string(LUMORA_FIXTURE_DIR) + "/");
    EXPECT_EQ(Form1->State().PhotoPath, portrait);
    EXPECT_FALSE(Form1->State().Busy);
    EXPECT_FALSE(Form1->CheckBox4->Visible());
    EXPECT_TRUE(Form1->Image3->Visible());
    // 1137 is the fixture portrait's long side as loaded.
    EXPECT_EQ(Form1->State().PhotoLongSide, 1137);
    photo_test::SaveGrab("lumora-photo-opened.png");

    TestSeams::ChooseComboItem(Form1->ComboBox1, 3);
    EXPECT_EQ(Form1->State().ZoomPercent, 200);
    photo_test::SaveGrab("lumora-photo-zoom200.png");

    // A cancelled dialog changes nothing but the folder it offers next time.
    TestSeams::QueueFileDialogCancel();
    Form1->BitBtn2->Click();
    EXPECT_EQ(Form1->State().PhotoPath, portrait);
    EXPECT_FALSE(Form1->State().Busy);
    // The folder the last dialog offered is the one set by the earlier choice.
    EXPECT_EQ(TestSeams::FileDialogs().back().InitialDir, std::string(LUMORA_FIXTURE_DIR) + "/");
}

TEST_F(PhotoView, PhotoDialogDuringALongOperationLeavesItsBusyFlag) {
    const std::string portrait = std::string(LUMORA_FIXTURE_DIR) + "/portrait-oval-office.jpg";
    Arrange(Form1).Busy = true;
    TestSeams::QueueFileDialogCancel();
    // The dialog still shows while busy, and closing it keeps the Busy flag set.
    Form1->BitBtn2->Click();
    EXPECT_TRUE(Form1->State().Busy);

    // A photo chosen meanwhile only sets the folder; nothing is opened.
    TestSeams::QueueFileDialogResult(portrait);
    Form1->BitBtn2->Click();
    EXPECT_TRUE(Form1->State().Busy);
    EXPECT_EQ(Form1->State().PhotoFolder, std::string(LUMORA_FIXTURE_DIR) + "/");
    EXPECT_EQ(Form1->State().PhotoPath, "");
    // Cleared so that the fixture's teardown sees the window idle.
    Arrange(Form1).Busy = false;
}
