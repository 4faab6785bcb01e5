#pragma once
// Geometry of a print sheet: which slots a person fills, the crop marks, the 50 mm check scale, the
// caption cell and the preview size. All lengths are sheet pixels; every division truncates toward zero.

#include <vector>

#include "LayoutRecords.h"

namespace sheet {

// A pen stroke: MoveTo(X1, Y1) then LineTo(X2, Y2), which colours the start and stops before the end.
struct Stroke {
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    bool operator==(const Stroke& o) const { return X1 == o.X1 && Y1 == o.Y1 && X2 == o.X2 && Y2 == o.Y2; }
};

// Corner arm (5 mm), scale tick (1 mm) and scale step (10 mm) at the sheet's dpi.
struct MarkLengths {
    int Arm = 0;
    int Tick = 0;
    int Step = 0;
};
MarkLengths MarkLengthsAt(int dpi);

// Slots 0 .. SlotsInForce - 1 are read: the layout's count kept within the records.
int SlotsInForce(int photoCount);

// A new sheet starts when one person fills the sheet or when the sheet is empty.
bool StartsNewSheet(int slotCursor, int perPerson, int photoCount);
// Slot i belongs to the person who starts at slotCursor.
bool IsSlotOfPerson(int slot, int slotCursor, int perPerson, int photoCount);
// After this person's slots the sheet has no free slot left.
bool IsSheetFull(int slotCursor, int perPerson, int photoCount);

// The two strokes of a slot's centre mark (horizontal first), 120 % of the outer frame, kept on the paper.
std::vector<Stroke> CentreMarkStrokes(const LAYOUT_INFO& slot, int paperWidth, int paperHeight);
// The corner marks of a slot's inner frame: top-left, top-right, bottom-left, bottom-right, each an arm
// outward along the row and then one outward along the column from the corner.
std::vector<Stroke> CornerMarkStrokes(const LAYOUT_INFO& slot, int arm, int paperWidth);
// Six ticks 10 mm apart, then the base line, centred across the bottom of the paper.
std::vector<Stroke> ScaleStrokes(int dpi, int paperWidth, int paperHeight);

// Where the caption of a slot is centred: below the outer frame by the font height, never negative.
void CaptionPoint(const LAYOUT_INFO& slot, int fontSize, int& x, int& y);

// Preview width for a preview of height previewHeight; 0 when the sheet has no height.
int PreviewWidth(int sheetWidth, int sheetHeight, int previewHeight);
// The preview's size: previewHeight high and as wide as that gives, or, for a sheet whose preview would be
// wider than any bitmap, the widest bitmap and as high as the sheet's proportions give.
void PreviewSize(int sheetWidth, int sheetHeight, int previewHeight, int& width, int& height);

}  // namespace sheet
