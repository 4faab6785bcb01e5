// The designer's window under the test seams: boxes and dialogs answered
// from scripts, nothing waits for a person.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSeams.h"
#include "Unit2.h"
#include "support_inputs.h"

// The window with its bookkeeping in view.
class DesignerWindow : public TForm2 {
  public:
    DesignerWindow();
    using TForm2::InputsModified;
    using TForm2::InputsSaved;
    using TForm2::LastFolder;
};

class DesignerWindowTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Types the worked example's inputs (decimal mode, rounding on).
    void TypeWorkedExample();
    // Texts of every message box shown so far.
    std::vector<std::string> MessageTexts() const;
    // A fresh folder for this test's files, ending in "/".
    std::string TempFolder();

    DesignerWindow* Window = nullptr;

  private:
    std::string FTempFolder;
};
