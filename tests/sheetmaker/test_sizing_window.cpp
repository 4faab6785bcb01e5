// Sizing of the main window: the smallest size, the hold while starting, no resize while busy, and the
// controls, view and crop frame that follow the client area.

#include "Buttons.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "PhotoWindowFixture.h"
#include "StdCtrls.h"
#include "TResizeCtrl.h"
#include "WindowLayout.h"

using photo_test::MakeJpeg;
using photo_test::TempFolder;

// While visible, ConstrainProposedSize only raises a short side to the 1024 x 755 minimum, so 1023
// x 900 becomes 1024 x 900. While starting, it forces exactly 1024 x 755 whatever is proposed.
// Hidden and not starting, 800 x 600 stays as it is.
TEST(WindowLayout, ProposedSizes) {
    struct {
        bool visible, starting;
        int w, h, ew, eh;
    } const cases[] = {
        {true, false, 800, 600, 1024, 755},  {true, false, 1023, 900, 1024, 900},
        {true, false, 1300, 754, 1300, 755}, {true, false, 1300, 900, 1300, 900},
        {false, false, 800, 600, 800, 600},  {true, true, 1300, 900, 1024, 755},
        {false, true, 640, 480, 1024, 755},
    };
    for (const auto& c : cases) {
        int w = c.w, h = c.h;
        sizing::ConstrainProposedSize(c.visible, c.starting, w, h);
        EXPECT_EQ(w, c.ew) << c.w << "x" << c.h << " visible " << c.visible << " starting " << c.starting;
        EXPECT_EQ(h, c.eh) << c.w << "x" << c.h << " visible " << c.visible << " starting " << c.starting;
    }
    // A shortfall of a single pixel on either side counts as below the minimum.
    EXPECT_TRUE(sizing::IsBelowMinimum(1023, 755));
    EXPECT_TRUE(sizing::IsBelowMinimum(1024, 754));
    EXPECT_FALSE(sizing::IsBelowMinimum(1024, 755));
}

TEST(WindowLayout, PlacesFollowTheClientArea) {
    // With client 1008 x 716 and a view top of 124: the exit button sits at 1008 - 120 = 888, the
    // view is 1008 - 24 = 984 wide and 716 - 65 - 124 = 527 high, and the bottom bar starts at 716
    // - 25.
    const sizing::ClientPlaces p = sizing::PlacesFor(1008, 716, 124);
    EXPECT_EQ(p.ExitLeft, 888);
    EXPECT_EQ(p.ViewAreaWidth, 984);
    EXPECT_EQ(p.ViewAreaHeight, 527);
    EXPECT_EQ(sizing::BottomBarTop(716, 25), 691);
}

namespace {

// The forms made but the main window not yet shown: it is still starting.
class SizingAtStart : public MainWindowForms {
  protected:
    void SetUp() override {
        MainWindowForms::SetUp();
        // StartForms(false) builds the forms without showing the main window, so StartingUp stays
        // set.
        StartForms(false);
    }
};

class Sizing : public photo_test::MainWindowTest {
  protected:
    // The position is passed back unchanged, so only the size is requested.
    static void Resize(int w, int h) { Form1->SetBounds(Form1->Left(), Form1->Top(), w, h); }

    // BitBtn14 must sit 120 pixels in from the right, the scroll box must start at (8, 124), 24
    // narrower than the client, and end 65 above the bottom, and the status bar must take the last
    // 25 rows. The design-place checks catch controls that move when they should not.
    static void ExpectLaidOut() {
        const int cw = Form1->ClientWidth(), ch = Form1->ClientHeight();
        EXPECT_EQ(Form1->BitBtn14->Left(), cw - 120);
        EXPECT_EQ(Form1->BitBtn14->Top(), 0);
        EXPECT_EQ(Form1->ScrollBox1->BoundsRect(), TRect(8, 124, 8 + cw - 24, ch - 65));
        EXPECT_EQ(Form1->StatusBar1->BoundsRect(), TRect(0, ch - 25, cw, ch));
        // Everything else keeps its design place.
        EXPECT_EQ(Form1->BitBtn8->BoundsRect(), TRect(648, 80, 648 + 129, 80 + 41));
        EXPECT_EQ(Form1->ComboBox2->Left(), 784);
    }

