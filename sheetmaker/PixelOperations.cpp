// The main window's pixel operations: thin adapters from its bitmaps and buffers to the pixel kernels.

#include <algorithm>
#include <thread>

#include "AreaShrink.h"
#include "BitmapView.h"
#include "Forms.h"
#include "PixelPacking.h"
#include "ResultCodes.h"
#include "Rotate.h"
#include "Sharpen.h"
#include "Unit1.h"

namespace {

void PumpMessages() {
    if (Application) Application->ProcessMessages();
}

// Counts the reductions, so that one can tell whether its message pump ran another.
unsigned long long ShrinkUses = 0;

// Threads a reduction shares its rows among, the window thread's included. Starting one costs about a
// tenth of a millisecond: the sheet and slot reductions (one to four million source pixels) are done
// soonest by four, and only a whole photo is worth eight.
int ShrinkThreads(int SourceWidth, int SourceHeight) {
    const unsigned cores = std::thread::hardware_concurrency();
    const long long pixels = static_cast<long long>(SourceWidth) * SourceHeight;
    const long long most = std::min<long long>(pixels >= 8000000 ? 8 : 4, std::max(cores, 1u));
    return static_cast<int>(std::clamp<long long>(pixels / 400000, 1, most));
}

}  // namespace

void TForm1::BitmapToPixelBuffer(TBitmap* Bitmap) {
    ClearAndPackPixels(ConstViewOf(Bitmap), FState.PixelBuffer);
}

int TForm1::HighQualityShrink(TBitmap* Source, TBitmap* Target, int Width, int Height) {
    const int sw = Source->Width(), sh = Source->Height();
    const int code = ShrinkRefusal(sw, sh, Width, Height);
    if (code == ShrinkSameSize) {
        Target->Canvas()->Draw(0, 0, Source);
        return result::Ok;
    }
    if (code != result::Ok) return code;
    const unsigned long long use = ++ShrinkUses;
    Source->SetPixelFormat(pf24bit);
    const bool inPlace = Target == Source;
    if (!inPlace) {
        // Every target pixel is written by the average, so the white of a fresh size would not show.
        Target->SetSizeForOverwrite(Width, Height);
        Target->SetPixelFormat(pf24bit);
    }
    // The pump may run an operator's command: the later steps of an automatic batch run without the busy
    // flag. One that resized the source or the target, or ran another reduction, leaves nothing worth
    // finishing. While the helper threads read the source nothing else runs, so the pumps come before and
    // after them.
    const ConstImageView source = ConstViewOf(Source), target = ConstViewOf(Target);
    const auto undisturbed = [&] {
        const ConstImageView s = ConstViewOf(Source), t = ConstViewOf(Target);
        return ShrinkUses == use && s.bits == source.bits && s.width == sw && s.height == sh &&
               t.bits == target.bits && t.width == target.width && t.height == target.height;
    };
    PumpMessages();
    if (!undisturbed()) return ShrinkInterrupted;
    if (!inPlace) {
        AreaShrink(source, ViewOf(Target), ShrinkThreads(sw, sh));
        PumpMessages();
        return undisturbed() ? result::Ok : ShrinkInterrupted;
    }
    TBitmap reduced;
    reduced.SetPixelFormat(pf24bit);
    reduced.SetSizeForOverwrite(Width, Height);
    AreaShrink(source, ViewOf(&reduced), ShrinkThreads(sw, sh));
    PumpMessages();
    if (!undisturbed()) return ShrinkInterrupted;
    Target->SwapPixels(reduced);
    return result::Ok;
}

// Both kernels read the bitmap's own rows. No caller reads the pixel buffer after them (the head-top scan
// reads its bitmap, the reduction packs its own source), so it is not filled for them.
int TForm1::SharpenBitmap(TBitmap* Bitmap) {
    SharpenPixels(ViewOf(Bitmap));
    return result::Ok;
}

int TForm1::RotateBitmapSmooth(TBitmap* Source, TBitmap* Target, double AngleTenths) {
    return RotatePixels(ConstViewOf(Source), ViewOf(Target), AngleTenths);
}
