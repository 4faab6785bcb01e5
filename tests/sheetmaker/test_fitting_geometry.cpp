// The arithmetic that turns a detected face into the crop frame, without a window.

#include <gtest/gtest.h>

#include <vector>

#include "FaceFrame.h"
#include "Graphics.h"

using face::Box;
using face::Correction;

namespace {

// Slot 0 of the built-in layout: 378 x 496 with head-top margin 59 and chin margin 118.
const face::SlotShape kSlot{496, 378, 59, 118};
const Box kFace{100, 200, 300, 400};  // 200 x 200

face::PhotoFrame Fit(int HeadTop, Correction Rule, int ChinY = -1, const face::SlotShape& Slot = kSlot) {
    return face::FitFrame(kFace, HeadTop, Rule, ChinY, 30, 7, Slot);
}

}  // namespace

TEST(FittingBand, WidenedByHalfTheFaceAndKeptOnThePhoto) {
    struct Case {
        Box face;
        int longSide, x1, x2;
    } cases[] = {
        {{100, 0, 200, 0}, 1000, 50, 250},
        {{20, 0, 120, 0}, 1000, 0, 170},      // left edge passed: 0
        {{800, 0, 1000, 0}, 1000, 700, 999},  // right edge passed: long side - 1
        {{600, 0, 800, 0}, 900, 500, 900},    // ending exactly on the long side stays
    };
    for (const Case& c : cases) {
        int x1, x2;
        face::SearchBand(c.face, c.longSide, x1, x2);
        EXPECT_EQ(c.x1, x1) << c.face.L;
        EXPECT_EQ(c.x2, x2) << c.face.L;
    }
}

TEST(FittingFrame, HeadTopAndChinLandOnTheSlotMargins) {
    const face::PhotoFrame f = Fit(250, Correction::Off);
    // Face widened by 30 % above and 7 % below: 140 to 414.
    EXPECT_EQ(140, f.MarginTop);
    EXPECT_EQ(414, f.MarginBottom);
    EXPECT_EQ(414, f.CorrectedBottom);
    EXPECT_EQ(414, f.ChinBottom);
    // 274 blown up to a whole slot: 274 x 496 / 319 = 426; top 140 - 59 x 426 / 496, bottom 414 + 118 x 426 /
    // 496.
    EXPECT_EQ(90, f.Y1);
    EXPECT_EQ(515, f.Y2);
    EXPECT_EQ(425, f.Hf);
    EXPECT_EQ(323, f.Wf);  // 378 x 425 / 496
    EXPECT_EQ(200, f.Cx);
    // Measured back in slot pixels, the head top and the chin lie on hny and bny.
    EXPECT_NEAR(59, (f.MarginTop - f.Y1) * 496.0 / f.Hf, 1);
    EXPECT_NEAR(118, (f.Y2 - f.MarginBottom) * 496.0 / f.Hf, 1);
}

TEST(FittingFrame, HeadTopCorrectionStretchesTheLowerPart) {
    // Head top at 150, above the face: mid 300, bottom (414 - 300) x 150 / 160 + 300 = 406.
    const face::PhotoFrame f = Fit(150, Correction::WhenFaceTopBelow);
    EXPECT_EQ(150, f.HeadTop);
    EXPECT_EQ(406, f.CorrectedBottom);
    EXPECT_EQ(140, f.MarginTop);  // the green box keeps the uncorrected margins
    EXPECT_EQ(150 - 59 * ((406 - 150) * 496 / 319) / 496, f.Y1);
}

TEST(FittingFrame, WhichRuleCorrects) {
    struct Case {
        int headTop;
        Correction rule;
        bool corrected;
    } cases[] = {
        {200, Correction::WhenFaceTopBelow, false},    // head top on the face top
        {170, Correction::WhenFaceTopBelow, true},     // between margin top (140) and face top
        {170, Correction::WhenMarginTopBelow, false},  // ... the frame check leaves it
        {100, Correction::WhenMarginTopBelow, true},  {100, Correction::Off, false},
    };
    for (const Case& c : cases) {
        const face::PhotoFrame f = Fit(c.headTop, c.rule);
        EXPECT_EQ(c.corrected, f.CorrectedBottom != 414) << c.headTop << " rule " << static_cast<int>(c.rule);
    }
}

