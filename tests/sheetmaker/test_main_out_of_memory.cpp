// Start-up when the work bitmaps cannot be made: the box, nothing half set up, and the program ends.

#include <gtest/gtest.h>

#include "MainWindowForms.h"

namespace {

class MainWindowOutOfMemory : public MainWindowForms {
  protected:
    void SetUp() override {
        MainWindowForms::SetUp();
        saved_ = TForm1::WorkBitmapSide;
        TForm1::WorkBitmapSide = 1 << 20;  // far more than any bitmap may take
    }
    void TearDown() override {
        TForm1::WorkBitmapSide = saved_;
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
    EXPECT_FALSE(Form1->WorkBitmapsReady());
    for (TBitmap* b :
         {Form1->PhotoBitmap, Form1->SheetBitmap, Form1->WorkBitmap, Form1->RotatedBitmap,
          Form1->SquarePhotoBitmap, Form1->PristineBitmap, Form1->ViewBitmap, Form1->BackgroundBitmap})
        EXPECT_EQ(b, nullptr);
    // The steps after the bitmaps did not run.
    EXPECT_EQ(Form1->BatchList, nullptr);
    EXPECT_EQ(Form1->AppFolder, "");
    EXPECT_EQ(Form1->PaperInfo[0].dpi, 0);
    EXPECT_TRUE(Application->Terminated());
    // Showing the window then changes nothing and raises nothing.
    Form1->Show();
    EXPECT_EQ(Form1->MaxSlotWidth, 0);
    EXPECT_EQ(TestSeams::MessageBoxes().size(), 1u);
}

}  // namespace
