// Photos into the work bitmaps, and work bitmaps out as JPEG files.

#include <fstream>
#include <iterator>
#include <vector>

#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "PhotoWindowFixture.h"
#include "SpecialFiles.h"
#include "StdCtrls.h"
#include "Watchdog.h"

using photo_test::MakeJpeg;
using photo_test::TempFolder;

namespace {

// The two %d take the photo's width and height; Format fills them in to match the message box text
// exactly.
const char* const kLowResolutionText =
    "画像解像度が低いので作成画像が荒れる可能性があります。\n\n横ピクセル数:%d 縦ピクセル数: %d";

// Reads the whole file as bytes; a missing file gives an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Compares 3 bytes per pixel on each row, so both bitmaps are taken as 24-bit; any row padding
// past 3 × width is ignored.
bool SamePixels(TBitmap* a, TBitmap* b) {
    if (a->Width() != b->Width() || a->Height() != b->Height()) return false;
    for (int y = 0; y < a->Height(); ++y)
        if (std::string(reinterpret_cast<const char*>(a->ScanLine(y)), 3 * a->Width()) !=
            std::string(reinterpret_cast<const char*>(b->ScanLine(y)), 3 * b->Width()))
            return false;
    return true;
}

class PhotoLoading : public photo_test::MainWindowTest {};

}  // namespace

// The long side is cut to 3000 and the short side scaled and truncated: 4000x3000 gives 2250
// (3000·3000/4000), 2999x4500 gives 1999 (2999·3000/4500 ≈ 1999.3). A long side of exactly 3000
// keeps its size but still shows the status text. Only 6000x100 also gives the low-resolution
// note.
TEST_F(PhotoLoading, LargePhotosAreReducedToThe3000PixelLongSide) {
    const std::string folder = TempFolder("large");
    struct {
        int w, h, rw, rh;
        bool note;
    } const cases[] = {
        {4000, 3000, 3000, 2250, false},
        {2999, 4500, 1999, 3000, false},
        {6000, 100, 3000, 50, true},
        {3000, 2000, 3000, 2000, false},
    };
    for (const auto& c : cases) {
        // The message records and the status panel are reset so each case is checked on its own.
        TestSeams::ClearMessageBoxes();
        Form1->StatusBar1->Panels()->Items(2)->SetText("");
        const std::string path =
            MakeJpeg(folder + std::to_string(c.w) + "x" + std::to_string(c.h) + ".jpg", c.w, c.h);
        ASSERT_EQ(Form1->LoadPhotoFile(Form1, path), 0);
        EXPECT_EQ(Form1->State().PhotoBitmap->Width(), c.rw) << c.w << "x" << c.h;
        EXPECT_EQ(Form1->State().PhotoBitmap->Height(), c.rh) << c.w << "x" << c.h;
        // After a reduction the pristine copy holds the reduced photo, not the file's full size.
        EXPECT_TRUE(SamePixels(Form1->State().PhotoBitmap.get(), Form1->State().PristineBitmap.get()));
        EXPECT_EQ(Form1->StatusBar1->Panels()->Items(2)->Text(), "画像を縮小しています...");
        EXPECT_EQ(TestSeams::MessageBoxes().size(), c.note ? 1u : 0u) << c.w << "x" << c.h;
        EXPECT_EQ(Form1->State().PhotoPath, path);
    }
}

