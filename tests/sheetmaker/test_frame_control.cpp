// The crop-frame control on a plain form with an image as its target, driven through its mouse events.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ExtCtrls.h"
#include "Forms.h"
#include "TResizeCtrl.h"

namespace {

class FrameControl : public ::testing::Test {
  protected:
    void SetUp() override {
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(0, 0, 1200, 1100);
        target = new TImage(form.get());
        target->SetParent(form.get());
        target->SetBounds(100, 50, 300, 400);
        frame = new TResizeControl(form.get());
        // Limits of the worked examples: minimum 200 x 266, maximum 1500 x 2000, bounds 1000 x 1000.
        frame->SetXYSize(form.get(), 1500, 2000, 200, 266, 1000, 1000, true);
        frame->SetControl(target);
    }

    // One press, move and release on the given receiver, the mouse moved by (dx, dy). The receiver moves
    // with the step, so the release comes where the mouse now is in the receiver's coordinates.
    void Drag(TControl* receiver, int dx, int dy, TMouseButton button = mbLeft) {
        receiver->OnMouseDown(receiver, button, TShiftState(), 3, 3);
        const int left = receiver->Left(), top = receiver->Top();
        receiver->OnMouseMove(receiver, TShiftState(), 3 + dx, 3 + dy);
        receiver->OnMouseUp(receiver, button, TShiftState(), 3 + dx - (receiver->Left() - left),
                            3 + dy - (receiver->Top() - top));
    }

    frame::Rect TargetRect() const {
        return {target->Left(), target->Top(), target->Width(), target->Height()};
    }

    std::unique_ptr<TForm> form;
    TImage* target = nullptr;
    TResizeControl* frame = nullptr;
};

}  // namespace

TEST_F(FrameControl, AttachCoversTargetWithBandAndHandles) {
    EXPECT_TRUE(frame->Visible());
    EXPECT_EQ(frame->Parent(), form.get());
    EXPECT_EQ(frame->BoundsRect(), TRect(93, 43, 407, 457));
    EXPECT_EQ(frame->BaseW(), 300);
    EXPECT_EQ(frame->BaseH(), 400);
    EXPECT_EQ(frame->LastGeometry(), (frame::Rect{100, 50, 300, 400}));
    EXPECT_EQ(frame->MinW(), 214);
    EXPECT_EQ(frame->MaxH(), 2014);
    // Corners at the band's corners, the right and bottom ones over the target's last column and row.
    const TPoint expected[8] = {{93, 43},   {246, 43},  {399, 43}, {399, 246},
                                {399, 449}, {246, 449}, {93, 449}, {93, 246}};
    for (int k = 0; k < 8; ++k) {
        TResizeGrip* grip = frame->Grip(k);
        EXPECT_TRUE(grip->Visible()) << k;
        EXPECT_EQ(grip->Tag(), k);
        EXPECT_EQ(grip->Parent(), form.get());
        EXPECT_EQ(TPoint(grip->Left(), grip->Top()), expected[k]) << "handle " << k;
        EXPECT_EQ(grip->Width(), 7);
    }
    EXPECT_EQ(frame->Grip(0)->Cursor(), crSizeNWSE);
    EXPECT_EQ(frame->Grip(2)->Cursor(), crSizeNESW);
    EXPECT_EQ(frame->Grip(1)->Cursor(), crSizeAll);
    EXPECT_EQ(frame->Cursor(), crSizeAll);
    EXPECT_EQ(frame->Tag(), frame::SelfTag);
}

TEST_F(FrameControl, DetachHidesAndParentChangeDetaches) {
    frame->SetControl(nullptr);
    EXPECT_EQ(frame->Control(), nullptr);
    EXPECT_FALSE(frame->Visible());
    for (int k = 0; k < 8; ++k) EXPECT_FALSE(frame->Grip(k)->Visible());

    frame->SetControl(target);
    frame->SetParent(form.get());
    EXPECT_EQ(frame->Control(), nullptr);
    EXPECT_FALSE(frame->Visible());

    // A target without a parent cannot be framed.
    auto* loose = new TImage(form.get());
    frame->SetControl(loose);
    EXPECT_EQ(frame->Control(), loose);
    EXPECT_FALSE(frame->Visible());
}

