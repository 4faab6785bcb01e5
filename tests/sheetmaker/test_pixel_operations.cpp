// The main window's pixel operations on its own bitmaps and buffers.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>

#include "AreaShrink.h"
#include "Buttons.h"
#include "Graphics.h"
#include "Jpeg.h"
#include "MainWindowForms.h"
#include "TestSeams.h"
#include "Watchdog.h"

namespace {

std::unique_ptr<TBitmap> RandomBitmap(int w, int h, uint32_t seed) {
    auto b = std::make_unique<TBitmap>();
    b->SetSize(w, h);
    b->SetPixelFormat(pf24bit);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 3 * w; ++x) b->ScanLine(y)[x] = static_cast<unsigned char>(rng());
    return b;
}

uint32_t PixelOf(TBitmap* b, int x, int y) {
    const unsigned char* p = b->ScanLine(y) + 3 * x;
    return static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
}

bool SamePixels(TBitmap* a, TBitmap* b) {
    if (a->Width() != b->Width() || a->Height() != b->Height()) return false;
    for (int y = 0; y < a->Height(); ++y)
        for (int x = 0; x < a->Width(); ++x)
            if (PixelOf(a, x, y) != PixelOf(b, x, y)) return false;
    return true;
}

class PixelOperations : public MainWindowForms {};

TEST_F(PixelOperations, ReductionInPlaceEqualsTwoBitmaps) {
    StartForms(false);
    auto source = RandomBitmap(300, 200, 1), inPlace = RandomBitmap(300, 200, 1);
    auto target = std::make_unique<TBitmap>();
    ASSERT_EQ(Form1->HighQualityShrink(source.get(), target.get(), 150, 100), 0);
    ASSERT_EQ(Form1->HighQualityShrink(inPlace.get(), inPlace.get(), 150, 100), 0);
    EXPECT_EQ(target->Width(), 150);
    EXPECT_EQ(target->Height(), 100);
    EXPECT_EQ(target->PixelFormat(), pf24bit);
    EXPECT_TRUE(SamePixels(target.get(), inPlace.get()));
    // The reduction reads the bitmap's rows: what the pixel buffer held stays for its packer.
    EXPECT_EQ(Form1->State().PixelBuffer.At(299, 199), 0u);
    EXPECT_EQ(Form1->State().ShrinkBuffer.At(149, 0), 0u);
}

// Each buffer reserves 384 MB of address space, which a limited address space counts whether or not a
// page of it is touched: a window that only reduces pictures takes none, and packing takes one buffer.
TEST_F(PixelOperations, BuffersTakeAddressSpaceOnlyWhenAPictureIsPacked) {
    constexpr long long kBufferKb = 384160000LL / 1024;
    const long long before = testsupport::ProcessStatusKilobytes("VmSize:");
    StartForms(false);
    auto source = RandomBitmap(300, 200, 9);
    ASSERT_EQ(Form1->HighQualityShrink(source.get(), source.get(), 150, 100), 0);
    const long long started = testsupport::ProcessStatusKilobytes("VmSize:");
    EXPECT_LT(started - before, kBufferKb);
    Form1->BitmapToPixelBuffer(source.get());
    const long long packed = testsupport::ProcessStatusKilobytes("VmSize:");
    EXPECT_GE(packed - started, kBufferKb);
    EXPECT_LT(packed - started, 2 * kBufferKb);
    EXPECT_EQ(Form1->State().PixelBuffer.At(149, 99), PixelOf(source.get(), 149, 99));
}

TEST_F(PixelOperations, EqualSizesDrawTheSourceAtTheOrigin) {
    StartForms(false);
    auto source = RandomBitmap(10, 8, 2);
    auto target = std::make_unique<TBitmap>();
    target->SetSize(20, 15);  // white
    ASSERT_EQ(Form1->HighQualityShrink(source.get(), target.get(), 10, 8), 0);
    EXPECT_EQ(target->Width(), 20);
    EXPECT_EQ(target->Height(), 15);
    EXPECT_EQ(PixelOf(target.get(), 9, 7), PixelOf(source.get(), 9, 7));
    EXPECT_EQ(PixelOf(target.get(), 10, 7), 0xFFFFFFu);
    EXPECT_EQ(PixelOf(target.get(), 0, 8), 0xFFFFFFu);
}

TEST_F(PixelOperations, RefusalChangesNothing) {
    StartForms(false);
    auto packed = RandomBitmap(4, 4, 3);
    Form1->BitmapToPixelBuffer(packed.get());
    auto source = RandomBitmap(100, 100, 4);
    source->SetPixelFormat(pf32bit);
    auto target = RandomBitmap(7, 7, 5), before = RandomBitmap(7, 7, 5);
    EXPECT_EQ(Form1->HighQualityShrink(source.get(), target.get(), 100, 99), -15);
    EXPECT_EQ(Form1->HighQualityShrink(source.get(), target.get(), 100, 50), -10);
    EXPECT_EQ(source->PixelFormat(), pf32bit);
    EXPECT_TRUE(SamePixels(target.get(), before.get()));
    EXPECT_EQ(Form1->State().PixelBuffer.At(3, 3), PixelOf(packed.get(), 3, 3));
    EXPECT_EQ(Form1->State().PixelBuffer.At(4, 0), 0u);
}