    static std::string OpenLandscape() {
        // The 3000 x 2000 photo gives a long side of 3000, which the frame arithmetic divides by.
        const std::string path = MakeJpeg(TempFolder("sizing") + "3000x2000.jpg", 3000, 2000);
        EXPECT_EQ(Form1->OpenPhoto(path, true), 0);
        return path;
    }
};

}  // namespace

TEST_F(SizingAtStart, HeldAtTheSmallestSizeUntilShown) {
    ASSERT_TRUE(Form1->State().StartingUp);
    EXPECT_EQ(Form1->Width(), 1024);
    EXPECT_EQ(Form1->Height(), 755);
    // Requests of 800 x 600 and 1300 x 975 are both held at 1024 x 755 while starting; a larger
    // size is taken only after Show.
    for (int w : {800, 1300}) {
        Form1->SetBounds(0, 0, w, w * 3 / 4);
        EXPECT_EQ(Form1->Width(), 1024);
        EXPECT_EQ(Form1->Height(), 755);
    }
    Form1->Show();
    EXPECT_FALSE(Form1->State().StartingUp);
    Form1->SetBounds(0, 0, 1300, 975);
    EXPECT_EQ(Form1->Width(), 1300);
    EXPECT_EQ(Form1->Height(), 975);
}

TEST_F(Sizing, StartsLaidOutAtTheSmallestSize) {
    EXPECT_EQ(Form1->Width(), 1024);
    EXPECT_EQ(Form1->Height(), 755);
    ExpectLaidOut();
}

TEST_F(Sizing, NeverSmallerThanTheSmallestSize) {
    Resize(1300, 1000);
    struct {
        int w, h, ew, eh;
    } const cases[] = {{900, 600, 1024, 755}, {1100, 700, 1100, 755}, {1000, 800, 1024, 800}};
    for (const auto& c : cases) {
        Resize(c.w, c.h);
        EXPECT_EQ(Form1->Width(), c.ew) << c.w << "x" << c.h;
        EXPECT_EQ(Form1->Height(), c.eh) << c.w << "x" << c.h;
        ExpectLaidOut();
    }
}

TEST_F(Sizing, RefusedWhileBusyAndEachPermittedStepRenewsTheMemoryReport) {
    TStrings& report = Form2->Memo1->Lines();
    report.Clear();
    // While Busy the resize is refused and the report is not written. Once Busy is cleared, the
    // same resize is taken and the report gets its eleven lines.
    Arrange(Form1).Busy = true;
    Resize(1300, 1000);
    EXPECT_EQ(Form1->Width(), 1024);
    EXPECT_EQ(Form1->Height(), 755);
    EXPECT_EQ(report.Count(), 0);

    Arrange(Form1).Busy = false;
    Resize(1300, 1000);
    EXPECT_EQ(Form1->Width(), 1300);
    EXPECT_EQ(report.Count(), 11);
    ExpectLaidOut();
}

TEST_F(Sizing, WithoutAPhotoOnlyTheControlsMove) {
    Resize(1300, 1000);
    ExpectLaidOut();
    EXPECT_FALSE(Form1->Image3->Visible());
    EXPECT_EQ(ResizeFrame->Control(), nullptr);
    EXPECT_FALSE(Form1->BitBtn3->Enabled());
}

