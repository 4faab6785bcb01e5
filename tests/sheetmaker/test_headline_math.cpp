// The head-size line's angle, tilt and frame, without a window.

#include <gtest/gtest.h>

#include "HeadLineMath.h"

namespace {

// The built-in layout (slot 0 of 378 x 496, margins 59 and 118) with a view of 600 for a photo of 3000.
headline::FrameSetup BuiltIn() {
    headline::FrameSetup s;
    s.SlotHeight = 496;
    s.Hny = 59;
    s.Bny = 118;
    s.AspectWidth = 378;
    s.AspectHeight = 496;
    s.MinWidth = 378 * 600 / 3000 + 1;
    s.MinHeight = 496 * 600 / 3000 + 1;
    return s;
}

}  // namespace

TEST(HeadLineAngle, TiltOfLinesFromTheHeadTop) {
    struct Case {
        int x0, y0, x, y;
        bool vertical;
        int tilt;
    } cases[] = {
        {200, 100, 210, 300, false, -30},    // chin right of the head top
        {200, 100, 190, 300, false, 20},     // chin left
        {200, 100, 201, 300, false, -10},    // any lean right under a degree
        {200, 100, 199, 300, false, 0},      // a lean left under a degree
        {200, 100, 200, 300, true, 0},       // straight down
        {200, 100, 300, 100, false, -900},   // horizontal to the right
        {200, 300, 200, 100, true, -1800},   // drawn upward
        {200, 100, 100, 100, false, -2700},  // horizontal to the left: 180 degrees
    };
    for (const Case& c : cases) {
        const headline::Angle a = headline::LineAngle(c.x0, c.y0, c.x, c.y);
        EXPECT_EQ(c.vertical, a.Vertical) << c.x << "," << c.y;
        EXPECT_EQ(c.tilt, headline::TiltTenths(a.Degrees)) << c.x << "," << c.y;
    }
    EXPECT_EQ(-90.0, headline::LineAngle(200, 100, 200, 300).Degrees);
    // Cut to thousandths: atan(-20) = -87.137...
    EXPECT_FLOAT_EQ(-87.137f, static_cast<float>(headline::LineAngle(200, 100, 210, 300).Degrees));
}

TEST(HeadLineFrame, HeadFillsTheSlotBetweenItsMargins) {
    struct Case {
        const char* what;
        int x0, y0, x, y;
        int left, top, width, height;
    } cases[] = {
        // H = 200 x 496 / 319 = 310, top = 100 - 18290 / 496 = 64, W = 378 x 310 / 496 = 236.
        {"long line", 200, 100, 210, 300, 205 - 118, 64, 236, 310},
        // H = 46 and top 95, then the minimum 100 and W 76.
        {"short line", 200, 100, 200, 130, 162, 95, 76, 100},
        // No movement: the minimum frame with its top at the press point.
        {"no movement", 200, 100, 200, 100, 162, 100, 76, 100},
        // From the view's top-left corner: left 10 - 118 and top 4 - 36 start on column and row 0.
        {"top-left corner", 10, 4, 10, 204, 0, 0, 236, 310},
    };
    for (const Case& c : cases) {
        const headline::Frame f = headline::FrameForLine(c.x0, c.y0, c.x, c.y, BuiltIn());
        EXPECT_EQ(c.left, f.Left) << c.what;
        EXPECT_EQ(c.top, f.Top) << c.what;
        EXPECT_EQ(c.width, f.Width) << c.what;
        EXPECT_EQ(c.height, f.Height) << c.what;
    }
}

TEST(HeadLineFrame, UpwardLineGivesTheMinimumBelowThePressPoint) {
    const headline::Frame f = headline::FrameForLine(200, 300, 200, 100, BuiltIn());
    EXPECT_EQ(100, f.Height);
    EXPECT_GT(f.Top, 300);  // 300 - 59 x (-310) / 496
}

TEST(HeadLineFrame, ScrollPositionsAndUnusableSlots) {
    headline::FrameSetup s = BuiltIn();
    s.ScrollX = 30;
    s.ScrollY = 40;
    const headline::Frame scrolled = headline::FrameForLine(200, 100, 210, 300, s);
    EXPECT_EQ(87 - 30, scrolled.Left);
    EXPECT_EQ(64 - 40, scrolled.Top);

    // A slot whose margins leave no room, and no proportions: the line spans the frame, minimum width.
    headline::FrameSetup bad = BuiltIn();
    bad.Hny = 300;
    bad.Bny = 196;
    bad.AspectHeight = 0;
    const headline::Frame f = headline::FrameForLine(200, 100, 200, 400, bad);
    EXPECT_EQ(100, f.Top);
    EXPECT_EQ(300, f.Height);
    EXPECT_EQ(76, f.Width);
}

// Slots as tall as a layout may make them, over a sliver between the margins: the frame is exact while it
// fits the frame's reach, and held there beyond it (its bitmap then cannot be made, which says so).
TEST(HeadLineFrame, TallestSlotsGiveExactOrHeldFrames) {
    struct Case {
        const char* what;
        int hny, bny, y;
        int top, size;  // the frame is square; its left edge lies far left of the view, at 0
    } cases[] = {
        // H = 600 x 65500 / 2.
        {"exact", 0, 65498, 700, 100, 19650000},
        {"held", 0, 65499, 100100, 100, 536870912},
        // 65498 x H / 65500 above the press point: on the first row.
        {"head margin above the view", 65498, 0, 700, 0, 19650000},
    };
    for (const Case& c : cases) {
        headline::FrameSetup s = BuiltIn();
        s.SlotHeight = 65500;
        s.Hny = c.hny;
        s.Bny = c.bny;
        s.AspectWidth = s.AspectHeight = 65500;
        const headline::Frame f = headline::FrameForLine(200, 100, 200, c.y, s);
        EXPECT_EQ(0, f.Left) << c.what;
        EXPECT_EQ(c.top, f.Top) << c.what;
        EXPECT_EQ(c.size, f.Width) << c.what;
        EXPECT_EQ(c.size, f.Height) << c.what;
    }
}
