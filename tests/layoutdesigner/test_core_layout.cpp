// The checks of the calculation and the layout text it produces.
#include <gtest/gtest.h>

#include "LayoutCalculation.h"
#include "support_inputs.h"

using namespace designer;

namespace {

std::string FileText(const std::vector<std::string>& lines) {
    std::string text;
    // Every line ends in CR LF, including the last one, as in the saved file.
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

// The only text outside ASCII in the worked example is the font name.
std::string AsCodePage932(std::string text) {
    const std::string font = "ＭＳ 明朝";
    // Only the first occurrence of the font name is replaced.
    const size_t at = text.find(font);
    if (at != std::string::npos) text.replace(at, font.size(), "\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9");
    return text;
}

}  // namespace

TEST(DesignerLayoutText, WorkedExampleMatchesTheFixtureByteForByte) {
    const DesignerInputs in = WorkedExampleInputs();
    // Both checks must pass first, so the text compared below is that of inputs the window would
    // accept.
    ASSERT_EQ(FirstCheckMessages(in), "");
    ASSERT_EQ(CrossCheckMessages(in), "");
    const auto lines = LayoutLines(in);
    // With 4 slots: 8 header lines + 4 × 10 slot section lines + 1 + 20 + 4 × 3 input key lines +
    // 6 = 87, the same count as in the size formula tested below.
    EXPECT_EQ(lines.size(), 87u);
    const std::string bytes = AsCodePage932(FileText(lines));
    // The size is checked before the content, so a difference in length shows on its own.
    EXPECT_EQ(bytes.size(), 917u);
    EXPECT_EQ(bytes, FixtureBytes("layout-worked-example.ini"));
}

TEST(DesignerLayoutText, OptionalPaperLinesStandInTheirPlace) {
    DesignerInputs in = WorkedExampleInputs();
    in.Check[4] = true;
    in.Edit[16] = "/home/u/bg=1.jpg";
    in.Check[6] = true;
    in.Edit[14] = "";
    in.Edit[15] = "4.5";
    // The background path is written as typed, '=' included. An empty font name gives "font=", and
    // 4.5 mm at 300 dpi is 53.15 pixels, giving fontsize=53.
    const auto lines = LayoutLines(in);
    const std::vector<std::string> expected = {
        "haar_bottom=7", "bg_img_name=/home/u/bg=1.jpg", "text=FILENAMELIST", "font=", "fontsize=53",
        "[Layout0]"};
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 7, lines.begin() + 13), expected);
    in.Check[6] = false;
    in.Check[5] = true;
    // With the name-list caption off and Check[5] on, the caption line reads "text=FILENAME".
    EXPECT_EQ(LayoutLines(in)[9], "text=FILENAME");
}

TEST(DesignerLayoutText, RawAndReadValues) {
    DesignerInputs in = WorkedExampleInputs();
    in.Edit[6] = "0300";
    in.Edit[5] = "04";
    in.Edit[3] = "abc";
    // The resolution is written exactly as typed ("0300"), but the conversion reads it as 300, so
    // 89 mm still gives 1051. The count is read as an integer ("04" gives 4), and the non-number
    // "abc" gives haar_top=0.
    const auto lines = LayoutLines(in);
    EXPECT_EQ(lines[1], "dpi=0300");
    EXPECT_EQ(lines[2], "width=1051");
    EXPECT_EQ(lines[4], "photo_ct=4");
    EXPECT_EQ(lines[6], "haar_top=0");
}

TEST(DesignerLayoutText, ChecksWorkOnMillimetresNotPixels) {
    DesignerInputs in = StartInputs();
    in.Edit[1] = "89";
    in.Edit[2] = "127";
    in.Edit[6] = "1";
    in.Edit[5] = "1";
    in.Edit[7] = in.Edit[8] = "3";
    in.Edit[9] = in.Edit[10] = "2";
    in.Edit[11] = in.Edit[12] = "1";
    in.Slots = {{"10", "10", ""}};
    // At 1 dpi every length passes the checks in millimetres but converts to 0 pixels, for example
    // 3 mm × 1 / 25.4 ≈ 0.12, which rounds to 0.
    ASSERT_EQ(FirstCheckMessages(in) + CrossCheckMessages(in), "");
    const auto lines = LayoutLines(in);
    const std::vector<std::string> slot = {"[Layout0]", "width=0", "height=0", "widthIn=0", "heightIn=0"};
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 8, lines.begin() + 13), slot);
    EXPECT_EQ(lines[15], "hny=0");
    EXPECT_EQ(lines[16], "bny=0");
}

