// Captions on composed sheets: the caption cell, file-name and name-list captions, a sheet of four persons.

#include <algorithm>

#include "CodePage.h"
#include "ReadingLimits.h"
#include "SheetWindowFixture.h"
#include "SpecialFiles.h"
#include "Watchdog.h"

using namespace sheet_test;

namespace {

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // right and bottom inclusive
    bool Empty() const { return right < 0; }
};

// Where the non-white pixels of a rectangle of the sheet lie.
Box InkBox(TBitmap* b, int x0, int y0, int x1, int y1) {
    Box box;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (b->Canvas()->Pixels(x, y) != clWhite) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

int CaptionWidth(const std::string& text, int height) {
    TBitmap b;
    b.SetSize(1, 1);
    b.Canvas()->Font()->SetName("ＭＳ ゴシック");
    b.Canvas()->Font()->SetHeight(height);
    return b.Canvas()->TextWidth(text);
}

class CaptionSheet : public SheetWindow {
  protected:
    void WhiteSheet(int w, int h) {
        Arrange(Form1).SheetBitmap->SetSize(w, h);
        Arrange(Form1).SheetBitmap->Canvas()->Brush()->SetStyle(bsSolid);
        Arrange(Form1).SheetBitmap->Canvas()->Brush()->SetColor(clWhite);
        Arrange(Form1).SheetBitmap->Canvas()->FillRect(Rect(0, 0, w, h));
    }
    // The band between slot 0's bottom edge and slot 2's top edge of the built-in layout, left half.
    std::string CaptionBand() { return Region(Form1->State().SheetBitmap.get(), 0, 614, 525, 687 - 614); }
};

TEST_F(CaptionSheet, CellIsCentredOnThePointAndOneFontHeightHigh) {
    WhiteSheet(400, 200);
    const int w = CaptionWidth("山田", 40);
    ASSERT_GT(w, 40);
    EXPECT_EQ(Form1->DrawCaption(200, 100, "山田", 40), 0);
    const Box ink = InkBox(Form1->State().SheetBitmap.get(), 0, 0, 400, 200);
    ASSERT_FALSE(ink.Empty());
    EXPECT_GE(ink.left, 200 - w / 2);
    EXPECT_LT(ink.right, 200 - w / 2 + w);
    EXPECT_GE(ink.top, 80);
    EXPECT_LT(ink.bottom, 120);
    // Black text without a background box: every pixel is black or still white.
    int other = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 400; ++x) {
            const TColor c = Form1->State().SheetBitmap->Canvas()->Pixels(x, y);
            if (c != clWhite && c != clBlack) ++other;
        }
    EXPECT_EQ(other, 0);

    // An "&" is printed as it stands.
    WhiteSheet(400, 200);
    Form1->DrawCaption(200, 100, "A&B", 40);
    const std::string withAmpersand = Region(Form1->State().SheetBitmap.get(), 0, 0, 400, 200);
    WhiteSheet(400, 200);
    Form1->DrawCaption(200, 100, "AB", 40);
    EXPECT_NE(Region(Form1->State().SheetBitmap.get(), 0, 0, 400, 200), withAmpersand);

    // An empty text draws nothing.
    WhiteSheet(400, 200);
    Form1->DrawCaption(200, 100, "", 40);
    EXPECT_TRUE(AllWhite(Region(Form1->State().SheetBitmap.get(), 0, 0, 400, 200)));
}

TEST_F(CaptionSheet, FileNameCaptionStartsHalfAFontHeightBelowThePhoto) {
    UsePhoto("山田.太郎.jpg");
    MarksOff();
    Arrange(Form1).PaperInfo[0].text = "FILENAME";
    SetPortraitCrop();
    ASSERT_EQ(Form1->ComposeSheet(Form1), 0);
    const int w = CaptionWidth("山田", 40);
    const Box ink = InkBox(Form1->State().SheetBitmap.get(), 0, 614, 525, 687);
    ASSERT_FALSE(ink.Empty());
    // Cell: rows 366 + 248 + 40 - 20 = 634 to 673, columns centred on x 301.
    EXPECT_GE(ink.top, 634);
    EXPECT_LT(ink.bottom, 674);
    EXPECT_GE(ink.left, 301 - w / 2);
    EXPECT_LT(ink.right, 301 - w / 2 + w);
}

