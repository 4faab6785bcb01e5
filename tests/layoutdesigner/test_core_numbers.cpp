// Number readings, the millimetre conversion and the font-size arithmetic.
#include <gtest/gtest.h>

#include "FileNameRules.h"
#include "FontConversion.h"
#include "MmConversion.h"
#include "NumberText.h"

using namespace designer;

TEST(DesignerMmConversion, TableAt300Dpi) {
    struct Case {
        double mm;
        int rounded, floored;
    };
    const Case cases[] = {
        {89, 1051, 1051}, {127, 1500, 1500}, {102, 1205, 1204}, {297, 3508, 3507}, {32, 378, 377},
        {42, 496, 496},   {30, 354, 354},    {40, 472, 472},    {5, 59, 59},       {10, 118, 118},
        {25.5, 301, 301}, {79.2, 935, 935},  {0.5, 6, 5},       {-1.2, -14, -15},  {25.4, 300, 300},
        {0, 0, 0},        {-10, -118, -119},
    };
    for (const Case& c : cases) {
        // Rounding goes to the nearest pixel (102 mm is 1204.7, so 1205), while the other mode
        // floors towards minus infinity (-1.2 mm is -14.17, so -15 rather than -14). 25.4 mm is
        // exactly 300 pixels.
        EXPECT_EQ(MmToPixelsAt(c.mm, 300.0, true), c.rounded) << c.mm;
        EXPECT_EQ(MmToPixelsAt(c.mm, 300.0, false), c.floored) << c.mm;
    }
}

TEST(DesignerMmConversion, ResolutionFallsBackTo300AndHugeValuesStayInRange) {
    // Empty or unreadable text falls back to 300, leading zeros are read, and fractions are kept.
    EXPECT_EQ(ConversionDpi("abc"), 300.0);
    EXPECT_EQ(ConversionDpi(""), 300.0);
    EXPECT_EQ(ConversionDpi("0300"), 300.0);
    EXPECT_EQ(ConversionDpi("72.5"), 72.5);
    EXPECT_EQ(MmToPixelsAt(89.5, 300.0, true), 1057);
    EXPECT_EQ(MmToPixelsAt(1e300, 300.0, true), 2147483647);
    EXPECT_EQ(MmToPixelsAt(-1e300, 300.0, false), -2147483647 - 1);
}

TEST(DesignerNumberText, IntegerReading) {
    const std::pair<const char*, int> cases[] = {
        {"300", 300},
        {"0300", 300},
        {"-12", -12},
        {"+7", 7},
        {"  42", 42},
        {"42 ", 0},
        {"", 0},
        {"4.5", 0},
        {"abc", 0},
        {"2147483647", 2147483647},
        {"2147483648", 0},
        {"-2147483648", -2147483647 - 1},
        {"99999999999999999999", 0},
        {"１２", 0},
        {"-", 0},
        {"0x1F", 0},
    };
    // Leading spaces are accepted but trailing ones are not. Any value past the 32-bit range,
    // full-width digits, a lone sign or hex notation reads as 0, while -2147483648 itself is
    // accepted.
    for (const auto& c : cases) EXPECT_EQ(IntegerReading(c.first), c.second) << c.first;
}

TEST(DesignerNumberText, DecimalTestAndReading) {
    const std::pair<const char*, double> numbers[] = {
        {"25.5", 25.5}, {" -1.2 ", -1.2}, {"1e3", 1000},      {"+.5", 0.5},
        {"7.", 7},      {"0", 0},         {"1.5E-7", 1.5e-7},
    };
    for (const auto& c : numbers) {
        EXPECT_TRUE(IsFloatText(c.first)) << c.first;
        // Spaces around the number, exponents, a signed leading dot and a trailing dot are all
        // accepted.
        EXPECT_EQ(FloatFromText(c.first), c.second) << c.first;
    }
    const char* notNumbers[] = {"",    " ",     ".",    "1.2.3", "abc", "1e",  "nan",
                                "inf", "1e400", "３０", "0x10",  "1,5", "- 1", "12abc"};
    for (const char* text : notNumbers) {
        EXPECT_FALSE(IsFloatText(text)) << text;
        // Every refused text, including nan, inf, the overflowing 1e400, a decimal comma or a sign
        // separated by a space, reads as 0.
        EXPECT_EQ(FloatFromText(text), 0.0) << text;
    }
}

TEST(DesignerFontConversion, MillimetresAndPoints) {
    const std::pair<int, int> mmToPt[] = {{5, 14}, {20, 57}, {2, 6}, {1, 3}};
    for (const auto& c : mmToPt) EXPECT_EQ(MmToFontPoints(c.first), c.second) << c.first;
    const std::pair<int, int> ptToMm[] = {{14, 5}, {16, 5}, {17, 6}, {72, 25}};
    // 14 points and 16 points both give 5 mm, while 17 points gives 6, so the two directions are
    // not exact inverses.
    for (const auto& c : ptToMm) EXPECT_EQ(FontPointsToMm(c.first), c.second) << c.first;
    // Texts that are not whole millimetres start the dialog at 20 mm.
    for (const char* text : {"", "5.5", "abc"}) EXPECT_EQ(FontPointsFromMmText(text), 57) << text;
    EXPECT_EQ(FontPointsFromMmText("99999"), 283460);  // beyond 32 bits in the product
}

TEST(DesignerFileNameRules, ExtensionsAreComparedWithCase) {
    const std::pair<const char*, const char*> proposals[] = {
        {"/d/layout.txt", "layout.ini"},
        {"/d/layout", "layout.ini"},
        {"/d/a.b.c", "a.b.ini"},
        {"/d/layout.INI", "layout.ini"},
    };
    // The last extension of the name, whatever its case, is replaced by ".ini", and a name without
    // one gains it; for "a.b.c" only ".c" goes.
    for (const auto& c : proposals) EXPECT_EQ(ProposedIniName(c.first), c.second) << c.first;
    EXPECT_TRUE(IsLayoutFileName("/d/layout.ini"));
    // Only an exact lower-case ".ini" at the end of the name counts, and a folder named ".ini"
    // does not.
    EXPECT_FALSE(IsLayoutFileName("/d/layout.INI"));
    EXPECT_FALSE(IsLayoutFileName("/d.ini/layout"));
    EXPECT_TRUE(IsBackgroundPictureName("/p/bg.jpg"));
    EXPECT_TRUE(IsBackgroundPictureName("/p/bg.bmp"));
    // Only lower-case ".jpg" and ".bmp" are accepted, so ".jpeg" is refused as well.
    for (const char* name : {"/p/bg.JPG", "/p/bg.Jpg", "/p/bg.jpeg", "/p/bg"})
        EXPECT_FALSE(IsBackgroundPictureName(name)) << name;
}
