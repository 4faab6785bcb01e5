// The next photo of a folder batch is prepared while the recognition waits. What the window takes over
// from it must be what it would have made itself, and a change made meanwhile (the file, a setting) must
// make it work as if nothing had been prepared.

#include <cstring>
#include <string>

#include "Buttons.h"
#include "ComCtrls.h"
#include "FaceWindowFixture.h"
#include "Jpeg.h"
#include "PhotoPrefetch.h"
#include "Portraits.h"
#include "StdCtrls.h"
#include "Unit2.h"

namespace {

bool SamePixels(TBitmap* a, TBitmap* b) {
    if (a->Width() != b->Width() || a->Height() != b->Height()) return false;
    for (int y = 0; y < a->Height(); ++y)
        if (std::memcmp(a->ScanLine(y), b->ScanLine(y), 3 * static_cast<size_t>(a->Width())) != 0)
            return false;
    return true;
}

class BatchPrefetch : public face_test::FaceWindowTest {};

TEST_F(BatchPrefetch, TakenOverPicturesAreThoseOfAPlainLoad) {
    const std::string folder = Folder() + "portraits/";
    ForceDirectories(folder);
    portraits::Write(LUMORA_FIXTURE_DIR, {"portrait-oval-office.jpg", 3000, false, 0}, folder + "a.jpg");
    portraits::Write(LUMORA_FIXTURE_DIR, {"astronaut.jpg", 3400, true, 40}, folder + "b.jpg");
    // Without the chin step the temporary image stays the one the face passes read.
    Form2->CheckBox14->SetChecked(false);
    ASSERT_TRUE(DeliverFileDrop(Form1->ScrollBox1, {Form1->State().AppFolder + "portraits"}, TPoint(20, 20)));
    ASSERT_EQ(Form1->State().PhotoPath, folder + "a.jpg");

    // The quality changes after b.jpg was prepared: its recognition image is encoded anew.
    Form2->TrackBar4->SetPosition(70);
    Form1->BitBtn10->Click();  // "スキップ": b.jpg is opened and recognised
    ASSERT_EQ(Form1->State().PhotoPath, folder + "b.jpg");
    TBitmap square;
    square.Assign(Form1->State().SquarePhotoBitmap.get());
    const std::vector<unsigned char> temp = EncodeJpeg(square, 70);
    EXPECT_EQ(ReadFileBytes(Form1->State().AppFolder + "lumora_temp.jpg"),
              std::string(temp.begin(), temp.end()));

    // The same photo loaded again without anything prepared gives the same pictures.
    TBitmap photo, pristine, view;
    photo.Assign(Form1->State().PhotoBitmap.get());
    pristine.Assign(Form1->State().PristineBitmap.get());
    view.Assign(Form1->State().ViewBitmap.get());
    Arrange(Form1).PhotoPath.clear();
    ASSERT_EQ(Form1->OpenPhoto(folder + "b.jpg", true), 0);
    EXPECT_EQ(photo.Width(), 3000);
    EXPECT_TRUE(SamePixels(&photo, Form1->State().PhotoBitmap.get()));
    EXPECT_TRUE(SamePixels(&pristine, Form1->State().PristineBitmap.get()));
    EXPECT_TRUE(SamePixels(&square, Form1->State().SquarePhotoBitmap.get()));
    EXPECT_TRUE(SamePixels(&view, Form1->State().ViewBitmap.get()));
}

TEST(PhotoPrefetchAlone, AChangedFileOrSettingIsNotTakenOver) {
    const std::string folder = photo_test::TempFolder("prefetch");
    const std::string path = photo_test::MakeJpeg(folder + "p.jpg", 3200, 2400);
    PhotoPrefetch prefetch;
    const PhotoPrefetch::Settings settings{true, 500, 90};

    prefetch.Start(path, settings);
    PhotoPrefetch::Result* ready = prefetch.Take(path, settings);
    ASSERT_NE(ready, nullptr);
    EXPECT_EQ(ready->Photo.Width(), 3000);
    EXPECT_EQ(ready->Photo.Height(), 2250);
    EXPECT_EQ(ready->DecodedWidth, 3200);
    EXPECT_TRUE(ready->ViewReady);
    EXPECT_EQ(ready->View.Width(), 500);
    EXPECT_EQ(ready->View.Height(), 375);

    prefetch.Start(path, settings);
    EXPECT_EQ(prefetch.Take(folder + "other.jpg", settings), nullptr);
    prefetch.Start(path, settings);
    EXPECT_EQ(prefetch.Take(path, {false, 500, 90}), nullptr);
    prefetch.Start(path, settings);
    photo_test::MakeJpeg(path, 3300, 2400);  // rewritten meanwhile
    EXPECT_EQ(prefetch.Take(path, settings), nullptr);
    // A file that does not decode leaves the window to find out.
    WriteFileAtomic(folder + "bad.jpg", std::string("not a photo"));
    prefetch.Start(folder + "bad.jpg", settings);
    EXPECT_EQ(prefetch.Take(folder + "bad.jpg", settings), nullptr);
}

}  // namespace