TEST_F(PhotoLoading, ReductionOnlyWithTheSetting) {
    const std::string folder = TempFolder("setting");
    // CheckBox16 turns reduction on or off; with it off, 3200x1000 stays whole.
    Form2->CheckBox16->SetChecked(false);
    const std::string path = MakeJpeg(folder + "big.jpg", 3200, 1000);
    EXPECT_EQ(Form1->LoadPhotoFile(Form1, path), 0);
    // It is set back before the next load so the 2999 case tests the size threshold with reduction
    // on.
    Form2->CheckBox16->SetChecked(true);
    EXPECT_EQ(Form1->State().PhotoBitmap->Width(), 3200);
    EXPECT_EQ(Form1->State().PhotoBitmap->Height(), 1000);

    const std::string small = MakeJpeg(folder + "2999.jpg", 2999, 2999);
    Form1->StatusBar1->Panels()->Items(2)->SetText("");
    EXPECT_EQ(Form1->LoadPhotoFile(Form1, small), 0);
    EXPECT_EQ(Form1->State().PhotoBitmap->Width(), 2999);
    // Below 3000 on both sides no reduction runs, so the status panel stays empty.
    EXPECT_EQ(Form1->StatusBar1->Panels()->Items(2)->Text(), "");
}

TEST_F(PhotoLoading, LowResolutionNote) {
    const std::string folder = TempFolder("lowres");
    const std::string low = MakeJpeg(folder + "640.jpg", 640, 480);
    ASSERT_EQ(Form1->LoadPhotoFile(Form1, low), 0);
    ASSERT_EQ(TestSeams::MessageBoxes().size(), 1u);
    const MessageBoxRecord& box = TestSeams::MessageBoxes()[0];
    // At 640x480 one information box shows the size; at 641 wide no box appears.
    EXPECT_EQ(box.Text, Format(kLowResolutionText, 640, 480));
    EXPECT_EQ(box.Caption, "Pelmora");
    EXPECT_EQ(box.Flags, MB_OK | MB_ICONINFORMATION);

    TestSeams::ClearMessageBoxes();
    ASSERT_EQ(Form1->LoadPhotoFile(Form1, MakeJpeg(folder + "641.jpg", 641, 480)), 0);
    EXPECT_TRUE(TestSeams::MessageBoxes().empty());
}

TEST_F(PhotoLoading, SquareCopyCentresThePhotoOnBlack) {
    const std::string folder = TempFolder("写真/正方形");
    struct {
        int w, h, side, x, y;
    } const cases[] = {{600, 800, 800, 100, 0}, {801, 600, 801, 0, 100}};
    for (const auto& c : cases) {
        const std::string path = MakeJpeg(folder + std::to_string(c.w) + ".jpg", c.w, c.h);
        ASSERT_EQ(Form1->LoadPhotoFile(Form1, path), 0);
        TBitmap* square = Form1->State().SquarePhotoBitmap.get();
        ASSERT_EQ(square->Width(), c.side);
        ASSERT_EQ(square->Height(), c.side);
        TCanvas* canvas = square->Canvas();
        TCanvas* photo = Form1->State().PhotoBitmap->Canvas();
        EXPECT_EQ(canvas->Pixels(c.x, c.y), photo->Pixels(0, 0));
        EXPECT_EQ(canvas->Pixels(c.x + c.w - 1, c.y + c.h - 1), photo->Pixels(c.w - 1, c.h - 1));
        // Black on both sides of the photo.
        if (c.x > 0) {
            // Row 10 lies inside the photo's height, so these pixels are margin on either side of
            // it.
            EXPECT_EQ(canvas->Pixels(c.x - 1, 10), clBlack);
            EXPECT_EQ(canvas->Pixels(c.x + c.w, 10), clBlack);
        } else {
            EXPECT_EQ(canvas->Pixels(10, c.y - 1), clBlack);
            EXPECT_EQ(canvas->Pixels(10, c.y + c.h), clBlack);
        }
    }
}

TEST_F(PhotoLoading, SamePathRestoresWithoutDecoding) {
    const std::string folder = TempFolder("restore");
    const std::string path = MakeJpeg(folder + "photo.jpg", 640, 480);
    ASSERT_EQ(Form1->LoadPhotoFile(Form1, path), 0);
    // A crop replaced the photo, and the file is gone: the same path still brings the full photo back.
    Arrange(Form1).PhotoBitmap->SetSize(20, 30);
    DeleteFile(path);
    TestSeams::ClearMessageBoxes();
    EXPECT_EQ(Form1->LoadPhotoFile(Form1, path), 0);
    EXPECT_EQ(Form1->State().PhotoBitmap->Width(), 640);
    EXPECT_TRUE(SamePixels(Form1->State().PhotoBitmap.get(), Form1->State().PristineBitmap.get()));
    EXPECT_TRUE(TestSeams::MessageBoxes().empty());
}

