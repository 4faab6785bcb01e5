// The head-size line in the main window, drawn with the operator's mouse.

#include <gmock/gmock.h>

#include "Buttons.h"
#include "FaceWindowFixture.h"
#include "StdCtrls.h"
#include "TResizeCtrl.h"
#include "ViewGeometry.h"

using face_test::BoxTexts;
using face_test::StatusText;
using ::testing::ElementsAre;

namespace {

class HeadLine : public face_test::FaceWindowTest {
  protected:
    void SetUp() override {
        FaceWindowTest::SetUp();
        Open(face_test::Fixture("portrait-oval-office.jpg"));
        Form1->SpeedButton1->Click();
        ASSERT_TRUE(Form1->SpeedButton1->Down());
    }

    static void Press(int x, int y) { TestSeams::MousePress(Form1->Image2, mbLeft, x, y); }
    static void Drag(int x, int y) { TestSeams::MouseMoveTo(Form1->Image2, x, y, ssLeft); }
    static void Release(int x, int y) { TestSeams::MouseRelease(Form1->Image2, mbLeft, x, y); }

    // The view scale of the worked figures: a photo of 3000 pixels in a view of 600.
    static void ScaleOf600For3000() {
        Arrange(Form1).ViewSide = 600;
        Arrange(Form1).PhotoLongSide = 3000;
    }

    static void ExpectFrame(int left, int top, int width, int height) {
        EXPECT_EQ(left, Form1->Image3->Left());
        EXPECT_EQ(top, Form1->Image3->Top());
        EXPECT_EQ(width, Form1->Image3->Width());
        EXPECT_EQ(height, Form1->Image3->Height());
    }

    static void ExpectModeOver() {
        EXPECT_FALSE(Form1->SpeedButton1->Down());
        EXPECT_FALSE(Form1->Image2->Visible());
        EXPECT_TRUE(Form1->Image3->Visible());
        EXPECT_EQ(Form1->Image3, ResizeFrame->Control());
        EXPECT_TRUE(Form1->BitBtn9->Enabled());
        EXPECT_TRUE(Form1->BitBtn3->Enabled());
    }
};

}  // namespace

TEST_F(HeadLine, ModeShowsTheOverlayAndHidesTheFrame) {
    EXPECT_TRUE(Form1->Image2->Visible());
    EXPECT_TRUE(Form1->Image2->ShowHint());
    EXPECT_EQ("頭頂部と顎をドラッグして結びます", Form1->Image2->Hint());
    EXPECT_EQ("頭頂部と顎をドラッグして結びます", StatusText(0));
    EXPECT_FALSE(Form1->Image3->Visible());
    EXPECT_EQ(nullptr, ResizeFrame->Control());
    EXPECT_TRUE(Form1->SpeedButton1->Enabled());
    for (TControl* c : std::initializer_list<TControl*>{Form1->BitBtn9, Form1->BitBtn3, Form1->BitBtn4,
                                                        Form1->ComboBox1, Form1->CheckBox5})
        EXPECT_FALSE(c->Enabled());

    // A second click ends the mode without a frame.
    const TRect before = Form1->Image3->BoundsRect();
    Form1->SpeedButton1->Click();
    ExpectModeOver();
    EXPECT_TRUE(before == Form1->Image3->BoundsRect());
}

TEST_F(HeadLine, LineLeaningRightAsksToTurnAndPlacesTheFrame) {
    Press(200, 100);
    Drag(210, 300);
    EXPECT_EQ(-30, Form1->State().TiltTenths);
    EXPECT_EQ("R*10=-30", StatusText(2));
    EXPECT_EQ("(200,100)-(210,300)", StatusText(1));
    TCanvas* overlay = Form1->Image2->Picture()->Bitmap()->Canvas();
    EXPECT_EQ(clRed, overlay->Pixels(200, 100));
    EXPECT_EQ(clRed, overlay->Pixels(205, 200));
    EXPECT_EQ(clBlue, overlay->Pixels(100, 100));

    ScaleOf600For3000();
    TestSeams::QueueMessageBoxAnswer(IDNO);
    Release(210, 300);
    ASSERT_EQ(1u, TestSeams::MessageBoxes().size());
    EXPECT_EQ("角度が-3.000000度あります。回転させますか？", TestSeams::MessageBoxes()[0].Text);
    EXPECT_EQ("Pelmora", TestSeams::MessageBoxes()[0].Caption);
    EXPECT_EQ(MB_YESNO, TestSeams::MessageBoxes()[0].Flags & 0xF);
    EXPECT_EQ(0, Form1->State().RotationTenths);
    ExpectFrame(87, 64, 236, 310);
    ExpectModeOver();
    EXPECT_FALSE(Form1->State().MouseDragging);
}

