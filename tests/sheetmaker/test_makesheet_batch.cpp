// A whole automatic batch as the operator runs it: a folder of three portraits dropped on the window,
// each recognised by the face library, composed into the 2 x 2 sheet one person a photo, and the partly
// filled sheet saved at the end of the list.

#include <filesystem>

#include "Buttons.h"
#include "FaceWindowFixture.h"
#include "StringList.h"
#include "Unit2.h"

namespace {

class MakeSheetBatch : public face_test::FaceWindowTest {};

bool WhiteAt(TBitmap* sheet, int x, int y) { return sheet->Canvas()->Pixels(x, y) == clWhite; }

}  // namespace

TEST_F(MakeSheetBatch, ThreePortraitsOnOneSheet) {
    TestSeams::RecordShellOpens(true);
    const std::string folder = Folder() + "portraits/";
    ForceDirectories(folder);
    face_test::ScaledCopy(face_test::Fixture("portrait-oval-office.jpg"), folder + "1.jpg", 1);
    face_test::ScaledCopy(face_test::Fixture("astronaut.jpg"), folder + "2.jpg", 2);
    face_test::ScaledCopy(face_test::Fixture("portrait-oval-office.jpg"), folder + "3.jpg", 2);
    Arrange(Form1).PaperInfo[0].photo_ct_per_person = 1;
    ASSERT_TRUE(Form2->CheckBox4->Checked());  // recognition on load, as the program starts

    ASSERT_TRUE(DeliverFileDrop(Form1->ScrollBox1, {Form1->State().AppFolder + "portraits"}, TPoint(20, 20)));
    ASSERT_EQ(Form1->State().PhotoPath, folder + "1.jpg");
    Form1->CheckBox3->SetChecked(true);
    Form1->BitBtn3->Click();

    EXPECT_EQ(Form1->State().BatchIndex, 3);
    EXPECT_EQ(face_test::BoxTexts(), (std::vector<std::string>{"保存しました。"}));
    EXPECT_FALSE(FileExists(Form1->State().AppFolder + "自動認識エラーログ.txt"));
    const std::string sheetPath = Form1->State().AppFolder + "写真シート/Index_0000.jpg";
    ASSERT_TRUE(FileExists(sheetPath));
    std::filesystem::copy_file(sheetPath, std::string(LUMORA_SCREENSHOT_DIR) + "/lumora-batch-sheet.jpg",
                               std::filesystem::copy_options::overwrite_existing);

    TBitmap sheet;
    {
        TJPEGImage jpeg;
        jpeg.LoadFromFile(sheetPath);
        jpeg.AssignTo(&sheet);
    }
    EXPECT_EQ(sheet.Width(), 1051);
    EXPECT_EQ(sheet.Height(), 1500);
    // Three slots hold a photo, the fourth stays white (looked at beside its centre mark).
    EXPECT_FALSE(WhiteAt(&sheet, 301 - 80, 366 - 120));
    EXPECT_FALSE(WhiteAt(&sheet, 750 - 80, 366 - 120));
    EXPECT_FALSE(WhiteAt(&sheet, 301 - 80, 935 - 120));
    EXPECT_TRUE(WhiteAt(&sheet, 750 - 80, 935 - 120));
}
