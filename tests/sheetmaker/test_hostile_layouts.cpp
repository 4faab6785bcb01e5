// Hand-made layouts at and beyond the edges of what the program can hold, through the window: each is
// picked in the layout chooser and either refused with the reason that names its field or taken, and
// "シート作成" then composes the layout in force within a second. A hang aborts the test program instead
// of blocking the suite.

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "BatchFlow.h"
#include "BatchWindowFixture.h"
#include "Buttons.h"
#include "Sanitizers.h"
#include "Watchdog.h"

namespace {

const char* const kTooSmall =
    "選択範囲が出力先サイズより小さいので拡大されます。\n画質が悪くなる可能性があります。\n中断しますか？";
const char* const kSaved = "保存しました。";

struct Row {
    const char* name;    // also the layout file's name
    std::string paper;   // lines put before the sane paper values, which they override
    std::string slot;    // likewise for section Layout0
    std::string reason;  // the refusal's reason line; empty: taken and composed
    int extraSlots = 0;  // copies of the sane slot after Layout0
};

// One 89 x 127 mm sheet at 300 dpi with one 32 x 42 mm frame, one person a sheet; the row's lines come
// first, and the first of two equal keys counts.
std::string LayoutText(const Row& r) {
    std::string text = "[Paper]\t\r\n" + r.paper +
                       "dpi=300\r\nwidth=1051\r\nheight=1500\r\nphoto_ct=1\r\nphoto_ct_per_person=1\r\n"
                       "haar_top=30\r\nhaar_bottom=7\r\n";
    const std::string sane =
        "width=378\r\nheight=496\r\nwidthIn=354\r\nheightIn=472\r\ncx=301\r\ncy=366\r\n"
        "hny=59\r\nbny=118\r\nr=0\r\n";
    text += "[Layout0]\r\n" + r.slot + sane;
    for (int i = 1; i <= r.extraSlots; ++i) text += "[Layout" + std::to_string(i) + "]\r\n" + sane;
    return text;
}

const std::string kOutOfRange = "が-65500から65500の範囲にありません。";

const std::vector<Row> kRows = {
    // Refused at reading, naming the field.
    {"centre-far-left", "", "cx=-100000000\r\n", "Layout0 の中心の横位置 cx=-100000000 " + kOutOfRange},
    {"centre-int-min", "", "cx=-2147483648\r\n", "Layout0 の中心の横位置 cx=-2147483648 " + kOutOfRange},
    {"centre-far-below", "", "cy=2000000000\r\n", "Layout0 の中心の縦位置 cy=2000000000 " + kOutOfRange},
    {"frame-billion-wide", "", "width=1000000000\r\n",
     "Layout0 の写真枠の幅 width=1000000000 が65500ピクセルを超えています。"},
    {"frame-two-billion-high", "", "height=2000000000\r\n",
     "Layout0 の写真枠の高さ height=2000000000 が65500ピクセルを超えています。"},
    {"frame-beyond-a-bitmap", "", "width=20000\r\nheight=20000\r\n",
     "Layout0 の写真枠の幅 width=20000 と高さ height=20000 では200000000ピクセルを超えます。"},
    {"inner-frame-int-max", "", "widthIn=2147483647\r\n",
     "Layout0 の内枠の幅 widthIn=2147483647 " + kOutOfRange},
    {"paper-70000-wide", "width=70000\r\n", "", "用紙の幅 width=70000 が65500ピクセルを超えています。"},
    {"paper-beyond-a-bitmap", "width=20000\r\nheight=20000\r\n", "",
     "用紙の幅 width=20000 と高さ height=20000 では200000000ピクセルを超えます。"},
    {"negative-count", "photo_ct=-5\r\n", "", "写真の配置数 photo_ct=-5 が1未満です。"},
    {"count-int-max-without-slots", "photo_ct=2147483647\r\n", "",
     "Layout1 の写真枠の幅 width=0 と高さ height=0 は1ピクセル以上にして下さい。"},
    {"nobody-per-sheet", "photo_ct_per_person=0\r\n", "",
     "1人あたりの写真数 photo_ct_per_person=0 が1未満です。"},
    {"margins-int-max", "", "hny=2147483647\r\nbny=2147483647\r\n",
     "Layout0 の頭上の余白 hny=2147483647 " + kOutOfRange},
    {"margins-fill-the-frame", "", "hny=300\r\nbny=196\r\n",
     "Layout0 の写真枠の高さ height=496 が頭上の余白 hny=300 と顎下の余白 bny=196 の和以下です。"},
    {"dpi-0", "dpi=0\r\n", "", "解像度 dpi=0 が1から65535の範囲にありません。"},
    {"dpi-int-max", "dpi=2147483647\r\n", "", "解像度 dpi=2147483647 が1から65535の範囲にありません。"},
    {"caption-font-int-min", "text=FILENAME\r\nfontsize=-2147483648\r\n", "",
     "キャプションの文字の高さ fontsize=-2147483648 が-10000から10000の範囲にありません。"},
    // Taken and composed.
    {"centre-off-the-paper", "", "cx=-65500\r\ncy=65500\r\n", ""},
    {"frame-as-wide-as-a-sheet", "width=65500\r\nheight=2\r\n",
     "width=65500\r\nheight=2\r\nwidthIn=65000\r\nheightIn=1\r\nhny=0\r\nbny=0\r\ncx=32750\r\ncy=1\r\n", ""},
    {"frame-as-high-as-a-sheet", "width=2\r\nheight=65500\r\n",
     "width=2\r\nheight=65500\r\nwidthIn=1\r\nheightIn=65000\r\ncx=1\r\ncy=32750\r\n", ""},
    {"count-cut-to-400", "photo_ct=500\r\n", "", "", 399},
    {"one-person-per-int-max", "photo_ct_per_person=2147483647\r\n", "", ""},
    {"face-margins-int-ends", "haar_top=2147483647\r\nhaar_bottom=-2147483648\r\n", "", ""},
    {"margins-of-the-range", "", "hny=-65500\r\nbny=-65500\r\n", ""},
    {"dpi-of-the-range", "dpi=65535\r\n", "", ""},
    {"caption-font-largest", "text=FILENAME\r\nfontsize=10000\r\n", "", ""},
    {"caption-font-largest-em", "text=FILENAME\r\nfontsize=-10000\r\n", "", ""},
};

class HostileLayouts : public batch_test::BatchWindowTest {
  protected:
    void PrepareFolder() override {
        batch_test::BatchWindowTest::PrepareFolder();
        for (const Row& r : kRows) WriteFile(std::string(r.name) + ".ini", LayoutText(r));
    }

