// The head-size line: the operator drags from the head top down to the chin; the line's tilt may turn the
// photo upright, and the crop frame is placed so that the head fills the first slot between its margins.

#include "BusyScope.h"
#include "Buttons.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Graphics.h"
#include "HeadLineMath.h"
#include "RotationMath.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "TResizeCtrl.h"
#include "Unit1.h"
#include "ViewGeometry.h"

namespace {

// The same text appears on the status bar and as the overlay's hint while the head-line mode is
// on.
const char kHeadLineHint[] = "頭頂部と顎をドラッグして結びます";

// Blue, the overlay's transparent colour, over the view's extent.
void ClearLineOverlay(TImage* Overlay, const TImage* View) {
    // The overlay is filled to the view's size, not its own, so it covers whatever part of the
    // photo is shown.
    Overlay->SetTransparent(true);
    TCanvas* canvas = Overlay->Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clBlue);
    canvas->FillRect(TRect(0, 0, View->Width(), View->Height()));
}

}  // namespace

// When the button is raised without a drag, the line overlay is cleared and hidden, and the crop
// frame comes back unchanged with its resize handles.
void TForm1::SpeedButton1Click(TObject* Sender) {
    if (SpeedButton1->Down()) {
        ShowHeadLineMode();
        StatusBar1->Panels()->Items(0)->SetText(kHeadLineHint);
        return;
    }
    SetWorkButtonsEnabled(true);
    TBitmap* overlay = Image2->Picture()->Bitmap();
    TCanvas* canvas = overlay->Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clBlue);
    canvas->FillRect(TRect(0, 0, overlay->Width(), overlay->Height()));
    Image2->Hide();
    Image3->Show();
    BitBtn3->SetEnabled(true);
    ResizeFrame->SetControl(Image3);
}

void TForm1::ShowHeadLineMode() {
    // The resize handles are detached first so that they don't stay on the crop frame while it is
    // hidden.
    ResizeFrame->SetControl(nullptr);
    Image2->SetHint(kHeadLineHint);
    Image2->SetShowHint(true);
    Image2->Show();
    Image3->Hide();
    SetWorkButtonsEnabled(false);
    // This button is enabled after the work buttons are switched off, so the operator can still
    // click it to leave the mode.
    SpeedButton1->SetEnabled(true);
}

void TForm1::Image2MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    // The drag flag is set even outside the mode, and the mouse-up handler clears it again.
    FState.MouseDragging = true;
    if (!SpeedButton1->Down()) return;
    Screen->SetCursor(crSizeAll);
    BeginHeadLine(X, Y);
}

void TForm1::Image2MouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
    if (!SpeedButton1->Down()) return;
    TStatusPanel* panel = StatusBar1->Panels()->Items(1);
    // During a drag the panel shows the start and current points, and otherwise only the pointer.
    if (FState.MouseDragging) {
        TrackHeadLine(X, Y);
        panel->SetText(Format("(%d,%d)-(%d,%d)", FState.LineStartX, FState.LineStartY, X, Y));
    } else {
        panel->SetText(Format("(%d,%d)", X, Y));
    }
}

void TForm1::Image2MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    FState.MouseDragging = false;
    Screen->SetCursor(crDefault);
    if (SpeedButton1->Down()) FinishHeadLine(X, Y);
    // The button is enabled on every release, whether or not the mode is on.
    BitBtn3->SetEnabled(true);
}

void TForm1::BeginHeadLine(int X, int Y) {
    FState.LineStartX = X;
    FState.LineStartY = Y;
}

void TForm1::TrackHeadLine(int X, int Y) {
    ClearLineOverlay(Image2, Image1);
    TBitmap* overlay = Image2->Picture()->Bitmap();
    TCanvas* canvas = overlay->Canvas();
    canvas->Pen()->SetColor(clRed);
    canvas->Pen()->SetWidth(1);
    canvas->MoveTo(FState.LineStartX, FState.LineStartY);
    canvas->LineTo(X, Y);
    // A transparent bitmap takes its bottom-left pixel as the clear colour, so a line drawn across
    // that corner would otherwise turn red transparent.
    canvas->SetPixel(0, overlay->Height() - 1, clBlue);

    const headline::Angle a = headline::LineAngle(FState.LineStartX, FState.LineStartY, X, Y);
    // This value is updated on each move, and the finish step uses the value from the last move.
    FState.TiltTenths = headline::TiltTenths(a.Degrees);
    TStatusPanel* panel = StatusBar1->Panels()->Items(2);
    if (a.Vertical)
        panel->SetText(Format("%f", a.Degrees));
    else
        panel->SetText(Format("R*10=%d", FState.TiltTenths));
}

void TForm1::FinishHeadLine(int X, int Y) {
    const int x0 = FState.LineStartX;
    const int y0 = FState.LineStartY;
    FState.MouseDragging = false;
    Screen->SetCursor(crDefault);
    ClearLineOverlay(Image2, Image1);

    // The photo is turned only when there is a tilt and the operator answers yes.
    if (FState.TiltTenths != 0 &&
        Application->MessageBox(Format("角度が%f度あります。回転させますか？", FState.TiltTenths / 10.0),
                                FState.MessageTitle, MB_YESNO) == IDYES) {
        // When another long operation is running, the method returns here, so no frame is placed.
        if (FState.Busy) return;
        BusyScope busy(FState.Busy);
        // C++ keeps the dividend's sign, so from 0 with a tilt of 25 this gives (0 - 25) %
        // kFullTurn = -25.
        FState.RotationTenths = (FState.RotationTenths - FState.TiltTenths) % rotation::kFullTurn;
        Edit4->SetText(rotation::DisplayText(FState.RotationTenths));
        RotatePhoto(FState.RotationTenths);
        ShowMemoryStatus();
    }

    headline::FrameSetup setup;
    const LAYOUT_INFO& slot = FState.LayoutInfo[0];
    setup.SlotHeight = slot.height;
    setup.Hny = slot.hny;
    setup.Bny = slot.bny;
    setup.AspectWidth = FState.Limits.FrameAspectWidth;
    setup.AspectHeight = FState.Limits.FrameAspectHeight;
    // The slot limits are converted from photo pixels to view pixels, and one is added to each.
    setup.MinWidth = view::ToView(FState.Limits.MaxSlotWidth, FState.ViewSide, FState.PhotoLongSide) + 1;
    setup.MinHeight = view::ToView(FState.Limits.MaxSlotHeight, FState.ViewSide, FState.PhotoLongSide) + 1;
    setup.ScrollX = ScrollBox1->HorzScrollBar()->Position();
    setup.ScrollY = ScrollBox1->VertScrollBar()->Position();
    // The frame is built from the press point and the release point.
    const headline::Frame f = headline::FrameForLine(x0, y0, X, Y, setup);
    // If the overlay can't be allocated, the buttons come back but the mode stays down and the
    // line overlay stays shown.
    if (!FrameCropOverlay(f.Left, f.Top, f.Width, f.Height)) {
        SetWorkButtonsEnabled(true);
        return;
    }

    ArmCropFrame();
    Image3->Show();
    ResizeFrame->SetControl(Image3);

    SetWorkButtonsEnabled(true);
    Image2->Hide();
    // The button is raised in code, which ends the mode.
    SpeedButton1->SetDown(false);
}
