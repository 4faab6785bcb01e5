// Sheet arithmetic without a window: slots of a person, marks, scale, caption point, preview size, names.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "LayoutRecords.h"
#include "SheetGeometry.h"
#include "SheetNames.h"

using sheet::Stroke;

namespace {

LAYOUT_INFO BuiltInSlot0() {
    PAPAER_INFO paper;
    LAYOUT_INFO slots[kMaxSlots];
    int haarTop, haarBottom;
    SetBuiltInLayout(paper, slots, haarTop, haarBottom);
    return slots[0];
}

TEST(SheetMarks, LengthsAt300Dpi) {
    const sheet::MarkLengths m = sheet::MarkLengthsAt(300);
    EXPECT_EQ(m.Arm, 59);
    EXPECT_EQ(m.Tick, 11);
    EXPECT_EQ(m.Step, 118);
}

TEST(SheetMarks, ScaleOnTheBuiltInSheet) {
    const std::vector<Stroke> strokes = sheet::ScaleStrokes(300, 1051, 1500);
    const std::vector<Stroke> expected = {
        {230, 1441, 230, 1452}, {348, 1441, 348, 1452}, {466, 1441, 466, 1452}, {584, 1441, 584, 1452},
        {702, 1441, 702, 1452}, {820, 1441, 820, 1452}, {230, 1452, 820, 1452},
    };
    EXPECT_EQ(strokes, expected);
}

TEST(SheetMarks, ScaleOnPaperNarrowerThan50mmRunsOffBothSides) {
    // (400 - 590) / 2 truncates toward zero: -95.
    const std::vector<Stroke> strokes = sheet::ScaleStrokes(300, 400, 500);
    EXPECT_EQ(strokes.front(), (Stroke{-95, 441, -95, 452}));
    EXPECT_EQ(strokes.back(), (Stroke{-95, 452, 495, 452}));
}

TEST(SheetMarks, CentreMarkSpans120PercentAndStaysOnThePaper) {
    EXPECT_EQ(sheet::CentreMarkStrokes(BuiltInSlot0(), 1051, 1500),
              (std::vector<Stroke>{{75, 366, 527, 366}, {301, 69, 301, 663}}));

    // Half length 50 around a centre 10 pixels from the left edge; lower and right ends cut to the paper.
    LAYOUT_INFO s;
    s.width = 84;
    s.height = 84;
    s.cx = 10;
    s.cy = 90;
    EXPECT_EQ(sheet::CentreMarkStrokes(s, 40, 100),
              (std::vector<Stroke>{{0, 90, 40, 90}, {10, 40, 10, 100}}));
}

TEST(SheetMarks, CornerMarksPointAwayFromTheInnerFrame) {
    const std::vector<Stroke> strokes = sheet::CornerMarkStrokes(BuiltInSlot0(), 59, 1051);
    const std::vector<Stroke> expected = {
        {65, 130, 124, 130},  {124, 130, 124, 71},   // top-left
        {537, 130, 478, 130}, {478, 130, 478, 71},   // top-right
        {65, 602, 124, 602},  {124, 602, 124, 661},  // bottom-left
        {537, 602, 478, 602}, {478, 602, 478, 661},  // bottom-right
    };
    EXPECT_EQ(strokes, expected);
}

TEST(SheetMarks, CornerMarksClampOnlyTheOuterEndTheCornerXAndTheRow) {
    LAYOUT_INFO s;
    s.widthIn = 100;
    s.heightIn = 100;
    s.cx = 20;
    s.cy = 20;
    const std::vector<Stroke> strokes = sheet::CornerMarkStrokes(s, 59, 60);
    // Top-left: corner (-30, -30); the row arm lands on row 0 from x 0, the column arm is not clamped.
    EXPECT_EQ(strokes[0], (Stroke{0, 0, -30, 0}));
    EXPECT_EQ(strokes[1], (Stroke{-30, 0, -30, -59}));
    // Top-right: corner x 70 is lowered to the paper width 60, the outer end 129 is not.
    EXPECT_EQ(strokes[2], (Stroke{129, 0, 60, 0}));
    // Bottom-left: the column arm runs below the paper.
    EXPECT_EQ(strokes[5], (Stroke{-30, 70, -30, 129}));
}

TEST(SheetSlots, WhichSlotsAPersonFills) {
    struct Case {
        int photoCount, perPerson, cursor;
        std::set<int> slots;
        bool starts, full;
    } const cases[] = {
        {5, 2, 0, {0, 1}, true, false},
        {5, 2, 2, {2, 3}, false, false},
        {5, 2, 4, {4}, false, true},
        {4, 4, 0, {0, 1, 2, 3}, true, true},
        {4, 1, 3, {3}, false, true},
        {4, 6, 0, {0, 1, 2, 3}, true, true},
        // A layout read while the cursor stood on slot 3 may give a person any count.
        {5, 2147483647, 3, {3, 4}, false, true},
    };
    for (const Case& c : cases) {
        std::set<int> filled;
        for (int i = 0; i < c.photoCount; ++i)
            if (sheet::IsSlotOfPerson(i, c.cursor, c.perPerson, c.photoCount)) filled.insert(i);
        EXPECT_EQ(filled, c.slots) << c.photoCount << "/" << c.perPerson << " at " << c.cursor;
        EXPECT_EQ(sheet::StartsNewSheet(c.cursor, c.perPerson, c.photoCount), c.starts);
        EXPECT_EQ(sheet::IsSheetFull(c.cursor, c.perPerson, c.photoCount), c.full);
    }
}

TEST(SheetCaption, PointBelowTheOuterFrame) {
    int x, y;
    sheet::CaptionPoint(BuiltInSlot0(), 40, x, y);
    EXPECT_EQ(x, 301);
    EXPECT_EQ(y, 366 + 248 + 40);

    LAYOUT_INFO s;
    s.cx = -5;
    s.cy = -100;
    s.height = 51;
    sheet::CaptionPoint(s, 40, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST(SheetPreview, WidthAtThePreviewHeight) {
    EXPECT_EQ(sheet::PreviewWidth(1500, 1051, 712), 1016);
    EXPECT_EQ(sheet::PreviewWidth(1051, 1500, 712), 498);
    EXPECT_EQ(sheet::PreviewWidth(7000, 9800, 712), 508);
    EXPECT_EQ(sheet::PreviewWidth(100, 0, 712), 0);
    int w, h;
    sheet::PreviewSize(1051, 1500, 712, w, h);
    EXPECT_EQ(w, 498);
    EXPECT_EQ(h, 712);
    // A sheet 92 times as wide as high still fits; a wider one is shown whole at the widest bitmap.
    sheet::PreviewSize(65500, 712, 712, w, h);
    EXPECT_EQ(w, 65500);
    EXPECT_EQ(h, 712);
    sheet::PreviewSize(65500, 2, 712, w, h);
    EXPECT_EQ(w, 65535);
    EXPECT_EQ(h, 2);
}

TEST(SheetNames, FoldersAndIndexNames) {
    EXPECT_EQ(sheet::SheetFolder("", "/p/"), "/p/写真シート/");
    EXPECT_EQ(sheet::SheetFolder("/out/", "/p/"), "/out/");
    // A typed save folder is a plain prefix.
    EXPECT_EQ(sheet::SheetFolder("/out/x", "/p/"), "/out/x");
    EXPECT_EQ(sheet::TrimmedCopyPath("", "/p/", "a.jpg"), "/p/トリミング画像/a.jpg");
    EXPECT_EQ(sheet::TrimmedCopyPath("/out/", "/p/", "a.jpg"), "/out/トリミング画像/a.jpg");
    EXPECT_EQ(sheet::IndexSheetName(0), "Index_0000.jpg");
    EXPECT_EQ(sheet::IndexSheetName(9999), "Index_9999.jpg");
    EXPECT_EQ(sheet::IndexSheetName(10000), "Index_10000.jpg");
}

TEST(SheetNames, FirstFreeIndexNumber) {
    // The claim takes a name that no file has.
    std::set<std::string> taken = {"/s/Index_0000.jpg", "/s/Index_0002.jpg"};
    auto claim = [&taken](const std::string& p) { return taken.count(p) == 0; };
    EXPECT_EQ(sheet::ClaimFirstFreeIndexPath("/s/", claim), "/s/Index_0001.jpg");

    taken.clear();
    for (int n = 0; n <= 9999; ++n) taken.insert("/s/" + sheet::IndexSheetName(n));
    EXPECT_EQ(sheet::ClaimFirstFreeIndexPath("/s/", claim), "/s/Index_10000.jpg");

    // Every number taken: no name, so that no sheet is replaced.
    EXPECT_EQ(sheet::ClaimFirstFreeIndexPath("/s/", [](const std::string&) { return false; }), "");
    int asked = 0;
    EXPECT_EQ(sheet::ClaimFirstFreeIndexPath("/s/",
                                             [&asked](const std::string& p) {
                                                 ++asked;
                                                 return p == "/s/Index_999999.jpg";
                                             }),
              "/s/Index_999999.jpg");
    EXPECT_EQ(asked, 1000000);
}

}  // namespace
