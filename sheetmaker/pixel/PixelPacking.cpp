#include "PixelPacking.h"

#include <algorithm>

namespace {

// Rows are packed in bands so that each column receives whole cache lines and each band touches every
// column's page once.
constexpr int BandRows = 16;

}  // namespace

void PackPixels(const ConstImageView& picture, PixelPlane& plane) {
    const int w = picture.width, h = picture.height;
    if (w <= 0 || h <= 0) return;
    for (int y0 = 0; y0 < h; y0 += BandRows) {
        const int rows = std::min(BandRows, h - y0);
        const uint8_t* src[BandRows];
        for (int k = 0; k < rows; ++k) src[k] = picture.Row(y0 + k);
        for (int x = 0; x < w; ++x) {
            uint32_t* dst = plane.Column(x) + y0;
            // The last pixel of a row may end the picture's memory.
            if (x + 1 < w)
                for (int k = 0; k < rows; ++k) dst[k] = PackBgrWide(src[k] + 3 * x);
            else
                for (int k = 0; k < rows; ++k) dst[k] = PackBgr(src[k] + 3 * x);
        }
    }
    plane.MarkWritten(w, h);
}

void ClearAndPackPixels(const ConstImageView& picture, PixelPlane& plane) {
    if (picture.width > PixelPlane::Side || picture.height > PixelPlane::Side) {
        plane.Clear();
        return;
    }
    // Elements the picture covers are overwritten anyway.
    plane.ClearOutside(picture.width, picture.height);
    PackPixels(picture, plane);
}
