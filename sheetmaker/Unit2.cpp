// The settings dialog. Every setting starts at its design value at each run; nothing is saved.

#include "Unit2.h"

#include <string>

#include "ButtonPictures.h"
#include "Buttons.h"
#include "ComCtrls.h"
#include "ProgramLook.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "Unit1.h"
#include "WinApi.h"

// Points at the settings dialog while it lives. The destructor clears it only when it still names
// the form being destroyed, so a later test against nullptr never finds a dead dialog.
TForm2* Form2 = nullptr;

namespace {

// The recognition data that must sit in the program folder. If it is missing when recognition on
// load is ticked, that box is unticked again.
const char* const kCascadeFile = "haarcascade_frontalface_default.xml";

// Every trackbar gets this size. AddTrackBar centres the caption block on the height and spreads
// the scale texts across the width.
constexpr int kTrackBarWidth = 169;
constexpr int kTrackBarHeight = 25;
// One caption line; lines are stacked kLabelHeight + 2 pixels apart.
constexpr int kLabelHeight = 12;

}  // namespace

// Builds the whole dialog in code, at fixed positions, with each control at its design value, so
// each new dialog starts in the same state.
TForm2::TForm2(TComponent* Owner) : TForm(Owner) {
    SetCaption("設定");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(572);
    SetClientHeight(662);
    UseProgramFont(this);

    // One row per check box: its place, caption and starting tick. The loop stores each made box
    // through the pointer to its member.
    struct BoxDesign {
        TCheckBox** box;
        int left, top, width;
        const char* caption;
        bool checked;
    };
    const BoxDesign boxes[] = {
        {&CheckBox16, 8, 48, 417, "長辺が3000pixel以上の画像は縮小してから自動認識する", true},
        {&CheckBox4, 8, 72, 177, "画像読込時に自動認識を行う", true},
        {&CheckBox9, 240, 72, 185, "自動認識出来ないのをスキップ", false},
        {&CheckBox7, 8, 96, 185, "背景色で頭頂位置を補正する", true},
        {&CheckBox11, 8, 120, 249, "画像の90％以上の場合は認識エラーとする", true},
        {&CheckBox12, 8, 144, 217, "画像の上半分のみを対象に検出する", true},
        {&CheckBox14, 8, 168, 121, "顎も検出する", true},
        {&CheckBox3, 8, 192, 137, "顔認識結果を表示する", true},
        {&CheckBox15, 8, 216, 225, "90度回転して再認識を行う", false},
        {&CheckBox1, 8, 248, 129, "センタートンボ出力", true},
        {&CheckBox2, 8, 272, 121, "コーナートンボ出力", true},
        {&CheckBox5, 8, 296, 121, "目盛の出力", true},
        {&CheckBox8, 8, 328, 177, "同名のファイルは上書きしない", true},
        {&CheckBox10, 8, 352, 153, "トリミング画像も保存する", true},
        {&CheckBox6, 8, 376, 129, "認識結果画像を保存", true},
    };
    // The design state is set before the handler is attached, so nothing is checked at start.
    for (const BoxDesign& d : boxes)
        *d.box = MakeCheckBox(this, this, d.left, d.top, d.width, 17, d.caption, d.checked);
    // This is the only check box with a handler; ticking it checks that the recognition data
    // exists.
    CheckBox4->OnClick = [this](TObject* s) { CheckBox4Click(s); };

    static const char* const kQualityCaption[] = {"Jpeg画質"};
    static const char* const kQualityScale[] = {"0", "50", "100"};
    // After the captions come the scale texts and their count, then min, max, start, page size and
    // tick frequency. For example, quality runs 0..100, starts at 90 and moves 10 per page.
    AddTrackBar(TrackBar4, 309, 136, kQualityCaption, 1, kQualityScale, 3, 0, 100, 90, 10, 10);
    static const char* const kShareCaption[] = {"頭頂部の背景色比率", "しきい値"};
    static const char* const kShareScale[] = {"50%", "75%", "100%"};
    AddTrackBar(TrackBar3, 309, 192, kShareCaption, 2, kShareScale, 3, 50, 100, 80, 1, 5);
    static const char* const kRangeCaption[] = {"背景色とする色範囲(±）"};
    // Reuses the quality scale texts "0", "50" and "100", which match this bar's 0..100 range.
    AddTrackBar(TrackBar1, 309, 248, kRangeCaption, 1, kQualityScale, 3, 0, 100, 50, 1, 5);
    static const char* const kStrictCaption[] = {"自動検出精度"};
    static const char* const kStrictScale[] = {"1", "5", "10"};
    AddTrackBar(TrackBar2, 309, 296, kStrictCaption, 1, kStrictScale, 3, 1, 10, 3, 1, 5);
    static const char* const kFaceCaption[] = {"顔最小サイズ(pix)"};
    static const char* const kFaceScale[] = {"100", "1000"};
    // With only two scale texts, they sit under the two ends of the bar and there is no middle
    // one.
    AddTrackBar(TrackBar6, 309, 344, kFaceCaption, 1, kFaceScale, 2, 100, 1000, 200, 1, 100);

    // Read-only, with no wrapping and only a vertical scroll bar, so long lines run past the right
    // edge.
    Memo1 = Place<TMemo>(this, this, 16, 408, 481, 177);
    Memo1->SetReadOnly(true);
    Memo1->SetScrollBars(ssVertical);
    Memo1->SetWordWrap(false);
    Memo1->Font()->SetName("ＭＳ ゴシック");
    Memo1->Font()->SetHeight(-12);

    BitBtn1 = MakeBitBtn(this, this, 112, 0, 145, 41, "レイアウト読み込み", ButtonPicture::LoadLayout);
    // As the default button, Enter in the dialog presses it and opens the main window's layout
    // chooser.
    BitBtn1->SetDefault(true);
    BitBtn1->OnClick = [this](TObject* s) { BitBtn1Click(s); };

    BitBtn11 = MakeBitBtn(this, this, 454, 0, 107, 65, "閉じる", ButtonPicture::Close);
    BitBtn11->SetLayout(blGlyphTop);
    DrawButtonPicture(BitBtn11->Glyph(), ButtonPicture::Close, kLargeButtonPicture);
    BitBtn11->OnClick = [this](TObject* s) { BitBtn11Click(s); };

    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

TForm2::~TForm2() {
    if (Form2 == this) Form2 = nullptr;
}

void TForm2::AddTrackBar(TTrackBar*& Bar, int Left, int Top, const char* const* Captions, int CaptionCount,
                         const char* const* Scale, int ScaleCount, int Min, int Max, int Position,
                         int PageSize, int Frequency) {
    Bar = Place<TTrackBar>(this, this, Left, Top, kTrackBarWidth, kTrackBarHeight);
    Bar->SetMin(Min);
    Bar->SetMax(Max);
    Bar->SetPosition(Position);
    Bar->SetPageSize(PageSize);
    Bar->SetFrequency(Frequency);
    Bar->SetTickMarks(tmBottomRight);

    // Caption lines right-aligned against the bar's left edge, centred on it as a block.
    const int blockTop = Top + (kTrackBarHeight - CaptionCount * (kLabelHeight + 2)) / 2;
    for (int i = 0; i < CaptionCount; ++i) {
        TLabel* label = MakeLabel(this, this, 0, blockTop + i * (kLabelHeight + 2), Captions[i]);
        // A label's width is known only once its text is set, so it is made at 0 and then moved
        // until its right edge is 6 pixels left of the bar.
        label->SetLeft(Left - 6 - label->Width());
    }
    // Scale texts under the bar: the first at its left end, the last at its right end, any middle one
    // in the middle.
    const int scaleTop = Top + kTrackBarHeight + 1;
    const int inset = 10;  // the thumb's half width: the ends of the scale sit under its centre
    for (int i = 0; i < ScaleCount; ++i) {
        TLabel* label = MakeLabel(this, this, 0, scaleTop, Scale[i]);
        // Worked with Left 309: three texts centre at 319, 393 and 468 (149 * i / 2 added to 319);
        // two texts centre at 319 and 468. ScaleCount must be at least 2 for this division.
        const int centre = Left + inset + (kTrackBarWidth - 2 * inset) * i / (ScaleCount - 1);
        label->SetLeft(centre - label->Width() / 2);
    }
}

// Each accessor reads the control as it stands, so the main window sees a change at once, without
// the dialog being closed.
bool TForm2::ReduceLargePhotos() const { return CheckBox16->Checked(); }
bool TForm2::RecogniseOnLoad() const { return CheckBox4->Checked(); }
void TForm2::SetRecogniseOnLoad(bool On) { CheckBox4->SetChecked(On); }
bool TForm2::SkipUnrecognised() const { return CheckBox9->Checked(); }
bool TForm2::CorrectHeadTop() const { return CheckBox7->Checked(); }
bool TForm2::OversizeIsError() const { return CheckBox11->Checked(); }
bool TForm2::UpperHalfOnly() const { return CheckBox12->Checked(); }
bool TForm2::ChinAsWell() const { return CheckBox14->Checked(); }
bool TForm2::ShowRecognitionResults() const { return CheckBox3->Checked(); }
bool TForm2::RetryTurned() const { return CheckBox15->Checked(); }
bool TForm2::CentreMarks() const { return CheckBox1->Checked(); }
bool TForm2::CornerMarks() const { return CheckBox2->Checked(); }
bool TForm2::CheckScale() const { return CheckBox5->Checked(); }
bool TForm2::KeepExistingSheets() const { return CheckBox8->Checked(); }
bool TForm2::SaveTrimmedCopies() const { return CheckBox10->Checked(); }
bool TForm2::SaveFaceSamples() const { return CheckBox6->Checked(); }
// Returns the thumb position within the range set in the constructor: quality 0..100, share
// 50..100, strictness 1..10, smallest face 100..1000.
int TForm2::JpegQuality() const { return TrackBar4->Position(); }
int TForm2::BackgroundShare() const { return TrackBar3->Position(); }
int TForm2::BackgroundTolerance() const { return TrackBar1->Position(); }
int TForm2::DetectionStrictness() const { return TrackBar2->Position(); }
int TForm2::SmallestFace() const { return TrackBar6->Position(); }

// Every show sets the outer height to 600, whatever the client height set in the constructor or
// any earlier resize.
void TForm2::FormShow(TObject* /*Sender*/) { SetHeight(600); }

void TForm2::FormClose(TObject* /*Sender*/, TCloseAction& /*Action*/) {}

void TForm2::BitBtn1Click(TObject* /*Sender*/) {
    // Layout loading belongs to the main window; with no main window the press does nothing.
    if (Form1 != nullptr) Form1->LoadLayoutByDialog();
}

void TForm2::BitBtn11Click(TObject* /*Sender*/) { Close(); }

void TForm2::CheckBox4Click(TObject* /*Sender*/) {
    // Unticking the box, or having no main window, skips the check. That is why the
    // SetChecked(false) below re-enters here and returns at once.
    if (!CheckBox4->Checked() || Form1 == nullptr) return;
    const std::string folder = ExcludeTrailingPathDelimiter(Form1->State().AppFolder);
    // The program folder becomes the current directory whether or not the file is then found.
    SetCurrentDirectoryA(folder.c_str());
    // The folder had its trailing delimiter removed and one added back, so the path joins with
    // exactly one separator.
    if (!FileExists(IncludeTrailingPathDelimiter(folder) + kCascadeFile)) {
        Application->MessageBox("顔認識用のXMLデータが見つかりません。", Form1->State().MessageTitle, MB_OK);
        // Raises this handler again, which then stops at the first test.
        CheckBox4->SetChecked(false);
    }
}
