// The next photo of a folder batch is made ahead while the recognition waits. What the window takes over
// from it must be what it would have made itself, and a change made meanwhile (the file, a setting) must
// make it work as if nothing had been made ahead.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BatchWindowFixture.h"
#include "Buttons.h"
#include "ComCtrls.h"
#include "FaceWindowFixture.h"
#include "HelperThread.h"
#include "Jpeg.h"
#include "PhotoPrefetch.h"
#include "Portraits.h"
#include "StdCtrls.h"
#include "Unit2.h"
#include "Watchdog.h"

namespace {

namespace prefetch_test {

// A w x h JPEG of one colour, as bytes.
std::string FlatJpeg(int w, int h, TColor colour) {
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(w, h);
    bitmap.Canvas()->Brush()->SetColor(colour);
    bitmap.Canvas()->FillRect(Rect(0, 0, w, h));
    const std::vector<unsigned char> bytes = EncodeJpeg(bitmap, 90);
    return std::string(bytes.begin(), bytes.end());
}

// Bytes, padded after their end to the size of the file at Path, put in its place (renamed over it, or
// written into the same file), and the file's access and modification times given back. False when
// the bytes are longer than the file or a step fails.
bool ReplaceKeepingSizeAndTimes(const std::string& Path, std::string Bytes, bool InPlace) {
    struct stat before;
    if (stat(Path.c_str(), &before) != 0 || Bytes.size() > static_cast<size_t>(before.st_size)) return false;
    Bytes.resize(static_cast<size_t>(before.st_size), '\0');
    const std::string target = InPlace ? Path : Path + ".new";
    const int fd = open(target.c_str(), O_WRONLY | O_CREAT, 0644);
    if (fd < 0) return false;
    const bool written = write(fd, Bytes.data(), Bytes.size()) == static_cast<ssize_t>(Bytes.size());
    const timespec times[2] = {before.st_atim, before.st_mtim};
    const bool timed = futimens(fd, times) == 0;
    close(fd);
    if (!written || !timed) return false;
    return InPlace || rename(target.c_str(), Path.c_str()) == 0;
}

}  // namespace prefetch_test

bool SamePixels(TBitmap* a, TBitmap* b) {
    if (a->Width() != b->Width() || a->Height() != b->Height()) return false;
    for (int y = 0; y < a->Height(); ++y)
        if (std::memcmp(a->ScanLine(y), b->ScanLine(y), 3 * static_cast<size_t>(a->Width())) != 0)
            return false;
    return true;
}

class BatchPrefetch : public face_test::FaceWindowTest {};

// The next photo of the batch replaced after it was made ahead, by another picture of the same size in
// bytes with the old times: the skip shows the new picture.
TEST_F(BatchPrefetch, TheNextPhotoReplacedWithTheSameSizeAndTimesLoadsTheNewPicture) {
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "written in place" : "renamed over");
        const std::string folder = Folder() + "portraits/";
        ForceDirectories(folder);
        photo_test::MakeJpeg(folder + "a.jpg", 3200, 2400);
        photo_test::MakeJpeg(folder + "b.jpg", 3200, 2400);
        ASSERT_TRUE(
            DeliverFileDrop(Form1->ScrollBox1, {Form1->State().AppFolder + "portraits"}, TPoint(20, 20)));
        ASSERT_TRUE(MainWindowStateAccess::MakingAhead(*Form1));
        ASSERT_TRUE(prefetch_test::ReplaceKeepingSizeAndTimes(
            folder + "b.jpg", prefetch_test::FlatJpeg(3200, 2400, clBlue), inPlace));
        Form1->BitBtn10->Click();  // "スキップ"
        ASSERT_EQ(Form1->State().PhotoPath, folder + "b.jpg");
        TBitmap* photo = Form1->State().PristineBitmap.get();
        EXPECT_EQ(photo->Width(), 3000);
        EXPECT_TRUE(batch_test::Near(photo->Canvas()->Pixels(1500, 1000), clBlue));
    }
}

