/*
 * Gives each window test a fresh designer window whose message boxes and file and font dialogs are
 * answered by the test seams. SetUp resets the seams and installs the responders before it builds
 * the window. TearDown deletes the window, resets the seams again and removes the test's temporary
 * folder if one was made. TypeWorkedExample enters the same values as WorkedExampleInputs through
 * the controls, so window results can be compared with the core functions' results and with the
 * fixture.
 */
#include "support_window.h"

#include <filesystem>

#include "Forms.h"

// The form has no owner, so the fixture deletes it itself in TearDown.
DesignerWindow::DesignerWindow() : TForm2(nullptr) { DoCreate(); }

void DesignerWindowTest::SetUp() {
    // The reset comes first so that scripts and records left by an earlier test cannot answer or
    // appear in this one.
    TestSeams::Reset();
    TestSeams::InstallMessageBoxResponder();
    TestSeams::InstallFileDialogResponder();
    TestSeams::InstallFontDialogResponder();
    Window = new DesignerWindow();
}

void DesignerWindowTest::TearDown() {
    // The window is deleted before the seams are reset, so any box or dialog it raises while
    // closing still meets the responders.
    delete Window;
    TestSeams::Reset();
    if (!FTempFolder.empty()) std::filesystem::remove_all(FTempFolder);
}

void DesignerWindowTest::TypeWorkedExample() {
    Window->CheckBox2->SetChecked(false);
    // These are the values WorkedExampleInputs sets; Edit3 to Edit6 and Edit13 to Edit19 keep the
    // window's defaults.
    const std::pair<TEdit*, const char*> Texts[] = {
        {Window->Edit1, "89"}, {Window->Edit2, "127"}, {Window->Edit7, "32"}, {Window->Edit8, "42"},
        {Window->Edit9, "30"}, {Window->Edit10, "40"}, {Window->Edit11, "5"}, {Window->Edit12, "10"},
    };
    for (const auto& [Edit, Text] : Texts) Edit->SetText(Text);
    const char* Centres[4][2] = {{"25.5", "31"}, {"63.5", "31"}, {"25.5", "79.2"}, {"63.5", "79.2"}};
    // Grid rows 1 to 4 take the four centres, with X in column 1 and Y in column 2.
    for (int Row = 1; Row <= 4; ++Row) {
        Window->StringGrid1->SetCells(1, Row, Centres[Row - 1][0]);
        Window->StringGrid1->SetCells(2, Row, Centres[Row - 1][1]);
    }
}

std::vector<std::string> DesignerWindowTest::MessageTexts() const {
    std::vector<std::string> Texts;
    for (const auto& Box : TestSeams::MessageBoxes()) Texts.push_back(Box.Text);
    return Texts;
}

std::string DesignerWindowTest::TempFolder() {
    // The folder is made once per test, on first use, and named after the suite and the test so
    // that different tests never share one; remove_all first clears anything left behind by an
    // earlier run.
    if (FTempFolder.empty()) {
        const auto* Info = ::testing::UnitTest::GetInstance()->current_test_info();
        FTempFolder = (std::filesystem::temp_directory_path() /
                       ("designer-" + std::string(Info->test_suite_name()) + "-" + Info->name()))
                          .string();
        std::filesystem::remove_all(FTempFolder);
        std::filesystem::create_directories(FTempFolder);
    }
    // The trailing "/" lets callers append a file name directly.
    return FTempFolder + "/";
}
