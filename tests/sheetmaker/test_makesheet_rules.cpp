// The crop mapping, the slot cursor, the partial sheet, the log separator, the folder opened after a press
// and the kinds of background picture.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "BatchFlow.h"

TEST(MakeSheetRules, CropMapsByOneFactorRoundedHalfUp) {
    // View 512, square 3000: left 100 is 585.94 -> 586, width 99 is 580.08 -> 580.
    EXPECT_EQ(batch::ViewToSquare(100, 3000, 512), 586);
    EXPECT_EQ(batch::ViewToSquare(99, 3000, 512), 580);
    // Exactly half a pixel rounds up: 1 x 3 / 2 = 1.5.
    EXPECT_EQ(batch::ViewToSquare(1, 3, 2), 2);
    // Products beyond 32 bits: 9800 x 9800 x 10.
    EXPECT_EQ(batch::ViewToSquare(9800, 9800, 9800), 9800);

    const batch::CropSource c = batch::MapCropFrame(100, -5, 99, 120, 512, 3000, 3000);
    EXPECT_EQ(c.X, 586);
    EXPECT_EQ(c.Y, 0);  // a negative position counts as 0
    EXPECT_EQ(c.W, 580);
    EXPECT_EQ(c.H, 703);  // 120 x 3000 / 512 = 703.1
    EXPECT_EQ(c.Right, 586 + 580);
    EXPECT_EQ(c.Bottom, 703);
}

TEST(MakeSheetRules, CropPastTheEdgeIsCutToThePicture) {
    // The frame reaches 40 view pixels past a 500-pixel picture shown at 500.
    const batch::CropSource c = batch::MapCropFrame(400, 450, 140, 90, 500, 500, 480);
    EXPECT_EQ(c.W, 140);
    EXPECT_EQ(c.H, 90);
    EXPECT_EQ(c.Right, 500);
    EXPECT_EQ(c.Bottom, 480);
}

TEST(MakeSheetRules, CropOfTheSmallestFrameCountsAsFullSize) {
    const struct {
        int slot, view, longSide, full;
        const char* what;
    } cases[] = {
        // 378 at 523 / 3000 is a frame of 65 (65.9), which maps back to 373 (372.85).
        {378, 523, 3000, 373, "3000-pixel photo, width"},
        // 496: 86 (86.5) view pixels, 493 (493.3) back.
        {496, 523, 3000, 493, "3000-pixel photo, height"},
        // 378 at 523 / 1137: 173 (173.9), 376 (376.1) back.
        {378, 523, 1137, 376, "office portrait"},
        // A photo smaller than the view: the frame maps back to the slot itself.
        {378, 523, 400, 378, "small photo"},
        {378, 523, 0, 378, "no photo on the view"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(batch::FullSizeCropLength(c.slot, c.view, c.longSide, c.longSide), c.full) << c.what;
}

TEST(MakeSheetRules, SlotCursorRunsRoundTheSheet) {
    int cursor = 0;
    std::string seen;
    for (int press = 0; press < 5; ++press) {
        cursor = batch::NextSlotCursor(cursor, 1, 4);
        seen += std::to_string(cursor);
    }
    EXPECT_EQ(seen, "12301");
    EXPECT_EQ(batch::NextSlotCursor(0, 4, 4), 0);
    EXPECT_EQ(batch::NextSlotCursor(2, 2, 4), 0);
    EXPECT_EQ(batch::NextSlotCursor(0, 2, 5), 2);
    EXPECT_EQ(batch::NextSlotCursor(4, 2, 5), 0);
    EXPECT_EQ(batch::NextSlotCursor(3, 2147483647, 5), 0);
}

TEST(MakeSheetRules, PartialSheetOnlyForSeveralPersonsPartlyFilled) {
    const struct {
        int cursor, perPerson, count;
        bool due;
    } cases[] = {{2, 1, 4, true}, {0, 1, 4, false}, {3, 1, 4, true}, {0, 4, 4, false}, {2, 2, 6, true}};
    for (const auto& c : cases)
        EXPECT_EQ(batch::PartialSheetDue(c.cursor, c.perPerson, c.count), c.due)
            << c.cursor << "/" << c.perPerson;
}

TEST(MakeSheetRules, LogSeparatorLine) {
    EXPECT_EQ(batch::LogSeparatorLine("2026/12/14 9:05:07"),
              "--------------------------------( 2026/12/14 9:05:07 )--------------------------------");
}

TEST(MakeSheetRules, FolderOpenedAfterAPress) {
    std::set<std::string> folders;
    const auto exists = [&](const std::string& p) { return folders.count(p) > 0; };
    EXPECT_EQ(batch::FolderToOpen("/out/", "/in/", exists), "/out/");
    // A typed save folder without the separator opens the folder above it.
    EXPECT_EQ(batch::FolderToOpen("/out/sheets", "/in/", exists), "/out/");
    EXPECT_EQ(batch::FolderToOpen("", "/in/", exists), "/in/");
    folders.insert("/in/写真シート/");
    EXPECT_EQ(batch::FolderToOpen("", "/in/", exists), "/in/写真シート/");
}

TEST(MakeSheetRules, BackgroundKindByExtension) {
    const struct {
        const char* path;
        batch::BackgroundKind kind;
    } cases[] = {
        {"/app/bg.jpg", batch::BackgroundKind::Jpeg},   {"/app/bg.Jpg", batch::BackgroundKind::Jpeg},
        {"/app/bg.bmp", batch::BackgroundKind::Bitmap}, {"/app/bg.BMP", batch::BackgroundKind::Bitmap},
        {"/app/bg.jpeg", batch::BackgroundKind::Other}, {"/app/bg.png", batch::BackgroundKind::Other},
        {"/app/bg", batch::BackgroundKind::Other},
    };
    for (const auto& c : cases) EXPECT_EQ(batch::BackgroundKindOf(c.path), c.kind) << c.path;
}