TEST_F(BatchPrefetch, TakenOverPicturesAreThoseOfAPlainLoad) {
    const std::string folder = Folder() + "portraits/";
    ForceDirectories(folder);
    portraits::Write(LUMORA_FIXTURE_DIR, {"portrait-oval-office.jpg", 3000, false, 0}, folder + "a.jpg");
    portraits::Write(LUMORA_FIXTURE_DIR, {"astronaut.jpg", 3400, true, 40}, folder + "b.jpg");
    // Without the chin step the temporary image stays the one the face passes read.
    Form2->CheckBox14->SetChecked(false);
    ASSERT_TRUE(DeliverFileDrop(Form1->ScrollBox1, {Form1->State().AppFolder + "portraits"}, TPoint(20, 20)));
    ASSERT_EQ(Form1->State().PhotoPath, folder + "a.jpg");

    // b.jpg is made ahead during the recognition of a.jpg. The quality changes afterwards: its
    // recognition image is encoded anew.
    EXPECT_TRUE(MainWindowStateAccess::MakingAhead(*Form1));
    Form2->TrackBar4->SetPosition(70);
    Form1->BitBtn10->Click();  // "スキップ": b.jpg is opened and recognised
    ASSERT_EQ(Form1->State().PhotoPath, folder + "b.jpg");
    // Its photo and view were taken over.
    EXPECT_EQ(MainWindowStateAccess::TakenOverViewSide(*Form1), Form1->State().ViewSide);
    TBitmap square;
    square.Assign(Form1->State().SquarePhotoBitmap.get());
    const std::vector<unsigned char> temp = EncodeJpeg(square, 70);
    EXPECT_EQ(ReadFileBytes(Form1->State().AppFolder + "lumora_temp.jpg"),
              std::string(temp.begin(), temp.end()));

    // The same photo loaded again without anything made ahead gives the same pictures.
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
    std::unique_ptr<PhotoPrefetch::Result> ready = prefetch.Take(path, settings);
    ASSERT_NE(ready, nullptr);
    EXPECT_FALSE(prefetch.Pending());
    EXPECT_EQ(ready->Photo.Width(), 3000);
    EXPECT_EQ(ready->Photo.Height(), 2250);
    EXPECT_EQ(ready->DecodedWidth, 3200);
    EXPECT_TRUE(ready->ViewReady);
    EXPECT_EQ(ready->View.Width(), 500);
    EXPECT_EQ(ready->View.Height(), 375);
    // What was handed over stays the taker's whatever the prefetch does next.
    prefetch.Start(path, settings);
    prefetch.Cancel();
    EXPECT_EQ(ready->Photo.Width(), 3000);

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

// Another picture of the same size in bytes put where the photo was, with the photo's times given back,
// as copy and sync tools leave a file: renamed over it, or written into the same file.
TEST(PhotoPrefetchAlone, ASameSizeSameTimeReplacementIsNotTakenOver) {
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "written in place" : "renamed over");
        const std::string folder = photo_test::TempFolder(inPlace ? "prefetch-in-place" : "prefetch-renamed");
        const std::string path = photo_test::MakeJpeg(folder + "p.jpg", 3200, 2400);
        const PhotoPrefetch::Settings settings{true, 500, 90};
        PhotoPrefetch prefetch;
        prefetch.Start(path, settings);
        ASSERT_TRUE(prefetch_test::ReplaceKeepingSizeAndTimes(
            path, prefetch_test::FlatJpeg(3200, 2400, clBlue), inPlace));
        EXPECT_EQ(prefetch.Take(path, settings), nullptr);
    }
}

TEST(PhotoPrefetchAlone, ACancelledJobStopsWithinRowsAndGivesNothing) {
    const std::string folder = photo_test::TempFolder("prefetch-cancel");
    const std::string path = photo_test::MakeJpeg(folder + "big.jpg", 9000, 6000);
    const PhotoPrefetch::Settings settings{true, 500, 90};
    PhotoPrefetch prefetch;

    const auto whole = std::chrono::steady_clock::now();
    prefetch.Start(path, settings);
    ASSERT_NE(prefetch.Take(path, settings), nullptr);
    const auto wholeTime = std::chrono::steady_clock::now() - whole;

    prefetch.Start(path, settings);
    std::this_thread::sleep_for(wholeTime / 10);  // well into the rows
    const auto cancel = std::chrono::steady_clock::now();
    prefetch.Cancel();
    EXPECT_LT(std::chrono::steady_clock::now() - cancel, wholeTime / 2);
    EXPECT_FALSE(prefetch.Pending());
    EXPECT_EQ(prefetch.Take(path, settings), nullptr);
}