TEST_F(PhotoLoading, BadInputGivesResultCodesWithoutMessages) {
    const std::string folder = TempFolder("bad");
    const std::string good = MakeJpeg(folder + "good.jpg", 700, 500);
    const std::string damaged = folder + "damaged.jpg";
    {
        std::string bytes = ReadAll(good);
        // The damaged file is the first 40 bytes of a valid JPEG followed by 200 bytes of filler.
        std::ofstream(damaged, std::ios::binary) << bytes.substr(0, 40) << std::string(200, 'x');
    }
    const std::string bmp = folder + "picture.jpg";
    {
        TBitmap b;
        b.SetSize(20, 20);
        // A BMP saved under a .jpg name.
        b.SaveToFile(bmp);
    }
    // A header that declares 60000 x 2000 pixels (more than 100 million) and nothing behind it.
    const std::string huge = folder + "huge.jpg";
    {
        std::string bytes = ReadAll(MakeJpeg(folder + "seed.jpg", 16, 16));
        const auto sof = bytes.find("\xFF\xC0");
        ASSERT_NE(sof, std::string::npos);
        // In the SOF0 segment, height sits at marker+5 and width at marker+7, each big-endian;
        // 60000 × 2000 = 120 million pixels.
        bytes[sof + 5] = static_cast<char>(2000 >> 8);
        bytes[sof + 6] = static_cast<char>(2000 & 0xFF);
        bytes[sof + 7] = static_cast<char>(60000 >> 8);
        bytes[sof + 8] = static_cast<char>(60000 & 0xFF);
        std::ofstream(huge, std::ios::binary) << bytes;
    }

    ASSERT_EQ(Form1->LoadPhotoFile(Form1, good), 0);
    TestSeams::ClearMessageBoxes();
    // An empty path returns 1, and a missing file returns -1; neither replaces the photo already
    // loaded.
    EXPECT_EQ(Form1->LoadPhotoFile(Form1, ""), 1);
    EXPECT_EQ(Form1->State().PhotoPath, good);
    EXPECT_EQ(Form1->LoadPhotoFile(Form1, folder + "missing.jpg"), -1);
    EXPECT_EQ(Form1->State().PhotoPath, good);
    for (const std::string& path : {damaged, bmp, huge}) {
        // An undecodable file returns -2 and clears PhotoPath, yet leaves the pristine copy from
        // the 700x500 photo.
        EXPECT_EQ(Form1->LoadPhotoFile(Form1, path), -2) << path;
        EXPECT_EQ(Form1->State().PhotoPath, "");
        // The copies still hold the photo loaded before.
        EXPECT_EQ(Form1->State().PristineBitmap->Width(), 700);
    }
    EXPECT_TRUE(TestSeams::MessageBoxes().empty());
}

// A special file among the photos (a FIFO named x.jpg in a dropped folder) is refused at once: one that
// opens cannot be decoded (-2), a loop or folder is no file (-1); no message either way.
TEST_F(PhotoLoading, SpecialFilesAreRefusedAtOnce) {
    const std::string folder = TempFolder("special");
    for (const testsupport::SpecialFile& kind : testsupport::kSpecialFiles) {
        const std::string path = folder + "x.jpg";
        ASSERT_TRUE(testsupport::MakeSpecialFile(kind.Kind, path)) << kind.What;
        // The watchdog fails the test after 10 seconds if a load blocks on the special file.
        testsupport::Watchdog watchdog(std::chrono::seconds(10),
                                       std::string("a photo that is a ") + kind.What);
        const bool opens =
            kind.Kind == testsupport::SpecialKind::Fifo || kind.Kind == testsupport::SpecialKind::DevZeroLink;
        EXPECT_EQ(Form1->LoadPhotoFile(Form1, path), opens ? -2 : -1) << kind.What;
    }
    EXPECT_TRUE(TestSeams::MessageBoxes().empty());
}

