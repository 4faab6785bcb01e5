// Photos of a single pixel's height, width or both, and slots smaller than a view pixel, through the
// window to the sheet: every picture and frame on the way keeps at least one pixel a side, and only the
// boxes that say what happened show.

#include "BatchWindowFixture.h"
#include "Buttons.h"
#include "RealInput.h"
#include "TResizeCtrl.h"

namespace {

const char* const kLowResolution =
    "画像解像度が低いので作成画像が荒れる可能性があります。\n\n横ピクセル数:%d 縦ピクセル数: %d";

class ExtremePhotos : public batch_test::BatchWindowTest {
  protected:
    // The one-person sheet of a photo dropped alone, decoded.
    std::unique_ptr<TBitmap> Sheet(const std::string& name) {
        return photo_test::Decode(Form1->State().PhotoFolder + "写真シート/" + name);
    }
    // Whether slot i of the sheet shows anything of the photo's blue (every generated photo has blue 128
    // throughout; the rest of the crop is the black square around the photo).
    bool SlotShowsBlue(TBitmap* sheet, int i) {
        const LAYOUT_INFO& s = Form1->State().LayoutInfo[i];
        for (int y = s.cy - s.height / 2; y < s.cy + s.height / 2; ++y)
            for (int x = s.cx - s.width / 2; x < s.cx + s.width / 2; ++x)
                if (((sheet->Canvas()->Pixels(x, y) >> 16) & 0xFF) > 64) return true;
        return false;
    }
};

}  // namespace

TEST_F(ExtremePhotos, OnePixelHighOrWidePhotosKeepTheirLineToTheSheet) {
    ASSERT_EQ(ViewSide(), 523);
    const std::string folder = MakeFolder("slivers");
    struct {
        int w, h;              // as decoded
        int rw, rh;            // after the reduction to a 3000-pixel long side
        int vw, vh;            // fitted into the view
        int lineX, lineY;      // a view pixel on the photo's line
        int besideX, besideY;  // one ten pixels beside it
    } const cases[] = {
        {65500, 1, 3000, 1, 523, 1, 100, 261, 100, 251},
        {1, 65500, 1, 3000, 1, 523, 261, 100, 251, 100},
    };
    for (const auto& c : cases) {
        const std::string name = std::to_string(c.w) + "x" + std::to_string(c.h) + ".jpg";
        photo_test::MakeJpeg(folder + name, c.w, c.h);
        TestSeams::ClearMessageBoxes();
        Drop({folder + name});
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{Format(kLowResolution, c.rw, c.rh)}) << name;
        EXPECT_EQ(Form1->State().PhotoBitmap->Width(), c.rw) << name;
        EXPECT_EQ(Form1->State().PhotoBitmap->Height(), c.rh) << name;
        EXPECT_EQ(Form1->State().ViewBitmap->Width(), c.vw) << name;
        EXPECT_EQ(Form1->State().ViewBitmap->Height(), c.vh) << name;
        // The line is drawn centred on the black view; beside it the view stays black.
        TCanvas* view = Form1->Image1->Canvas();
        EXPECT_GT((view->Pixels(c.lineX, c.lineY) >> 16) & 0xFF, 64) << name;
        EXPECT_EQ(view->Pixels(c.besideX, c.besideY), clBlack) << name;
        photo_test::SaveGrab("lumora-photo-" + name + ".png");

        TestSeams::ClearMessageBoxes();
        ClickMakeSheet();
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{"保存しました。"}) << name;
        std::unique_ptr<TBitmap> sheet = Sheet(name);
        EXPECT_TRUE(SlotShowsBlue(sheet.get(), 0)) << name;
    }
}

TEST_F(ExtremePhotos, APhotoOfOnePixelIsCarriedToTheSheetWithoutAMemoryBox) {
    ASSERT_EQ(ViewSide(), 523);
    const std::string photo = photo_test::MakeJpeg(MakeFolder("dot") + "dot.jpg", 1, 1);
    Drop({photo});
    // Only the note on the resolution: the frame of the largest slot at the view scale of 523 view pixels
    // a photo pixel is far larger than any picture, and goes without one.
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Format(kLowResolution, 1, 1)});
    EXPECT_EQ(Form1->Image3->Width(), 378 * 523);
    EXPECT_EQ(Form1->Image3->Height(), 496 * 523);
    EXPECT_EQ(ResizeFrame->Control(), Form1->Image3);
    EXPECT_TRUE(Form1->BitBtn3->Enabled());
    photo_test::SaveGrab("lumora-one-pixel-photo.png");

    // The operator drags the frame over the view and zooms in: no box either.
    TestSeams::ClearMessageBoxes();
    const TPoint inView(200 - Form1->Image3->Left(), 200 - Form1->Image3->Top());
    testsupport::Drag(Form1->Image3, inView, TPoint(inView.X + 30, inView.Y + 30));
    TestSeams::ChooseComboItem(Form1->ComboBox1, 3);
    EXPECT_EQ(Form1->State().ZoomPercent, 200);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>());
    EXPECT_EQ(ResizeFrame->Control(), Form1->Image3);

    // The pixel is stretched over the slots: the photo's blue 128, not grey or black.
    ClickMakeSheet();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"保存しました。"});
    std::unique_ptr<TBitmap> sheet = Sheet("dot.jpg");
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(batch_test::Near(SlotColour(sheet.get(), i), static_cast<TColor>(0x800000))) << i;
}

TEST_F(ExtremePhotos, ASlotTooSmallForAViewPixelStillGetsAFrame) {
    ASSERT_EQ(ViewSide(), 523);
    // Four slots of 5 x 5 sheet pixels: 5 x 523 / 3000 is less than one view pixel.
    for (int i = 0; i < 4; ++i) {
        LAYOUT_INFO& s = Arrange(Form1).LayoutInfo[i];
        s.width = s.height = 5;
        s.widthIn = s.heightIn = 3;
        s.hny = s.bny = 1;
    }
    Form1->ComputeSlotLimits();
    const std::string photo = photo_test::MakeJpeg(MakeFolder("wide") + "wide.jpg", 3000, 2000);
    Drop({photo});
    EXPECT_EQ(Form1->Image3->Width(), 1);
    EXPECT_EQ(Form1->Image3->Height(), 1);

    // The frame's pixel maps back onto 3000 / 523 photo pixels, 6 rounded: enough for the slot, no question.
    TestSeams::ClearMessageBoxes();
    ClickMakeSheet();
    EXPECT_EQ(Form1->State().PhotoBitmap->Width(), 6);
    EXPECT_EQ(Form1->State().PhotoBitmap->Height(), 6);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"保存しました。"});
}
