// Start-up when the work bitmaps cannot be made: the box, nothing half set up, and the program ends.

#include <gtest/gtest.h>

#include "MainWindowForms.h"

namespace {

class MainWindowOutOfMemory : public MainWindowForms {
  protected:
    void SetUp() override {
        MainWindowForms::SetUp();
        saved_ = TForm1::WorkBitmapSide();
        TForm1::SetWorkBitmapSide(1 << 20);  // far more than any bitmap may take
    }
    void TearDown() override {
        TForm1::SetWorkBitmapSide(saved_);
        MainWindowForms::TearDown();
    }
    int saved_ = 10;
};

TEST_F(MainWindowOutOfMemory, ShowsTheBoxReleasesTheBitmapsAndEndsTheProgram) {
    StartForms(false);
    ASSERT_EQ(TestSeams::MessageBoxes().size(), 1u);
    const MessageBoxRecord& box = TestSeams::MessageBoxes()[0];
    EXPECT_EQ(box.Text, "作業用のメモリが足りません。メモリを増設して下さい。");
    EXPECT_EQ(box.Caption, "Grupello");
    EXPECT_EQ(box.Flags, MB_OK);
    const MainWindowState& state = Form1->State();
    EXPECT_FALSE(state.WorkBitmapsCreated);
    for (const TBitmap* b :
         {state.PhotoBitmap.get(), state.SheetBitmap.get(), state.WorkBitmap.get(), state.RotatedBitmap.get(),
          state.SquarePhotoBitmap.get(), state.PristineBitmap.get(), state.ViewBitmap.get(),
          state.BackgroundBitmap.get()})
        EXPECT_EQ(b, nullptr);
    // The steps after the bitmaps did not run.
    EXPECT_EQ(Form1->State().BatchList, nullptr);
    EXPECT_EQ(Form1->State().AppFolder, "");
    EXPECT_EQ(Form1->State().PaperInfo[0].dpi, 0);
    EXPECT_TRUE(Application->Terminated());
    // Showing the window then changes nothing and raises nothing.
    Form1->Show();
    EXPECT_EQ(Form1->State().Limits.MaxSlotWidth, 0);
    EXPECT_EQ(TestSeams::MessageBoxes().size(), 1u);
}

}  // namespace
