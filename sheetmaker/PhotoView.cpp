// The square photo view, the zoom and the crop frame laid over the photo.

#include <algorithm>

#include "BusyScope.h"
#include "Buttons.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Graphics.h"
#include "StdCtrls.h"
#include "TResizeCtrl.h"
#include "Unit1.h"
#include "AreaShrink.h"
#include "ViewGeometry.h"

namespace {

// The overlay convention: blue is the transparent colour, the frame is red, and the bottom-left pixel,
// which the image takes as its transparent colour, is set blue last.
void PaintOverlay(TImage* Overlay, const TRect& Frame) {
    TCanvas* canvas = Overlay->Picture()->Bitmap()->Canvas();
    const int w = Overlay->Picture()->Bitmap()->Width();
    const int h = Overlay->Picture()->Bitmap()->Height();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clBlue);
    canvas->FillRect(TRect(0, 0, w, h));
    canvas->Brush()->SetColor(clRed);
    canvas->FrameRect(Frame);
    canvas->SetPixel(0, h - 1, clBlue);
}

// A fresh 24-bit picture of the given size for an image; false when there is no memory for it.
bool NewPicture(TImage* Image, int Width, int Height, TColor Fill) {
    try {
        TBitmap bitmap;
        bitmap.SetPixelFormat(pf24bit);
        bitmap.SetSize(Width, Height);
        bitmap.Canvas()->Brush()->SetColor(Fill);
        bitmap.Canvas()->FillRect(TRect(0, 0, Width, Height));
        Image->Picture()->Assign(&bitmap);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

int TForm1::OpenPhoto(const std::string& Path, bool Recentre) {
    if (LoadPhotoFile(this, Path) != 0) return -1;

    ScrollBox1->HorzScrollBar()->SetPosition(0);
    ScrollBox1->VertScrollBar()->SetPosition(0);
    ScrollBox1->Repaint();
    Application->ProcessMessages();

    DrawPhotoToView(PhotoBitmap);
    if (RotationTenths != 0) RotatePhoto(RotationTenths);
    StatusBar1->Panels()->Items(1)->SetText(Path);
    SetupCropFrame(Recentre);
    return 0;
}

int TForm1::DrawPhotoToView(TBitmap* Source) {
    const bool zoomed = ComboBox1->ItemIndex() > 0;
    const int d =
        view::ViewSideFor(ScrollBox1->ClientWidth(), ScrollBox1->ClientHeight(), zoomed, ZoomPercent);
    Image1->SetWidth(d);
    Image1->SetHeight(d);
    ViewSide = d;

    // Image2, the head-size line overlay, starts empty with every photo.
    if (!NewPicture(Image1, d, d, clBlack) || !NewPicture(Image2, d, d, clBlack)) {
        Application->MessageBox(kOutOfMemoryText, kOutOfMemoryTitle, MB_OK);
        return -1;
    }

    const int sw = Source->Width();
    const int sh = Source->Height();
    int fw, fh;
    view::FittedSize(sw, sh, d, fw, fh);
    PhotoLongSide = std::max(sw, sh);

    Source->SetTransparent(false);
    if (Source == PhotoBitmap && Prepared.ViewReady && Prepared.PhotoStamp == PhotoBitmap->ChangeStamp() &&
        Prepared.ViewSide == d && Prepared.View.Width() == fw && Prepared.View.Height() == fh) {
        // Reduced ahead with the photo; the reduction's pump stays.
        ViewBitmap->SwapPixels(Prepared.View);
        Prepared.ViewReady = false;
        ViewBitmap->SetPixelFormat(pf24bit);
        ViewBitmap->SetTransparent(false);
        Application->ProcessMessages();
    } else {
        // The copy of the source that is reduced in place: a reduction the source passes reads it
        // straight instead.
        if (ShrinkRefusal(sw, sh, fw, fh) != 0) ViewBitmap->Assign(Source);
        ViewBitmap->SetPixelFormat(pf24bit);
        ViewBitmap->SetTransparent(false);
        // The reduction refuses pictures smaller than the view, among others; they are stretched instead.
        const int code = ShrinkRefusal(sw, sh, fw, fh) == 0
                             ? HighQualityShrink(Source, ViewBitmap, fw, fh)
                             : HighQualityShrink(ViewBitmap, ViewBitmap, fw, fh);
        if (code != 0) {
            ViewBitmap->SetSize(fw, fh);
            ViewBitmap->SetPixelFormat(pf24bit);
            ViewBitmap->Canvas()->StretchDraw(TRect(0, 0, fw, fh), Source);
        }
    }
    Image1->Canvas()->Draw((d - fw) / 2, (d - fh) / 2, ViewBitmap);

    Image2->SetWidth(Image1->Width());
    Image2->SetHeight(Image1->Height());
    ShowMemoryStatus();
    return 0;
}

void TForm1::SetupCropFrame(bool Recentre) {
    Image1->Show();
    if (PlaceCropOverlay(Recentre)) SetWorkButtonsEnabled(true);
}

bool TForm1::PlaceCropOverlay(bool Recentre) {
    ResizeFrame->SetControl(nullptr);
    Image3->Show();
    BitBtn3->SetEnabled(true);

    if (Recentre) {
        Image3->SetWidth(view::ToView(MaxSlotWidth, ViewSide, PhotoLongSide));
        Image3->SetHeight(view::ToView(MaxSlotHeight, ViewSide, PhotoLongSide));
        Image3->SetTop((Image1->Height() - Image3->Height()) / 2);
        Image3->SetLeft((Image1->Width() - Image3->Width()) / 2);
    }

    if (!NewPicture(Image3, Image3->Width(), Image3->Height(), clBlue)) {
        Application->MessageBox(kOutOfMemoryText, kOutOfMemoryTitle, MB_OK);
        return false;
    }
    Image3->Invalidate();
    Application->ProcessMessages();

    Image3->SetTransparent(true);
    OverlayRect[0] = 0;
    OverlayRect[1] = 0;
    OverlayRect[2] = Image3->Width();
    OverlayRect[3] = Image3->Height();
    PaintOverlay(Image3, TRect(OverlayRect[0], OverlayRect[1], OverlayRect[2], OverlayRect[3]));
    Image3->Show();

    ArmCropFrame();
    ResizeFrame->SetControl(Image3);
    ResizeFrame->SetShowHint(false);
    return true;
}

// The frame keeps the slot's proportions, grows to five times the largest slot and stays on the view.
void TForm1::ArmCropFrame() {
    ResizeFrame->SetXYSize(this, view::ToView(FrameMaxWidth, ViewSide, PhotoLongSide),
                           view::ToView(FrameMaxHeight, ViewSide, PhotoLongSide),
                           view::ToView(MaxSlotWidth, ViewSide, PhotoLongSide),
                           view::ToView(MaxSlotHeight, ViewSide, PhotoLongSide), Image1->Width(),
                           Image1->Height(), true);
}

void TForm1::ComboBox1Change(TObject* Sender) {
    if (Busy) return;
    BusyScope busy(Busy);

    PrevZoomPercent = ZoomPercent;
    const int index = ComboBox1->ItemIndex();
    ZoomPercent = view::ZoomPercentOf(
        index >= 0 && index < ComboBox1->Items().Count() ? ComboBox1->Items()[index].c_str() : nullptr);

    // The frame's place in content pixels, so that it survives the view being scrolled back to 0.
    int left = Image3->Left() + ScrollBox1->HorzScrollBar()->Position();
    int top = Image3->Top() + ScrollBox1->VertScrollBar()->Position();
    const int width = Image3->Width();
    const int height = Image3->Height();

    ResizeFrame->SetControl(nullptr);
    Image3->Hide();
    Image1->SetShowHint(false);
    Application->ProcessMessages();

    OpenPhoto(PhotoPath, false);
    ScrollBox1->Invalidate();
    Application->ProcessMessages();

    left -= ScrollBox1->HorzScrollBar()->Position();
    top -= ScrollBox1->VertScrollBar()->Position();
    Image3->SetWidth(view::Rezoom(width, ZoomPercent, PrevZoomPercent));
    Image3->SetHeight(view::Rezoom(height, ZoomPercent, PrevZoomPercent));
    Image3->SetTop(view::Rezoom(top, ZoomPercent, PrevZoomPercent));
    Image3->SetLeft(view::Rezoom(left, ZoomPercent, PrevZoomPercent));
    Image3->Hide();
    Image3->Invalidate();
    Application->ProcessMessages();

    const int w = Image3->Width();
    const int h = Image3->Height();
    if (!NewPicture(Image3, w, h, clBlue)) {
        Application->MessageBox(kOutOfMemoryText, kOutOfMemoryTitle, MB_OK);
        SetWorkButtonsEnabled(true);
        return;
    }
    OverlayRect[0] = 0;
    OverlayRect[1] = 0;
    OverlayRect[2] = w;
    OverlayRect[3] = h;
    Image3->SetTransparent(true);
    // One row shorter than the other overlays: the bottom line lies on the second-last row.
    PaintOverlay(Image3, TRect(0, 0, w, h - 1));

    ArmCropFrame();
    Image3->Show();
    ResizeFrame->SetControl(Image3);
}

void TForm1::ResizeFrameMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    MouseDragging = true;
}

void TForm1::ResizeFrameMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    MouseDragging = false;
}

// Runs before the control's own step, so the overlay has the frame's size before that step.
void TForm1::ResizeFrameMouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
    if (!MouseDragging) return;
    const int w = Image3->Width();
    const int h = Image3->Height();
    TBitmap* picture = Image3->Picture()->Bitmap();
    picture->SetSize(w, h);
    picture->SetPixelFormat(pf24bit);
    OverlayRect[0] = 0;
    OverlayRect[1] = 0;
    OverlayRect[2] = w;
    OverlayRect[3] = h;
    PaintOverlay(Image3, TRect(0, 0, w, h));
}

void TForm1::Image3MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (ResizeFrame->Control() == Image3) ResizeFrame->PtMouseDown(ResizeFrame, Button, Shift, X, Y);
}

void TForm1::Image3MouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
    if (ResizeFrame->Control() == Image3) ResizeFrame->PtMouseMove(ResizeFrame, Shift, X, Y);
}

void TForm1::Image3MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (ResizeFrame->Control() == Image3) ResizeFrame->PtMouseUp(ResizeFrame, Button, Shift, X, Y);
}