TEST_F(FrameControl, CornerHandleResizesInProportion) {
    Drag(frame->Grip(4), 10, 3);
    EXPECT_EQ(TargetRect(), (frame::Rect{100, 50, 310, 413}));
    EXPECT_EQ(frame->BoundsRect(), TRect(93, 43, 417, 470));
    EXPECT_FALSE(frame->Dragging());
    // The handles followed the step.
    EXPECT_EQ(frame->Grip(4)->Left(), 93 + 324 - 8);

    Drag(frame->Grip(0), -150, -5);
    // The top-left corner keeps the bottom-right corner of the last geometry, bounded at the origin.
    EXPECT_EQ(TargetRect().Left, 0);
    EXPECT_EQ(TargetRect().Top, 0);
}

TEST_F(FrameControl, BandDragMovesAndHidesHandlesUntilRelease) {
    TControl* band = frame;
    band->OnMouseDown(band, mbLeft, TShiftState(), 20, 20);
    EXPECT_FALSE(frame->Grip(0)->Visible());
    band->OnMouseMove(band, TShiftState(), 20 - 150, 20 - 5);
    EXPECT_EQ(TargetRect(), (frame::Rect{0, 45, 300, 400}));
    EXPECT_FALSE(frame->Grip(3)->Visible());
    // The band moved 100 left (bounded at the origin) and 5 up: the mouse is at (-30, 20) in it.
    band->OnMouseUp(band, mbLeft, TShiftState(), -30, 20);
    EXPECT_TRUE(frame->Grip(3)->Visible());
    EXPECT_EQ(frame->Grip(0)->Left(), -7);
}

TEST_F(FrameControl, ForwardedTargetEventsMoveTheTarget) {
    frame->PtMouseDown(frame, mbLeft, TShiftState(), 50, 60);
    frame->PtMouseMove(frame, TShiftState(), 80, 70);
    frame->PtMouseUp(frame, mbLeft, TShiftState(), 50, 60);
    EXPECT_EQ(TargetRect(), (frame::Rect{130, 60, 300, 400}));
}

TEST_F(FrameControl, UserHandlersRunFirstAndRightButtonDoesNotDrag) {
    std::vector<std::string> calls;
    frame->OnMouseDown = [&](TObject*, TMouseButton b, TShiftState, int, int) {
        calls.push_back("down " + std::to_string(target->Width()));
    };
    frame->OnMouseMove = [&](TObject*, TShiftState, int, int) {
        calls.push_back("move " + std::to_string(target->Width()));
    };
    frame->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { calls.push_back("up"); };

    Drag(frame->Grip(4), 10, 3, mbRight);
    EXPECT_EQ(TargetRect(), (frame::Rect{100, 50, 300, 400}));
    EXPECT_FALSE(frame->Dragging());

    calls.clear();
    Drag(frame->Grip(4), 10, 3);
    // The move handler saw the size before its step.
    EXPECT_EQ(calls, (std::vector<std::string>{"down 300", "move 300", "up"}));
    EXPECT_EQ(target->Width(), 310);
}

TEST_F(FrameControl, HintFollowsMouseAndShrinksOnRelease) {
    frame->SetShowHint(true);
    TResizeGrip* grip = frame->Grip(4);
    grip->OnMouseDown(grip, mbLeft, TShiftState(), 3, 3);
    grip->OnMouseMove(grip, TShiftState(), 13, 6);
    // The handle moved with the step; the hint is placed against the mouse in the handle's new place.
    const TPoint screen = grip->ClientToScreen(TPoint(13, 6));
    THintWindow* hint = frame->HintWindow();
    EXPECT_EQ(hint->Caption(), "LX: 100, TY: 50 W:310 H:413 nwx:10 nhy:3 mx:0 my:0");
    EXPECT_EQ(hint->Left(), screen.X + 9);
    EXPECT_EQ(hint->Top(), screen.Y - 9);
    EXPECT_GT(hint->Width(), 0);
    grip->OnMouseUp(grip, mbLeft, TShiftState(), 13, 6);
    EXPECT_EQ(hint->BoundsRect(), TRect(0, 0, 0, 0));
}

TEST_F(FrameControl, HandlePaintsBlackWithWhiteBorder) {
    TResizeGrip* grip = frame->Grip(0);
    TCanvas* canvas = grip->Canvas();
    // The surface the window layer sizes before each paint.
    canvas->Target()->SetSize(grip->Width(), grip->Height());
    grip->Paint();
    EXPECT_EQ(canvas->Pixels(0, 0), clWhite);
    EXPECT_EQ(canvas->Pixels(6, 6), clWhite);
    EXPECT_EQ(canvas->Pixels(3, 3), clBlack);
    EXPECT_EQ(canvas->Pixels(1, 5), clBlack);
}
