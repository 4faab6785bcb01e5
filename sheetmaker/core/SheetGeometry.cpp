#include "SheetGeometry.h"

#include "Graphics.h"

namespace sheet {

MarkLengths MarkLengthsAt(int dpi) {
    MarkLengths m;
    m.Arm = static_cast<int>(dpi * 50LL / 254);
    m.Tick = static_cast<int>(dpi * 10LL / 254);
    m.Step = static_cast<int>(dpi * 100LL / 254);
    return m;
}

int SlotsInForce(int photoCount) {
    if (photoCount < 0) return 0;
    return photoCount > kMaxSlots ? kMaxSlots : photoCount;
}

bool StartsNewSheet(int slotCursor, int perPerson, int photoCount) {
    return perPerson == photoCount || slotCursor == 0;
}

// The sums are 64-bit: a layout may give one person any count an int holds.
bool IsSlotOfPerson(int slot, int slotCursor, int perPerson, int photoCount) {
    if (perPerson == photoCount) return true;
    return slotCursor <= slot && slot < static_cast<long long>(slotCursor) + perPerson;
}

bool IsSheetFull(int slotCursor, int perPerson, int photoCount) {
    return perPerson == photoCount || static_cast<long long>(slotCursor) + perPerson >= photoCount;
}

std::vector<Stroke> CentreMarkStrokes(const LAYOUT_INFO& slot, int paperWidth, int paperHeight) {
    const int hw = (slot.width * 6 / 5) / 2;
    const int hh = (slot.height * 6 / 5) / 2;
    int x1 = slot.cx - hw, x2 = slot.cx + hw;
    int y1 = slot.cy - hh, y2 = slot.cy + hh;
    if (x1 < 0) x1 = 0;
    if (x2 > paperWidth) x2 = paperWidth;
    if (y1 < 0) y1 = 0;
    if (y2 > paperHeight) y2 = paperHeight;
    return {{x1, slot.cy, x2, slot.cy}, {slot.cx, y1, slot.cx, y2}};
}

std::vector<Stroke> CornerMarkStrokes(const LAYOUT_INFO& slot, int arm, int paperWidth) {
    static const int kSigns[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    std::vector<Stroke> strokes;
    for (const auto& s : kSigns) {
        const int sx = s[0], sy = s[1];
        int xc = slot.cx + sx * (slot.widthIn / 2);
        int yc = slot.cy + sy * (slot.heightIn / 2);
        int xo = xc + sx * arm;
        // Only these three are kept on the paper; the column arm may run off it and is clipped there.
        if (xo < 0) xo = 0;
        if (xc > paperWidth) xc = paperWidth;
        if (yc < 0) yc = 0;
        strokes.push_back({xo, yc, xc, yc});
        strokes.push_back({xc, yc, xc, yc + sy * arm});
    }
    return strokes;
}

std::vector<Stroke> ScaleStrokes(int dpi, int paperWidth, int paperHeight) {
    const MarkLengths m = MarkLengthsAt(dpi);
    const int top = paperHeight - m.Step / 2;
    const int base = top + m.Tick;
    // Not clamped: on paper narrower than 50 mm the scale runs off both sides.
    const int x0 = (paperWidth - 5 * m.Step) / 2;
    std::vector<Stroke> strokes;
    for (int k = 0; k <= 5; ++k) strokes.push_back({x0 + k * m.Step, top, x0 + k * m.Step, base});
    strokes.push_back({x0, base, x0 + 5 * m.Step, base});
    return strokes;
}

void CaptionPoint(const LAYOUT_INFO& slot, int fontSize, int& x, int& y) {
    x = slot.cx;
    y = slot.cy + slot.height / 2 + fontSize;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
}

int PreviewWidth(int sheetWidth, int sheetHeight, int previewHeight) {
    if (sheetHeight <= 0) return 0;
    return static_cast<int>(static_cast<long long>(sheetWidth) * previewHeight / sheetHeight);
}

void PreviewSize(int sheetWidth, int sheetHeight, int previewHeight, int& width, int& height) {
    width = PreviewWidth(sheetWidth, sheetHeight, previewHeight);
    height = previewHeight;
    // A sheet more than 92 times as wide as high: the widest bitmap, as high as the proportions give.
    if (width > MaxBitmapSide) {
        width = MaxBitmapSide;
        height = static_cast<int>(static_cast<long long>(sheetHeight) * MaxBitmapSide / sheetWidth);
    }
}

}  // namespace sheet
