/*
 * Tests the built-in layout records, the clearing of the paper and slot arrays, and the slot
 * limits taken from the slot sizes. The Layout fixture clears both arrays before it writes the
 * built-in layout, so each test starts with only paper record 0 and slots 0 to 3 filled.
 * ComputeSlotLimitsOf takes the widest and the tallest of the first photo-count slots. The frame
 * limits are five times those, held at the largest int.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "LayoutRecords.h"
#include "SlotLimitsPrinting.h"

namespace {

struct Layout {
    PAPAER_INFO paper[kPaperRecordCount];
    LAYOUT_INFO slots[kMaxSlots];
    // The -1 start values differ from the built-in 30 and 7, so the checks show SetBuiltInLayout
    // wrote them.
    int haarTop = -1;
    int haarBottom = -1;
    Layout() {
        // The clear has to come first, because clearing afterwards would wipe out the built-in
        // record and slots.
        ClearLayoutRecords(paper, kPaperRecordCount, slots, kMaxSlots);
        SetBuiltInLayout(paper[0], slots, haarTop, haarBottom);
    }
};

TEST(RecordsBuiltIn, PaperAndMargins) {
    Layout l;
    EXPECT_EQ(l.paper[0].dpi, 300);
    EXPECT_EQ(l.paper[0].width, 1051);
    EXPECT_EQ(l.paper[0].height, 1500);
    EXPECT_EQ(l.paper[0].photo_ct, 4);
    EXPECT_EQ(l.paper[0].photo_ct_per_person, 4);
    EXPECT_EQ(l.paper[0].fontsize, 40);
    EXPECT_EQ(l.paper[0].font, "ＭＳ ゴシック");
    EXPECT_EQ(l.paper[0].text, "");
    EXPECT_EQ(l.paper[0].bg_img_name, "");
    EXPECT_EQ(l.haarTop, 30);
    EXPECT_EQ(l.haarBottom, 7);
    // Records after the first stay cleared; 49 is the last one checked.
    EXPECT_EQ(l.paper[1].dpi, 0);
    EXPECT_EQ(l.paper[49].font, "");
}

TEST(RecordsBuiltIn, FourSlotsInATwoByTwoGrid) {
    Layout l;
    // Two columns centred at x 301 and 750, and two rows at y 366 and 935.
    const int centres[4][2] = {{301, 366}, {750, 366}, {301, 935}, {750, 935}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const LAYOUT_INFO& s = l.slots[i];
        EXPECT_EQ(s.width, 378);
        EXPECT_EQ(s.height, 496);
        EXPECT_EQ(s.widthIn, 354);
        EXPECT_EQ(s.heightIn, 472);
        EXPECT_EQ(s.hny, 59);
        EXPECT_EQ(s.bny, 118);
        EXPECT_EQ(s.r, 0.0f);
        EXPECT_EQ(s.cx, centres[i][0]);
        EXPECT_EQ(s.cy, centres[i][1]);
    }
    // Slots from index 4 on stay cleared, through index 399.
    EXPECT_EQ(l.slots[4].width, 0);
    EXPECT_EQ(l.slots[399].cx, 0);
}

TEST(RecordsClear, EmptiesEveryRecord) {
    Layout l;
    l.paper[7].font = "x";
    l.slots[300].r = 12.5f;
    // Both records changed above must be blank again after the clear.
    ClearLayoutRecords(l.paper, kPaperRecordCount, l.slots, kMaxSlots);
    EXPECT_EQ(l.paper[0].dpi, 0);
    EXPECT_EQ(l.paper[0].font, "");
    EXPECT_EQ(l.paper[7].font, "");
    EXPECT_EQ(l.slots[0].width, 0);
    EXPECT_EQ(l.slots[300].r, 0.0f);
}

struct LimitCase {
    const char* name;
    std::vector<std::pair<int, int>> sizes;  // width, height of slots 0, 1, ...
    int photoCount;
    int maxW, maxH;
};

TEST(RecordsSlotLimits, Cases) {
    // "No slot" and "negative count" give zeros even though slot 0 has a size, so a count of 0 or
    // less looks at no slot at all.
    const LimitCase cases[] = {
        {"built-in", {{378, 496}, {378, 496}, {378, 496}, {378, 496}}, 4, 378, 496},
        {"widest and tallest from different slots", {{300, 500}, {420, 380}, {100, 100}}, 3, 420, 500},
        {"no slot", {{378, 496}}, 0, 0, 0},
        {"slots past the count do not count", {{200, 250}, {999, 999}}, 1, 200, 250},
        {"negative count", {{200, 250}}, -3, 0, 0},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The array is zeroed, so slots past the listed sizes weigh 0 in the maxima.
        LAYOUT_INFO slots[kMaxSlots] = {};
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            slots[i].width = c.sizes[i].first;
            slots[i].height = c.sizes[i].second;
        }
        // The expected limits are the widest and tallest slot, five times each for the frame, and
        // the same maxima again in the last two fields.
        EXPECT_EQ(ComputeSlotLimitsOf(slots, c.photoCount),
                  (SlotLimits{c.maxW, c.maxH, 5 * c.maxW, 5 * c.maxH, c.maxW, c.maxH}));
    }
}

TEST(RecordsSlotLimits, BuiltInFigures) {
    Layout l;
    const SlotLimits s = ComputeSlotLimitsOf(l.slots, l.paper[0].photo_ct);
    EXPECT_EQ(s.MaxSlotWidth, 378);
    EXPECT_EQ(s.MaxSlotHeight, 496);
    // 5 * 378 = 1890 and 5 * 496 = 2480.
    EXPECT_EQ(s.FrameMaxWidth, 1890);
    EXPECT_EQ(s.FrameMaxHeight, 2480);
}

TEST(RecordsSlotLimits, CountAboveTheArrayStaysInside) {
    static LAYOUT_INFO slots[kMaxSlots] = {};
    slots[kMaxSlots - 1].width = 77;
    // A count of INT_MAX is still limited to the array, yet it reaches the last slot, whose width
    // 77 is the only non-zero one.
    const SlotLimits l = ComputeSlotLimitsOf(slots, 2147483647);
    EXPECT_EQ(l.MaxSlotWidth, 77);
}

TEST(RecordsSlotLimits, FrameLimitOfAHugeSlotStopsAtTheLargestInt) {
    LAYOUT_INFO slots[1] = {};
    slots[0].width = 1000000000;
    slots[0].height = 429496729;  // five times still fits
    const SlotLimits l = ComputeSlotLimitsOf(slots, 1);
    // 5 * 1000000000 is beyond the largest int and is held at 2147483647, while 5 * 429496729 =
    // 2147483645 fits.
    EXPECT_EQ(l.FrameMaxWidth, 2147483647);
    EXPECT_EQ(l.FrameMaxHeight, 2147483645);
}

}  // namespace
