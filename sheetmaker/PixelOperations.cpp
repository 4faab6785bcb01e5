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

// Counts the operations that fill the pixel buffers, so that a reduction can tell whether its message
// pump ran another one.
unsigned long long BufferUses = 0;

}  // namespace

void TForm1::BitmapToPixelBuffer(TBitmap* Bitmap) {
    ++BufferUses;
    ClearAndPackPixels(ViewOf(Bitmap), PixelBuffer);
}

int TForm1::HighQualityShrink(TBitmap* Source, TBitmap* Target, int Width, int Height) {
    const int sw = Source->Width(), sh = Source->Height();
    const int code = ShrinkRefusal(sw, sh, Width, Height);
    if (code == ShrinkSameSize) {
        Target->Canvas()->Draw(0, 0, Source);
        return 0;
    }
    if (code != 0) return code;
    const unsigned long long use = ++BufferUses;
    Source->SetPixelFormat(pf24bit);
    PackPixels(ViewOf(Source), PixelBuffer);
    // From here on only the buffer is read, so the target may be the source itself. Every target pixel
    // is written by the averaging, so the white fill the target gets first would not show.
    Target->SetSize(Width, Height);
    Target->SetPixelFormat(pf24bit);
    const ImageView view = ViewOf(Target);
    // The pump may run an operator's command: the later steps of an automatic batch run without the
    // busy flag. One that filled the buffers or resized the target leaves nothing worth finishing, and
    // going on would write through the target's old memory, so the reduction stops there.
    const auto pumpUndisturbed = [&] {
        PumpMessages();
        return BufferUses == use && Target->Bits() == view.bits && Target->Width() == view.width &&
               Target->Height() == view.height;
    };
    if (!pumpUndisturbed() || !AreaAverage(PixelBuffer, sw, sh, ShrinkBuffer, view, pumpUndisturbed))
        return ShrinkInterrupted;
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
