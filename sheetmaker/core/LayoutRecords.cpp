/*
 * Derives crop-frame limits from the slot records, empties records and writes the start-up layout;
 * the limits read only as many slots as the count handed in.
 */
#include "LayoutRecords.h"

#include <algorithm>
#include <climits>

namespace {
// A slot of any width the records can hold still gives a frame limit, the largest int at most.
int FiveTimes(int v) { return static_cast<int>(std::min<long long>(5LL * v, INT_MAX)); }
}  // namespace

SlotLimits ComputeSlotLimitsOf(const LAYOUT_INFO* slots, int photoCount) {
    // The clamp keeps the loop inside the array; a count of 0 leaves every limit at 0.
    const int count = std::clamp(photoCount, 0, kMaxSlots);
    int w = 0;
    int h = 0;
    // The maxima start at 0, so negative sizes never lower them, and the widest and tallest may be
    // different slots.
    for (int i = 0; i < count; ++i) {
        if (slots[i].width > w) w = slots[i].width;
        if (slots[i].height > h) h = slots[i].height;
    }
    SlotLimits limits;
    limits.MaxSlotWidth = w;
    limits.MaxSlotHeight = h;
    // The built-in 378 x 496 slots give frame limits of 1890 x 2480.
    limits.FrameMaxWidth = FiveTimes(w);
    limits.FrameMaxHeight = FiveTimes(h);
    limits.FrameAspectWidth = w;
    limits.FrameAspectHeight = h;
    return limits;
}

void ClearLayoutRecords(PAPAER_INFO* paper, int paperCount, LAYOUT_INFO* slots, int slotCount) {
    // A count of 0 leaves the records as they were.
    std::fill(paper, paper + paperCount, PAPAER_INFO{});
    std::fill(slots, slots + slotCount, LAYOUT_INFO{});
}

void SetBuiltInLayout(PAPAER_INFO& paper, LAYOUT_INFO* slots, int& haarTop, int& haarBottom) {
    haarTop = 30;
    haarBottom = 7;
    paper.dpi = 300;
    paper.width = 1051;
    paper.height = 1500;
    paper.photo_ct = 4;
    paper.photo_ct_per_person = 4;
    paper.text.clear();
    paper.fontsize = 40;
    paper.font = "ＭＳ ゴシック";
    paper.bg_img_name.clear();
    static const int centres[4][2] = {{301, 366}, {750, 366}, {301, 935}, {750, 935}};
    // The slot array must hold at least four records; slots from 4 on keep whatever they held.
    for (int i = 0; i < 4; ++i) {
        LAYOUT_INFO& slot = slots[i];
        slot.width = 378;
        slot.height = 496;
        slot.widthIn = 354;
        slot.heightIn = 472;
        slot.hny = 59;
        slot.bny = 118;
        slot.r = 0.0f;
        slot.cx = centres[i][0];
        slot.cy = centres[i][1];
    }
}
