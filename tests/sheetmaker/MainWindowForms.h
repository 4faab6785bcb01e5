#pragma once
// Lumora's forms as the program starts them, over a program folder of the test's own, offscreen.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Forms.h"
#include "StdCtrls.h"
#include "MainWindowStateAccess.h"
#include "TestSeams.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

class MainWindowForms : public ::testing::Test {
  protected:
    void SetUp() override {
        TestSeams::Reset();
        TestSeams::InstallMessageBoxResponder();
        TestSeams::InstallFileDialogResponder();
        // The process's own: the sweeps start cases side by side, often within the same millisecond.
        folder_ = std::filesystem::temp_directory_path() /
                  ("lumora-main-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        PrepareFolder();
        TestSeams::SetProgramFilePath((folder_ / "Lumora").string());
    }

    void TearDown() override {
        CloseForms();
        TestSeams::Reset();
        std::filesystem::remove_all(folder_);
    }

    // Runs before the forms are made: a test may put files into the program folder here.
    virtual void PrepareFolder() {}

    // Creates the forms in the program's order; the main window is then shown, which runs FormShow.
    void StartForms(bool show = true) {
        Application->CreateForm(Form1);
        Application->CreateForm(Form2);
        Application->CreateForm(Form3);
        if (show) Form1->Show();
    }

    void CloseForms() {
        delete Form3;
        delete Form2;
        delete Form1;
        Form1 = nullptr;
        Form2 = nullptr;
        Form3 = nullptr;
    }

    std::string Folder() const { return folder_.string() + "/"; }

    // Picks the item of the layout chooser as the operator does and returns the boxes it showed.
    std::vector<MessageBoxRecord> ChooseLayout(const std::string& item) {
        TestSeams::ClearMessageBoxes();
        const int index = Form1->ComboBox2->Items().IndexOf(item);
        EXPECT_GE(index, 0) << item;
        Form1->ComboBox2->SetItemIndex(index);
        Form1->ComboBox2->Click();
        return TestSeams::MessageBoxes();
    }

    void WriteFile(const std::string& name, const std::string& bytes) {
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }

  private:
    std::filesystem::path folder_;
};
