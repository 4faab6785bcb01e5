// The crop frame fitted to a detected face, the head-top scan against the background colour and the pick
// of that colour from the view.

#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "FaceFrame.h"
#include "Forms.h"
#include "Graphics.h"
#include "ResultCodes.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "Unit1.h"
#include "Unit2.h"

namespace {

face::ViewSetup ViewOf(const TForm1& Form) {
    face::ViewSetup v;
    const MainWindowState& state = Form.State();
    v.ViewSide = state.ViewSide;
    v.LongSide = state.PhotoLongSide;
    v.ScrollX = Form.ScrollBox1->HorzScrollBar()->Position();
    v.ScrollY = Form.ScrollBox1->VertScrollBar()->Position();
    v.ViewWidth = Form.Image1->Width();
    v.ViewHeight = Form.Image1->Height();
    v.MaxSlotWidth = state.Limits.MaxSlotWidth;
    v.MaxSlotHeight = state.Limits.MaxSlotHeight;
    v.AspectWidth = state.Limits.FrameAspectWidth;
    v.AspectHeight = state.Limits.FrameAspectHeight;
    return v;
}

face::SlotShape SlotShapeOf(const LAYOUT_INFO& Slot) {
    return face::SlotShape{Slot.height, Slot.width, Slot.hny, Slot.bny};
}

}  // namespace

bool TForm1::IsFaceFrameValid(TObject* Sender, int L, int T, int R, int B, int W, int H) {
    face::SamplePoint sample;
    const bool valid = face::FrameValid(CaptureHeadTopSetup(), *FState.SquarePhotoBitmap,
                                        face::Box{L, T, R, B}, W, H, sample);
    DrawSampleDot(sample);
    return valid;
}

face::HeadTopSetup TForm1::CaptureHeadTopSetup() {
    face::HeadTopSetup s;
    s.Tolerance = Form2->BackgroundTolerance();
    s.Share = Form2->BackgroundShare();
    s.UseSwatch = CheckBox5->Checked();
    if (s.UseSwatch) {
        const TColor c = ColorToRGB(Image4->Canvas()->Pixels(0, 0));
        s.SwatchR = c & 0xFF;
        s.SwatchG = (c >> 8) & 0xFF;
        s.SwatchB = (c >> 16) & 0xFF;
    }
    s.CorrectByHeadTop = Form2->CorrectHeadTop();
    s.HaarTop = FState.HaarTop;
    s.HaarBottom = FState.HaarBottom;
    s.Slot = SlotShapeOf(FState.LayoutInfo[0]);
    s.LongSide = FState.PhotoLongSide;
    return s;
}

void TForm1::DrawSampleDot(const face::SamplePoint& Sample) {
    // Where the colour was taken, on the view, when the recognition's results are shown.
    if (Sample.X < 0 || !Form2->ShowRecognitionResults()) return;
    const int point = PhotoToViewPoint(Sample.X, Sample.Y);
    const int vx = point / 65536;
    const int vy = point % 65536;
    TCanvas* view = Image1->Canvas();
    view->Brush()->SetStyle(bsSolid);
    view->Brush()->SetColor(clBlue);
    view->FillRect(TRect(vx, vy, vx + 2, vy + 2));
}

face::PhotoFrame TForm1::FitFaceToSlot(TObject* Sender, const face::Box& Face, int ChinY) {
    int x1, x2;
    face::SearchBand(Face, FState.PhotoLongSide, x1, x2);
    // The head-top row is found even when the correction is off: the diagnostic boxes show it.
    const int ht = FindHeadTopByBackground(Sender, x1, x2, Face.T, FState.SquarePhotoBitmap.get());
    const face::Correction rule =
        Form2->CorrectHeadTop() ? face::Correction::WhenFaceTopBelow : face::Correction::Off;
    const int chin = Form2->ChinAsWell() ? ChinY : -1;
    return face::FitFrame(Face, ht, rule, chin, FState.HaarTop, FState.HaarBottom,
                          SlotShapeOf(FState.LayoutInfo[0]));
}

