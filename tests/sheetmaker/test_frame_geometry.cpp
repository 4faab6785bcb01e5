/*
 * Tests the drag arithmetic of the crop frame without any controls. ComputeDragStep takes a handle
 * tag, the current geometry, the last accepted geometry, the limits and a mouse delta. It returns
 * the new target, the geometry to remember and whether to put the last one back. DragHintText
 * turns a step into the hint caption, and GripPlace puts each handle on the band around the
 * target.
 */
#include <gtest/gtest.h>

#include "FrameGeometry.h"

using frame::ComputeDragStep;
using frame::DragLimits;
using frame::Rect;

namespace {

// Base 300 x 400 at (100, 50), bounds 1000 x 1000, minimum 200 x 266, maximum 1500 x 2000.
DragLimits BaseLimits() {
    DragLimits lim;
    lim.MinW = 200;
    lim.MinH = 266;
    lim.MaxW = 1500;
    lim.MaxH = 2000;
    lim.LimitX = 1000;
    lim.LimitY = 1000;
    // With proportions kept, the height follows the width in the base ratio of 300 to 400.
    lim.KeepAspect = true;
    lim.BaseW = 300;
    lim.BaseH = 400;
    return lim;
}

// Passed as both the current and the last geometry, so every case starts from the same place.
const Rect kBase{100, 50, 300, 400};

struct DragCase {
    const char* name;
    // Tags 0 to 7 name the handles clockwise from the top-left corner; SelfTag is the band itself.
    int tag, dx, dy;
    Rect expected;
};

}  // namespace

TEST(FrameDragStep, HandlesAndBandWithBaseProportions) {
    // Bottom-right +10,+3 gives width 310 and height 310 × 400 / 300 = 413, the fraction dropped.
    // Top-left -150,-5 gives width 300 + 150 = 450 and height 600, with left and top held at 0.
    const DragCase cases[] = {
        {"bottom-right +10,+3", 4, 10, 3, {100, 50, 310, 413}},
        {"top-left +10,+10 keeps bottom-right at 400,450", 0, 10, 10, {110, 64, 290, 386}},
        {"top-left -150,-5 bounded at the origin", 0, -150, -5, {0, 0, 450, 600}},
        {"band -150,-5 moves only", frame::SelfTag, -150, -5, {0, 45, 300, 400}},
        {"side handle moves like the band", 3, -150, -5, {0, 45, 300, 400}},
        {"top-right keeps the bottom edge", 2, 30, 0, {100, 10, 330, 440}},
        {"bottom-left keeps the right edge", 6, -30, 0, {70, 50, 330, 440}},
        {"move past the right bound", frame::SelfTag, 900, 0, {700, 50, 300, 400}},
    };
    for (const auto& c : cases) {
        const auto step = ComputeDragStep(c.tag, kBase, kBase, BaseLimits(), c.dx, c.dy);
        EXPECT_EQ(step.Target, c.expected) << c.name << ": got " << step.Target.Left << "," << step.Target.Top
                                           << " " << step.Target.Width << "x" << step.Target.Height;
        EXPECT_FALSE(step.PutBack) << c.name;
        // Each of these steps keeps proportions, so the remembered geometry becomes the new
        // target.
        EXPECT_EQ(step.Last, step.Target) << c.name;
    }
}

TEST(FrameDragStep, PressWithoutMotionRestoresProportionsAndMinimum) {
    // 330 wide but only 400 high: the height follows the width.
    auto step = ComputeDragStep(frame::SelfTag, {100, 50, 330, 400}, kBase, BaseLimits(), 0, 0);
    EXPECT_EQ(step.Target, (Rect{100, 50, 330, 440}));

    // Exactly the minimum: grows to the minimum plus one, as a freshly centred frame does.
    DragLimits lim = BaseLimits();
    // A base equal to the minimum keeps the ratio at 200 to 266.
    lim.BaseW = 200;
    lim.BaseH = 266;
    step = ComputeDragStep(frame::SelfTag, {10, 10, 200, 266}, {10, 10, 200, 266}, lim, 0, 0);
    EXPECT_EQ(step.Target, (Rect{10, 10, 201, 267}));
}

