// The designer's window as the program starts it: the style chosen first, then the window made. Every
// caption drawn in the window-text colour is read off a picture of the shown window.
#include <gtest/gtest.h>

#include <cstdio>

#include "AquaGraphiteStyle.h"
#include "CaptionInk.h"
#include "RealInput.h"
#include "TestSeams.h"
#include "support_window.h"

namespace {

using testsupport::CaptionInk;

std::string ColourName(TColor C) {
    char name[8];
    std::snprintf(name, sizeof name, "#%02x%02x%02x", GetRValue(C), GetGValue(C), GetBValue(C));
    return name;
}

std::string Described(const CaptionInk& C) {
    return "\"" + C.Caption + "\" " + ColourName(C.Ink) + " on " + ColourName(C.Background);
}

class DesignerLook : public ::testing::TestWithParam<bool> {
  protected:
    void TearDown() override {
        delete Window;
        testsupport::ClearStyleSheet();
        TestSeams::Reset();
    }

    // As the program starts: the style, when there is one, before the window.
    void Start(bool Styled) {
        TestSeams::Reset();
        TestSeams::InstallMessageBoxResponder();
        if (Styled) {
            TStyleManager::RegisterStyle(designer::kAquaGraphiteName, designer::AquaGraphiteStyleSheet());
            ASSERT_TRUE(TStyleManager::TrySetStyle(designer::kAquaGraphiteName));
        }
        Window = new DesignerWindow();
        Window->Show();
        ASSERT_TRUE(testsupport::ActivateWindow(Window));
    }

    DesignerWindow* Window = nullptr;
};

TEST_P(DesignerLook, EveryCaptionReadsClearlyAndDisabledOnesLessSo) {
    const bool styled = GetParam();
    Start(styled);
    const std::string look = styled ? "styled" : "plain";
    const std::vector<CaptionInk> usable = testsupport::WindowTextCaptions(Window);
    // 32 labels, 6 check boxes and 3 group captions.
    ASSERT_EQ(usable.size(), 41u);
    for (const CaptionInk& c : usable) {
        ASSERT_TRUE(c.Usable) << c.Caption;
        EXPECT_GE(testsupport::ContrastRatio(c.Ink, c.Background), 4.5) << look << " " << Described(c);
    }
    EXPECT_TRUE(TestSeams::SaveControlGrab(
        Window, std::string(LUMORA_SCREENSHOT_DIR) + "/designer-start-" + look + ".png"));

    // The caption options switch the font group off, as the operator clicks them.
    testsupport::Click(Window->CheckBox5);
    testsupport::Click(Window->CheckBox5);
    ASSERT_FALSE(Window->GroupBox2->Enabled());
    std::vector<CaptionInk> disabled;
    for (const CaptionInk& c : testsupport::WindowTextCaptions(Window))
        if (!c.Usable) disabled.push_back(c);
    // The group's caption, "フォント名", "フォントサイズ" and "mm".
    ASSERT_EQ(disabled.size(), 4u);
    for (const CaptionInk& off : disabled) {
        for (const CaptionInk& on : usable) {
            EXPECT_GT(testsupport::ContrastRatio(on.Ink, on.Background),
                      testsupport::ContrastRatio(off.Ink, off.Background))
                << look << " usable " << Described(on) << ", disabled " << Described(off);
            // On the dark window usable text is the brighter.
            if (styled) {
                EXPECT_GT(testsupport::Luminance(on.Ink), testsupport::Luminance(off.Ink))
                    << "usable " << Described(on) << ", disabled " << Described(off);
            }
        }
    }
    EXPECT_TRUE(TestSeams::SaveControlGrab(
        Window, std::string(LUMORA_SCREENSHOT_DIR) + "/designer-font-group-off-" + look + ".png"));
}

INSTANTIATE_TEST_SUITE_P(StyledAndPlain, DesignerLook, ::testing::Bool(),
                         [](const auto& Info) { return Info.param ? "Styled" : "Plain"; });

}  // namespace
