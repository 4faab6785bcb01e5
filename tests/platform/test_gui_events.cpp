// Change and click events of the controls: when they come, how often, and in which order.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Buttons.h"
#include "ComCtrls.h"
#include "Forms.h"
#include "Grids.h"
#include "StdCtrls.h"
#include "TestSeams.h"

namespace {

class GuiEvents : public ::testing::Test {
  protected:
    // Each test gets a shown 400 by 300 form, and the message-box responder is installed before
    // any control exists.
    void SetUp() override {
        TestSeams::Reset();
        TestSeams::InstallMessageBoxResponder();
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(0, 0, 400, 300);
        form->Show();
    }
    void TearDown() override {
        form.reset();
        TestSeams::Reset();
    }
    template <typename T>
    T* Make(int Left, int Top, int Width, int Height, TWinControl* Parent = nullptr) {
        T* c = new T(form.get());
        c->SetParent(Parent ? Parent : form.get());
        c->SetBounds(Left, Top, Width, Height);
        return c;
    }
    std::unique_ptr<TForm> form;
    std::vector<std::string> log;
};

// Tracing the calls: "4" raises once, the second "4" changes nothing, "" raises once, and Clear on
// the now empty edit raises nothing.
TEST_F(GuiEvents, ProgramTextChangeRaisesOnChangeOnceAndOnlyWhenTheTextDiffers) {
    auto* edit = Make<TEdit>(8, 8, 100, 21);
    edit->OnChange = [&](TObject* Sender) {
        EXPECT_EQ(Sender, edit);
        log.push_back("change:" + edit->Text());
    };
    edit->SetText("4");
    edit->SetText("4");
    edit->SetText("");
    edit->Clear();
    EXPECT_EQ(log, (std::vector<std::string>{"change:4", "change:"}));
}

TEST_F(GuiEvents, EventsRaisedByAHandlerRunInsideTheStatementThatMadeTheChange) {
    // The slot count copies itself into the per-person count, whose handler runs nested.
    auto* count = Make<TEdit>(8, 8, 100, 21);
    auto* perPerson = Make<TEdit>(8, 40, 100, 21);
    // OnChange runs synchronously inside SetText, so perPerson's handler finishes before this one
    // logs its end.
    count->OnChange = [&](TObject*) {
        log.push_back("count begins");
        perPerson->SetText(count->Text());
        log.push_back("count ends");
    };
    perPerson->OnChange = [&](TObject*) { log.push_back("per person " + perPerson->Text()); };
    count->SetText("6");
    EXPECT_EQ(log, (std::vector<std::string>{"count begins", "per person 6", "count ends"}));
}

TEST_F(GuiEvents, CheckBoxesThatExcludeEachOtherRunTheOtherHandlerNested) {
    auto* fileName = Make<TCheckBox>(8, 8, 150, 17);
    auto* nameList = Make<TCheckBox>(8, 30, 150, 17);
    auto exclusive = [&](TCheckBox* self, TCheckBox* other, const std::string& name) {
        // self, other and name are captured by value, so each handler keeps its own pair after
        // exclusive has returned.
        return [this, self, other, name](TObject*) {
            log.push_back(name + (self->Checked() ? " on" : " off"));
            if (self->Checked()) other->SetChecked(false);
        };
    };
    fileName->OnClick = exclusive(fileName, nameList, "file");
    nameList->OnClick = exclusive(nameList, fileName, "list");
    // Tracing the calls: checking the list logs "list on" and unchecks the file box, which was
    // already off and raises nothing. Checking the file box logs "file on" and, nested inside
    // that, "list off".
    nameList->SetChecked(true);
    fileName->SetChecked(true);
    fileName->SetChecked(true);  // no change, no event
    EXPECT_EQ(log, (std::vector<std::string>{"list on", "file on", "list off"}));
    EXPECT_TRUE(fileName->Checked());
    EXPECT_FALSE(nameList->Checked());
}

TEST_F(GuiEvents, OperatorClickOnACheckBoxTogglesItAndRaisesOnClick) {
    auto* box = Make<TCheckBox>(8, 8, 150, 17);
    box->SetCaption("表示枚数と同じ");
    box->OnClick = [&](TObject*) { log.push_back(box->Checked() ? "on" : "off"); };
    // Each click at (5, 8) lands inside the box and flips it: off to on, then back to off.
    TestSeams::MouseClick(box, 5, 8);
    TestSeams::MouseClick(box, 5, 8);
    EXPECT_EQ(log, (std::vector<std::string>{"on", "off"}));
}

TEST_F(GuiEvents, TypingRaisesOnChangeAtEveryKeystrokeWithinTheTypingLimits) {
    auto* edit = Make<TEdit>(8, 8, 100, 21);
    edit->SetMaxLength(3);
    // The edit takes at most three characters and only digits.
    edit->SetNumbersOnly(true);
    edit->OnChange = [&](TObject*) { log.push_back(edit->Text()); };
    edit->SetFocus();
    // The 'a' is refused without an event, so the log holds 5, 50 and 500.
    TestSeams::TypeText(edit, "5a00");
    TestSeams::TypeText(edit, "7");  // a fourth character is refused
    EXPECT_EQ(log, (std::vector<std::string>{"5", "50", "500"}));
    // The program itself is not held to the limits.
    edit->SetText("12345x");
    EXPECT_EQ(edit->Text(), "12345x");
    // Backspace removes only the last character, the x, and the limits still do not apply.
    TestSeams::PressKey(edit, VK_BACK);
    EXPECT_EQ(edit->Text(), "12345");
}

TEST_F(GuiEvents, ComboBoxChangesByTheProgramRaiseNothingButTheOperatorsChoiceDoes) {
    auto* combo = Make<TComboBox>(8, 8, 120, 21);
    combo->Items().Add("100%");
    combo->Items().Add("120%");
    combo->Items().Add("150%");
    combo->OnClick = [&](TObject*) { log.push_back("click " + std::to_string(combo->ItemIndex())); };
    combo->OnChange = [&](TObject*) { log.push_back("change " + combo->Text()); };
    // Neither call raises an event, yet text that equals an item selects that item: "150%" gives
    // index 2.
    combo->SetItemIndex(1);
    combo->SetText("150%");
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(combo->ItemIndex(), 2);
    // The operator's choice raises OnClick before OnChange.
    TestSeams::ChooseComboItem(combo, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"click 0", "change 100%"}));
    EXPECT_EQ(combo->Text(), "100%");

    // Typed text that matches no item leaves no item chosen.
    log.clear();
    combo->SetFocus();
    // The 9 goes after the existing text; "100%9" matches no item, so the index drops to -1.
    TestSeams::TypeText(combo, "9");
    EXPECT_EQ(combo->ItemIndex(), -1);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "change 100%9");
}