    void SetUp() override {
        batch_test::BatchWindowTest::SetUp();
        // The crop of another layout's proportions is stretched onto its frames without asking twice.
        TestSeams::InstallMessageBoxResponder(IDNO);
    }
};

TEST_F(HostileLayouts, AreRefusedWithTheirReasonOrComposedAtOnce) {
    const std::string folder = MakeFolder("photos");
    Drop({Photo(folder + "p.jpg")});
    ASSERT_TRUE(Form1->BitBtn3->Enabled());

    for (const Row& r : kRows) {
        SCOPED_TRACE(r.name);
        testsupport::Watchdog watchdog(std::chrono::seconds(30), r.name);
        const std::string path = Folder() + r.name + ".ini";
        const int widthBefore = Form1->State().PaperInfo[0].width,
                  centreBefore = Form1->State().LayoutInfo[0].cx;
        const std::vector<MessageBoxRecord> boxes = ChooseLayout(r.name);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].Caption, "レイアウトファイル");
        if (r.reason.empty()) {
            ASSERT_EQ(boxes[0].Text, path + "を正常に読込みました。");
        } else {
            EXPECT_EQ(boxes[0].Text, path + "が正常に読込めませんでした。\n" + r.reason);
            EXPECT_EQ(Form1->State().PaperInfo[0].width, widthBefore);
            EXPECT_EQ(Form1->State().LayoutInfo[0].cx, centreBefore);
        }

        // The layout in force, taken or kept, composes at once.
        const PAPAER_INFO& paper = Form1->State().PaperInfo[0];
        const int expectedCursor =
            batch::NextSlotCursor(Form1->State().SlotCursor, paper.photo_ct_per_person, paper.photo_ct);
        TestSeams::ClearMessageBoxes();
        const auto start = std::chrono::steady_clock::now();
        Form1->BitBtn3->Click();
        const auto took = std::chrono::steady_clock::now() - start;
        // A press takes some 100 ms; the bound is wide so that a loaded machine passes, while a layout
        // that makes the press crawl (a per-pixel loop over a huge frame) takes minutes.
        EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(),
                  5000 * testsupport::kSanitizerSlowdown);

        EXPECT_EQ(Form1->State().SlotCursor, expectedCursor);
        EXPECT_FALSE(Form1->State().Busy);
        EXPECT_TRUE(Form1->BitBtn3->Enabled());
        for (const MessageBoxRecord& box : TestSeams::MessageBoxes())
            EXPECT_TRUE(box.Text == kTooSmall || box.Text == kSaved) << box.Text;
        const std::string sheet = Form1->State().PhotoFolder + "写真シート/p.jpg";
        if (paper.photo_ct_per_person == paper.photo_ct && FileExists(sheet)) {
            std::filesystem::copy_file(
                sheet, std::string(LUMORA_SCREENSHOT_DIR) + "/lumora-hostile-" + r.name + ".jpg",
                std::filesystem::copy_options::overwrite_existing);
            std::filesystem::remove(sheet);
        }
    }
}

}  // namespace