TEST_F(CaptionSheet, NameListCaptionsFromThePhotosFolder) {
    // The photo lies in a folder of its own; the name list is looked for there, not in the photo folder.
    const std::string batch = photos_ + "batch/";
    ForceDirectories(batch);
    const std::string photo = batch + "山田.jpg";
    std::filesystem::copy_file(std::string(LUMORA_FIXTURE_DIR) + "/portrait-oval-office.jpg", photo);
    Arrange(Form1).PhotoPath = photo;
    MarksOff();
    Form2->CheckBox10->SetChecked(false);
    SetPortraitCrop();

    Arrange(Form1).PaperInfo[0].text = "FILENAME";
    ASSERT_EQ(Form1->ComposeSheet(Form1), 0);
    const std::string firstWord = CaptionBand();
    ASSERT_FALSE(AllWhite(firstWord));

    Arrange(Form1).PaperInfo[0].text = "FILENAMELIST";
    const struct {
        const char* list;  // nullptr: no name list
        bool sameAsFirstWord;
        bool white;
        const char* why;
    } cases[] = {
        {"山田.jpg,山田 太郎\r\n", true, false, "a half-width space ends the caption"},
        {"山田.jpg,\"山田 太郎\"\r\n", false, false, "quoted, the whole name"},
        {"山田.JPG,山田\r\n", false, true, "the name's case counts"},
        {"山田.jpg\r\n", false, true, "no caption item"},
        {nullptr, false, true, "no name list"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(batch + "NameList.txt");
        if (c.list) std::ofstream(batch + "NameList.txt", std::ios::binary) << Utf8ToCp932(c.list);
        ASSERT_EQ(Form1->ComposeSheet(Form1), 0);
        const std::string band = CaptionBand();
        EXPECT_EQ(band == firstWord, c.sameAsFirstWord) << c.why;
        EXPECT_EQ(AllWhite(band), c.white) << c.why;
    }

    // Other caption kinds print nothing, whatever the list says.
    Arrange(Form1).PaperInfo[0].text = "filename";
    ASSERT_EQ(Form1->ComposeSheet(Form1), 0);
    EXPECT_TRUE(AllWhite(CaptionBand()));
}

TEST_F(CaptionSheet, NameListsOfEitherEncodingNameTheirFirstPhoto) {
    UsePhoto("山田.jpg");
    MarksOff();
    Form2->CheckBox10->SetChecked(false);
    SetPortraitCrop();
    Arrange(Form1).PaperInfo[0].text = "FILENAME";
    ASSERT_EQ(Form1->ComposeSheet(Form1), 0);
    const std::string named = CaptionBand();
    ASSERT_FALSE(AllWhite(named));

    Arrange(Form1).PaperInfo[0].text = "FILENAMELIST";
    const struct {
        const char* why;
        std::string bytes;
    } cases[] = {
        {"code page 932", Utf8ToCp932("山田.jpg,山田\r\n")},
        {"UTF-8", "山田.jpg,山田\r\n"},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF山田.jpg,山田\r\n"},
    };
    for (const auto& c : cases) {
        std::ofstream(photos_ + "NameList.txt", std::ios::binary | std::ios::trunc) << c.bytes;
        ASSERT_EQ(Form1->ComposeSheet(Form1), 0);
        EXPECT_EQ(CaptionBand(), named) << c.why;
    }
    KeepOutput(photos_ + "写真シート/山田.jpg", "lumora-sheet-name-list-with-byte-order-mark.jpg");
}

// A name list that is a special file, or over its limit, is refused before it is read and named once;
// the sheet goes on without captions. A loop or folder is no name list at all.
TEST_F(CaptionSheet, SpecialAndOversizedNameListsAreNamedOnce) {
    UsePhoto("山田.jpg");
    MarksOff();
    Form2->CheckBox10->SetChecked(false);
    SetPortraitCrop();
    Arrange(Form1).PaperInfo[0].text = "FILENAMELIST";
    const std::string list = photos_ + "NameList.txt";
    for (const testsupport::SpecialFile& kind : testsupport::kSpecialFiles) {
        ASSERT_TRUE(testsupport::MakeSpecialFile(kind.Kind, list)) << kind.What;
        TestSeams::ClearMessageBoxes();
        Arrange(Form1).NameListRefused.clear();  // as at the start of a press
        {
            testsupport::Watchdog watchdog(std::chrono::seconds(10),
                                           std::string("a name list that is a ") + kind.What);
            ASSERT_EQ(Form1->ComposeSheet(Form1), 0);
            ASSERT_EQ(Form1->ComposeSheet(Form1), 0);
        }
        EXPECT_TRUE(AllWhite(CaptionBand())) << kind.What;
        const bool opens =
            kind.Kind == testsupport::SpecialKind::Fifo || kind.Kind == testsupport::SpecialKind::DevZeroLink;
        std::vector<std::string> expected;
        if (opens)
            expected.push_back("名前リスト「" + list +
                               "」が読込めませんでした。\n通常のファイルではありません。");
        expected.push_back("保存しました。");
        expected.push_back("保存しました。");
        EXPECT_EQ(BoxTexts(), expected) << kind.What;
    }

    // Over the limit by a byte: refused by its size; at the limit the same list gives its caption.
    const std::string line = Utf8ToCp932("山田.jpg,山田\r\n");
    const std::string atLimit = line + std::string(reading::kMaxNameListBytes - line.size(), ';');
    std::filesystem::remove_all(list);
    std::ofstream(list, std::ios::binary) << atLimit << ';';
    TestSeams::ClearMessageBoxes();
    Arrange(Form1).NameListRefused.clear();
    ASSERT_EQ(Form1->ComposeSheet(Form1), 0);
    EXPECT_TRUE(AllWhite(CaptionBand()));
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"名前リスト「" + list +
                                            "」が読込めませんでした。\nファイルが大きすぎます（4194305 "
                                            "バイト、上限 4194304 バイト）。",
                                        "保存しました。"}));
    std::ofstream(list, std::ios::binary) << atLimit;
    ASSERT_EQ(Form1->ComposeSheet(Form1), 0);
    EXPECT_FALSE(AllWhite(CaptionBand()));
}