TEST(DesignerLayoutText, SlotSectionsAndInputKeysFollowTheCount) {
    DesignerInputs in = WorkedExampleInputs();
    in.Edit[5] = "400";
    in.Slots.assign(400, {"10", "10", ""});
    const auto lines = LayoutLines(in);
    // The count follows Edit[5], not the worked example's 4: 8 header lines, 10 lines per slot
    // section, 1, 20, three input keys per slot, and 6 closing lines.
    ASSERT_EQ(lines.size(), 8 + 400 * 10 + 1 + 20 + 1200 + 6u);
    EXPECT_EQ(lines[8 + 399 * 10], "[Layout399]");
    // R[399] is the last slot's last key, with the 6 closing lines after it.
    EXPECT_EQ(lines[lines.size() - 7], "R[399]=");
}

TEST(DesignerRotationLine, Formats) {
    const std::pair<const char*, const char*> decimal[] = {
        {"90", "r=90"},         {"-1.5", "r=-1.5"}, {"0.25", "r=0.25"},     {"0.00001", "r=1E-5"},
        {"1.5e-7", "r=1.5E-7"}, {"1e15", "r=1E15"}, {"0.0001", "r=0.0001"}, {"", "r=0"},
        {"abc", "r=0"},         {"0", "r=0"},       {"-0", "r=0"},
    };
    // Decimal mode writes the shortest form of the number, switching to an exponent with a capital
    // E and no plus sign for 0.00001 but not for 0.0001. Empty text, non-numbers and -0 all give
    // r=0.
    for (const auto& c : decimal) EXPECT_EQ(RotationLine(c.first, false), c.second) << c.first;
    const std::pair<const char*, const char*> integer[] = {
        {"90", "r=90"}, {"-45", "r=-45"}, {"1.5", "r=0"}, {"abc", "r=0"}, {"", "r=0"}, {"0", "r=0"},
    };
    // Integer mode turns "1.5" into r=0 rather than rounding it.
    for (const auto& c : integer) EXPECT_EQ(RotationLine(c.first, true), c.second) << c.first;
}

TEST(DesignerFirstChecks, UntouchedWindow) {
    // Each message starts with "\n"; the centre line is set off by an empty line and ends in a
    // newline of its own.
    EXPECT_EQ(FirstCheckMessages(StartInputs()),
              "\n用紙幅が未定義です。\n用紙高さが未定義です。"
              "\n写真サイズ幅（外枠）が未定義です。\n写真サイズ高さ（外枠）が未定義です。"
              "\n写真サイズ幅（内枠）が未定義です。\n写真サイズ高さ（内枠）が未定義です。"
              "\n頭上余白が未定義です。\n顎下余白が未定義です。"
              "\n\n写真の中心位置情報に未定義があります。\n");
}

TEST(DesignerFirstChecks, CountsAndResolution) {
    DesignerInputs in = WorkedExampleInputs();
    in.Edit[5] = "401";
    in.Slots.assign(400, {"10", "10", ""});
    // With 400 slot rows for a count of 401, one slot is also missing a centre; adding the 401st
    // row removes that message.
    EXPECT_EQ(FirstCheckMessages(in),
              "\n表示枚数は最大値400です。\n\n写真の中心位置情報に未定義があります。\n");
    in.Slots.push_back({"10", "10", ""});
    EXPECT_EQ(FirstCheckMessages(in), "\n表示枚数は最大値400です。");

    in = WorkedExampleInputs();
    in.Edit[13] = "0";
    in.Edit[6] = "300.5";
    // A count of 0 photos per person counts as undefined, and so does a resolution that is not a
    // whole number.
    EXPECT_EQ(FirstCheckMessages(in), "\n一人あたりの枚数が未定義です。\n解像度が未定義です。");
    in.Edit[13] = "401";
    in.Edit[6] = "300";
    EXPECT_EQ(FirstCheckMessages(in), "\n一人あたりの枚数は最大値400です。");
    in.Edit[13] = "5";  // more than the slot count: not checked here
    in.Edit[5] = "";
    // An empty slot count is reported on its own, with no centre message.
    EXPECT_EQ(FirstCheckMessages(in), "\n表示枚数が未定義です。");
}

