// Path and name rules of the layout chooser, the layout dialog and the background picture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayoutPaths.h"

namespace {

// PathEndsWithSeparator answers with an int rather than a bool: 1 or 0 for a usable path, -3 for
// an empty one and -2 for one too long. The last two cases mark the edge: 2046 letters plus "/"
// (2047 bytes) still pass, while 2047 letters plus "/" (2048 bytes) are refused.
TEST(LayoutPaths, EndsWithSeparator) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"/opt/lumora/", 1},
        {"/", 1},
        {"/opt/lumora", 0},
        {"/opt/写真ソ", 0},  // UTF-8: a multibyte character never ends in "/"
        {"C:\\", 0},         // a backslash is an ordinary character here
        {"", -3},
        {std::string(2047, 'a') + "/", -2},
        {std::string(2046, 'a') + "/", 1},
    };
    for (const auto& c : cases) {
        // Only the first 40 characters go into the trace, so the 2 KB cases keep a failure message
        // readable.
        SCOPED_TRACE(c.first.substr(0, 40));
        EXPECT_EQ(PathEndsWithSeparator(c.first), c.second);
    }
}

// The match is case-sensitive and may sit anywhere in the name: "oldLumora.ini.old.ini" is passed
// over, "lumora.ini" is not.
TEST(LayoutPaths, ChooserPassesOverNamesHoldingLumoraIni) {
    EXPECT_TRUE(IsLayoutNamePassedOver("Lumora.ini"));
    EXPECT_TRUE(IsLayoutNamePassedOver("oldLumora.ini.old.ini"));
    EXPECT_FALSE(IsLayoutNamePassedOver("lumora.ini"));
    EXPECT_FALSE(IsLayoutNamePassedOver("Lumora.INI"));
}

// Only a lower-case ".ini" at the very end of the whole path counts. A name that is nothing but
// ".ini" is taken, and ".ini" in a folder name is not.
TEST(LayoutPaths, DialogTakesOnlyAnExactIniExtension) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"/home/a/Frame/L4.ini", true}, {"/home/a/.ini", true},       {"/home/a/SHEET.INI", false},
        {"/home/a/x.Ini", false},       {"/home/a/x.ini.bak", false}, {"/home/a/x", false},
        {"/home/a.ini/x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(HasLayoutFileExtension(c.first), c.second);
    }
}

// Here the extension may be in any case, but the base name must match in case and the extension
// must end the name.
TEST(LayoutPaths, ChooserItemMatchesItsFileInAnyLetterCaseOfTheExtension) {
    EXPECT_TRUE(IsChooserItemFile("SHEET.INI", "SHEET"));
    EXPECT_TRUE(IsChooserItemFile("SHEET.ini", "SHEET"));
    EXPECT_TRUE(IsChooserItemFile(".Ini", ""));
    EXPECT_FALSE(IsChooserItemFile("sheet.ini", "SHEET"));
    EXPECT_FALSE(IsChooserItemFile("SHEETS.ini", "SHEET"));
    EXPECT_FALSE(IsChooserItemFile("SHEET.inix", "SHEET"));
}

// An empty name gives an empty path, not the folder. A name without a leading "/", even with
// subfolders, is joined to the program folder, and one with it is used unchanged, non-ASCII
// characters included.
TEST(LayoutPaths, BackgroundPictureAbsoluteAsItStandsElseInTheProgramFolder) {
    EXPECT_EQ(BackgroundImagePath("/opt/lumora/", ""), "");
    EXPECT_EQ(BackgroundImagePath("/opt/lumora/", "haikei.jpg"), "/opt/lumora/haikei.jpg");
    EXPECT_EQ(BackgroundImagePath("/opt/lumora/", "bg/haikei.bmp"), "/opt/lumora/bg/haikei.bmp");
    EXPECT_EQ(BackgroundImagePath("/opt/lumora/", "/home/u/ドキュメント/背景.jpg"),
              "/home/u/ドキュメント/背景.jpg");
}

}  // namespace
