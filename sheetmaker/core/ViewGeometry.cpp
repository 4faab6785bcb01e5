#include "ViewGeometry.h"

#include <cstring>

namespace view {

namespace {

// side * scale / longSide, multiplied first. A length that is there keeps at least one pixel: a photo of
// one pixel's width or height, or a slot too small to show, must not vanish to an empty picture.
int ScaledSide(int side, int scale, int longSide) {
    const long long scaled = static_cast<long long>(side) * scale / longSide;
    return scaled < 1 && side > 0 && scale > 0 ? 1 : static_cast<int>(scaled);
}

}  // namespace

bool NeedsLoadReduction(int w, int h) { return w >= kLoadLongSide || h >= kLoadLongSide; }

void LoadReducedSize(int w, int h, int& rw, int& rh) {
    rw = w;
    rh = h;
    if (!NeedsLoadReduction(w, h)) return;
    if (w >= h) {
        rw = kLoadLongSide;
        rh = ScaledSide(h, kLoadLongSide, w);
    } else {
        rh = kLoadLongSide;
        rw = ScaledSide(w, kLoadLongSide, h);
    }
}

bool IsLowResolution(int w, int h) { return static_cast<long long>(w) * h <= kLowResolutionPixels; }

void SquareOffset(int w, int h, int& x, int& y) {
    x = w < h ? (h - w) / 2 : 0;
    y = w < h ? 0 : (w - h) / 2;
}

int ViewSideFor(int clientWidth, int clientHeight, bool zoomed, int zoomPercent) {
    int d = clientWidth < clientHeight ? clientWidth : clientHeight;
    if (zoomed) d = zoomPercent * d / 100;
    return d;
}

void FittedSize(int sw, int sh, int d, int& fw, int& fh) {
    fw = fh = d;
    if (sw > sh)
        fh = ScaledSide(sh, d, sw);
    else if (sh > sw)
        fw = ScaledSide(sw, d, sh);
}

int ToView(int v, int viewSide, int longSide) {
    // No photo drawn yet: nothing to scale against.
    if (longSide <= 0) return 0;
    return ScaledSide(v, viewSide, longSide);
}

int ZoomPercentOf(const char* itemText) {
    static const struct {
        const char* text;
        int percent;
    } kItems[] = {{"100%", 100}, {"120%", 120}, {"150%", 150}, {"200%", 200}};
    if (itemText)
        for (const auto& item : kItems)
            if (std::strcmp(itemText, item.text) == 0) return item.percent;
    return 100;
}

int Rezoom(int v, int zoom, int prevZoom) {
    if (prevZoom <= 0) return v;
    return static_cast<int>(static_cast<long long>(zoom) * v / prevZoom);
}

}  // namespace view