TEST(FittingFrame, ChinEndsTheHeadBeforeTheMargins) {
    const face::PhotoFrame f = Fit(150, Correction::WhenFaceTopBelow, 380);
    EXPECT_EQ(406, f.CorrectedBottom);
    EXPECT_EQ(380, f.ChinBottom);
    const int hp = (380 - 150) * 496 / 319;
    EXPECT_EQ(380 + 118 * hp / 496, f.Y2);
}

TEST(FittingFrame, SlotWithoutRoomBetweenItsMarginsKeepsTheHead) {
    const face::PhotoFrame f = Fit(250, Correction::Off, -1, face::SlotShape{100, 80, 60, 40});
    EXPECT_EQ(140, f.Y1);
    EXPECT_EQ(414, f.Y2);
    EXPECT_EQ(274 * 80 / 100, f.Wf);
    const face::PhotoFrame zero = Fit(250, Correction::Off, -1, face::SlotShape{0, 0, 0, 0});
    EXPECT_EQ(274, zero.Hf);
}

// Face margins are percentages of any size a layout holds: rows beyond any photo are held at 2^29, so
// the frame's height and width stay ints and the frame is refused as too large.
TEST(FittingFrame, HugeFaceMarginsAreHeldFarOffThePhoto) {
    const face::PhotoFrame f = face::FitFrame(kFace, 250, Correction::Off, -1, 2147483647, 7, kSlot);
    EXPECT_EQ(-536870912, f.MarginTop);
    EXPECT_EQ(414, f.MarginBottom);
    // The head-to-chin height blown up to the slot is held as well: 118 x 2^29 / 496 below the chin.
    EXPECT_EQ(-536870912, f.Y1);
    EXPECT_EQ(414 + 127723321, f.Y2);
    EXPECT_EQ(664594647, f.Hf);
    EXPECT_EQ(506485436, f.Wf);
    EXPECT_TRUE(face::TooLarge(f.Wf, f.Hf, 3000, 3000));
}

TEST(FittingFrame, OversizeIsMoreThanNinetyPercent) {
    EXPECT_FALSE(face::TooLarge(900, 900, 1000, 1000));
    EXPECT_TRUE(face::TooLarge(901, 10, 1000, 1000));
    EXPECT_TRUE(face::TooLarge(10, 901, 1000, 1000));
}

namespace {

// The built-in layout on a 3000-pixel photo in a 600-pixel view.
face::ViewSetup View600() {
    face::ViewSetup v;
    v.ViewSide = 600;
    v.LongSide = 3000;
    v.ViewWidth = 600;
    v.ViewHeight = 600;
    v.MaxSlotWidth = 378;
    v.MaxSlotHeight = 496;
    v.AspectWidth = 378;
    v.AspectHeight = 496;
    return v;
}

face::PhotoFrame Frame(int Y1, int Hf, int Cx) {
    face::PhotoFrame f;
    f.Y1 = Y1;
    f.Hf = Hf;
    f.Cx = Cx;
    return f;
}

void ExpectRect(const face::ViewRect& r, int Left, int Top, int Width, int Height, const char* what) {
    EXPECT_EQ(Left, r.Left) << what;
    EXPECT_EQ(Top, r.Top) << what;
    EXPECT_EQ(Width, r.Width) << what;
    EXPECT_EQ(Height, r.Height) << what;
}

}  // namespace

TEST(FittingView, SmallFrameGrowsToTheLargestSlotPlusOne) {
    face::ViewRect placed, final;
    face::ViewFrame(Frame(90, 425, 200), View600(), placed, final);
    // vh = 425 x 600 / 3000 + 1 = 86 < 100 = 496 x 600 / 3000 + 1; vw = 378 x 100 / 496 = 76.
    ExpectRect(placed, 41 - 38, 61 - 50, 76, 100, "placed");
    ExpectRect(final, 3, 11, 76, 100, "final");
}

TEST(FittingView, ScaledCentredAndScrolled) {
    face::ViewSetup v = View600();
    v.ScrollX = 10;
    v.ScrollY = 20;
    face::ViewRect placed, final;
    face::ViewFrame(Frame(500, 1000, 1500), v, placed, final);
    // vh 201, centre row 1000 x 0.2 + 1 = 201, vw 378 x 201 / 496 = 153, centre column 301.
    ExpectRect(placed, 301 - 76 - 10, 201 - 100 - 20, 153, 201, "placed");
    ExpectRect(final, 215, 81, 153, 201, "final");
}

