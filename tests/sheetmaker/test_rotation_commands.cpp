// The rotation commands: the angle's remainder rule and display, and the turned photo in the view and the
// crop source, through the main window.

#include "Buttons.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "PhotoWindowFixture.h"
#include "RotationMath.h"
#include "StdCtrls.h"
#include "TResizeCtrl.h"

using photo_test::MakeJpeg;
using photo_test::TempFolder;

// Stepped adds the step and keeps the remainder of 3600 with the dividend's sign. So -2700 - 900 =
// -3600 gives 0, -1 + 900 gives 899, and 3500 + 900 = 4400 gives 800.
TEST(RotationMath, StepsKeepTheRemainderWithTheSignOfTheDividend) {
    struct {
        int from, step, to;
    } const cases[] = {
        {0, -900, -900},   {-900, -900, -1800}, {-1800, -900, -2700}, {-2700, -900, 0},
        {2700, 900, 0},    {3599, 1, 0},        {0, -1, -1},          {-3599, -1, 0},
        {1800, 900, 2700}, {-1, 900, 899},      {3500, 900, 800},
    };
    for (const auto& c : cases) EXPECT_EQ(rotation::Stepped(c.from, c.step), c.to) << c.from << " " << c.step;
}

// Normalised maps tenths into 0..3599 (-900 to 2700, -3599 to 1). The display text shows the
// signed angle in degrees, with a decimal only when the tenths need one. The status text shows the
// normalised angle with six decimals.
TEST(RotationMath, TurnAnglesAndTexts) {
    struct {
        int tenths, normalised;
        const char* display;
        const char* status;
    } const cases[] = {
        {-900, 2700, "-90", "回転角 270.000000"}, {-1, 3599, "-0.1", "回転角 359.900000"},
        {1, 1, "0.1", "回転角 0.100000"},         {-3, 3597, "-0.3", "回転角 359.700000"},
        {123, 123, "12.3", "回転角 12.300000"},   {0, 0, "0", "回転角 0.000000"},
        {2700, 2700, "270", "回転角 270.000000"}, {-3599, 1, "-359.9", "回転角 0.100000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rotation::Normalised(c.tenths), c.normalised) << c.tenths;
        EXPECT_EQ(rotation::DisplayText(c.tenths), c.display) << c.tenths;
        EXPECT_EQ(rotation::StatusText(rotation::Normalised(c.tenths)), c.status) << c.tenths;
    }
}

namespace {

class Rotation : public photo_test::MainWindowTest {
  protected:
    void Open(int w, int h) {
        const std::string path =
            MakeJpeg(TempFolder("rotation") + std::to_string(w) + "x" + std::to_string(h) + ".jpg", w, h);
        // A failed ASSERT here returns only from Open, and the calling test goes on.
        ASSERT_EQ(Form1->OpenPhoto(path, true), 0);
    }

    static void Press(TControl* button) { TestSeams::MouseClick(button, 5, 5); }

    // The rotation angle is shown in panel 2 of the status bar.
    static std::string Status() { return Form1->StatusBar1->Panels()->Items(2)->Text(); }
};

TColor SquarePixel(int x, int y) { return Form1->State().SquarePhotoBitmap->Canvas()->Pixels(x, y); }
// In a TColor the red channel is the low byte.
int Red(TColor c) { return static_cast<int>(c & 0xFF); }

}  // namespace

// Each row is cumulative on the angle left by the row before. BitBtn4 steps by -900 and wraps at
// -3600 to 0, BitBtn6 steps by -1, BitBtn7 by +1, BitBtn5 by +900, and BitBtn8 resets to 0.
TEST_F(Rotation, ButtonsStepTheAngleAndShowIt) {
    Open(400, 300);
    struct {
        TBitBtn* button;
        int tenths;
        const char* display;
        const char* status;
    } const steps[] = {
        {Form1->BitBtn4, -900, "-90", "回転角 270.000000"},
        {Form1->BitBtn4, -1800, "-180", "回転角 180.000000"},
        {Form1->BitBtn4, -2700, "-270", "回転角 90.000000"},
        {Form1->BitBtn4, 0, "0", "回転角 0.000000"},
        {Form1->BitBtn6, -1, "-0.1", "回転角 359.900000"},
        {Form1->BitBtn7, 0, "0", "回転角 0.000000"},
        {Form1->BitBtn7, 1, "0.1", "回転角 0.100000"},
        {Form1->BitBtn5, 901, "90.1", "回転角 90.100000"},
        {Form1->BitBtn8, 0, "0", "回転角 0.000000"},
    };
    for (const auto& s : steps) {
        Press(s.button);
        EXPECT_EQ(Form1->State().RotationTenths, s.tenths) << s.button->Caption();
        EXPECT_EQ(Form1->Edit4->Text(), s.display) << s.button->Caption();
        EXPECT_EQ(Status(), s.status) << s.button->Caption();
        // No command may leave the window marked busy.
        EXPECT_FALSE(Form1->State().Busy);
    }

    // Arrange writes the state directly, bypassing the buttons: 3599 + 1 and 2700 + 900 both wrap
    // to 0.
    Arrange(Form1).RotationTenths = 3599;
    Press(Form1->BitBtn7);
    EXPECT_EQ(Form1->State().RotationTenths, 0);
    EXPECT_EQ(Form1->Edit4->Text(), "0");
    Arrange(Form1).RotationTenths = 2700;
    Press(Form1->BitBtn5);
    EXPECT_EQ(Form1->State().RotationTenths, 0);
}

TEST_F(Rotation, ClicksWhileBusyChangeNothing) {
    Open(400, 300);
    // One quarter turn first, so the angle 900 and its texts are known before the window is marked
    // busy.
    Press(Form1->BitBtn5);
    const std::string status = Status();
    Arrange(Form1).Busy = true;
    Form1->StatusBar1->Panels()->Items(2)->SetText("busy");
    // While busy, none of the five buttons may change the angle, the field or the status panel.
    for (TBitBtn* b : {Form1->BitBtn4, Form1->BitBtn5, Form1->BitBtn6, Form1->BitBtn7, Form1->BitBtn8}) {
        Press(b);
        EXPECT_EQ(Form1->State().RotationTenths, 900) << b->Caption();
        EXPECT_EQ(Form1->Edit4->Text(), "90") << b->Caption();
        EXPECT_EQ(Status(), "busy") << b->Caption();
        EXPECT_TRUE(Form1->State().Busy);
    }
    Arrange(Form1).Busy = false;
    // The status was captured before the busy text was written, so it shows the turn done before
    // the window was marked busy.
    EXPECT_EQ(status, "回転角 90.000000");
}

TEST_F(Rotation, ResetGivesTheSmoothedPhotoCentredInItsSquare) {
    Open(400, 300);
    Press(Form1->BitBtn7);
    Press(Form1->BitBtn8);
    ASSERT_EQ(Form1->State().SquarePhotoBitmap->Width(), 400);
    ASSERT_EQ(Form1->State().SquarePhotoBitmap->Height(), 400);
    for (int x : {0, 200, 399}) {
        EXPECT_EQ(SquarePixel(x, 0), clBlack) << x;
        EXPECT_EQ(SquarePixel(x, 49), clBlack) << x;
        EXPECT_NE(SquarePixel(x, 50), clBlack) << x;
        EXPECT_NE(SquarePixel(x, 349), clBlack) << x;
        EXPECT_EQ(SquarePixel(x, 350), clBlack) << x;
        EXPECT_EQ(SquarePixel(x, 399), clBlack) << x;
    }
    // The untouched photo stays the source of every turn.
    EXPECT_EQ(Form1->State().PristineBitmap->Width(), 400);
    EXPECT_EQ(Form1->State().PristineBitmap->Height(), 300);
}

TEST_F(Rotation, QuarterTurnRenewsViewAndCropSourceAndKeepsTheFrame) {
    Open(400, 300);
    TImage* crop = Form1->Image3;
    crop->SetBounds(30, 40, 120, 160);
    const TRect frame = crop->BoundsRect();
    // Clearing the history first leaves only the cursors set during this turn.
    TestSeams::ClearCursorHistory();

    Press(Form1->BitBtn5);

    // Clockwise: the photo's left edge (red 0) is now at the top, 300 columns wide in the middle.
    EXPECT_EQ(SquarePixel(25, 200), clBlack);
    EXPECT_EQ(SquarePixel(374, 200), clBlack);
    EXPECT_NE(SquarePixel(200, 25), clBlack);
    EXPECT_LT(Red(SquarePixel(200, 5)), 20);
    EXPECT_GT(Red(SquarePixel(200, 394)), 235);
    // The view shows the whole square now: no black band above and below the photo.
    const int d = Form1->State().ViewSide;
    EXPECT_EQ(Form1->State().PhotoLongSide, 400);
    EXPECT_EQ(Form1->State().ViewBitmap->Width(), d);
    EXPECT_EQ(Form1->State().ViewBitmap->Height(), d);
    EXPECT_NE(Form1->Image1->Canvas()->Pixels(d / 2, 0), clBlack);

    EXPECT_EQ(crop->BoundsRect(), frame);
    EXPECT_TRUE(crop->Visible());
    EXPECT_EQ(ResizeFrame->Control(), crop);
    // The frame's smallest width, less 14, follows the widest slot scaled from photo pixels to
    // view pixels: MaxSlotWidth * d / 400, with 400 the photo's long side.
    EXPECT_EQ(ResizeFrame->MinW() - 14, Form1->State().Limits.MaxSlotWidth * d / 400);
    EXPECT_EQ(ResizeFrame->LimitX(), d);
    // Hourglass during the turn, the earlier pointer after it.
    const std::vector<TCursor> cursors = TestSeams::CursorHistory();
    ASSERT_GE(cursors.size(), 2u);
    // The first recorded cursor is the hourglass, and the last one is the cursor the screen shows
    // once the turn is over.
    EXPECT_EQ(cursors.front(), crHourGlass);
    EXPECT_EQ(cursors.back(), Screen->Cursor());
    EXPECT_NE(Screen->Cursor(), crHourGlass);
}

TEST_F(Rotation, SharpeningReachesTheViewButNotTheCropSource) {
    // A photo with hard edges, so that the sharpening shows.
    TBitmap bars;
    bars.SetPixelFormat(pf24bit);
    bars.SetSize(120, 80);
    // Vertical bars 8 pixels wide alternate between dark grey and white, and quality 100 keeps
    // their edges hard in the JPEG.
    for (int x = 0; x < 120; x += 8) {
        bars.Canvas()->Brush()->SetColor((x / 8) % 2 ? clWhite : static_cast<TColor>(0x404040));
        bars.Canvas()->FillRect(Rect(x, 0, x + 8, 80));
    }
    TJPEGImage jpeg;
    jpeg.SetCompressionQuality(100);
    jpeg.Assign(&bars);
    const std::string path = TempFolder("rotation") + "bars.jpg";
    jpeg.SaveToFile(path);
    ASSERT_EQ(Form1->OpenPhoto(path, true), 0);

    // The same turn by 0 without and with sharpening.
    TBitmap plainSquare, plainTurned, sharpSquare, sharpTurned;
    // Pressing BitBtn7 and then BitBtn6 returns the angle to 0 but makes the turn again, this time
    // with the chosen sharpening. Both bitmaps are then copied out.
    auto turn = [](bool sharpen, TBitmap& square, TBitmap& turned) {
        Form1->CheckBox1->SetChecked(sharpen);
        Press(Form1->BitBtn7);
        Press(Form1->BitBtn6);
        square.Assign(Form1->State().SquarePhotoBitmap.get());
        turned.Assign(Form1->State().RotatedBitmap.get());
    };
    turn(false, plainSquare, plainTurned);
    turn(true, sharpSquare, sharpTurned);
    int squareDiffers = 0, turnedDiffers = 0;
    // The square is 120 x 120, the photo's long side.
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 120; ++x) {
            squareDiffers += plainSquare.Canvas()->Pixels(x, y) != sharpSquare.Canvas()->Pixels(x, y);
            turnedDiffers += plainTurned.Canvas()->Pixels(x, y) != sharpTurned.Canvas()->Pixels(x, y);
        }
    }
    // The crop source must be the same either way, while the view source must differ in over 1000
    // of its 14400 pixels.
    EXPECT_EQ(squareDiffers, 0);
    EXPECT_GT(turnedDiffers, 1000);
    // Without sharpening the view's source is the crop source itself.
    for (int y = 0; y < 120; y += 7)
        for (int x = 0; x < 120; x += 7)
            ASSERT_EQ(plainSquare.Canvas()->Pixels(x, y), plainTurned.Canvas()->Pixels(x, y))
                << x << "," << y;
}

