// The rotation commands: every turn is made afresh from the untouched photo, so steps never pile up
// smoothing or sharpening.

#include <algorithm>

#include "BusyScope.h"
#include "Buttons.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Graphics.h"
#include "RotationMath.h"
#include "StdCtrls.h"
#include "TResizeCtrl.h"
#include "Unit1.h"
#include "ViewGeometry.h"

namespace {

// Puts the remembered pointer shape back when the turn ends, also when an error cuts it short.
class CursorRestore {
  public:
    explicit CursorRestore(TCursor Saved) : saved_(Saved) {}
    ~CursorRestore() { Screen->SetCursor(saved_); }
    CursorRestore(const CursorRestore&) = delete;
    CursorRestore& operator=(const CursorRestore&) = delete;

  private:
    TCursor saved_;
};

void FillBitmap(TBitmap* Bitmap, TColor Colour) {
    TCanvas* canvas = Bitmap->Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Colour);
    canvas->FillRect(Rect(0, 0, Bitmap->Width(), Bitmap->Height()));
}

}  // namespace

void TForm1::RunRotationCommand(int NewTenths) {
    if (Busy) return;
    BusyScope busy(Busy);
    RotationTenths = NewTenths;
    RotatePhoto(RotationTenths);
    Edit4->SetText(rotation::DisplayText(RotationTenths));
    ShowMemoryStatus();
}

void TForm1::RotatePhoto(int AngleTenths) {
    const TCursor saved = Screen->Cursor();
    ResizeFrame->SetControl(nullptr);
    Image3->Hide();
    Application->ProcessMessages();
    Screen->SetCursor(crHourGlass);

    PhotoBitmap->SetPixelFormat(pf24bit);
    WorkBitmap->SetPixelFormat(pf24bit);
    RotatedBitmap->SetPixelFormat(pf24bit);
    const int angle = rotation::Normalised(AngleTenths);

    {
        CursorRestore restore(saved);
        const int side = std::max(PristineBitmap->Width(), PristineBitmap->Height());
        RotatedBitmap->SetSize(side, side);
        RotatedBitmap->SetTransparent(false);
        FillBitmap(RotatedBitmap, clWhite);
        if (RotateBitmapSmooth(PristineBitmap, RotatedBitmap, angle) != 0) {
            // A square beyond the pixel buffer cannot be turned. Rather than a blank square as view and
            // crop source, the photo stays unturned on its black square, as it was loaded.
            int x, y;
            view::SquareOffset(PristineBitmap->Width(), PristineBitmap->Height(), x, y);
            FillBitmap(RotatedBitmap, clBlack);
            RotatedBitmap->Canvas()->Draw(x, y, PristineBitmap);
        }

        // The crop source takes the turn before any sharpening.
        SquarePhotoBitmap->SetSize(side, side);
        SquarePhotoBitmap->SetPixelFormat(pf24bit);
        SquarePhotoBitmap->SetTransparent(false);
        SquarePhotoBitmap->Canvas()->Draw(0, 0, RotatedBitmap);

        TCanvas* view = Image1->Canvas();
        view->Brush()->SetStyle(bsSolid);
        view->Brush()->SetColor(clGray);
        view->FillRect(Rect(0, 0, Image1->Width(), Image1->Height()));
        if (CheckBox1->Checked()) SharpenBitmap(RotatedBitmap);
        DrawPhotoToView(RotatedBitmap);
    }

    StatusBar1->Panels()->Items(2)->SetText(rotation::StatusText(angle));
    Image3->Show();
    Application->ProcessMessages();
    // The frame keeps its place and size; only its limits follow the new view scale.
    ArmCropFrame();
    ResizeFrame->SetControl(Image3);
}

void TForm1::BitBtn4Click(TObject* /*Sender*/) {
    RunRotationCommand(rotation::Stepped(RotationTenths, -900));
}

void TForm1::BitBtn5Click(TObject* /*Sender*/) { RunRotationCommand(rotation::Stepped(RotationTenths, 900)); }

void TForm1::BitBtn6Click(TObject* /*Sender*/) { RunRotationCommand(rotation::Stepped(RotationTenths, -1)); }

void TForm1::BitBtn7Click(TObject* /*Sender*/) { RunRotationCommand(rotation::Stepped(RotationTenths, 1)); }

void TForm1::BitBtn8Click(TObject* /*Sender*/) { RunRotationCommand(0); }
