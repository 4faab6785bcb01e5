// Lumora as the operator meets it: clicks, drags and window sizes through the toolkit's own events, and the
// message boxes as the toolkit's real windows, found among the top-level widgets and answered there.

#include <algorithm>

#include "Buttons.h"
#include "FaceWindowFixture.h"
#include "RealDialogs.h"
#include "RealInput.h"
#include "StdCtrls.h"
#include "TResizeCtrl.h"
#include "ViewGeometry.h"
#include "Watchdog.h"

namespace {

using namespace std::chrono_literals;
using face_test::Fixture;

class OperatorWindow : public face_test::FaceWindowTest {
  protected:
    void SetUp() override {
        FaceWindowTest::SetUp();
        // From here on nothing is scripted: boxes are real windows that the test answers.
        TestSeams::Reset();
        TestSeams::UseRealDialogs();
    }
};

// Clicks, drags and window sizes as the toolkit delivers the operator's mouse.
using testsupport::Click;
using testsupport::Drag;

// The controls that "新規作成" and "写真選択" leave disabled after start, and those that stay usable.
std::vector<TControl*> WorkControls() {
    return {Form1->BitBtn9, Form1->BitBtn3, Form1->BitBtn4,   Form1->BitBtn5,   Form1->BitBtn6,
            Form1->BitBtn7, Form1->BitBtn8, Form1->ComboBox1, Form1->CheckBox5, Form1->SpeedButton1};
}

// Pixels of the control's picture on screen whose three channels are all below 100: black text and
// black outlines. The style greys disabled text far above that.
int DarkPixels(TControl* Control) {
    TBitmap img;
    TestSeams::GrabControl(Control, &img);
    int n = 0;
    for (int y = 0; y < img.Height(); ++y) {
        const uint8_t* p = img.ScanLine(y);
        for (int x = 0; x < img.Width(); ++x, p += 3) {
            if (std::max({p[0], p[1], p[2]}) < 100) ++n;
        }
    }
    return n;
}

// Every box that shows is recorded; a question is answered by the button given, any other box with OK.
class BoxAnswers {
  public:
    explicit BoxAnswers(int Question = IDNO)
        : watcher_(testsupport::DialogKind::MessageBox, [this, Question](testsupport::RealDialog& Box) {
              texts_.push_back(Box.Text());
              if (Box.Width() < Box.TitleNeeds()) cramped_.push_back(Box.Text());
              if (!Box.Press(Question)) Box.Press(IDOK);
          }) {}
    const std::vector<std::string>& Texts() const { return texts_; }
    bool Asked(const std::string& Text) const {
        return std::find(texts_.begin(), texts_.end(), Text) != texts_.end();
    }
    // The boxes too narrow for a window frame to show their title whole.
    const std::vector<std::string>& Cramped() const { return cramped_; }

