// Reading layout files into the layout records, and the check that refuses unusable layouts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IniFiles.h"
#include "LayoutCheck.h"
#include "LayoutFileReading.h"
#include "SysUtils.h"

namespace {

// A record set holding the built-in layout, as at start.
struct BuiltIn : LayoutRecordSet {
    BuiltIn() { SetBuiltInLayout(Paper, Slots, HaarTop, HaarBottom); }
};

void ReadBytes(const std::string& Bytes, LayoutRecordSet& Layout) {
    TIniFile ini("");
    ini.Parse(Bytes);
    ReadLayoutRecords(ini, Layout);
}

void ExpectSameSlot(const LAYOUT_INFO& A, const LAYOUT_INFO& B, int Index) {
    SCOPED_TRACE("slot " + std::to_string(Index));
    EXPECT_EQ(A.width, B.width);
    EXPECT_EQ(A.height, B.height);
    EXPECT_EQ(A.widthIn, B.widthIn);
    EXPECT_EQ(A.heightIn, B.heightIn);
    EXPECT_EQ(A.cx, B.cx);
    EXPECT_EQ(A.cy, B.cy);
    EXPECT_EQ(A.hny, B.hny);
    EXPECT_EQ(A.bny, B.bny);
    EXPECT_EQ(A.r, B.r);
}

void ExpectSamePaper(const LayoutRecordSet& A, const LayoutRecordSet& B) {
    EXPECT_EQ(A.Paper.dpi, B.Paper.dpi);
    EXPECT_EQ(A.Paper.width, B.Paper.width);
    EXPECT_EQ(A.Paper.height, B.Paper.height);
    EXPECT_EQ(A.Paper.photo_ct, B.Paper.photo_ct);
    EXPECT_EQ(A.Paper.photo_ct_per_person, B.Paper.photo_ct_per_person);
    EXPECT_EQ(A.Paper.fontsize, B.Paper.fontsize);
    EXPECT_EQ(A.Paper.font, B.Paper.font);
    EXPECT_EQ(A.Paper.text, B.Paper.text);
    EXPECT_EQ(A.Paper.bg_img_name, B.Paper.bg_img_name);
    EXPECT_EQ(A.HaarTop, B.HaarTop);
    EXPECT_EQ(A.HaarBottom, B.HaarBottom);
}

TEST(LayoutReading, WorkedExampleReadsBackToTheBuiltInLayout) {
    const std::string path = std::string(LUMORA_FIXTURE_DIR) + "/layout-worked-example.ini";
    const std::string bytes = ReadFileBytes(path);
    ASSERT_EQ(bytes.size(), 917u);
    // The header of section Paper carries a TAB, as the designer writes it.
    ASSERT_EQ(bytes.compare(0, 10, "[Paper]\t\r\n"), 0);

    LayoutRecordSet read;  // all zero: every value must come from the file
    TIniFile ini(path);
    ReadLayoutRecords(ini, read);

    const BuiltIn expected;
    ExpectSamePaper(read, expected);
    for (int i = 0; i < 4; ++i) ExpectSameSlot(read.Slots[i], expected.Slots[i], i);
    EXPECT_EQ(FindLayoutProblem(read), "");
}

TEST(LayoutReading, FileWithoutSectionsGivesTheDefaults) {
    LayoutRecordSet read;
    ReadBytes("dpi=600\r\nwidth=100\r\n[Other]\r\nphoto_ct=3\r\n", read);
    BuiltIn expected;
    expected.Paper.width = expected.Paper.height = 0;
    expected.Paper.photo_ct = expected.Paper.photo_ct_per_person = 0;
    ExpectSamePaper(read, expected);
    // Such a layout has no paper and no slot: it is refused, naming the paper width.
    EXPECT_EQ(FindLayoutProblem(read), "用紙の幅 width=0 が1ピクセル未満です。");
}

TEST(LayoutReading, SlotCountIsCutTo400AndPerPersonDefaultsToTheCountAsWritten) {
    std::string bytes = "[Paper]\r\nphoto_ct=500\r\n";
    for (int i = 0; i <= 400; ++i)
        bytes += "[Layout" + std::to_string(i) + "]\r\nwidth=" + std::to_string(i + 1) + "\r\n";
    BuiltIn read;
    ReadBytes(bytes, read);
    EXPECT_EQ(read.Paper.photo_ct, 400);
    EXPECT_EQ(read.Paper.photo_ct_per_person, 500);
    EXPECT_EQ(read.Slots[0].width, 1);
    EXPECT_EQ(read.Slots[399].width, 400);
}

TEST(LayoutReading, ShorterLayoutLeavesTheLaterSlotRecordsUntouched) {
    BuiltIn read;
    ReadBytes("[Paper]\r\nphoto_ct=2\r\n[Layout0]\r\nwidth=10\r\n[Layout1]\r\ncx=5\r\n", read);
    EXPECT_EQ(read.Slots[0].width, 10);
    EXPECT_EQ(read.Slots[0].height, 0);  // missing key: its default, not the old value
    EXPECT_EQ(read.Slots[1].cx, 5);
    const BuiltIn before;
    ExpectSameSlot(read.Slots[2], before.Slots[2], 2);
    ExpectSameSlot(read.Slots[3], before.Slots[3], 3);
}

TEST(LayoutReading, ValueForms) {
    struct Case {
        const char* line;  // in section Layout0
        float r;
    };
    const std::vector<Case> cases = {
        {"r=90", 90.0f}, {"r=-1.5", -1.5f},    {"r=1E-5", 1e-5f}, {"r=0.25", 0.25f}, {"r=abc", 0.0f},
        {"r=", 0.0f},    {"r = 12.5 ", 12.5f}, {"r=1E300", 0.0f},  // a float cannot hold it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        LayoutRecordSet read;
        ReadBytes(std::string("[Paper]\r\nphoto_ct=1\r\n[Layout0]\r\n") + c.line + "\r\n", read);
        EXPECT_EQ(read.Slots[0].r, c.r);
    }

    LayoutRecordSet read;
    // Keys in any case and order, hexadecimal integers, a font name in code page 932, a path holding "=".
    ReadBytes(
        "[PAPER]\r\nPHOTO_CT=$2\r\nWidth=0x10\r\nheight=12abc\r\n"
        "font=\x82\x6C\x82\x72 \x96\xBE\x92\xA9\r\nbg_img_name=/home/a=b.jpg\r\n"
        "haar_top=-5\r\n[layout1]\r\nWIDTHIN=7\r\n",
        read);
    EXPECT_EQ(read.Paper.photo_ct, 2);
    EXPECT_EQ(read.Paper.width, 16);
    EXPECT_EQ(read.Paper.height, 0);
    EXPECT_EQ(read.Paper.font, "ＭＳ 明朝");
    EXPECT_EQ(read.Paper.bg_img_name, "/home/a=b.jpg");
    EXPECT_EQ(read.HaarTop, -5);
    EXPECT_EQ(read.Slots[1].widthIn, 7);
}

// Any bytes read without a crash and end in defaults, the cut to 400 or a refusal.
TEST(LayoutReading, BadInputIsReadWithoutACrash) {
    std::string megabyteLine = "[Paper]\r\nfont=" + std::string(1 << 20, 'x') + "\r\nwidth=1\r\n";
    std::string thousandSlots = "[Paper]\r\nphoto_ct=2147483647\r\n";
    for (int i = 0; i < 1000; ++i) thousandSlots += "[Layout" + std::to_string(i) + "]\r\nwidth=5\r\n";
    std::string noise;
    for (int i = 0; i < 4096; ++i) noise += static_cast<char>((i * 131 + 7) & 0xFF);

    struct Case {
        std::string name;
        std::string bytes;
        std::string problem;  // the refusal expected
    };
    const std::vector<Case> cases = {
        {"empty", "", "用紙の幅 width=0 が1ピクセル未満です。"},
        {"noise", noise, "用紙の幅 width=0 が1ピクセル未満です。"},
        {"duplicated sections: the first wins", "[Paper]\r\nwidth=1\r\nheight=2\r\n[Paper]\r\nwidth=0\r\n",
         "写真の配置数 photo_ct=0 が1未満です。"},
        {"broken code page 932", "[Paper]\r\nfont=\x82\r\nwidth=\x81\x81\xFF\r\n",
         "用紙の幅 width=0 が1ピクセル未満です。"},
        {"megabyte line", megabyteLine, "用紙の高さ height=0 が1ピクセル未満です。"},
        {"a thousand slot sections", thousandSlots, "用紙の幅 width=0 が1ピクセル未満です。"},
        {"NUL bytes", std::string("[Paper]\0\r\nwidth=3\0\r\n", 20),
         "用紙の幅 width=0 が1ピクセル未満です。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuiltIn read;
        ReadBytes(c.bytes, read);
        EXPECT_LE(read.Paper.photo_ct, 400);
        EXPECT_EQ(FindLayoutProblem(read), c.problem);
    }

    BuiltIn read;
    ReadBytes(thousandSlots, read);
    EXPECT_EQ(read.Paper.photo_ct, 400);
    EXPECT_EQ(read.Paper.photo_ct_per_person, 2147483647);
    EXPECT_EQ(read.Slots[399].width, 5);
}

// Each line breaks one value of the worked example; the message names the first problem.
TEST(LayoutCheck, RefusesWhatLaterOperationsCannotUse) {
    struct Case {
        std::string lines;  // added to the paper section or the slot sections below
        std::string problem;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"P:width=0", "用紙の幅 width=0 が1ピクセル未満です。"},
        {"P:height=-3", "用紙の高さ height=-3 が1ピクセル未満です。"},
        {"P:width=0\r\nheight=0", "用紙の幅 width=0 が1ピクセル未満です。"},
        {"P:photo_ct=0", "写真の配置数 photo_ct=0 が1未満です。"},
        {"P:photo_ct_per_person=0", "1人あたりの写真数 photo_ct_per_person=0 が1未満です。"},
        {"P:photo_ct_per_person=9", ""},  // more than the slot count is allowed
        {"1:width=0", "Layout1 の写真枠の幅 width=0 と高さ height=496 は1ピクセル以上にして下さい。"},
        {"1:height=-1", "Layout1 の写真枠の幅 width=378 と高さ height=-1 は1ピクセル以上にして下さい。"},
        {"0:hny=300\r\nbny=196",
         "Layout0 の写真枠の高さ height=496 が頭上の余白 hny=300 と顎下の余白 bny=196 の和以下です。"},
        {"0:hny=300\r\nbny=195", ""},
        {"1:hny=300\r\nbny=196", ""},  // only slot 0's margins are used
        {"0:hny=65500\r\nbny=65500",
         "Layout0 の写真枠の高さ height=496 が頭上の余白 hny=65500 と顎下の余白 bny=65500 の和以下です。"},
        {"P:dpi=0", "解像度 dpi=0 が1から65535の範囲にありません。"},
        {"P:dpi=65536", "解像度 dpi=65536 が1から65535の範囲にありません。"},
        {"P:dpi=65535", ""},
        // Pixel values: at most the longest side of a JPEG sheet away from 0 (the caption's font height at
        // most the largest font), paper and frames within the pixel count of one bitmap.
        {"P:width=65501", "用紙の幅 width=65501 が65500ピクセルを超えています。"},
        {"P:height=2147483647", "用紙の高さ height=2147483647 が65500ピクセルを超えています。"},
        {"P:width=65500\r\nheight=3053", ""},
        {"P:width=65500\r\nheight=3054",
         "用紙の幅 width=65500 と高さ height=3054 では200000000ピクセルを超えます。"},
        {"1:width=1000000000", "Layout1 の写真枠の幅 width=1000000000 が65500ピクセルを超えています。"},
        {"0:height=65501", "Layout0 の写真枠の高さ height=65501 が65500ピクセルを超えています。"},
        {"1:width=20000\r\nheight=10001",
         "Layout1 の写真枠の幅 width=20000 と高さ height=10001 では200000000ピクセルを超えます。"},
        {"0:cx=-65500", ""},
        {"0:cx=-65501", "Layout0 の中心の横位置 cx=-65501 が-65500から65500の範囲にありません。"},
        {"1:cy=-2147483648", "Layout1 の中心の縦位置 cy=-2147483648 が-65500から65500の範囲にありません。"},
        {"1:widthIn=65501", "Layout1 の内枠の幅 widthIn=65501 が-65500から65500の範囲にありません。"},
        {"1:heightIn=-65500", ""},
        {"0:hny=2147483647\r\nbny=2147483647",
         "Layout0 の頭上の余白 hny=2147483647 が-65500から65500の範囲にありません。"},
        {"1:bny=-70000", "Layout1 の顎下の余白 bny=-70000 が-65500から65500の範囲にありません。"},
        {"P:fontsize=-2147483648",
         "キャプションの文字の高さ fontsize=-2147483648 が-10000から10000の範囲にありません。"},
        {"P:fontsize=10001", "キャプションの文字の高さ fontsize=10001 が-10000から10000の範囲にありません。"},
        {"P:fontsize=-10000", ""},
        // Counts and face margins are no pixel values: what fits an int is used as it stands.
        {"P:photo_ct_per_person=2147483647", ""},
        {"P:haar_top=2147483647\r\nhaar_bottom=-2147483648", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        std::string paper, slot0, slot1;
        if (!c.lines.empty()) {
            std::string& target = c.lines[0] == 'P' ? paper : c.lines[0] == '0' ? slot0 : slot1;
            target = c.lines.substr(2) + "\r\n";
        }
        const std::string slot = "width=378\r\nheight=496\r\nhny=59\r\nbny=118\r\n";
        BuiltIn read;
        ReadBytes("[Paper]\r\n" + paper +
                      "dpi=300\r\nwidth=1051\r\nheight=1500\r\nphoto_ct=2\r\n[Layout0]\r\n" + slot0 + slot +
                      "[Layout1]\r\n" + slot1 + slot,
                  read);
        EXPECT_EQ(FindLayoutProblem(read), c.problem);
    }
}

}  // namespace
