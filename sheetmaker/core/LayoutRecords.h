#pragma once
// The layout in force: one paper record and the slot records of the sheet, in sheet pixels.

#include <string>

constexpr int kPaperRecordCount = 50;  // only the first paper record is ever used
constexpr int kMaxSlots = 400;         // most photo positions one sheet can hold

// The paper section of a layout (the type name is spelled so).
struct PAPAER_INFO {
    int dpi = 0;
    int width = 0;
    int height = 0;
    int photo_ct = 0;
    int photo_ct_per_person = 0;
    int fontsize = 0;
    std::string font;
    std::string text;  // "FILENAME", "FILENAMELIST", anything else = no caption
    std::string bg_img_name;
};

// One photo position of a sheet.
struct LAYOUT_INFO {
    int width = 0;  // outer frame
    int height = 0;
    int widthIn = 0;  // inner frame (corner marks)
    int heightIn = 0;
    int cx = 0;  // centre from the paper's left and top edges
    int cy = 0;
    int hny = 0;     // outer frame top to head top
    int bny = 0;     // chin to outer frame bottom
    float r = 0.0f;  // degrees, clockwise
};

// The crop-frame limits that follow from the slots in force.
struct SlotLimits {
    int MaxSlotWidth = 0;
    int MaxSlotHeight = 0;
    int FrameMaxWidth = 0;
    int FrameMaxHeight = 0;
    int FrameAspectWidth = 0;
    int FrameAspectHeight = 0;

    bool operator==(const SlotLimits& O) const {
        return MaxSlotWidth == O.MaxSlotWidth && MaxSlotHeight == O.MaxSlotHeight &&
               FrameMaxWidth == O.FrameMaxWidth && FrameMaxHeight == O.FrameMaxHeight &&
               FrameAspectWidth == O.FrameAspectWidth && FrameAspectHeight == O.FrameAspectHeight;
    }
    bool operator!=(const SlotLimits& O) const { return !(*this == O); }
};

// Widest and tallest of slots 0 .. photoCount - 1 (each taken separately); the frame may grow to five
// times that. A count outside 0 .. kMaxSlots is clamped so that a bad record never reads past the array.
SlotLimits ComputeSlotLimitsOf(const LAYOUT_INFO* slots, int photoCount);

// Empties every record (all numbers 0, all texts empty).
void ClearLayoutRecords(PAPAER_INFO* paper, int paperCount, LAYOUT_INFO* slots, int slotCount);

// The layout every run starts with: one 89 x 127 mm sheet at 300 dpi with four 32 x 42 mm photos in a
// 2 x 2 grid. Writes the first paper record and slots 0 to 3; the face margins come back through
// haarTop and haarBottom.
void SetBuiltInLayout(PAPAER_INFO& paper, LAYOUT_INFO* slots, int& haarTop, int& haarBottom);
