// "1枚目を基準に拡張する" through the window.
#include "support_window.h"

namespace {
// The OK/Cancel question shown before the slot table is overwritten.
const char* const kConfirm = "拡張して宜しいですか？入力済の座標は上書きされます。";
}

// The fixture sets the paper size, a 5 × 6 sheet grid with steps 35 and 45, and a slot count of
// 31. It seeds row 1 as the first sheet, a rotation in row 2 and a marker in row 31.
class DesignerIndexSheetWindowTest : public DesignerWindowTest {
  protected:
    void SetUp() override {
        DesignerWindowTest::SetUp();
        const std::pair<TEdit*, const char*> Texts[] = {
            {Window->Edit1, "210"}, {Window->Edit2, "297"}, {Window->Edit7, "30"},
            {Window->Edit8, "40"},  {Window->Edit18, "5"},  {Window->Edit19, "6"},
            {Window->Edit20, "35"}, {Window->Edit21, "45"}, {Window->Edit5, "31"},
        };
        for (const auto& [Edit, Text] : Texts) Edit->SetText(Text);
        Window->StringGrid1->SetCells(1, 1, "20");
        Window->StringGrid1->SetCells(2, 1, "25");
        Window->StringGrid1->SetCells(3, 2, "90");
        Window->StringGrid1->SetCells(1, 31, "keep");
        TestSeams::ClearMessageBoxes();
    }
};

TEST_F(DesignerIndexSheetWindowTest, FillsTheTableAfterConfirmation) {
    const bool WasModified = Window->InputsModified;
    Window->BitBtn7->Click();
    ASSERT_EQ(MessageTexts(), std::vector<std::string>{kConfirm});
    EXPECT_EQ(TestSeams::MessageBoxes()[0].Flags, MB_OKCANCEL);
    EXPECT_EQ(TestSeams::MessageBoxes()[0].Caption, "Pelmoraサイズ設定");
    const std::tuple<int, const char*, const char*> Cells[] = {
        {1, "20", "25"}, {2, "55", "25"}, {6, "20", "70"}, {30, "160", "250"}, {31, "keep", ""}};
    for (const auto& [Row, X, Y] : Cells) {
        EXPECT_EQ(Window->StringGrid1->Cells(1, Row), X) << Row;
        EXPECT_EQ(Window->StringGrid1->Cells(2, Row), Y) << Row;
    }
    // The rotation column is left as it was typed.
    EXPECT_EQ(Window->StringGrid1->Cells(3, 2), "90");
    EXPECT_EQ(Window->StringGrid1->RowCount(), 32);
    // Filling the table does not change the modified flag.
    EXPECT_EQ(Window->InputsModified, WasModified);
}

TEST_F(DesignerIndexSheetWindowTest, CancelAndRefusalsChangeNothing) {
    TestSeams::QueueMessageBoxAnswer(IDCANCEL);
    Window->BitBtn7->Click();
    EXPECT_EQ(Window->StringGrid1->Cells(1, 2), "");

    TestSeams::ClearMessageBoxes();
    // 29 slots are fewer than the 30 sheets, so the fill is refused and nothing changes.
    Window->Edit5->SetText("29");
    TestSeams::ClearMessageBoxes();
    Window->BitBtn7->Click();
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"拡張する縦横の枚数が表示枚数を超えています\n"});
    EXPECT_EQ(Window->StringGrid1->Cells(1, 2), "");

    TestSeams::ClearMessageBoxes();
    // An empty Edit21 and a grid without a first-sheet row are both reported in one message.
    Window->Edit21->SetText("");
    Window->StringGrid1->SetRowCount(1);
    Window->BitBtn7->Click();
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>{"縦間隔が未設定です\n基準になる１枚目の座標位置隔が未設定です\n"});
}