TEST_F(PhotoLoading, SavingCreatesFoldersAndWritesDensity) {
    const std::string base = TempFolder("save");
    const std::string path = base + "写真シート/下/sheet.jpg";
    TBitmap sheet;
    sheet.SetPixelFormat(pf24bit);
    sheet.SetSize(64, 48);
    // The built-in layout's 300 dpi, in the file as it is written.
    EXPECT_EQ(Form1->SaveBitmapAsJpeg(Form1, path, &sheet), 0);
    // Saving moves the current directory into the target folder; the test restores it at the end.
    EXPECT_EQ(GetCurrentDir(), base + "写真シート/下");
    const std::string bytes = ReadAll(path);
    ASSERT_GT(bytes.size(), 18u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xD8\xFF\xE0", 4));
    // 300 dpi: unit 1, then 0x012C for both densities.
    EXPECT_EQ(bytes.substr(13, 5), std::string("\x01\x01\x2C\x01\x2C", 5));
    std::vector<unsigned char> jpeg(bytes.begin(), bytes.end());
    EXPECT_FALSE(Form1->WriteJfifDensity(jpeg, 0));
    EXPECT_FALSE(Form1->WriteJfifDensity(jpeg, 65536));
    // 600 is 0x0258; 0 and 65536 were refused before, without touching the bytes.
    EXPECT_TRUE(Form1->WriteJfifDensity(jpeg, 600));
    EXPECT_EQ(std::string(jpeg.begin() + 13, jpeg.begin() + 18), std::string("\x01\x02\x58\x02\x58", 5));

    TJPEGImage back;
    back.LoadFromFile(path);
    EXPECT_EQ(back.Width(), 64);
    EXPECT_TRUE(TestSeams::MessageBoxes().empty());
    // Restores the program folder so later tests do not run inside the temporary one.
    SetCurrentDir(LUMORA_PROGRAM_DIR);
}

TEST_F(PhotoLoading, SavingFailuresReportAndKeepEarlierFile) {
    const std::string base = TempFolder("savefail");
    TBitmap sheet;
    sheet.SetPixelFormat(pf24bit);
    sheet.SetSize(32, 32);

    // A file in the root gives -1 with the "no folder" message.
    EXPECT_EQ(Form1->SaveBitmapAsJpeg(Form1, "/x", &sheet), -1);
    std::ofstream(base + "plain-file") << "not a folder";
    // A plain file where a folder must be created gives -2, and the message names the folder it
    // could not make.
    EXPECT_EQ(Form1->SaveBitmapAsJpeg(Form1, base + "plain-file/sub/sheet.jpg", &sheet), -2);

    // An earlier sheet of that name survives a write that fails.
    const std::string earlier = MakeJpeg(base + "sheet.jpg", 40, 30);
    const std::string before = ReadAll(earlier);
    TBitmap empty;
    // An empty bitmap gives -4, and the earlier file keeps its bytes.
    EXPECT_EQ(Form1->SaveBitmapAsJpeg(Form1, earlier, &empty), -4);
    EXPECT_EQ(ReadAll(earlier), before);

    const auto& boxes = TestSeams::MessageBoxes();
    // Each failure shows exactly one box, in call order, with an OK button and no icon.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].Text, "保存先フォルダが指定されていません。");
    EXPECT_EQ(boxes[1].Text, "保存先フォルダを作成出来ません。\n" + base + "plain-file/sub");
    EXPECT_EQ(boxes[2].Text, "保存に失敗しました。");
    for (const auto& box : boxes) {
        EXPECT_EQ(box.Caption, "Pelmora");
        EXPECT_EQ(box.Flags, MB_OK);
    }
    SetCurrentDir(LUMORA_PROGRAM_DIR);
}
