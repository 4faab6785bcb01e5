// The rotation commands: every turn is made afresh from the untouched photo, so steps never pile up
// smoothing or sharpening.

#include <algorithm>

#include "BusyScope.h"
#include "Buttons.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Graphics.h"
#include "ResultCodes.h"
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
    if (FState.Busy) return;
    BusyScope busy(FState.Busy);
    FState.RotationTenths = NewTenths;
    RotatePhoto(FState.RotationTenths);
    Edit4->SetText(rotation::DisplayText(FState.RotationTenths));
    ShowMemoryStatus();
}

void TForm1::RotatePhoto(int AngleTenths) {
    const TCursor saved = Screen->Cursor();
    ResizeFrame->SetControl(nullptr);
    Image3->Hide();
    Application->ProcessMessages();
    Screen->SetCursor(crHourGlass);

    FState.PhotoBitmap->SetPixelFormat(pf24bit);
    FState.WorkBitmap->SetPixelFormat(pf24bit);
    FState.RotatedBitmap->SetPixelFormat(pf24bit);
    const int angle = rotation::Normalised(AngleTenths);

    {
        CursorRestore restore(saved);
        const int side = std::max(FState.PristineBitmap->Width(), FState.PristineBitmap->Height());
        FState.RotatedBitmap->SetSize(side, side);
        FState.RotatedBitmap->SetTransparent(false);
        FillBitmap(FState.RotatedBitmap.get(), clWhite);
        if (RotateBitmapSmooth(FState.PristineBitmap.get(), FState.RotatedBitmap.get(), angle) !=
            result::Ok) {
            // A square beyond the pixel buffer cannot be turned. Rather than a blank square as view and
            // crop source, the photo stays unturned on its black square, as it was loaded.
            int x, y;
            view::SquareOffset(FState.PristineBitmap->Width(), FState.PristineBitmap->Height(), x, y);
            FillBitmap(FState.RotatedBitmap.get(), clBlack);
            FState.RotatedBitmap->Canvas()->Draw(x, y, FState.PristineBitmap.get());
        }

        // The crop source takes the turn before any sharpening.
        FState.SquarePhotoBitmap->SetSize(side, side);
        FState.SquarePhotoBitmap->SetPixelFormat(pf24bit);
        FState.SquarePhotoBitmap->SetTransparent(false);
        FState.SquarePhotoBitmap->Canvas()->Draw(0, 0, FState.RotatedBitmap.get());

        TCanvas* view = Image1->Canvas();
        view->Brush()->SetStyle(bsSolid);
        view->Brush()->SetColor(clGray);
        view->FillRect(Rect(0, 0, Image1->Width(), Image1->Height()));
        if (CheckBox1->Checked()) SharpenBitmap(FState.RotatedBitmap.get());
        DrawPhotoToView(FState.RotatedBitmap.get());
    }

    StatusBar1->Panels()->Items(2)->SetText(rotation::StatusText(angle));
    Image3->Show();
    Application->ProcessMessages();
    // The frame keeps its place and size; only its limits follow the new view scale.
    ArmCropFrame();
    ResizeFrame->SetControl(Image3);
}

void TForm1::BitBtn4Click(TObject* /*Sender*/) {
    RunRotationCommand(rotation::Stepped(FState.RotationTenths, -900));
}

void TForm1::BitBtn5Click(TObject* /*Sender*/) {
    RunRotationCommand(rotation::Stepped(FState.RotationTenths, 900));
}

void TForm1::BitBtn6Click(TObject* /*Sender*/) {
    RunRotationCommand(rotation::Stepped(FState.RotationTenths, -1));
}

void TForm1::BitBtn7Click(TObject* /*Sender*/) {
    RunRotationCommand(rotation::Stepped(FState.RotationTenths, 1));
}

void TForm1::BitBtn8Click(TObject* /*Sender*/) { RunRotationCommand(0); }
