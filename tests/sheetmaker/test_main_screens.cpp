// Grabs of the main window after start and of the settings dialog, kept for a person to look at.

#include <gtest/gtest.h>

#include <string>

#include "Buttons.h"
#include "CaptionFit.h"
#include "CaptionInk.h"
#include "FormBuilding.h"
#include "MainWindowForms.h"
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

// The last column of the picture with a pixel that differs clearly from its top-left pixel, the
// background; -1 when there is none.
int RightmostInk(const TBitmap& Image) {
    const uint8_t* corner = Image.ScanLine(0);
    int last = -1;
    for (int y = 0; y < Image.Height(); ++y) {
        const uint8_t* p = Image.ScanLine(y);
        for (int x = last + 1; x < Image.Width(); ++x) {
            const uint8_t* q = p + 3 * x;
            if (std::abs(q[0] - corner[0]) + std::abs(q[1] - corner[1]) + std::abs(q[2] - corner[2]) > 60)
                last = x;
        }
    }
    return last;
}

TEST_F(MainWindowScreens, BatchCaptionShowsWholeWithoutMovingItsNeighbours) {
    StartForms();
    // "自動連続処理を行う" shows during a folder batch.
    Form1->CheckBox3->Show();
    // The same caption in a box with room to spare shows how far its last character reaches.
    TCheckBox* roomy = MakeCheckBox(Form1, Form1, 0, 700, 400, 17, Form1->CheckBox3->Caption());
    Application->ProcessMessages();
    TBitmap shown, whole;
    TestSeams::GrabControl(Form1->CheckBox3, &shown);
    TestSeams::GrabControl(roomy, &whole);
    ASSERT_GT(RightmostInk(whole), 100);
    EXPECT_EQ(RightmostInk(shown), RightmostInk(whole));
    // The design bounds stay, and the exit button beside it stays clear.
    EXPECT_EQ(Form1->CheckBox3->Left(), 762);
    EXPECT_EQ(Form1->CheckBox3->Width(), 119);
    EXPECT_LE(Form1->CheckBox3->Left() + shown.Width(), Form1->BitBtn14->Left());
    delete roomy;
    ASSERT_TRUE(
        TestSeams::SaveControlGrab(Form1, std::string(LUMORA_SCREENSHOT_DIR) + "/lumora-batch-caption.png"));
}

TEST_F(MainWindowScreens, EveryCaptionShowsWhole) {
    StartForms();
    for (TWinControl* form : std::initializer_list<TWinControl*>{Form1, Form2, Form3}) {
        for (const auto& fit : testsupport::CaptionFits(form)) {
            EXPECT_LE(fit.Needed, fit.Shown) << fit.Caption;
            EXPECT_EQ(fit.Covers, nullptr) << fit.Caption;
        }
    }
}

TEST_F(MainWindowScreens, EveryCaptionReadsClearlyInThePlainLook) {
    // The main window after start, with its work controls disabled, and the settings dialog beside it.
    StartForms();
    Form1->BitBtn16->Click();
    Application->ProcessMessages();
    for (TForm* form : {static_cast<TForm*>(Form1), static_cast<TForm*>(Form2)}) {
        const std::vector<testsupport::CaptionInk> captions = testsupport::WindowTextCaptions(form);
        ASSERT_FALSE(captions.empty());
        double dimmest = 21;
        for (const auto& c : captions) {
            if (!c.Usable) continue;
            const double contrast = testsupport::ContrastRatio(c.Ink, c.Background);
            EXPECT_GE(contrast, 4.5) << c.Caption;
            dimmest = std::min(dimmest, contrast);
        }
        for (const auto& c : captions) {
            if (!c.Usable) {
                EXPECT_LT(testsupport::ContrastRatio(c.Ink, c.Background), dimmest) << c.Caption;
            }
        }
    }
    ASSERT_TRUE(
        TestSeams::SaveControlGrab(Form2, std::string(LUMORA_SCREENSHOT_DIR) + "/lumora-settings-start.png"));
}

}  // namespace