TEST_F(HeadLine, AnsweringYesTurnsThePhotoUpright) {
    struct Case {
        int x;
        int rotation;
        const char* shown;
    } cases[] = {{210, 30, "3"}, {190, 10, "1"}};  // the second line starts from the first turn
    for (const Case& c : cases) {
        if (!Form1->SpeedButton1->Down()) Form1->SpeedButton1->Click();
        Press(200, 100);
        Drag(c.x, 300);
        TestSeams::QueueMessageBoxAnswer(IDYES);
        Release(c.x, 300);
        EXPECT_EQ(c.rotation, Form1->State().RotationTenths) << c.x;
        EXPECT_EQ(c.shown, Form1->Edit4->Text()) << c.x;
        EXPECT_FALSE(Form1->State().Busy);
        ExpectModeOver();
    }
}

TEST_F(HeadLine, AnErrorInTheTurnFreesTheWindow) {
    Press(200, 100);
    Drag(210, 300);
    // A photo whose square cannot be made: the bitmap refuses the size.
    Arrange(Form1).PristineBitmap->SetSize(65535, 1);
    TestSeams::QueueMessageBoxAnswer(IDYES);
    Release(210, 300);
    EXPECT_THAT(BoxTexts(),
                ElementsAre("角度が-3.000000度あります。回転させますか？", "Out of system resources"));
    EXPECT_FALSE(Form1->State().Busy);
}

TEST_F(HeadLine, StraightLinesAskNothing) {
    Press(200, 100);
    Drag(200, 130);
    EXPECT_EQ("-90.000000", StatusText(2));
    ScaleOf600For3000();
    Release(200, 130);
    EXPECT_THAT(BoxTexts(), ElementsAre());
    // H = 46 and top 95, raised to the minimum 100 x 76.
    ExpectFrame(162, 95, 76, 100);

    // A lean left under a whole degree counts as upright.
    Form1->SpeedButton1->Click();
    Press(200, 100);
    Drag(199, 300);
    EXPECT_EQ(0, Form1->State().TiltTenths);
    Release(199, 300);
    EXPECT_THAT(BoxTexts(), ElementsAre());
}

TEST_F(HeadLine, BusyWindowKeepsTheModeAfterTheQuestion) {
    Press(200, 100);
    Drag(220, 300);
    Arrange(Form1).Busy = true;
    TestSeams::QueueMessageBoxAnswer(IDYES);
    Release(220, 300);
    Arrange(Form1).Busy = false;
    EXPECT_EQ(1u, TestSeams::MessageBoxes().size());
    EXPECT_EQ(0, Form1->State().RotationTenths);
    EXPECT_TRUE(Form1->SpeedButton1->Down());
    EXPECT_FALSE(Form1->Image3->Visible());
}

TEST_F(HeadLine, PressWithoutMovementAsksAboutTheLastTilt) {
    Press(200, 100);
    Drag(210, 300);
    TestSeams::QueueMessageBoxAnswer(IDNO);
    Release(210, 300);
    Form1->SpeedButton1->Click();
    Press(150, 80);
    TestSeams::QueueMessageBoxAnswer(IDNO);
    Release(150, 80);
    EXPECT_THAT(BoxTexts(), ElementsAre("角度が-3.000000度あります。回転させますか？",
                                        "角度が-3.000000度あります。回転させますか？"));
    // The minimum frame with its top at the press point.
    EXPECT_EQ(80, Form1->Image3->Top());
    EXPECT_EQ(view::ToView(378, Form1->State().ViewSide, Form1->State().PhotoLongSide) + 1,
              Form1->Image3->Width());
}

TEST_F(HeadLine, PortraitFromHeadTopToChin) {
    // Head top and chin of the portrait (910 x 1137) at column 490, rows 30 and 400, in view pixels.
    const int d = Form1->State().ViewSide;
    const int offset = (d - 910 * d / 1137) / 2;
    const int x = offset + 490 * d / 1137;
    Press(x, 30 * d / 1137);
    Drag(x, 400 * d / 1137);
    photo_test::SaveGrab("lumora-headline-line.png");
    Release(x, 400 * d / 1137);
    ExpectModeOver();
    photo_test::SaveGrab("lumora-headline.png");
    // The head spans the slot between its margins: 118 rows of 496 below the chin, and 59 above the head
    // top, which lies too near the view's top for them: the frame starts on row 0, where the crop starts.
    const int h = Form1->Image3->Height();
    EXPECT_GT(59 * h / 496, 30 * d / 1137);
    EXPECT_EQ(0, Form1->Image3->Top());
    const int top = 30 * d / 1137 - 59 * h / 496;
    EXPECT_NEAR(118 * h / 496, top + h - 400 * d / 1137, 2);
}