TEST(FittingView, ClampsToTheView) {
    face::ViewRect placed, final;
    // Bottom passed: moved up to end on the view's last row.
    face::ViewFrame(Frame(2500, 1000, 1500), View600(), placed, final);
    ExpectRect(final, 225, 399, 153, 201, "bottom");
    // Taller than the view: row 0, the view's height, width by the proportions around the centre column.
    face::ViewFrame(Frame(0, 4000, 1500), View600(), placed, final);
    ExpectRect(final, 301 - 457 / 2, 0, 378 * 600 / 496, 600, "taller");
    // Left passed: 0.
    face::ViewFrame(Frame(500, 1000, 100), View600(), placed, final);
    EXPECT_EQ(-55, placed.Left);
    EXPECT_EQ(0, final.Left);
    // Right passed: moved left to end on the view's last column.
    face::ViewFrame(Frame(500, 1000, 2950), View600(), placed, final);
    ExpectRect(final, 600 - 153, 101, 153, 201, "right");
    // Wider than the view: column 0, the view's width, height by the proportions around the centre row.
    face::ViewSetup narrow = View600();
    narrow.ViewWidth = 300;
    face::ViewFrame(Frame(500, 2000, 1500), narrow, placed, final);
    ExpectRect(final, 0, 301 - (496 * 300 / 378) / 2, 300, 496 * 300 / 378, "wider");
    // Top above the view: row 0, as the left edge; the size stays.
    face::ViewFrame(Frame(-200, 1000, 1500), View600(), placed, final);
    EXPECT_EQ(61 - 100, placed.Top);
    ExpectRect(final, 225, 0, 153, 201, "above");
    // Wider than the view with its centre row near the top: the recomputed top is raised to 0 too.
    face::ViewFrame(Frame(-400, 2000, 1500), narrow, placed, final);
    ExpectRect(final, 0, 0, 300, 496 * 300 / 378, "wider, above");
}

TEST(FittingView, PhotoPointsClampedToTheView) {
    const face::ViewSetup v = View600();
    struct Case {
        int x, y, vx, vy;
    } cases[] = {
        {0, 0, 1, 1},           {1500, 500, 301, 101},
        {2995, 2995, 600, 600},  // equal to the view's size: stays
        {3000, 9000, 599, 599},  // past it: the last row and column
        {-100, -100, 0, 0},
    };
    for (const Case& c : cases) {
        const int p = face::PackViewPoint(c.x, c.y, v);
        EXPECT_EQ(c.vx, p / 65536) << c.x;
        EXPECT_EQ(c.vy, p % 65536) << c.y;
    }
    face::ViewSetup scrolled = v;
    scrolled.ScrollX = 50;
    EXPECT_EQ(301 - 50, face::PackViewPoint(1500, 0, scrolled) / 65536);
}