TEST_F(GuiEvents, DroppedDownListTakesOnlyItsItems) {
    auto* combo = Make<TComboBox>(8, 8, 120, 21);
    combo->SetStyle(csDropDownList);
    combo->Items().Add("");
    combo->Items().Add("layout");
    // Index -1 shows the empty text, the same as the empty first item would.
    combo->SetItemIndex(-1);
    EXPECT_EQ(combo->Text(), "");
    combo->SetItemIndex(1);
    EXPECT_EQ(combo->Text(), "layout");
    // Clearing the items resets the index to -1.
    combo->Items().Clear();
    EXPECT_EQ(combo->ItemIndex(), -1);
}

TEST_F(GuiEvents, DisablingAGroupBoxDisablesEveryControlInsideItWhileTheirOwnStateStays) {
    auto* group = Make<TGroupBox>(8, 8, 250, 120);
    group->SetCaption("ファイル名のフォント設定");
    auto* edit = Make<TEdit>(10, 20, 100, 21, group);
    auto* box = Make<TCheckBox>(10, 50, 100, 17, group);
    auto* button = Make<TBitBtn>(10, 75, 80, 25, group);
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    edit->SetText("ＭＳ 明朝");

    group->SetEnabled(false);
    // The edit's own Enabled stays true, yet typing and clicks inside the disabled group have no
    // effect.
    EXPECT_TRUE(edit->Enabled());
    edit->SetFocus();
    TestSeams::TypeText(edit, "x");
    TestSeams::MouseClick(box, 5, 8);
    TestSeams::MouseClick(button, 10, 10);
    EXPECT_EQ(edit->Text(), "ＭＳ 明朝");
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(clicks, 0);

    // Enabling the group again lets the same clicks through, as the box's own state was never
    // changed.
    group->SetEnabled(true);
    TestSeams::MouseClick(box, 5, 8);
    TestSeams::MouseClick(button, 10, 10);
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(clicks, 1);
}

