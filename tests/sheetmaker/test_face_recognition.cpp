// Automatic recognition in the main window, through the real face-detection library.

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "Buttons.h"
#include "CoreSeams.h"
#include "FaceWindowFixture.h"
#include "StdCtrls.h"
#include "TResizeCtrl.h"
#include "Unit2.h"

using face_test::BoxTexts;
using face_test::Fixture;
using face_test::StatusText;
using ::testing::ElementsAre;

namespace {

const char kNotFound[] = "自動顔認識処理では認識出来ませんでした。";
const char kOversized[] = "自動顔認識処理では認識出来ませんでした。（サイズ過大による誤検出判定）";

// Bounds of the pixels of one colour on the crop overlay, in overlay pixels; Found false when none.
struct Outline {
    bool Found = false;
    int Left = 1 << 30, Top = 1 << 30, Right = -1, Bottom = -1;
};

Outline FindColour(TColor colour) {
    TBitmap* overlay = Form1->Image3->Picture()->Bitmap();
    TCanvas* canvas = overlay->Canvas();
    Outline o;
    for (int y = 0; y < overlay->Height(); ++y)
        for (int x = 0; x < overlay->Width(); ++x)
            if (canvas->Pixels(x, y) == colour) {
                o.Found = true;
                o.Left = std::min(o.Left, x);
                o.Top = std::min(o.Top, y);
                o.Right = std::max(o.Right, x);
                o.Bottom = std::max(o.Bottom, y);
            }
    return o;
}

void ExpectFrameRestored() {
    EXPECT_FALSE(Form1->State().Busy);
    EXPECT_TRUE(Form1->Image3->Visible());
    EXPECT_EQ(Form1->Image3, ResizeFrame->Control());
    EXPECT_TRUE(Form1->BitBtn9->Enabled());
    EXPECT_TRUE(Form1->BitBtn3->Enabled());
}

class Recognition : public face_test::FaceWindowTest {
  protected:
    // A folder batch running on its own that passes over what it cannot recognise.
    static void EnterSilentBatch() {
        Arrange(Form1).BatchMode = true;
        Form1->CheckBox3->SetChecked(true);
        Form2->CheckBox9->SetChecked(true);
    }
};

}  // namespace

TEST_F(Recognition, PortraitFrameHoldsHeadTopAndChinOnTheSlotMargins) {
    Open(Fixture("portrait-oval-office.jpg"));
    ASSERT_EQ(0, Form1->DetectFace(Form1));
    EXPECT_THAT(BoxTexts(), ElementsAre());
    EXPECT_EQ("自動認識完了", StatusText(2));
    ExpectFrameRestored();
    photo_test::SaveGrab("lumora-face-fitted.png");

    const int vw = Form1->Image3->Width();
    const int vh = Form1->Image3->Height();
    EXPECT_EQ(378 * vh / 496, vw);  // the built-in slot's proportions

    // The face (yellow) lies inside the frame, centred on it.
    const Outline face = FindColour(static_cast<TColor>(0x00FFFF));
    ASSERT_TRUE(face.Found);
    EXPECT_GT(face.Left, 0);
    EXPECT_LT(face.Right, vw - 1);
    EXPECT_NEAR(vw / 2, (face.Left + face.Right) / 2, 2);

    // The chin was found; the final box (head top to chin, drawn 2 pixels outside) puts the head top on
    // 59 and the chin on 496 - 118 of the slot's 496 rows of the fitted frame. That frame would start 36
    // rows above the view; it starts on row 0, where the crop starts.
    ASSERT_TRUE(FindColour(static_cast<TColor>(0xFF0404)).Found);
    const Outline final = FindColour(static_cast<TColor>(0x66CCFF));
    ASSERT_TRUE(final.Found);
    EXPECT_EQ(0, Form1->Image3->Top());
    const int above = 36;
    EXPECT_NEAR(59 * vh / 496, above + final.Top + 2, 2);
    EXPECT_NEAR(vh - 118 * vh / 496, above + final.Bottom - 1, 2);

    // The face crop in the recognition folder, with the layout's dpi and its sample line.
    const std::string crop = Folder() + "認識画像/portrait-oval-office.jpg";
    TJPEGImage jpeg;
    jpeg.LoadFromFile(crop);
    const std::string bytes = ReadFileBytes(crop);
    EXPECT_EQ(std::string("\x01\x01\x2C\x01\x2C", 5), bytes.substr(13, 5));
    EXPECT_EQ(Format("positive/portrait-oval-office.jpg 1 0 0 %d %d\n", jpeg.Width(), jpeg.Height()),
              ReadFileBytes(Folder() + "認識画像/positive.txt"));
    EXPECT_GE(jpeg.Width(), 200);
    EXPECT_FALSE(FileExists(Folder() + "自動認識エラーログ.txt"));
}