TEST(FittingHeadTop, ScanUpwardToTheBackground) {
    // A grey background above row 40 and a dark-red subject in columns 30 to 69 below it.
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(100, 100);
    for (int y = 0; y < 100; ++y) {
        unsigned char* row = bitmap.ScanLine(y);
        for (int x = 0; x < 100; ++x) {
            const bool subject = y >= 40 && x >= 30 && x < 70;
            row[3 * x] = subject ? 60 : 200;
            row[3 * x + 1] = subject ? 80 : 200;
            row[3 * x + 2] = subject ? 120 : 200;
        }
    }
    struct Case {
        const char* what;
        int px, n, yStart, r, g, b, tol, share, expected;
    } cases[] = {
        {"share reached at the subject's top", 20, 60, 60, 200, 200, 200, 50, 80, 39},
        {"tolerance 0 matches nothing", 20, 60, 60, 200, 200, 200, 0, 80, 60},
        {"dark reference", 20, 60, 60, 63, 63, 63, 50, 80, 60},
        {"no row ends it", 80, 40, 60, 200, 200, 200, 50, 80, 0},  // half the band lies outside
        {"start below the bitmap", 20, 60, 150, 200, 200, 200, 50, 80, 150},
        {"just not more than the share", 20, 60, 60, 200, 200, 200, 50, 100, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, face::ScanHeadTop(bitmap, c.px, c.n, c.yStart, c.r, c.g, c.b, c.tol, c.share))
            << c.what;

    int px, py;
    face::ScanStart(-5, 200, 100, 100, px, py);
    EXPECT_EQ(0, px);
    EXPECT_EQ(99, py);
}

TEST(FaceChoice, SecondPassWhenTheFirstFaceIsDoubtful) {
    const int W = 1000, H = 1000;
    struct Case {
        const char* what;
        int count;
        Box face;
        bool upperHalf, valid, again;
    } cases[] = {
        {"good face", 1, {400, 300, 600, 500}, true, true, false},
        {"nothing found", 0, {400, 300, 600, 500}, true, true, true},
        {"centre exactly at H/2", 1, {400, 400, 600, 600}, true, true, false},
        {"centre below H/2", 1, {400, 401, 600, 601}, true, true, true},
        {"lower half allowed", 1, {400, 401, 600, 601}, false, true, false},
        {"frame too large", 1, {400, 300, 600, 500}, true, false, true},
        {"offset exactly W/10", 1, {500, 300, 700, 500}, true, true, false},
        {"offset one more", 1, {502, 300, 702, 500}, true, true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.again, face::NeedsSecondPass(c.count, c.face, W, H, c.upperHalf, c.valid)) << c.what;
}

TEST(FaceChoice, NearestQualifyingCandidateLowerIndexFirst) {
    auto all = [](const Box&) { return true; };
    const std::vector<Box> tie{{100, 100, 200, 200}, {440, 100, 540, 200}, {460, 100, 560, 200}};
    EXPECT_EQ(1, face::ChooseCandidate(tie, 1000, 1000, true, all));  // 490 and 510 both 10 off centre

    const std::vector<Box> mixed{{450, 100, 550, 200}, {450, 600, 550, 700}, {300, 100, 400, 200}};
    int asked = 0;
    auto notFirst = [&](const Box& b) {
        ++asked;
        return b.L != 450 || b.T != 100;
    };
    // The centred one is invalid, the next lies in the lower half: the third is taken.
    EXPECT_EQ(2, face::ChooseCandidate(mixed, 1000, 1000, true, notFirst));
    EXPECT_EQ(3, asked);
    EXPECT_EQ(1, face::ChooseCandidate(mixed, 1000, 1000, false, notFirst));
    EXPECT_EQ(-1, face::ChooseCandidate(mixed, 1000, 1000, true, [](const Box&) { return false; }));
}

TEST(FaceChoice, NothingFound) {
    EXPECT_TRUE(face::NothingFound(Box{}, 1, 1000, 1000));
    EXPECT_TRUE(face::NothingFound(Box{1, 1, 50, 50}, 0, 1000, 1000));
    EXPECT_TRUE(face::NothingFound(Box{0, 0, 501, 501}, 1, 1000, 1000));
    EXPECT_FALSE(face::NothingFound(Box{0, 0, 501, 500}, 1, 1000, 1000));  // wider only
    EXPECT_FALSE(face::NothingFound(Box{0, 0, 500, 501}, 1, 1000, 1000));  // taller only
}

TEST(FaceChin, StripAndAcceptance) {
    EXPECT_EQ(300, face::ChinStripTop(Box{100, 200, 300, 400}, 1000));
    // The strip would pass the bottom edge (H < fh/2 + B): it ends there instead.
    EXPECT_EQ(450 - 200, face::ChinStripTop(Box{100, 200, 300, 400}, 450));
    // Strip at 300, face bottom 400: a chin box 90 to 110 centres on 400 and counts; 88 to 110 does not.
    EXPECT_TRUE(face::ChinAccepted(300, Box{0, 90, 10, 110}, 400));
    EXPECT_FALSE(face::ChinAccepted(300, Box{0, 88, 10, 110}, 400));
}

TEST(FaceTexts, LogAndSampleLines) {
    EXPECT_EQ("2026/12/14 9:05:07  自動顔認識エラー(非検出):  /photos/a.jpg",
              face::ErrorLogLine("2026/12/14 9:05:07", face::kLogNotFound, "/photos/a.jpg"));
    EXPECT_STREQ("  自動顔認識エラー（内部エラー）:  ", face::kLogInternal);
    EXPECT_STREQ("  自動顔認識エラー(誤検出):  ", face::kLogOversized);
    EXPECT_EQ("positive/100%d.jpg 1 0 0 93 94\n", face::SampleLine("100%d.jpg", 93, 94));
}