TEST_F(CaptionSheet, FourPersonsWithTheirNames) {
    Arrange(Form1).PaperInfo[0].photo_ct_per_person = 1;
    Arrange(Form1).PaperInfo[0].text = "FILENAMELIST";
    std::ofstream(photos_ + "NameList.txt", std::ios::binary)
        << Utf8ToCp932("a.jpg,\"山田 太郎\"\r\nb.jpg,Neil A.\r\nc.jpg,佐藤　花子\r\nd.jpg,鈴木一郎\r\n");
    const struct {
        const char* name;
        const char* fixture;
    } persons[] = {
        {"a.jpg", "portrait-oval-office.jpg"},
        {"b.jpg", "astronaut.jpg"},
        {"c.jpg", "portrait-oval-office.jpg"},
        {"d.jpg", "astronaut.jpg"},
    };
    for (int i = 0; i < 4; ++i) {
        UsePhoto(persons[i].name, persons[i].fixture);
        if (i % 2 == 0)
            SetPortraitCrop();
        else
            SetCrop(astronaut_.get(), 61, 0, 390, 512);
        Arrange(Form1).SlotCursor = i;
        ASSERT_EQ(Form1->ComposeSheet(Form1), 0);
    }
    const std::string sheetPath = photos_ + "写真シート/Index_0000.jpg";
    ASSERT_TRUE(FileExists(sheetPath));
    KeepOutput(sheetPath, "lumora-sheet-captions.jpg");

    for (int i = 0; i < 4; ++i) {
        const LAYOUT_INFO& s = Form1->State().LayoutInfo[i];
        const int top = s.cy + s.height / 2 + 20;
        // Left of the centre mark's column.
        EXPECT_FALSE(InkBox(Form1->State().SheetBitmap.get(), s.cx - 150, top, s.cx - 1, top + 40).Empty())
            << i;
    }
    // One trimmed copy per person.
    for (const auto& p : persons) EXPECT_TRUE(FileExists(photos_ + "トリミング画像/" + p.name)) << p.name;
}

}  // namespace
