// The rotation commands: every turn is made afresh from the untouched photo, so steps never pile up
// smoothing or sharpening.

#include <algorithm>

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

// Holds the busy flag for one command; an error that interrupts the turn must not leave the window
// refusing every later command and resize.
class BusyHold {
  public:
    explicit BusyHold(bool& Flag) : flag_(Flag) { flag_ = true; }
    ~BusyHold() { flag_ = false; }
    BusyHold(const BusyHold&) = delete;
    BusyHold& operator=(const BusyHold&) = delete;

  private:
    bool& flag_;
};

void FillBitmap(TBitmap* Bitmap, TColor Colour) {
    TCanvas* canvas = Bitmap->Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Colour);
    canvas->FillRect(Rect(0, 0, Bitmap->Width(), Bitmap->Height()));
}

// Sets the rotation to NewTenths and shows the photo turned by it.
void RunCommand(TForm1& Form, int NewTenths) {
    if (Form.Busy) return;
    BusyHold hold(Form.Busy);
    Form.RotationTenths = NewTenths;
    Form.RotatePhoto(Form.RotationTenths);
    Form.Edit4->SetText(rotation::DisplayText(Form.RotationTenths));
    Form.ShowMemoryStatus();
}

}  // namespace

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

void TForm1::BitBtn4Click(TObject* /*Sender*/) { RunCommand(*this, rotation::Stepped(RotationTenths, -900)); }

void TForm1::BitBtn5Click(TObject* /*Sender*/) { RunCommand(*this, rotation::Stepped(RotationTenths, 900)); }

void TForm1::BitBtn6Click(TObject* /*Sender*/) { RunCommand(*this, rotation::Stepped(RotationTenths, -1)); }

void TForm1::BitBtn7Click(TObject* /*Sender*/) { RunCommand(*this, rotation::Stepped(RotationTenths, 1)); }

void TForm1::BitBtn8Click(TObject* /*Sender*/) { RunCommand(*this, 0); }