TEST_F(Rotation, PortraitTurnedByTwelvePointThreeDegrees) {
    const std::string portrait = std::string(LUMORA_FIXTURE_DIR) + "/portrait-oval-office.jpg";
    ASSERT_EQ(Form1->OpenPhoto(portrait, true), 0);
    // Starting from 122, BitBtn7 adds one tenth, giving 12.3 degrees.
    Arrange(Form1).RotationTenths = 122;
    Press(Form1->BitBtn7);
    EXPECT_EQ(Form1->State().RotationTenths, 123);
    EXPECT_EQ(Form1->Edit4->Text(), "12.3");
    EXPECT_EQ(Status(), "回転角 12.300000");
    // The square side equals the portrait's height. Its 910 columns leave (1137 - 910) / 2 = 113
    // black columns on each side, so x = 1137 - 113 - 5 lies 5 pixels inside the photo's right
    // edge.
    EXPECT_EQ(Form1->State().SquarePhotoBitmap->Width(), 1137);
    // A clockwise turn brings black into the top-right corner of the photo area.
    EXPECT_EQ(SquarePixel(1137 - 113 - 5, 5), clBlack);
    EXPECT_NE(SquarePixel(568, 568), clBlack);
    photo_test::SaveGrab("lumora-rotated.png");
}

