// The square photo view, the zoom and the crop frame laid over the photo.

#include <algorithm>

#include "BusyScope.h"
#include "Buttons.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Graphics.h"
#include "ResultCodes.h"
#include "StdCtrls.h"
#include "TResizeCtrl.h"
#include "Unit1.h"
#include "AreaShrink.h"
#include "ViewGeometry.h"

namespace {

// A fresh 24-bit picture of the given size for an image; false when there is no memory for it.
bool NewPicture(TImage* Image, int Width, int Height, TColor Fill) {
    try {
        TBitmap bitmap;
        bitmap.SetPixelFormat(pf24bit);
        // Filled whole below.
        bitmap.SetSizeForOverwrite(Width, Height);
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
    int opened = result::Ok;
    // The box names a want of memory; the photo is in the workspace only if it was loaded before.
    if (MakingBitmaps([&] { opened = LoadAndShowPhoto(Path, Recentre); })) return opened;
    return result::NoPhotoMemory;
}

int TForm1::LoadAndShowPhoto(const std::string& Path, bool Recentre) {
    if (LoadPhotoFile(this, Path) != result::Ok) return result::PhotoNotLoaded;

    ScrollBox1->HorzScrollBar()->SetPosition(0);
    ScrollBox1->VertScrollBar()->SetPosition(0);
    ScrollBox1->Repaint();
    Application->ProcessMessages();

    DrawPhotoToView(FState.PhotoBitmap.get());
    if (FState.RotationTenths != 0) RotatePhoto(FState.RotationTenths);
    StatusBar1->Panels()->Items(1)->SetText(Path);
    SetupCropFrame(Recentre);
    return result::Ok;
}

int TForm1::DrawPhotoToView(TBitmap* Source) {
    const bool zoomed = ComboBox1->ItemIndex() > 0;
    const int d =
        view::ViewSideFor(ScrollBox1->ClientWidth(), ScrollBox1->ClientHeight(), zoomed, FState.ZoomPercent);
    Image1->SetWidth(d);
    Image1->SetHeight(d);
    FState.ViewSide = d;

    // Image2, the head-size line overlay, starts empty with every photo.
    if (!NewPicture(Image1, d, d, clBlack) || !NewPicture(Image2, d, d, clBlack)) {
        Application->MessageBox(kOutOfMemoryText, kOutOfMemoryTitle, MB_OK);
        return result::NoViewMemory;
    }

    const int sw = Source->Width();
    const int sh = Source->Height();
    int fw, fh;
    view::FittedSize(sw, sh, d, fw, fh);
    FState.PhotoLongSide = std::max(sw, sh);

    Source->SetTransparent(false);
    if (Source == FState.PhotoBitmap.get() && TakenOver.ViewReady &&
        TakenOver.PhotoStamp == FState.PhotoBitmap->ChangeStamp() && TakenOver.ViewSide == d &&
        TakenOver.View.Width() == fw && TakenOver.View.Height() == fh) {
        // Reduced ahead with the photo; the reduction's pump stays.
        FState.ViewBitmap->SwapPixels(TakenOver.View);
        TakenOver.ViewReady = false;
        FState.ViewBitmap->SetPixelFormat(pf24bit);
        FState.ViewBitmap->SetTransparent(false);
        Application->ProcessMessages();
    } else {
        // The copy of the source that is reduced in place: a reduction the source passes reads it
        // straight instead.
        if (ShrinkRefusal(sw, sh, fw, fh) != 0) FState.ViewBitmap->Assign(Source);
        FState.ViewBitmap->SetPixelFormat(pf24bit);
        FState.ViewBitmap->SetTransparent(false);
        // The reduction refuses pictures smaller than the view, among others; they are stretched instead.
        const int code = ShrinkRefusal(sw, sh, fw, fh) == 0
                             ? HighQualityShrink(Source, FState.ViewBitmap.get(), fw, fh)
                             : HighQualityShrink(FState.ViewBitmap.get(), FState.ViewBitmap.get(), fw, fh);
        if (code != result::Ok) {
            FState.ViewBitmap->SetSize(fw, fh);
            FState.ViewBitmap->SetPixelFormat(pf24bit);
            FState.ViewBitmap->Canvas()->StretchDraw(TRect(0, 0, fw, fh), Source);
        }
    }
    Image1->Canvas()->Draw((d - fw) / 2, (d - fh) / 2, FState.ViewBitmap.get());

    Image2->SetWidth(Image1->Width());
    Image2->SetHeight(Image1->Height());
    ShowMemoryStatus();
    return result::Ok;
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
        Image3->SetWidth(view::ToView(FState.Limits.MaxSlotWidth, FState.ViewSide, FState.PhotoLongSide));
        Image3->SetHeight(view::ToView(FState.Limits.MaxSlotHeight, FState.ViewSide, FState.PhotoLongSide));
        Image3->SetTop((Image1->Height() - Image3->Height()) / 2);
        Image3->SetLeft((Image1->Width() - Image3->Width()) / 2);
    }

    if (!NewOverlayPicture(Image3->Width(), Image3->Height())) {
        Application->MessageBox(kOutOfMemoryText, kOutOfMemoryTitle, MB_OK);
        return false;
    }
    Image3->Invalidate();
    Application->ProcessMessages();

    Image3->SetTransparent(true);
    PaintOverlay(SetOverlayRect(0, 0, Image3->Width(), Image3->Height()));
    Image3->Show();

    ArmCropFrame();
    ResizeFrame->SetControl(Image3);
    ResizeFrame->SetShowHint(false);
    return true;
}

// The overlay convention: blue is the transparent colour, the frame is red, and the bottom-left pixel,
// which the image takes as its transparent colour, is set blue last.
void TForm1::PaintOverlay(const TRect& Frame) {
    TBitmap* picture = Image3->Picture()->Bitmap();
    // A frame without a picture (NewOverlayPicture) has nothing to paint.
    if (picture->Empty()) return;
    TCanvas* canvas = picture->Canvas();
    const int w = picture->Width();
    const int h = picture->Height();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clBlue);
    canvas->FillRect(TRect(0, 0, w, h));
    canvas->Brush()->SetColor(clRed);
    canvas->FrameRect(Frame);
    canvas->SetPixel(0, h - 1, clBlue);
}