TEST_F(GuiEvents, SpeedButtonOfAGroupThatMayComeUpTogglesOnClickAndSetDownIsSilent) {
    auto* button = Make<TSpeedButton>(8, 8, 129, 41);
    button->SetCaption("頭部サイズ指定");
    button->SetGroupIndex(1);
    // AllowAllUp lets the only down button of group 1 come up when it is clicked.
    button->SetAllowAllUp(true);
    button->OnClick = [&](TObject*) { log.push_back(button->Down() ? "down" : "up"); };
    TestSeams::MouseClick(button, 20, 20);
    TestSeams::MouseClick(button, 20, 20);
    TestSeams::MouseClick(button, 20, 20);
    // SetDown(false) brings it up without an event, so the log keeps only the three clicks.
    button->SetDown(false);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "down"}));
    EXPECT_FALSE(button->Down());
}

TEST_F(GuiEvents, SpeedButtonsOfOneGroupPutEachOtherUp) {
    auto* a = Make<TSpeedButton>(8, 8, 40, 20);
    auto* b = Make<TSpeedButton>(50, 8, 40, 20);
    auto* loose = Make<TSpeedButton>(100, 8, 40, 20);
    a->SetGroupIndex(2);
    b->SetGroupIndex(2);
    a->SetDown(true);
    // Clicking b puts it down, and that puts a up.
    b->Click();
    EXPECT_FALSE(a->Down());
    EXPECT_TRUE(b->Down());
    b->Click();  // may not come up without AllowAllUp
    EXPECT_TRUE(b->Down());
    loose->SetDown(true);  // a button outside any group never stays down
    EXPECT_FALSE(loose->Down());
}

TEST_F(GuiEvents, TrackBarPositionStaysInItsRangeAndRaisesOnChangeWhenItMoves) {
    auto* bar = Make<TTrackBar>(8, 8, 169, 25);
    bar->SetMin(50);
    bar->SetMax(100);
    bar->SetPosition(80);
    // The handler is set after the first SetPosition, so that move is not logged.
    bar->OnChange = [&](TObject*) { log.push_back(std::to_string(bar->Position())); };
    bar->SetPosition(80);
    // 80 again changes nothing; 120 is clamped to the maximum and logs 100. The left arrow then
    // moves one step to 99, not the page size of 10.
    bar->SetPosition(120);
    bar->SetPageSize(10);
    bar->SetFocus();
    TestSeams::PressKey(bar, VK_LEFT);
    EXPECT_EQ(log, (std::vector<std::string>{"100", "99"}));
}

TEST_F(GuiEvents, MemoLinesAndTextAreOneContent) {
    auto* memo = Make<TMemo>(8, 8, 200, 100);
    int changes = 0;
    memo->OnChange = [&](TObject*) { ++changes; };
    // Each Add raises OnChange once, and Text joins the lines with CRLF, the last line included.
    memo->Lines().Add("[Paper]");
    memo->Lines().Add("dpi=300");
    EXPECT_EQ(memo->Text(), "[Paper]\r\ndpi=300\r\n");
    EXPECT_EQ(changes, 2);
    // The operator edits what the program wrote: both end up in the lines.
    memo->SetFocus();
    // End goes to the end of the caret's line, here the first, so the 0 lands after [Paper].
    TestSeams::PressKey(memo, VK_END);
    TestSeams::TypeText(memo, "0");
    EXPECT_EQ(memo->Text(), "[Paper]0\r\ndpi=300\r\n");
    memo->Clear();
    EXPECT_EQ(memo->Text(), "");
    // Clear empties the text and the lines together.
    EXPECT_EQ(memo->Lines().Count(), 0);
}

TEST_F(GuiEvents, GridCellsKeepTheirTextsWhileTheirRowsAreOutOfSight) {
    auto* grid = Make<TStringGrid>(8, 8, 250, 150);
    grid->SetColCount(4);
    grid->SetRowCount(5);
    // SetCells takes the column first and the row second.
    grid->SetCells(1, 4, "12.5");
    grid->SetRowCount(2);
    EXPECT_EQ(grid->RowCount(), 2);
    // Rows hidden by shrinking the grid keep their texts when it grows again, while the new row 5
    // starts empty.
    grid->SetRowCount(6);
    EXPECT_EQ(grid->Cells(1, 4), "12.5");
    EXPECT_EQ(grid->Cells(2, 5), "");
    grid->SetColWidths(0, 40);
    EXPECT_EQ(grid->ColWidths(0), 40);
    // A column whose width was never set keeps the default of 64.
    EXPECT_EQ(grid->ColWidths(3), 64);
}

}  // namespace
