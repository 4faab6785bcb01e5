// The main window's pixel operations: thin adapters from its bitmaps and buffers to the pixel kernels.

#include "AreaShrink.h"
#include "Forms.h"
#include "PixelPacking.h"
#include "Rotate.h"
#include "Sharpen.h"
#include "Unit1.h"

namespace {

ImageView ViewOf(TBitmap* Bitmap) {
    return {Bitmap->Width(), Bitmap->Height(), Bitmap->RowBytes(), Bitmap->Bits()};
}

void PumpMessages() {
    if (Application) Application->ProcessMessages();
}

}  // namespace

void TForm1::BitmapToPixelBuffer(TBitmap* Bitmap) { ClearAndPackPixels(ViewOf(Bitmap), PixelBuffer); }

int TForm1::HighQualityShrink(TBitmap* Source, TBitmap* Target, int Width, int Height) {
    const int sw = Source->Width(), sh = Source->Height();
    const int code = ShrinkRefusal(sw, sh, Width, Height);
    if (code == ShrinkSameSize) {
        Target->Canvas()->Draw(0, 0, Source);
        return 0;
    }
    if (code != 0) return code;
    Source->SetPixelFormat(pf24bit);
    PackPixels(ViewOf(Source), PixelBuffer);
    // From here on only the buffer is read, so the target may be the source itself. Every target pixel
    // is written by the averaging, so the white fill the target gets first would not show.
    Target->SetSize(Width, Height);
    Target->SetPixelFormat(pf24bit);
    PumpMessages();
    AreaAverage(PixelBuffer, sw, sh, ShrinkBuffer, ViewOf(Target), PumpMessages);
    return 0;
}

int TForm1::SharpenBitmap(TBitmap* Bitmap) {
    BitmapToPixelBuffer(Bitmap);
    SharpenPixels(ViewOf(Bitmap));
    return 0;
}

int TForm1::RotateBitmapSmooth(TBitmap* Source, TBitmap* Target, double AngleTenths) {
    BitmapToPixelBuffer(Source);
    return RotatePixels(ViewOf(Source), ViewOf(Target), AngleTenths);
}