TEST(DesignerFirstChecks, ModesDecideWhatIsUndefined) {
    DesignerInputs in = WorkedExampleInputs();
    in.Edit[1] = "89.5";
    // Decimal mode accepts both fractions and negative paper sizes; -10 mm becomes -118 pixels.
    EXPECT_EQ(FirstCheckMessages(in), "");
    in.Edit[1] = "-10";
    EXPECT_EQ(FirstCheckMessages(in), "");
    EXPECT_EQ(LayoutLines(in)[2], "width=-118");

    in = WorkedExampleInputs();
    in.Check[2] = true;
    in.Edit[1] = "89.5";
    in.Slots = {{"25", "31", ""}, {"63", "31", ""}, {"25", "0", ""}, {"63", "79", ""}};
    // Integer mode rejects 89.5, and it also counts row 3's Y of "0" as an undefined centre.
    EXPECT_EQ(FirstCheckMessages(in), "\n用紙幅が未定義です。\n\n写真の中心位置情報に未定義があります。\n");
}

TEST(DesignerFirstChecks, OptionsNeedTheirTexts) {
    DesignerInputs in = WorkedExampleInputs();
    // Check[4] needs the background file in Edit[16], and Check[5] needs both a font name and a
    // font height.
    in.Check[4] = in.Check[5] = true;
    in.Edit[14] = in.Edit[15] = "";
    EXPECT_EQ(FirstCheckMessages(in),
              "\n背景画像ファイルが未設定です。\nフォント名が未設定です。\nフォントの高さが未定義です。");
    in.Check[4] = in.Check[5] = false;
    in.Check[6] = true;  // the name-list caption does not check the font
    EXPECT_EQ(FirstCheckMessages(in), "");
}

TEST(DesignerCrossChecks, FailAtEquality) {
    struct Case {
        bool integerMode;
        const char *outerW, *outerH, *innerW, *innerH, *head, *chin;
        const char* messages;
    };
    // Equality fails in every case: margins of 20 + 22 on a 42 mm frame fail, while 20 + 21
    // passes. An outer frame equal to its inner frame fails, while 30.9 over 30.1 passes in
    // decimal mode. Margins of 2000000000 each still fail instead of wrapping around in their sum.
    const Case cases[] = {
        {true, "32", "42", "30", "40", "20", "22", "\n写真の高さが頭上余白+顎下余白より小さい値です。"},
        {true, "32", "42", "30", "40", "20", "21", ""},
        {true, "30", "40", "30", "40", "5", "10",
         "\n写真の幅(外枠)が内枠と同じかより小さい値です。\n写真の高さ(外枠)"
         "が内枠と同じかより小さい値です。"},
        {false, "30.9", "42", "30.1", "40", "5", "10", ""},
        {false, "30.1", "42", "30.1", "40", "5", "10", "\n写真の幅(外枠)が内枠と同じかより小さい値です。"},
        {true, "32", "42", "30", "40", "2000000000", "2000000000",
         "\n写真の高さが頭上余白+顎下余白より小さい値です。"},
    };
    for (const Case& c : cases) {
        DesignerInputs in = WorkedExampleInputs();
        in.Check[2] = c.integerMode;
        in.Edit[7] = c.outerW;
        in.Edit[8] = c.outerH;
        in.Edit[9] = c.innerW;
        in.Edit[10] = c.innerH;
        in.Edit[11] = c.head;
        in.Edit[12] = c.chin;
        EXPECT_EQ(CrossCheckMessages(in), c.messages) << c.outerW << " " << c.head << "+" << c.chin;
    }
}

// Values that pass the checks on millimetres but convert to pixels the main program refuses: each field
// is named with its key and value, the table once at its first cell out of range.
std::string OutOfRange(const std::string& field, const std::string& key, long long value, int low, int high) {
    // Builds the line for one field, for example "\n用紙幅の計算結果 width=65502 が1から65500ピクセルの範囲にありません。".
    return "\n" + field + "の計算結果 " + key + "=" + std::to_string(value) + " が" + std::to_string(low) +
           "から" + std::to_string(high) + "ピクセルの範囲にありません。";
}