TEST_F(Sizing, PhotoRedrawnAndFrameCentredAgainAtTheNewSize) {
    OpenLandscape();
    TImage* crop = Form1->Image3;
    // The operator moved and enlarged the frame, and turned the photo a quarter to the right.
    crop->SetBounds(10, 20, 150, 197);
    // BitBtn5 turns the photo a quarter to the right, kept as 900 tenths of a degree.
    TestSeams::MouseClick(Form1->BitBtn5, 5, 5);
    ASSERT_EQ(Form1->State().RotationTenths, 900);

    Resize(1300, 1000);
    ASSERT_EQ(Form1->ClientWidth(), 1284);
    ASSERT_EQ(Form1->ClientHeight(), 961);
    ExpectLaidOut();
    // Scroll-box client 1256 x 768 inside its border: a 768-pixel view.
    EXPECT_EQ(Form1->ScrollBox1->ClientHeight(), 768);
    EXPECT_EQ(Form1->State().ViewSide, 768);
    EXPECT_EQ(Form1->Image1->BoundsRect(), TRect(0, 0, 768, 768));
    EXPECT_EQ(Form1->State().PhotoLongSide, 3000);
    // Largest slot 378 x 496 at 768 / 3000: 96 x 126, centred.
    EXPECT_EQ(crop->BoundsRect(), TRect(336, 321, 336 + 96, 321 + 126));
    EXPECT_TRUE(crop->Visible());
    EXPECT_TRUE(crop->Transparent());
    EXPECT_EQ(ResizeFrame->Control(), crop);
    // The frame limits carry 14 extra pixels, which are taken off first. The minimum is the slot
    // width 96, and the maximum is 1890 scaled the same way, 483.
    EXPECT_EQ(ResizeFrame->MinW() - 14, 96);
    EXPECT_EQ(ResizeFrame->MaxW() - 14, 1890 * 768 / 3000);
    EXPECT_EQ(ResizeFrame->LimitX(), 768);
    EXPECT_EQ(Form1->State().OverlayRect[2], 96);
    EXPECT_EQ(Form1->State().OverlayRect[3], 126);
    // The overlay is redrawn at 96 x 126, so (95, 125) is its last pixel.
    TCanvas* overlay = crop->Picture()->Bitmap()->Canvas();
    EXPECT_EQ(overlay->Pixels(0, 0), clRed);
    EXPECT_EQ(overlay->Pixels(95, 125), clRed);
    EXPECT_EQ(overlay->Pixels(0, 125), clBlue);
    EXPECT_EQ(overlay->Pixels(40, 40), clBlue);
    EXPECT_TRUE(Form1->BitBtn3->Enabled());

    // The rotation stays: the turned photo is 2000 wide in the middle of its 3000 square.
    EXPECT_EQ(Form1->State().RotationTenths, 900);
    // After the quarter turn the 2000-wide photo spans columns 500 to 2500 of the 3000 square.
    // Column 250 therefore falls in the black margin, while row 250 at column 1500 is photo.
    EXPECT_EQ(Form1->State().SquarePhotoBitmap->Canvas()->Pixels(250, 1500), clBlack);
    EXPECT_NE(Form1->State().SquarePhotoBitmap->Canvas()->Pixels(1500, 250), clBlack);
    photo_test::SaveGrab("lumora-resized.png");

    // Back to the smallest size: the view and frame follow again.
    Resize(1024, 755);
    // The smaller size gives a new view side, read back from the scroll box, and the frame's width
    // and left edge are recomputed from it with the same truncating arithmetic.
    const int d = Form1->ScrollBox1->ClientHeight();
    EXPECT_EQ(Form1->State().ViewSide, d);
    EXPECT_EQ(crop->Width(), 378 * d / 3000);
    EXPECT_EQ(crop->Left(), (d - crop->Width()) / 2);
}

TEST_F(Sizing, NoFrameAfterTheWorkspaceWasCleared) {
    OpenLandscape();
    TestSeams::MouseClick(Form1->BitBtn1, 5, 5);
    // The path is emptied but the long side keeps 3000, so a missing frame after the resize cannot
    // come from a zero long side.
    ASSERT_TRUE(Form1->State().PhotoPath.empty());
    ASSERT_EQ(Form1->State().PhotoLongSide, 3000);
    Resize(1300, 1000);
    ExpectLaidOut();
    EXPECT_FALSE(Form1->Image3->Visible());
    EXPECT_EQ(ResizeFrame->Control(), nullptr);
    EXPECT_FALSE(Form1->BitBtn3->Enabled());
}