TEST_F(Rotation, AnErrorInTheTurnIsShownAndFreesTheWindow) {
    Open(400, 300);
    // A photo whose square cannot be made: the bitmap refuses the size.
    Arrange(Form1).PristineBitmap->SetSize(65535, 1);
    TestSeams::ClearMessageBoxes();
    Press(Form1->BitBtn5);

    ASSERT_EQ(TestSeams::MessageBoxes().size(), 1u);
    EXPECT_EQ(TestSeams::MessageBoxes()[0].Text, "Out of system resources");
    EXPECT_FALSE(Form1->State().Busy);
    EXPECT_NE(Screen->Cursor(), crHourGlass);
    // The angle has already advanced to 900 when the error is raised, and it keeps that value.
    EXPECT_EQ(Form1->State().RotationTenths, 900);
    // The later steps of the turn and of the command are skipped.
    EXPECT_EQ(Form1->Edit4->Text(), "0");
    EXPECT_EQ(ResizeFrame->Control(), nullptr);

    // The next command runs again.
    Arrange(Form1).PristineBitmap->SetSize(400, 300);
    Press(Form1->BitBtn8);
    EXPECT_EQ(Form1->State().RotationTenths, 0);
    EXPECT_EQ(ResizeFrame->Control(), Form1->Image3);
}
