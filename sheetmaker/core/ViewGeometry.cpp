#include "ViewGeometry.h"

#include <cstring>

namespace view {

bool NeedsLoadReduction(int w, int h) { return w >= kLoadLongSide || h >= kLoadLongSide; }

void LoadReducedSize(int w, int h, int& rw, int& rh) {
    rw = w;
    rh = h;
    if (!NeedsLoadReduction(w, h)) return;
    if (w >= h) {
        rw = kLoadLongSide;
        rh = static_cast<int>(static_cast<long long>(h) * kLoadLongSide / w);
    } else {
        rh = kLoadLongSide;
        rw = static_cast<int>(static_cast<long long>(w) * kLoadLongSide / h);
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
        fh = static_cast<int>(static_cast<long long>(sh) * d / sw);
    else if (sh > sw)
        fw = static_cast<int>(static_cast<long long>(sw) * d / sh);
}

int ToView(int v, int viewSide, int longSide) {
    // No photo drawn yet: nothing to scale against.
    if (longSide <= 0) return 0;
    return static_cast<int>(static_cast<long long>(v) * viewSide / longSide);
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