int TForm1::PlaceFaceFrame(const face::PhotoFrame& Fit) {
    face::ViewRect placed, frame;
    face::ViewFrame(Fit, ViewOf(*this), placed, frame);
    StatusBar1->Panels()->Items(2)->SetText(Format("(%d,%d)-(%d,%d)", placed.Left, placed.Top,
                                                   placed.Left + placed.Width, placed.Top + placed.Height));
    Application->ProcessMessages();

    return FrameCropOverlay(frame.Left, frame.Top, frame.Width, frame.Height) ? result::Ok
                                                                              : result::NoOverlayMemory;
}

bool TForm1::FrameCropOverlay(int Left, int Top, int Width, int Height) {
    Image3->SetWidth(Width);
    Image3->SetHeight(Height);
    Image3->SetTop(Top);
    Image3->SetLeft(Left);
    try {
        TBitmap picture;
        picture.SetPixelFormat(pf24bit);
        // Filled whole with the transparent blue below.
        picture.SetSizeForOverwrite(Width, Height);
        Image3->Picture()->Assign(&picture);
    } catch (const std::exception&) {
        Application->MessageBox(kOutOfMemoryText, kOutOfMemoryTitle, MB_OK);
        return false;
    }
    // The overlay convention: blue is transparent, the frame red, the bottom-left pixel blue last.
    TCanvas* canvas = Image3->Picture()->Bitmap()->Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clBlue);
    canvas->FillRect(TRect(0, 0, Width, Height));
    SetOverlayRect(0, 0, Width, Height);
    Image3->SetTransparent(true);
    canvas->Brush()->SetColor(clRed);
    canvas->FrameRect(TRect(0, 0, Width, Height));
    canvas->SetPixel(0, Height - 1, clBlue);
    Image3->SetTransparent(true);
    return true;
}

int TForm1::PhotoToViewPoint(int X, int Y) { return face::PackViewPoint(X, Y, ViewOf(*this)); }

// Reads the bitmap's rows directly rather than packing the whole square photo into the pixel buffer first:
// the same colours, without a full repack for every face rectangle judged.
int TForm1::FindHeadTopByBackground(TObject* Sender, int X1, int X2, int YStart, TBitmap* Bitmap) {
    face::SamplePoint sample;
    const int ht = face::FindHeadTop(CaptureHeadTopSetup(), *Bitmap, X1, X2, YStart, sample);
    DrawSampleDot(sample);
    return ht;
}

void TForm1::CheckBox5Click(TObject* Sender) {
    if (CheckBox5->Checked()) {
        if (FState.Busy) return;
        // Held across events, from this tick to the click on the view (or the untick): no scope spans
        // that, so the pick sets and clears the flag itself.
        FState.Busy = true;
        Screen->SetCursor(crHandPoint);
        FState.PickingBackColor = true;
        StatusBar1->Panels()->Items(2)->SetText("画面をクリックしてください");
        Application->MessageBox("画像上（赤枠以外）で背景色を指定する位置でクリックしてください",
                                FState.MessageTitle, MB_OK);
        return;
    }
    // Only the pick mode's own hold on the busy flag is released: unticking the box while another long
    // operation runs must not clear that operation's flag.
    if (FState.PickingBackColor) FState.Busy = false;
    FState.PickingBackColor = false;
    Screen->SetCursor(crDefault);
}

void TForm1::Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (!FState.PickingBackColor) return;
    const TColor picked = Image1->Canvas()->Pixels(X, Y);
    TCanvas* swatch = Image4->Canvas();
    swatch->Brush()->SetStyle(bsSolid);
    swatch->Brush()->SetColor(picked);
    swatch->FillRect(TRect(0, 0, Image4->Width(), Image4->Height()));
    FState.PickingBackColor = false;
    FState.Busy = false;
    Screen->SetCursor(crDefault);
}
