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

const char kHeadLineHint[] = "頭頂部と顎をドラッグして結びます";

// Blue, the overlay's transparent colour, over the view's extent.
void ClearLineOverlay(TForm1& Form) {
    Form.Image2->SetTransparent(true);
    TCanvas* canvas = Form.Image2->Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clBlue);
    canvas->FillRect(TRect(0, 0, Form.Image1->Width(), Form.Image1->Height()));
}

}  // namespace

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
    ResizeFrame->SetControl(nullptr);
    Image2->SetHint(kHeadLineHint);
    Image2->SetShowHint(true);
    Image2->Show();
    Image3->Hide();
    SetWorkButtonsEnabled(false);
    SpeedButton1->SetEnabled(true);
}

void TForm1::Image2MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    MouseDragging = true;
    if (!SpeedButton1->Down()) return;
    Screen->SetCursor(crSizeAll);
    BeginHeadLine(X, Y);
}

void TForm1::Image2MouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
    if (!SpeedButton1->Down()) return;
    TStatusPanel* panel = StatusBar1->Panels()->Items(1);
    if (MouseDragging) {
        TrackHeadLine(X, Y);
        panel->SetText(Format("(%d,%d)-(%d,%d)", LineStartX, LineStartY, X, Y));
    } else {
        panel->SetText(Format("(%d,%d)", X, Y));
    }
}

void TForm1::Image2MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    MouseDragging = false;
    Screen->SetCursor(crDefault);
    if (SpeedButton1->Down()) FinishHeadLine(X, Y);
    BitBtn3->SetEnabled(true);
}

void TForm1::BeginHeadLine(int X, int Y) {
    LineStartX = X;
    LineStartY = Y;
}

void TForm1::TrackHeadLine(int X, int Y) {
    ClearLineOverlay(*this);
    TBitmap* overlay = Image2->Picture()->Bitmap();
    TCanvas* canvas = overlay->Canvas();
    canvas->Pen()->SetColor(clRed);
    canvas->Pen()->SetWidth(1);
    canvas->MoveTo(LineStartX, LineStartY);
    canvas->LineTo(X, Y);
    canvas->SetPixel(0, overlay->Height() - 1, clBlue);

    const headline::Angle a = headline::LineAngle(LineStartX, LineStartY, X, Y);
    TiltTenths = headline::TiltTenths(a.Degrees);
    TStatusPanel* panel = StatusBar1->Panels()->Items(2);
    if (a.Vertical)
        panel->SetText(Format("%f", a.Degrees));
    else
        panel->SetText(Format("R*10=%d", TiltTenths));
}

void TForm1::FinishHeadLine(int X, int Y) {
    const int x0 = LineStartX;
    const int y0 = LineStartY;
    MouseDragging = false;
    Screen->SetCursor(crDefault);
    ClearLineOverlay(*this);

    if (TiltTenths != 0 &&
        Application->MessageBox(Format("角度が%f度あります。回転させますか？", TiltTenths / 10.0),
                                MessageTitle, MB_YESNO) == IDYES) {
        if (Busy) return;
        BusyScope busy(Busy);
        RotationTenths = (RotationTenths - TiltTenths) % rotation::kFullTurn;
        Edit4->SetText(rotation::DisplayText(RotationTenths));
        RotatePhoto(RotationTenths);
        ShowMemoryStatus();
    }

    headline::FrameSetup setup;
    const LAYOUT_INFO& slot = LayoutInfo[0];
    setup.SlotHeight = slot.height;
    setup.Hny = slot.hny;
    setup.Bny = slot.bny;
    setup.AspectWidth = FrameAspectWidth;
    setup.AspectHeight = FrameAspectHeight;
    setup.MinWidth = view::ToView(MaxSlotWidth, ViewSide, PhotoLongSide) + 1;
    setup.MinHeight = view::ToView(MaxSlotHeight, ViewSide, PhotoLongSide) + 1;
    setup.ScrollX = ScrollBox1->HorzScrollBar()->Position();
    setup.ScrollY = ScrollBox1->VertScrollBar()->Position();
    const headline::Frame f = headline::FrameForLine(x0, y0, X, Y, setup);
    if (!FrameCropOverlay(f.Left, f.Top, f.Width, f.Height)) {
        SetWorkButtonsEnabled(true);
        return;
    }

    ArmCropFrame();
    Image3->Show();
    ResizeFrame->SetControl(Image3);

    SetWorkButtonsEnabled(true);
    Image2->Hide();
    SpeedButton1->SetDown(false);
}
