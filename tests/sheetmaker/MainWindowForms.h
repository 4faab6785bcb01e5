#pragma once
// Lumora's forms as the program starts them, over a program folder of the test's own, offscreen.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Forms.h"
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
        folder_ = std::filesystem::temp_directory_path() /
                  ("lumora-main-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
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

    void WriteFile(const std::string& name, const std::string& bytes) {
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }

  private:
    std::filesystem::path folder_;
};
