/*
 * Checks the view arithmetic without a window: the side of the square view from the scroll-box
 * client and the zoom, a photo fitted into that square, sheet sizes scaled to view pixels, the
 * zoom items and re-zoom, the reduction on load to a 3000-pixel long side, the low-resolution note
 * and the offsets that square a photo. Each expectation is a truncating integer result, traced
 * below where it is not plain.
 */
#include <gtest/gtest.h>

#include "ViewGeometry.h"

TEST(ViewGeometry, ViewSideAndFitting) {
    // Scroll-box client 809 x 533.
    EXPECT_EQ(view::ViewSideFor(809, 533, false, 150), 533);
    // 533 x 150 / 100 = 799.5, truncated to 799; with the flag false the zoom is ignored and the
    // side is the client height, 533.
    EXPECT_EQ(view::ViewSideFor(809, 533, true, 150), 799);
    EXPECT_EQ(view::ViewSideFor(809, 533, true, 200), 1066);

    struct {
        int sw, sh, fw, fh;
    } const cases[] = {{3000, 2000, 533, 355},
                       {2000, 3000, 355, 533},
                       {700, 700, 533, 533},
                       {400, 300, 533, 399},
                       // A photo one pixel high or wide keeps its pixel.
                       {3000, 1, 533, 1},
                       {1, 3000, 1, 533}};
    for (const auto& c : cases) {
        int fw, fh;
        // 2000 x 533 / 3000 = 355.3 gives 355; 300 x 533 / 400 = 399.75 gives 399, so a small
        // photo is enlarged to the view; 1 x 533 / 3000 would truncate to 0 and is kept at 1.
        view::FittedSize(c.sw, c.sh, 533, fw, fh);
        EXPECT_EQ(fw, c.fw) << c.sw << "x" << c.sh;
        EXPECT_EQ(fh, c.fh) << c.sw << "x" << c.sh;
    }
}

TEST(ViewGeometry, ScaleMultipliesBeforeDividing) {
    // Largest slot 1063 x 1417 on a 3000-pixel photo in a 533 view: 188 x 251, maximum 944 x 1258.
    EXPECT_EQ(view::ToView(1063, 533, 3000), 188);
    EXPECT_EQ(view::ToView(1417, 533, 3000), 251);
    EXPECT_EQ(view::ToView(5 * 1063, 533, 3000), 944);
    EXPECT_EQ(view::ToView(5 * 1417, 533, 3000), 1258);
    // A photo side of zero gives 0 instead of dividing by zero.
    EXPECT_EQ(view::ToView(1063, 533, 0), 0);
    // A slot too small for a view pixel still gets a frame of one.
    EXPECT_EQ(view::ToView(5, 533, 3000), 1);
    // Only a positive size is raised to one pixel; zero stays zero.
    EXPECT_EQ(view::ToView(0, 533, 3000), 0);
}

TEST(ViewGeometry, ZoomItemsAndRezoom) {
    EXPECT_EQ(view::ZoomPercentOf("100%"), 100);
    EXPECT_EQ(view::ZoomPercentOf("120%"), 120);
    EXPECT_EQ(view::ZoomPercentOf("150%"), 150);
    EXPECT_EQ(view::ZoomPercentOf("200%"), 200);
    // A text that is not one of the items, or no text at all, falls back to 100.
    EXPECT_EQ(view::ZoomPercentOf("300%"), 100);
    EXPECT_EQ(view::ZoomPercentOf(nullptr), 100);
    // 100 -> 200: (100, 80) 190 x 253 becomes (200, 160) 380 x 506.
    EXPECT_EQ(view::Rezoom(100, 200, 100), 200);
    EXPECT_EQ(view::Rezoom(253, 200, 100), 506);
    // The value is scaled by new over old zoom: 189 x 100 / 150 = 126.
    EXPECT_EQ(view::Rezoom(189, 100, 150), 126);
}

TEST(LoadGeometry, ReductionSizes) {
    struct {
        int w, h, rw, rh;
        bool reduced;
    } const cases[] = {
        {4000, 3000, 3000, 2250, true},
        {2999, 4500, 1999, 3000, true},
        {6000, 100, 3000, 50, true},
        {3000, 2000, 3000, 2000, true},
        {2999, 2999, 2999, 2999, false},
        // One pixel high or wide: the short side keeps its pixel.
        {65500, 1, 3000, 1, true},
        {1, 65500, 1, 3000, true},
    };
    for (const auto& c : cases) {
        int rw, rh;
        // 2999 x 3000 / 4500 = 1999.3 gives 1999; 3000 x 2000 already has the target long side yet
        // still counts as reduced, while 2999 x 2999 does not.
        view::LoadReducedSize(c.w, c.h, rw, rh);
        EXPECT_EQ(view::NeedsLoadReduction(c.w, c.h), c.reduced) << c.w << "x" << c.h;
        EXPECT_EQ(rw, c.rw) << c.w << "x" << c.h;
        EXPECT_EQ(rh, c.rh) << c.w << "x" << c.h;
    }
}

TEST(LoadGeometry, LowResolutionAndSquareOffsets) {
    // 640 x 480 is low but one pixel wider is not; a 50-pixel height makes 3000 x 50 low despite
    // its width.
    EXPECT_TRUE(view::IsLowResolution(640, 480));
    EXPECT_FALSE(view::IsLowResolution(641, 480));
    EXPECT_TRUE(view::IsLowResolution(3000, 50));
    int x, y;
    // The long side is centred on the short one: (800 - 600) / 2 = 100 on x; (801 - 600) / 2 =
    // 100.5 truncates to 100 on y.
    view::SquareOffset(600, 800, x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 0);
    view::SquareOffset(801, 600, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 100);
}