TEST(DesignerPixelChecks, NameEachFieldTheMainProgramRefuses) {
    const int L = 65500;
    struct Case {
        const char* what;
        int edit;  // 0: none
        const char* text;
        std::string messages;
        int alsoEdit = 0;  // set to the same text
    };
    // 5545.7 mm at 300 dpi is about 65500.4 pixels, which rounds to 65500 and passes, while 5545.8
    // mm is about 65501.6, which rounds to 65502 and fails. Values of ±1e300 are clamped to the
    // 32-bit limits before they are reported. The paper's two 1700 mm sides round to 20079 pixels
    // each, a product above 200000000.
    const Case cases[] = {
        {"the worked example", 0, "", ""},
        {"a paper of 65500 pixels", 1, "5545.7", ""},
        {"a paper of 65502 pixels", 1, "5545.8", OutOfRange("用紙幅", "width", 65502, 1, L)},
        {"a paper of -89 mm", 1, "-89", OutOfRange("用紙幅", "width", -1051, 1, L)},
        {"a paper too thin for a pixel", 2, "0.0000001", OutOfRange("用紙高さ", "height", 0, 1, L)},
        {"a paper far above", 2, "-1e300", OutOfRange("用紙高さ", "height", -2147483648LL, 1, L)},
        {"an outer frame", 7, "1e300", OutOfRange("写真サイズ幅（外枠）", "width", 2147483647, 1, L)},
        {"an inner frame", 10, "-1e300",
         OutOfRange("写真サイズ高さ（内枠）", "heightIn", -2147483648LL, -L, L)},
        {"a margin", 12, "-1e300", OutOfRange("顎下余白", "bny", -2147483648LL, -L, L)},
        {"a paper beyond one bitmap", 2, "1700",
         "\n用紙幅と用紙高さの計算結果 width=20079 と height=20079 では200000000ピクセルを超えます。", 1},
        {"a resolution beyond the JPEG header's", 6, "65536",
         "\n解像度 dpi=65536 が1から65535の範囲にありません。"},
        {"a caption font without a caption", 15, "1e300", ""},
    };
    for (const Case& c : cases) {
        DesignerInputs in = WorkedExampleInputs();
        if (c.edit == 6) {
            // Lengths that fit a sheet at the high resolution, 2580 pixels to the millimetre.
            const char* small[] = {"", "2", "3", "", "", "", "", "1", "1.5", "0.9", "1.4", "0.1", "0.2"};
            for (int edit : {1, 2, 7, 8, 9, 10, 11, 12}) in.Edit[edit] = small[edit];
            in.Slots = {{"1", "1", ""}, {"1", "2", ""}, {"2", "1", ""}, {"2", "2", ""}};
        }
        if (c.edit) in.Edit[c.edit] = c.text;
        if (c.alsoEdit) in.Edit[c.alsoEdit] = c.text;
        ASSERT_EQ(FirstCheckMessages(in) + CrossCheckMessages(in), "") << c.what;
        EXPECT_EQ(PixelRangeMessages(in), c.messages) << c.what;
        // The range check and the calculation's own messages must agree case by case, and every
        // case first passes the millimetre checks.
        EXPECT_EQ(CalculationMessages(in), c.messages) << c.what;
    }

    DesignerInputs in = WorkedExampleInputs();
    in.Edit[7] = in.Edit[8] = "1700";
    // Two 1700 mm sides give 20079 pixels each, so the outer frame is refused by the same pixel
    // budget as the paper.
    EXPECT_EQ(PixelRangeMessages(in),
              "\n写真サイズ幅（外枠）と写真サイズ高さ（外枠）の計算結果 width=20079 と height=20079 "
              "では200000000ピクセルを超えます。");

    in = WorkedExampleInputs();
    in.Check[5] = true;
    in.Edit[14] = "ＭＳ 明朝";
    in.Edit[15] = "846";  // 9992 pixels
    // The font height is checked only while Check[5] is on, against ±10000 pixels.
    EXPECT_EQ(PixelRangeMessages(in), "");
    in.Edit[15] = "847";  // 10004 pixels
    EXPECT_EQ(PixelRangeMessages(in), OutOfRange("フォントの高さ", "fontsize", 10004, -10000, 10000));

    // At 13 dpi the frame passes in millimetres, but its 2 pixels meet the margins' 1 and 1.
    in = WorkedExampleInputs();
    in.Edit[6] = "13";
    in.Edit[8] = "3";
    in.Edit[10] = "2";
    in.Edit[11] = in.Edit[12] = "1";
    EXPECT_EQ(PixelRangeMessages(in),
              "\n写真サイズ高さ（外枠）の計算結果 height=2 が頭上余白と顎下余白の和 hny+bny=2 以下です。");

    in = WorkedExampleInputs();
    in.Edit[1] = "1e300";
    in.Slots[2] = {"25.5", "1e300", ""};
    in.Slots[3] = {"-1e300", "-1e300", ""};
    // Lines come in the order of the fields, so the paper width comes first. Only No.3's Y is
    // named for the table, and the two values in No.4 add no line.
    EXPECT_EQ(PixelRangeMessages(in),
              OutOfRange("用紙幅", "width", 2147483647, 1, L) +
                  OutOfRange("写真の中心位置 No.3 の縦位置", "cy", 2147483647, -L, L));
}