TEST(FrameDragStep, NeverSmallerThanMinimumPlusOne) {
    // Shrinking by 250 × 300 would leave 50 × 100. The size is raised to 201 × 267, and the corner
    // opposite the handle stays put.
    const auto step = ComputeDragStep(4, kBase, kBase, BaseLimits(), -250, -300);
    EXPECT_EQ(step.Target.Width, 201);
    EXPECT_EQ(step.Target.Height, 267);
    EXPECT_EQ(step.Target.Left, 100);
    EXPECT_EQ(step.Target.Top, 50);
}

TEST(FrameDragStep, MaximumWinsAndClampsSize) {
    DragLimits lim = BaseLimits();
    lim.MaxW = 320;
    lim.MaxH = 420;
    // Growing by 100 gives 400 wide, cut to 320. The height is cut to 420, not 426, so the maximum
    // overrides the ratio.
    const auto step = ComputeDragStep(4, kBase, kBase, lim, 100, 0);
    EXPECT_EQ(step.Target, (Rect{100, 50, 320, 420}));
}

TEST(FrameDragStep, FreeModeChangesSidesIndependentlyWithoutBounds) {
    DragLimits off = BaseLimits();
    off.KeepAspect = false;
    DragLimits zeroBase = BaseLimits();
    zeroBase.BaseW = 0;
    // Turning KeepAspect off and giving a zero base width both free the two sides.
    for (const DragLimits& lim : {off, zeroBase}) {
        auto step = ComputeDragStep(4, kBase, kBase, lim, 10, 3);
        EXPECT_EQ(step.Target, (Rect{100, 50, 310, 403}));
        EXPECT_EQ(step.Last, kBase);  // the last accepted geometry moves only with proportions kept
        step = ComputeDragStep(0, kBase, kBase, lim, -150, -500);
        // Left -50 and top -450 stay negative, because no origin bound applies in this mode.
        EXPECT_EQ(step.Target, (Rect{-50, -450, 450, 900}));
        EXPECT_EQ(step.ChangeW, 0);
    }
}

TEST(FrameDragStep, OutOfBothLimitsPutsBackLastGeometry) {
    DragLimits lim = BaseLimits();
    lim.MinW = lim.MinH = 100;
    lim.MaxW = lim.MaxH = 800;
    const Rect last{20, 30, 300, 400};
    // Width 50 is under the minimum of 100 and height 900 is over the maximum of 800.
    const auto step = ComputeDragStep(4, {5, 6, 50, 900}, last, lim, 10, 10);
    EXPECT_TRUE(step.PutBack);
    EXPECT_EQ(step.Target, last);
}

TEST(FrameDragStep, HintTexts) {
    auto step = ComputeDragStep(4, kBase, kBase, BaseLimits(), 10, 3);
    EXPECT_EQ(frame::DragHintText(4, step, 17, 10), "LX: 100, TY: 50 W:310 H:413 nwx:10 nhy:3 mx:0 my:0");
    step = ComputeDragStep(frame::SelfTag, kBase, kBase, BaseLimits(), -150, -5);
    EXPECT_EQ(frame::DragHintText(frame::SelfTag, step, 3, 4), "X: 0, Y: 45 (3 4)");
}

TEST(FrameGrips, PlacesOnBandCornersAndMidpoints) {
    // Control for a 300 x 400 target at (100, 50): (93, 43) sized 314 x 414.
    struct {
        int k, x, y;
    } const expected[] = {{0, 93, 43},   {1, 246, 43},  {2, 399, 43}, {3, 399, 246},
                          {4, 399, 449}, {5, 246, 449}, {6, 93, 449}, {7, 93, 246}};
    for (const auto& e : expected) {
        int gx, gy;
        // The control is the target grown by 7 on each side. Right handles sit at 93 + 314 - 8 =
        // 399, and middle ones at 93 + (314 - 7) / 2 = 246.
        frame::GripPlace(e.k, 93, 43, 314, 414, 7, 7, gx, gy);
        EXPECT_EQ(gx, e.x) << "handle " << e.k;
        EXPECT_EQ(gy, e.y) << "handle " << e.k;
    }
    // The right handles cover the target's last column (399) and the six band columns after it.
}