TEST_F(Recognition, LargerPhotoOfASmallFaceAndTheButton) {
    // The astronaut's face is 93 pixels, under the smallest face of 200; three times larger it is found.
    Open(face_test::ScaledCopy(Fixture("astronaut.jpg"), Folder() + "astronaut3.jpg", 3));
    Form1->BitBtn9->Click();
    EXPECT_EQ("自動認識完了", StatusText(2));
    EXPECT_THAT(BoxTexts(), ElementsAre());
    const Outline face = FindColour(static_cast<TColor>(0x00FFFF));
    ASSERT_TRUE(face.Found);
    EXPECT_NEAR(Form1->Image3->Width() / 2, (face.Left + face.Right) / 2, 2);
}

TEST_F(Recognition, NothingFoundIsLoggedAndSilentInAnAutomaticBatch) {
    Open(Fixture("astronaut.jpg"));
    EXPECT_EQ(-10, Form1->DetectFace(Form1));
    EXPECT_THAT(BoxTexts(), ElementsAre(kNotFound));
    EXPECT_EQ("Pelmora", TestSeams::MessageBoxes()[0].Caption);
    EXPECT_EQ("自動認識失敗", StatusText(2));
    ExpectFrameRestored();

    TestSeams::ClearMessageBoxes();
    EnterSilentBatch();
    EXPECT_EQ(-10, Form1->DetectFace(Form1));
    EXPECT_THAT(BoxTexts(), ElementsAre());

    const std::regex line(
        R"(\d{4}/\d{1,2}/\d{1,2} \d{1,2}:\d{2}:\d{2}  自動顔認識エラー\(非検出\):  )" +
        std::regex_replace(Fixture("astronaut.jpg"), std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") + "\n");
    // One line for each failure, the silent one included.
    const std::string log = LogText();
    const std::string::size_type end = log.find('\n') + 1;
    EXPECT_TRUE(std::regex_match(log.substr(0, end), line)) << log;
    EXPECT_TRUE(std::regex_match(log.substr(end), line)) << log;
}

TEST_F(Recognition, OversizedFrameIsRefused) {
    Open(Fixture("portrait-oval-office.jpg"));
    // A margin of three face heights below the face, not cut short at the chin, covers the photo.
    Arrange(Form1).HaarBottom = 300;
    Form2->CheckBox14->SetChecked(false);
    EXPECT_EQ(-10, Form1->DetectFace(Form1));
    EXPECT_THAT(BoxTexts(), ElementsAre(kOversized));
    EXPECT_NE(std::string::npos, LogText().find("  自動顔認識エラー(誤検出):  "));
    ExpectFrameRestored();

    TestSeams::ClearMessageBoxes();
    EnterSilentBatch();
    EXPECT_EQ(-9, Form1->DetectFace(Form1));
    EXPECT_THAT(BoxTexts(), ElementsAre());

    // Without the 90 % rule the frame is placed, however large.
    Form2->CheckBox11->SetChecked(false);
    EXPECT_EQ(0, Form1->DetectFace(Form1));
}

TEST_F(Recognition, BusyWindowIsLeftAlone) {
    Open(Fixture("astronaut.jpg"));
    Form2->CheckBox15->SetChecked(true);
    const std::string status = StatusText(2);
    Arrange(Form1).Busy = true;
    EXPECT_EQ(0, Form1->DetectFaceWithRetry(Form1));
    EXPECT_EQ(0, Form1->State().RotationTenths);
    EXPECT_EQ(status, StatusText(2));
    EXPECT_THAT(BoxTexts(), ElementsAre());
    EXPECT_TRUE(Form1->State().Busy);
    Arrange(Form1).Busy = false;
}

TEST_F(Recognition, MissingFaceDataOpensTheReadmeWithoutRetry) {
    Open(Fixture("portrait-oval-office.jpg"));
    std::filesystem::remove(Folder() + "haarcascade_frontalface_default.xml");
    Form2->CheckBox15->SetChecked(true);
    TestSeams::RecordShellOpens(true);
    EXPECT_EQ(-1, Form1->DetectFace(Form1));
    Form1->DetectFaceWithRetry(Form1);
    EXPECT_EQ(0, Form1->State().RotationTenths);
    EXPECT_THAT(BoxTexts(), ElementsAre("顔認識用のXMLデータが見つかりません。",
                                        "顔認識用のXMLデータが見つかりません。"));
    EXPECT_FALSE(Form2->CheckBox4->Checked());
    ASSERT_FALSE(TestSeams::ShellOpens().empty());
    EXPECT_EQ(Folder() + "お読み下さい.txt", TestSeams::ShellOpens()[0].File);
    EXPECT_EQ("自動認識中...", StatusText(2));
    ExpectFrameRestored();
}

TEST_F(Recognition, MissingLibrary) {
    Open(Fixture("portrait-oval-office.jpg"));
    std::filesystem::remove(Folder() + "libfacedetect.so");
    EXPECT_EQ(-3, Form1->DetectFace(Form1));
    EXPECT_THAT(BoxTexts(), ElementsAre("DLLの読み込みに失敗しました。(1)"));
    ExpectFrameRestored();
}

// A search that raises: want of memory is told as such, any other error as the library's failure.
TEST_F(Recognition, AnErrorRaisedByTheSearchIsToldAsWhatItIs) {
    const struct {
        const char* library;
        const char* text;
        const char* title;
    } cases[] = {
        {"throwing_facedetect_bad_alloc.so", "作業用のメモリが足りません。メモリを増設して下さい。",
         "Grupello"},
        {"throwing_facedetect_error.so", "DLLの読み込みに失敗しました。", "Pelmora"},
    };
    Open(Fixture("portrait-oval-office.jpg"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.library);
        std::filesystem::remove(Folder() + "libfacedetect.so");
        std::filesystem::create_symlink(std::string(LUMORA_TEST_DIR) + "/" + c.library,
                                        Folder() + "libfacedetect.so");
        TestSeams::ClearMessageBoxes();
        EXPECT_EQ(-7, Form1->DetectFace(Form1));
        ASSERT_EQ(1u, TestSeams::MessageBoxes().size());
        EXPECT_EQ(c.text, TestSeams::MessageBoxes()[0].Text);
        EXPECT_EQ(c.title, TestSeams::MessageBoxes()[0].Caption);
        ExpectFrameRestored();
    }
}

// A search that runs out of memory is told as such, as a raised std::bad_alloc is, whichever pass it
// was: the chin's status is otherwise not looked at, and a frame fitted without the chin would be another
// frame. Nothing is logged, and the photo is not turned to be searched again.
TEST_F(Recognition, ASearchOutOfMemoryIsToldAsSuchAndNotTriedAgain) {
    Open(Fixture("portrait-oval-office.jpg"));
    Form2->CheckBox15->SetChecked(true);
    for (const char* library : {"memoryless_facedetect_all.so", "memoryless_facedetect_chin.so"}) {
        SCOPED_TRACE(library);
        std::filesystem::remove(Folder() + "libfacedetect.so");
        std::filesystem::create_symlink(std::string(LUMORA_TEST_DIR) + "/" + library,
                                        Folder() + "libfacedetect.so");
        TestSeams::ClearMessageBoxes();
        EXPECT_EQ(0, Form1->DetectFaceWithRetry(Form1));
        EXPECT_EQ(0, Form1->State().RotationTenths);
        ASSERT_EQ(1u, TestSeams::MessageBoxes().size());
        EXPECT_EQ("作業用のメモリが足りません。メモリを増設して下さい。", TestSeams::MessageBoxes()[0].Text);
        EXPECT_EQ("Grupello", TestSeams::MessageBoxes()[0].Caption);
        EXPECT_FALSE(FileExists(Folder() + "自動認識エラーログ.txt"));
        ExpectFrameRestored();
    }
}

TEST_F(Recognition, TemporaryFileThatCannotBeWritten) {
    Open(Fixture("portrait-oval-office.jpg"));
    std::filesystem::create_directories(Folder() + "lumora_temp.jpg/inside");
    EXPECT_EQ(-2, Form1->DetectFace(Form1));
    // A failed recognition: the box names the file, the log the photo.
    EXPECT_THAT(BoxTexts(),
                ElementsAre("一時保存ファイルの保存に失敗しました。\n" + Folder() + "lumora_temp.jpg"));
    EXPECT_NE(std::string::npos,
              LogText().find("  自動顔認識エラー(保存失敗):  " + Fixture("portrait-oval-office.jpg") + "\n"));
    ExpectFrameRestored();
}

TEST_F(Recognition, LibraryFailureIsLoggedAsInternal) {
    // A face cascade the library cannot read: its status -5 on both passes.
    Open(Fixture("portrait-oval-office.jpg"));
    std::filesystem::remove(Folder() + "haarcascade_frontalface_default.xml");
    WriteFile("haarcascade_frontalface_default.xml", "<not a cascade/>");
    EXPECT_EQ(-8, Form1->DetectFace(Form1));
    EXPECT_THAT(BoxTexts(), ElementsAre("自動認識処理が失敗しました。(-5)"));
    EXPECT_NE(std::string::npos, LogText().find("  自動顔認識エラー（内部エラー）:  "));
    EXPECT_EQ("自動認識失敗", StatusText(2));
    ExpectFrameRestored();
}

TEST_F(Recognition, TurnedPhotoIsFoundOnTheQuarterTurnRetry) {
    // The portrait lying on its side, head to the left: a quarter turn to the right puts it upright.
    Open(face_test::ScaledCopy(Fixture("portrait-oval-office.jpg"), Folder() + "sideways.jpg", 1, 1));
    Form2->CheckBox15->SetChecked(true);
    EXPECT_EQ(0, Form1->DetectFaceWithRetry(Form1));
    EXPECT_EQ(900, Form1->State().RotationTenths);
    EXPECT_EQ("90", Form1->Edit4->Text());
    EXPECT_EQ("自動認識完了", StatusText(2));
    EXPECT_THAT(BoxTexts(), ElementsAre(kNotFound));
}

TEST_F(Recognition, EveryRetryFailingLeavesTheLastTurn) {
    Open(photo_test::MakeJpeg(Folder() + "ramp.jpg", 400, 300));
    Form2->CheckBox15->SetChecked(true);
    EXPECT_EQ(0, Form1->DetectFaceWithRetry(Form1));
    EXPECT_EQ(-900, Form1->State().RotationTenths);
    EXPECT_EQ("-90", Form1->Edit4->Text());
    EXPECT_THAT(BoxTexts(), ElementsAre(kNotFound, kNotFound, kNotFound));
    const std::string log = LogText();
    EXPECT_EQ(3, std::count(log.begin(), log.end(), '\n'));
    ExpectFrameRestored();
}

TEST_F(Recognition, AnErrorInTheRetryTurnFreesTheWindow) {
    Open(photo_test::MakeJpeg(Folder() + "ramp.jpg", 400, 300));
    Form2->CheckBox15->SetChecked(true);
    // Nothing is found, and the quarter turn cannot make its square.
    Arrange(Form1).PristineBitmap->SetSize(65535, 1);
    TestSeams::MouseClick(Form1->BitBtn9, 5, 5);
    EXPECT_THAT(BoxTexts(), ElementsAre(kNotFound, "Out of system resources"));
    EXPECT_FALSE(Form1->State().Busy);
}

TEST_F(Recognition, FaceSamplesUnderTheSaveFolder) {
    // A dropped save folder ends with the separator; the photo's name carries a "%".
    const std::string save = Folder() + "出力/";
    Form1->Edit3->SetText(save);
    std::filesystem::copy_file(Fixture("portrait-oval-office.jpg"), Folder() + "a%d.jpg");
    Open(Folder() + "a%d.jpg");
    Form2->CheckBox14->SetChecked(false);  // no chin step
    ASSERT_EQ(0, Form1->DetectFace(Form1));
    ASSERT_EQ(0, Form1->DetectFace(Form1));
    const std::string samples = ReadFileBytes(save + "認識画像/positive.txt");
    const std::string first = samples.substr(0, samples.find('\n') + 1);
    EXPECT_EQ(0u, first.find("positive/a%d.jpg 1 0 0 "));
    EXPECT_EQ(first + first, samples);
    EXPECT_TRUE(FileExists(save + "認識画像/a%d.jpg"));
    EXPECT_FALSE(FindColour(static_cast<TColor>(0xFF0404)).Found);
    EXPECT_FALSE(FindColour(static_cast<TColor>(0x66CCFF)).Found);
}

// A face crop there is no memory to write is no failed write: the out-of-memory box, nothing logged.
TEST_F(Recognition, AFaceCropWithoutMemoryToWriteIsToldAsSuch) {
    Form1->Edit3->SetText(Folder() + "出力/");
    Open(Fixture("portrait-oval-office.jpg"));
    TestSeams::ClearMessageBoxes();
    CoreSeams::SetBeforeNaming([](const std::string& Name) {
        if (Name.find("認識画像") != std::string::npos) throw std::bad_alloc();
    });
    EXPECT_NE(0, Form1->DetectFace(Form1));
    CoreSeams::SetBeforeNaming(nullptr);
    EXPECT_THAT(BoxTexts(), ElementsAre("作業用のメモリが足りません。メモリを増設して下さい。"));
    EXPECT_FALSE(FileExists(Folder() + "自動認識エラーログ.txt"));
    EXPECT_FALSE(FileExists(Folder() + "出力/認識画像/portrait-oval-office.jpg"));
}

TEST_F(Recognition, NoDiagnosticBoxesWhenTurnedOff) {
    Open(Fixture("portrait-oval-office.jpg"));
    Form2->CheckBox3->SetChecked(false);
    Form2->CheckBox6->SetChecked(false);
    ASSERT_EQ(0, Form1->DetectFace(Form1));
    EXPECT_FALSE(FindColour(static_cast<TColor>(0x00FFFF)).Found);
    EXPECT_FALSE(FindColour(static_cast<TColor>(0x008000)).Found);
    EXPECT_FALSE(DirectoryExists(Folder() + "認識画像"));
}

TEST_F(Recognition, ErrorLogWriter) {
    Form1->Edit3->SetText(Folder() + "logs/");
    EXPECT_EQ(0, Form1->AppendErrorLog(Form1, "one"));
    EXPECT_EQ(0, Form1->AppendErrorLog(Form1, "two"));
    EXPECT_EQ("one\ntwo\n", ReadFileBytes(Folder() + "logs/自動認識エラーログ.txt"));
    EXPECT_EQ(Folder() + "logs", GetCurrentDir());

    // A folder under a file cannot be made: nothing written, and the operator is told.
    WriteFile("plain", "x");
    Form1->Edit3->SetText(Folder() + "plain/sub/");
    EXPECT_EQ(-2, Form1->AppendErrorLog(Form1, "three"));
    EXPECT_THAT(BoxTexts(), ElementsAre("保存先フォルダを作成出来ません。\n" + Folder() + "plain/sub"));
}