bool TForm1::NewOverlayPicture(int Width, int Height) {
    // A frame larger than any picture (the largest slot at the view scale of a photo a few pixels across)
    // goes without one: it still marks the crop over a view far smaller than itself, and memory is not
    // what it lacks.
    if (!BitmapSizeFits(Width, Height)) {
        Image3->Picture()->Assign(static_cast<const TBitmap*>(nullptr));
        return true;
    }
    return NewPicture(Image3, Width, Height, clBlue);
}

TRect TForm1::SetOverlayRect(int Left, int Top, int Right, int Bottom) {
    FState.OverlayRect[0] = Left;
    FState.OverlayRect[1] = Top;
    FState.OverlayRect[2] = Right;
    FState.OverlayRect[3] = Bottom;
    return TRect(Left, Top, Right, Bottom);
}

// The frame keeps the slot's proportions, grows to five times the largest slot and stays on the view.
void TForm1::ArmCropFrame() {
    ResizeFrame->SetXYSize(this,
                           view::ToView(FState.Limits.FrameMaxWidth, FState.ViewSide, FState.PhotoLongSide),
                           view::ToView(FState.Limits.FrameMaxHeight, FState.ViewSide, FState.PhotoLongSide),
                           view::ToView(FState.Limits.MaxSlotWidth, FState.ViewSide, FState.PhotoLongSide),
                           view::ToView(FState.Limits.MaxSlotHeight, FState.ViewSide, FState.PhotoLongSide),
                           Image1->Width(), Image1->Height(), true);
}

void TForm1::ComboBox1Change(TObject* Sender) {
    if (FState.Busy) return;
    BusyScope busy(FState.Busy);

    FState.PrevZoomPercent = FState.ZoomPercent;
    const int index = ComboBox1->ItemIndex();
    FState.ZoomPercent = view::ZoomPercentOf(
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

    OpenPhoto(FState.PhotoPath, false);
    ScrollBox1->Invalidate();
    Application->ProcessMessages();

    left -= ScrollBox1->HorzScrollBar()->Position();
    top -= ScrollBox1->VertScrollBar()->Position();
    Image3->SetWidth(view::Rezoom(width, FState.ZoomPercent, FState.PrevZoomPercent));
    Image3->SetHeight(view::Rezoom(height, FState.ZoomPercent, FState.PrevZoomPercent));
    Image3->SetTop(view::Rezoom(top, FState.ZoomPercent, FState.PrevZoomPercent));
    Image3->SetLeft(view::Rezoom(left, FState.ZoomPercent, FState.PrevZoomPercent));
    Image3->Hide();
    Image3->Invalidate();
    Application->ProcessMessages();

    const int w = Image3->Width();
    const int h = Image3->Height();
    if (!NewOverlayPicture(w, h)) {
        Application->MessageBox(kOutOfMemoryText, kOutOfMemoryTitle, MB_OK);
        SetWorkButtonsEnabled(true);
        return;
    }
    SetOverlayRect(0, 0, w, h);
    Image3->SetTransparent(true);
    // One row shorter than the other overlays: the bottom line lies on the second-last row.
    PaintOverlay(TRect(0, 0, w, h - 1));

    ArmCropFrame();
    Image3->Show();
    ResizeFrame->SetControl(Image3);
}

void TForm1::ResizeFrameMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    FState.MouseDragging = true;
}

void TForm1::ResizeFrameMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    FState.MouseDragging = false;
}

// Runs before the control's own step, so the overlay has the frame's size before that step.
void TForm1::ResizeFrameMouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
    if (!FState.MouseDragging) return;
    const int w = Image3->Width();
    const int h = Image3->Height();
    const TRect frame = SetOverlayRect(0, 0, w, h);
    if (!BitmapSizeFits(w, h)) {
        // Grown past any picture: the frame goes on without one, as NewOverlayPicture leaves it.
        Image3->Picture()->Assign(static_cast<const TBitmap*>(nullptr));
        return;
    }
    TBitmap* picture = Image3->Picture()->Bitmap();
    picture->SetSize(w, h);
    picture->SetPixelFormat(pf24bit);
    PaintOverlay(frame);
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
