#pragma once
// Arithmetic of the square photo view, the crop frame placed on it and the photo's preparation on load.
// All divisions cut toward zero, as the view and frame geometry count pixels; a side that would cut to 0
// keeps one pixel.

namespace view {

// Photo sides at or above this are reduced on load to this long side.
constexpr int kLoadLongSide = 3000;
// A photo of this many pixels or fewer gets the low-resolution note (640 x 480).
constexpr int kLowResolutionPixels = 307200;

// Size a W x H photo is reduced to on load; unchanged below kLoadLongSide on both sides.
void LoadReducedSize(int w, int h, int& rw, int& rh);
bool NeedsLoadReduction(int w, int h);
bool IsLowResolution(int w, int h);

// Where a W x H photo lies on the black square of its long side.
void SquareOffset(int w, int h, int& x, int& y);

// Side of the square view for a scroll-box client area, at the zoom (percent) when `zoomed`.
int ViewSideFor(int clientWidth, int clientHeight, bool zoomed, int zoomPercent);

// Size of a sw x sh picture fitted into a d x d view, keeping its proportions.
void FittedSize(int sw, int sh, int d, int& fw, int& fh);

// A length v in photo (or sheet) pixels in view pixels: v * viewSide / longSide, multiplied first; 0 when
// no photo has been drawn (longSide 0).
int ToView(int v, int viewSide, int longSide);

// Zoom percent of a zoom-box item text; anything but the four listed items gives 100.
int ZoomPercentOf(const char* itemText);

// A length or position kept over a zoom change: zoom * v / prevZoom.
int Rezoom(int v, int zoom, int prevZoom);

}  // namespace view