// The recognition's image is encoded while the photo is still being read, right behind its rows: it must
// be the encoding of the finished square, for wide and tall photos, reduced on load or not, whether the
// encoding has a thread of its own or follows the reading on the job's.
TEST(PhotoPrefetchAlone, TheRecognitionImageIsTheEncodingOfTheFinishedSquare) {
    const std::string folder = photo_test::TempFolder("prefetch-square");
    const struct { int W, H; } photos[] = {{3200, 2400}, {2400, 3300}, {1800, 1200}, {1500, 2000}};
    for (const auto& p : photos)
        for (const bool encodingAlong : {true, false}) {
            SCOPED_TRACE(std::to_string(p.W) + " x " + std::to_string(p.H) +
                         (encodingAlong ? "" : ", encoding after the reading"));
            const std::string path = photo_test::MakeJpeg(folder + "p.jpg", p.W, p.H);
            const PhotoPrefetch::Settings settings{true, 500, 90};
            PhotoPrefetch prefetch;
            // The job's own thread only: the encoding's and the view reduction's are refused.
            if (!encodingAlong) RefuseHelperThreadsForTests(true, 1);
            prefetch.Start(path, settings);
            std::unique_ptr<PhotoPrefetch::Result> ready = prefetch.Take(path, settings);
            const int refused = HelperThreadsRefusedForTests();
            RefuseHelperThreadsForTests(false);
            ASSERT_NE(ready, nullptr);
            if (!encodingAlong) {
                EXPECT_GT(refused, 0);
            }

            const int pw = ready->Photo.Width(), ph = ready->Photo.Height(), side = std::max(pw, ph);
            EXPECT_EQ(side, std::min(std::max(p.W, p.H), 3000));
            TBitmap square;
            square.SetPixelFormat(pf24bit);
            square.SetSize(side, side);
            for (int y = 0; y < side; ++y) std::memset(square.ScanLine(y), 0, 3 * static_cast<size_t>(side));
            const int ox = (side - pw) / 2, oy = (side - ph) / 2;
            for (int y = 0; y < ph; ++y)
                std::memcpy(square.ScanLine(oy + y) + 3 * ox, ready->Photo.ScanLine(y),
                            3 * static_cast<size_t>(pw));
            EXPECT_TRUE(ready->TempJpeg == EncodeJpeg(square, 90));
        }
}

// A photo that ends half-way through its rows: the encoding that waits for the rest is let go, and the
// window is left to find out, without a hang.
TEST(PhotoPrefetchAlone, APhotoCutShortEndsTheEncodingThatWaitsForItsRows) {
    const std::string folder = photo_test::TempFolder("prefetch-cut");
    const std::string path = photo_test::MakeJpeg(folder + "p.jpg", 3200, 2400);
    const std::string bytes = ReadFileBytes(path);
    WriteFileAtomic(path, bytes.substr(0, bytes.size() / 2));
    const PhotoPrefetch::Settings settings{true, 500, 90};
    testsupport::Watchdog watchdog(std::chrono::seconds(60), "a photo cut short");
    PhotoPrefetch prefetch;
    prefetch.Start(path, settings);
    EXPECT_EQ(prefetch.Take(path, settings), nullptr);
    TBitmap plain;
    EXPECT_THROW(LoadJpegFile(path, &plain), std::exception);
}

// Without a thread the job waits, and is made when it is taken, on the taking thread.
TEST(PhotoPrefetchAlone, WithoutAThreadTheJobIsMadeWhenTaken) {
    const std::string folder = photo_test::TempFolder("prefetch-refused");
    const std::string path = photo_test::MakeJpeg(folder + "p.jpg", 3200, 2400);
    const PhotoPrefetch::Settings settings{true, 500, 90};
    PhotoPrefetch prefetch;
    RefuseHelperThreadsForTests(true);
    prefetch.Start(path, settings);
    EXPECT_TRUE(prefetch.Pending());
    std::unique_ptr<PhotoPrefetch::Result> ready = prefetch.Take(path, settings);
    ASSERT_NE(ready, nullptr);
    EXPECT_EQ(ready->Photo.Width(), 3000);
    EXPECT_FALSE(ready->TempJpeg.empty());
    prefetch.Start(path, settings);
    prefetch.Cancel();
    EXPECT_FALSE(prefetch.Pending());
    prefetch.Start(path, settings);
    EXPECT_EQ(prefetch.Take(folder + "other.jpg", settings), nullptr);
    RefuseHelperThreadsForTests(false);
    EXPECT_FALSE(prefetch.Pending());
}

}  // namespace