  private:
    std::vector<std::string> texts_;
    std::vector<std::string> cramped_;
    testsupport::DialogWatcher watcher_;
};

const char* const kTooSmall =
    "選択範囲が出力先サイズより小さいので拡大されます。\n画質が悪くなる可能性があります。\n中断しますか？";

TEST_F(OperatorWindow, DisabledControlsAreGreyedAsTheStyleGreysThem) {
    // Right after start: the usable buttons and boxes show black captions, the disabled work controls none.
    for (TControl* c :
         std::vector<TControl*>{Form1->BitBtn1, Form1->BitBtn2, Form1->BitBtn16, Form1->CheckBox1}) {
        ASSERT_TRUE(c->Enabled());
        EXPECT_GT(DarkPixels(c), 50) << c->Name();
    }
    for (TControl* c : WorkControls()) {
        ASSERT_FALSE(c->Enabled());
        EXPECT_EQ(DarkPixels(c), 0) << c->Name();
    }
    // Opening a photo enables them, and their captions are black again.
    ASSERT_EQ(0, Form1->OpenPhoto(Fixture("portrait-oval-office.jpg"), true));
    for (TControl* c : WorkControls()) EXPECT_GT(DarkPixels(c), 50) << c->Name();
    EXPECT_TRUE(
        TestSeams::SaveControlGrab(Form1, std::string(LUMORA_SCREENSHOT_DIR) + "/lumora-start-greyed.png"));
}

TEST_F(OperatorWindow, RecognisedFrameOnTheOfficePortraitStartsInsideTheView) {
    testsupport::Watchdog guard(60s, "recognition of the office portrait");
    BoxAnswers boxes;
    ASSERT_EQ(0, Form1->OpenPhoto(Fixture("portrait-oval-office.jpg"), true));
    ASSERT_EQ(Form1->State().ViewSide, 523);
    Click(Form1->BitBtn9);
    ASSERT_EQ(face_test::StatusText(2), "自動認識完了");
    EXPECT_TRUE(boxes.Texts().empty());
    // The fitted frame of 233 x 306 centred 36 rows above the view's top is moved down onto row 0, as the
    // crop takes it; its left edge stays where the face put it.
    const TRect fitted(165, 0, 165 + 233, 306);
    EXPECT_EQ(Form1->Image3->BoundsRect(), fitted);
    EXPECT_EQ(ResizeFrame->Control(), Form1->Image3);
    photo_test::SaveGrab("lumora-face-fitted-office.png");

    // A click inside the frame leaves it where it is.
    Click(Form1->Image3);
    EXPECT_EQ(Form1->Image3->BoundsRect(), fitted);
}

TEST_F(OperatorWindow, HeadSizeLineFrameStartsInsideTheView) {
    ASSERT_EQ(0, Form1->OpenPhoto(Fixture("portrait-oval-office.jpg"), true));
    ASSERT_EQ(Form1->State().ViewSide, 523);
    Click(Form1->SpeedButton1);
    ASSERT_TRUE(Form1->SpeedButton1->Down());
    // Straight down from the very top-left of the view: no tilt, no question.
    Drag(Form1->Image2, TPoint(10, 4), TPoint(10, 120));
    EXPECT_FALSE(Form1->SpeedButton1->Down());
    // Height 116 x 496 / 319 = 180, raised to the smallest frame 496 x 523 / 1137 + 1 = 229; width
    // 378 x 229 / 496 = 174. Top 4 - 59 x 180 / 496 = -17 and left 10 - 87 are raised to 0.
    EXPECT_EQ(Form1->Image3->BoundsRect(), TRect(0, 0, 174, 229));
    EXPECT_EQ(ResizeFrame->Control(), Form1->Image3);
}

TEST_F(OperatorWindow, WindowResizeKeepsTheHeadSizeLineMode) {
    ASSERT_EQ(0, Form1->OpenPhoto(Fixture("portrait-oval-office.jpg"), true));
    Click(Form1->SpeedButton1);
    ASSERT_TRUE(Form1->SpeedButton1->Down());

    testsupport::DragWindowFrame(Form1, 1300, 1000);
    ASSERT_EQ(Form1->Width(), 1300);
    ASSERT_EQ(Form1->State().ViewSide, 768);
    for (TControl* c : WorkControls()) {
        if (c != Form1->SpeedButton1) {
            EXPECT_FALSE(c->Enabled()) << c->Name();
        }
    }
    EXPECT_TRUE(Form1->SpeedButton1->Enabled());
    EXPECT_TRUE(Form1->SpeedButton1->Down());
    EXPECT_FALSE(Form1->Image3->Visible());
    EXPECT_EQ(ResizeFrame->Control(), nullptr);
    EXPECT_TRUE(Form1->Image2->Visible());
    photo_test::SaveGrab("lumora-headline-resized.png");

    // Leaving the mode brings the frame back at the new view's scale, centred, with the work controls.
    Click(Form1->SpeedButton1);
    EXPECT_FALSE(Form1->SpeedButton1->Down());
    const int w = view::ToView(378, 768, 1137), h = view::ToView(496, 768, 1137);
    EXPECT_EQ(Form1->Image3->BoundsRect(),
              TRect((768 - w) / 2, (768 - h) / 2, (768 - w) / 2 + w, (768 - h) / 2 + h));
    EXPECT_TRUE(Form1->Image3->Visible());
    EXPECT_EQ(ResizeFrame->Control(), Form1->Image3);
    for (TControl* c : WorkControls()) EXPECT_TRUE(c->Enabled()) << c->Name();
}

TEST_F(OperatorWindow, UntouchedCentredFrameCountsAsFullSize) {
    testsupport::Watchdog guard(60s, "the make-sheet press");
    const std::string photo = photo_test::MakeJpeg(Folder() + "3000x2000.jpg", 3000, 2000);
    ASSERT_EQ(0, Form1->OpenPhoto(photo, true));
    // 378 x 496 at 523 / 3000 is a frame of 65 x 86, which maps back to a crop of 373 x 493.
    ASSERT_EQ(Form1->Image3->Width(), 65);
    ASSERT_EQ(Form1->Image3->Height(), 86);
    BoxAnswers boxes(IDYES);
    Click(Form1->BitBtn3);
    EXPECT_FALSE(boxes.Asked(kTooSmall));
    EXPECT_TRUE(FileExists(Folder() + "写真シート/3000x2000.jpg"));
    // The report of the saved sheet shows its title whole.
    EXPECT_TRUE(boxes.Asked("保存しました。"));
    EXPECT_EQ(boxes.Cramped(), std::vector<std::string>{});

    // One view pixel less is a truly smaller frame: the question comes, and Yes stops.
    DeleteFile(Folder() + "写真シート/3000x2000.jpg");
    Form1->Image3->SetBounds(Form1->Image3->Left(), Form1->Image3->Top(), 64, 85);
    Click(Form1->BitBtn3);
    EXPECT_TRUE(boxes.Asked(kTooSmall));
    EXPECT_FALSE(FileExists(Folder() + "写真シート/3000x2000.jpg"));
}

TEST_F(OperatorWindow, UntouchedCentredFrameIsTakenInASilentBatch) {
    testsupport::Watchdog guard(60s, "the make-sheet press");
    const std::string photo = photo_test::MakeJpeg(Folder() + "3000x2000.jpg", 3000, 2000);
    ASSERT_EQ(0, Form1->OpenPhoto(photo, true));
    Arrange(Form1).BatchMode = true;
    Form1->CheckBox3->SetChecked(true);
    Form2->CheckBox9->SetChecked(true);
    BoxAnswers boxes;
    Click(Form1->BitBtn3);
    EXPECT_FALSE(boxes.Asked(kTooSmall));
    EXPECT_TRUE(FileExists(Folder() + "写真シート/3000x2000.jpg"));
}

TEST_F(OperatorWindow, PhotoDialogNamesItsFileTypesInJapanese) {
    testsupport::Watchdog guard(30s, "the photo dialog");
    std::vector<std::string> types;
    testsupport::DialogWatcher look(testsupport::DialogKind::FileDialog,
                                    [&](testsupport::RealDialog& Dialog) {
                                        types = Dialog.NameFilters();
                                        Dialog.Cancel();
                                    });
    Click(Form1->BitBtn2);
    EXPECT_EQ(look.Seen(), 1);
    EXPECT_EQ(types, (std::vector<std::string>{"すべての画像 (*.jpg *.jpeg *.bmp)", "JPEG 画像 (*.jpg)",
                                               "JPEG 画像 (*.jpeg)", "ビットマップ画像 (*.bmp)"}));
}

}  // namespace
