#pragma once
// A bitmap's rows as the pixel kernels see them.

#include "Graphics.h"
#include "ImageView.h"

// For writing: counts as a change of the bitmap (its stamp grows, pixels it shared become its own).
inline ImageView ViewOf(TBitmap* Bitmap) {
    return {Bitmap->Width(), Bitmap->Height(), Bitmap->RowBytes(), Bitmap->Bits()};
}

// For reading, which is no change of it.
inline ConstImageView ConstViewOf(const TBitmap* Bitmap) {
    return {Bitmap->Width(), Bitmap->Height(), Bitmap->RowBytes(), Bitmap->Bits()};
}
