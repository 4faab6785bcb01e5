// Grabs of the main window after start and of the settings dialog, kept for a person to look at.

#include <gtest/gtest.h>

#include <string>

#include "MainWindowForms.h"
#include "Buttons.h"
#include "StdCtrls.h"

namespace {

using MainWindowScreens = MainWindowForms;

TEST_F(MainWindowScreens, MainWindowAfterStart) {
    StartForms();
    Application->ProcessMessages();
    const std::string path = std::string(LUMORA_SCREENSHOT_DIR) + "/lumora-start.png";
    ASSERT_TRUE(TestSeams::SaveControlGrab(Form1, path));
    TBitmap grab;
    TestSeams::GrabControl(Form1, &grab);
    EXPECT_EQ(grab.Width(), Form1->ClientWidth());
    EXPECT_EQ(grab.Height(), Form1->ClientHeight());
}

TEST_F(MainWindowScreens, SettingsDialogWithTheMemoryReport) {
    StartForms();
    Form1->BitBtn16->Click();
    Form1->ShowMemoryStatus();
    ASSERT_EQ(Form2->Memo1->Lines().Count(), 11);
    const std::string path = std::string(LUMORA_SCREENSHOT_DIR) + "/lumora-settings.png";
    ASSERT_TRUE(TestSeams::SaveControlGrab(Form2, path));
}

}  // namespace
