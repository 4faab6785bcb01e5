// The head-top scan over the square photo, the background-colour pick and the frame check, in the main
// window.

#include <gmock/gmock.h>

#include "FaceWindowFixture.h"
#include "StdCtrls.h"
#include "Unit2.h"

using face_test::BoxTexts;
using face_test::StatusText;
using ::testing::ElementsAre;

namespace {

// A 300 x 300 photo: a light blue-grey background with a dark head from row 100 down, columns 100 to 199.
constexpr TColor kBackground = static_cast<TColor>(0xDCC8B4);  // R 180, G 200, B 220

std::string MakeHeadPhoto(const std::string& path) {
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(300, 300);
    TCanvas* canvas = bitmap.Canvas();
    canvas->Brush()->SetColor(kBackground);
    canvas->FillRect(TRect(0, 0, 300, 300));
    canvas->Brush()->SetColor(static_cast<TColor>(0x202830));
    canvas->FillRect(TRect(100, 100, 200, 300));
    // Saved losslessly enough at the highest quality for the tolerance of 50.
    TJPEGImage jpeg;
    jpeg.SetCompressionQuality(100);
    jpeg.Assign(&bitmap);
    jpeg.SaveToFile(path);
    return path;
}

class Fitting : public face_test::FaceWindowTest {
  protected:
    void SetUp() override {
        FaceWindowTest::SetUp();
        Open(MakeHeadPhoto(Folder() + "head.jpg"));
    }

    static int HeadTop() {
        return Form1->FindHeadTopByBackground(Form1, 50, 249, 150, Form1->State().SquarePhotoBitmap.get());
    }
};

}  // namespace

TEST_F(Fitting, HeadTopFromTheSampledBackground) {
    // Half the band is head down to row 100; row 99 is all background.
    EXPECT_EQ(99, HeadTop());
    // The sample dot on the view where the colour was taken.
    const int point = Form1->PhotoToViewPoint(50, 150);
    TCanvas* view = Form1->Image1->Canvas();
    EXPECT_EQ(clBlue, view->Pixels(point / 65536, point % 65536));
    EXPECT_EQ(clBlue, view->Pixels(point / 65536 + 1, point % 65536 + 1));

    Form2->TrackBar1->SetPosition(0);
    EXPECT_EQ(150, HeadTop());
}

TEST_F(Fitting, PickedColourIsTheReference) {
    ASSERT_TRUE(Form1->CheckBox5->Enabled());
    Form1->CheckBox5->SetChecked(true);
    EXPECT_TRUE(Form1->State().Busy);
    EXPECT_TRUE(Form1->State().PickingBackColor);
    EXPECT_EQ(crHandPoint, Screen->Cursor());
    EXPECT_EQ("画面をクリックしてください", StatusText(2));
    EXPECT_THAT(BoxTexts(), ElementsAre("画像上（赤枠以外）で背景色を指定する位置でクリックしてください"));

    // A press of the right button picks as the left one does; the head's dark colour as the reference ends
    // the search where it starts.
    const int point = Form1->PhotoToViewPoint(150, 250);
    const TColor head = Form1->Image1->Canvas()->Pixels(point / 65536, point % 65536);
    TestSeams::MousePress(Form1->Image1, mbRight, point / 65536, point % 65536);
    EXPECT_EQ(head, Form1->Image4->Canvas()->Pixels(12, 12));
    EXPECT_FALSE(Form1->State().Busy);
    EXPECT_FALSE(Form1->State().PickingBackColor);
    EXPECT_EQ(crDefault, Screen->Cursor());
    EXPECT_EQ(150, HeadTop());

    // The swatch in the background's colour finds the head top again.
    TCanvas* swatch = Form1->Image4->Canvas();
    swatch->Brush()->SetColor(kBackground);
    swatch->FillRect(TRect(0, 0, 25, 25));
    EXPECT_EQ(99, HeadTop());

    Form1->CheckBox5->SetChecked(false);
    EXPECT_FALSE(Form1->State().Busy);
}

TEST_F(Fitting, PickNeverClearsAnotherOperationsBusyFlag) {
    Arrange(Form1).Busy = true;
    Form1->CheckBox5->SetChecked(true);
    EXPECT_FALSE(Form1->State().PickingBackColor);
    EXPECT_THAT(BoxTexts(), ElementsAre());
    Form1->CheckBox5->SetChecked(false);
    EXPECT_TRUE(Form1->State().Busy);
    Arrange(Form1).Busy = false;

    // Outside pick mode a press on the view picks nothing.
    TestSeams::MousePress(Form1->Image1, mbLeft, 5, 5);
    EXPECT_EQ(clWhite, Form1->Image4->Canvas()->Pixels(12, 12));
}

TEST_F(Fitting, FrameCheckOfFaceRectangles) {
    // A 100-pixel face with the built-in margins needs about 213 rows of the 300: valid.
    EXPECT_TRUE(Form1->IsFaceFrameValid(Form1, 100, 100, 200, 200, 300, 300));
    // A 200-pixel face needs more than 90 % of the photo.
    EXPECT_FALSE(Form1->IsFaceFrameValid(Form1, 50, 50, 250, 250, 300, 300));
}