TEST_F(PixelOperations, SharpenAndRotateLeaveTheBufferAsItWas) {
    // Both work from the bitmap's rows; nothing reads the buffer after them, so they do not fill it.
    StartForms(false);
    auto packed = RandomBitmap(4, 4, 8);
    Form1->BitmapToPixelBuffer(packed.get());
    auto photo = RandomBitmap(12, 9, 6), original = RandomBitmap(12, 9, 6);
    EXPECT_EQ(Form1->SharpenBitmap(photo.get()), 0);
    EXPECT_NE(PixelOf(photo.get(), 5, 4), PixelOf(original.get(), 5, 4));
    EXPECT_EQ(Form1->State().PixelBuffer.At(3, 3), PixelOf(packed.get(), 3, 3));
    EXPECT_EQ(Form1->State().PixelBuffer.At(5, 4), 0u);

    auto target = std::make_unique<TBitmap>();
    target->SetSize(20, 20);
    EXPECT_EQ(Form1->RotateBitmapSmooth(original.get(), target.get(), 123), 0);
    target->SetSize(9801, 2);  // white, beyond the buffers
    EXPECT_EQ(Form1->RotateBitmapSmooth(original.get(), target.get(), 123), -1);
    EXPECT_EQ(PixelOf(target.get(), 4900, 1), 0xFFFFFFu);
    EXPECT_EQ(Form1->State().PixelBuffer.At(3, 3), PixelOf(packed.get(), 3, 3));
    EXPECT_EQ(Form1->State().PixelBuffer.At(11, 8), 0u);
}

TEST_F(PixelOperations, PicturesBeyondTheBuffersAreStillSharpenedAndTurned) {
    // Such a picture is never packed; both operations work from the bitmap itself.
    StartForms(false);
    auto wide = RandomBitmap(PixelPlane::Side + 1, 3, 7);
    wide->ScanLine(1)[3 * 5000] = 1;  // (0, 0, 1): luma 0
    wide->ScanLine(1)[3 * 5000 + 1] = 0;
    wide->ScanLine(1)[3 * 5000 + 2] = 0;
    EXPECT_EQ(Form1->SharpenBitmap(wide.get()), 0);
    EXPECT_EQ(PixelOf(wide.get(), 5000, 1), 0u);
    EXPECT_EQ(Form1->State().PixelBuffer.At(0, 0), 0u);

    auto target = std::make_unique<TBitmap>();
    target->SetSize(3, 3);
    EXPECT_EQ(Form1->RotateBitmapSmooth(wide.get(), target.get(), 0), 0);
    // Small target, no smoothing: the fixed point (1, 3 - 1) samples (Ws div 2, Hs - Hs div 2).
    EXPECT_EQ(PixelOf(target.get(), 1, 2), PixelOf(wide.get(), (PixelPlane::Side + 1) / 2, 2));
}

TEST_F(PixelOperations, ReductionStopsWhenTheMessagePumpRunsAnotherOperation) {
    // The later steps of an automatic batch compose without the busy flag, so an operator's command can
    // run inside the reduction's message pump: "新規作成" resizes its target, a dropped photo is reduced
    // meanwhile. The reduction must not go on writing into what it held before.
    StartForms();
    const struct {
        const char* what;
        std::function<void()> action;
        int slotWidth;  // the target's width afterwards
    } cases[] = {
        {"new workspace", [] { TestSeams::MouseClick(Form1->BitBtn1, 5, 5); }, 10},
        {"another reduction",
         [] {
             auto photo = RandomBitmap(400, 300, 9);
             EXPECT_EQ(Form1->HighQualityShrink(photo.get(), photo.get(), 200, 150), 0);
         },
         2000},
    };
    for (const auto& c : cases) {
        Arrange(Form1).Busy = false;
        auto crop = RandomBitmap(3000, 3000, 8);
        TBitmap* slot = Arrange(Form1).WorkBitmap.get();
        bool ran = false;
        TestSeams::PostToMessageLoop([&] {
            c.action();
            ran = true;
        });
        EXPECT_EQ(Form1->HighQualityShrink(crop.get(), slot, 2000, 2000), ShrinkInterrupted) << c.what;
        EXPECT_TRUE(ran) << c.what;
        EXPECT_EQ(slot->Width(), c.slotWidth) << c.what;
    }
}

TEST_F(PixelOperations, PortraitReducedSharpenedAndTurned) {
    // The three operations on a real photo, kept for a person to look at.
    StartForms(false);
    TJPEGImage jpeg;
    jpeg.LoadFromFile(std::string(LUMORA_FIXTURE_DIR) + "/portrait-oval-office.jpg");
    TBitmap photo;
    jpeg.AssignTo(&photo);
    ASSERT_EQ(photo.Width(), 910);
    ASSERT_EQ(Form1->HighQualityShrink(&photo, &photo, 455, 568), 0);
    EXPECT_EQ(photo.Width(), 455);
    EXPECT_EQ(Form1->SharpenBitmap(&photo), 0);
    TBitmap turned;
    turned.SetSize(600, 600);
    EXPECT_EQ(Form1->RotateBitmapSmooth(&photo, &turned, 123), 0);
    // The corners of a turned photo are black; its middle is the photo.
    EXPECT_EQ(PixelOf(&turned, 0, 0), 0u);
    EXPECT_NE(PixelOf(&turned, 300, 300), 0u);
    turned.SaveToFile(std::string(LUMORA_SCREENSHOT_DIR) +
                      "/pixel_portrait_halved_sharpened_turned_12_3.bmp");
}

}  // namespace
