// Construction of the designer's window, its small handlers and the
// questions asked before it closes.
#include "Unit2.h"

#include "FileNameRules.h"
#include "FontConversion.h"
#include "FormBuilding.h"
#include "LayoutCalculation.h"
#include "MmConversion.h"
#include "NumberText.h"
#include "PaperPresets.h"
#include "SysUtils.h"
#include "WinApi.h"

TForm2* Form2 = nullptr;

namespace {

const char* const kTitle = "Pelmoraサイズ設定";
// Also the title of the count warnings in Edit5Change and Edit13Change, not only of saving.
const char* const kSaveTitle = "Pelmoraサイズ設定　保存";
// Put both by the Exit button and by the close query, so either way out asks the same.
const char* const kUnsavedQuestion = "保存されていませんが、保存して終了しますか？";
const char* const kMincho = "ＭＳ 明朝";
// The system's 3D-light colour of the classic scheme.
const TColor k3DLight = RGB(0xE3, 0xE3, 0xE3);

// Bold red notes beside the inputs they explain.
TLabel* MakeNote(TForm2* Owner, TWinControl* Parent, int Left, int Top, const std::string& Caption) {
    TLabel* Label = MakeLabel(Owner, Parent, Left, Top, Caption);
    Label->SetParentFont(false);
    // Parent font is turned off before the form's font is copied in, so the red and bold set next
    // belong to this label alone.
    Label->Font()->Assign(*Owner->Font());
    Label->Font()->SetColor(clRed);
    Label->Font()->SetStyle(fsBold);
    return Label;
}

// The designer's text boxes: no input method, and each box's typing limit and digit rule.
TEdit* MakeEdit(TForm2* Owner, TWinControl* Parent, int Left, int Top, int Width, const std::string& Text,
                int MaxLength, bool DigitsOnly = false) {
    // Every box is 21 pixels high; the sample box is made taller afterwards.
    TEdit* Edit = Place<TEdit>(Owner, Parent, Left, Top, Width, 21);
    Edit->SetText(Text);
    Edit->SetMaxLength(MaxLength);
    Edit->SetNumbersOnly(DigitsOnly);
    Edit->SetImeMode(imDisable);
    return Edit;
}

}  // namespace

// A new window counts as saved and unmodified, and the leaving questions ask only when InputsSaved
// is false and InputsModified true.
TForm2::TForm2(TComponent* AOwner) : TForm(AOwner), InputsSaved(true), InputsModified(false) {
    SetCaption(kTitle);
    SetClientWidth(910);
    SetClientHeight(794);
    SetPosition(poScreenCenter);
    Font()->SetName("Tahoma");
    Font()->SetHeight(-11);

    // The builders store their controls in the form's members, which BindEvents dereferences, so
    // all four must run before it.
    CreatePaperControls();
    CreateCaptionControls();
    CreateFrameControls();
    CreateCommandControls();

    FontDialog1 = new TFontDialog(this);
    FontDialog1->SetOptions(TFontDialogOptions{});
    OpenPictureDialog1 = new TOpenPictureDialog(this);
    OpenPictureDialog1->SetOptions({ofPathMustExist, ofFileMustExist, ofHideReadOnly, ofEnableSizing});
    // Only .jpg and .bmp names are offered; BitBtn5Click still checks the chosen name with
    // IsBackgroundPictureName.
    OpenPictureDialog1->SetFilter(
        "画像ファイル|*.jpg;*.bmp|JPEG イメージファイル (*.jpg)|*.jpg| BMPイメージファイル(*.bmp)|*.bmp");
    SaveDialog1 = new TSaveDialog(this);
    OpenDialog1 = new TOpenDialog(this);

    // Handlers are bound after the defaults are in place, as a loaded form
    // description would do, so building the window sets nothing modified.
    BindEvents();
    LastFolder.clear();
}

TForm2::~TForm2() { LastFolder.clear(); }

void TForm2::CreatePaperControls() {
    Label1 = MakeLabel(this, this, 12, 12, "用紙サイズ　幅");
    Edit1 = MakeEdit(this, this, 176, 8, 56, "", 6);
    MakeLabel(this, this, 236, 12, "mm");
    Label2 = MakeLabel(this, this, 12, 40, "用紙サイズ　高さ");
    Edit2 = MakeEdit(this, this, 176, 36, 56, "", 6);
    MakeLabel(this, this, 236, 40, "mm");

    // The text is a prompt, not an item; ComboBox1Change ignores the first preset and any state
    // without a selection.
    ComboBox1 = Place<TComboBox>(this, this, 270, 8, 150, 21);
    for (const auto& Preset : designer::kPaperPresets) ComboBox1->Items().Add(Preset.Caption);
    ComboBox1->SetText("用紙サイズ選択");

    Label3 = MakeLabel(this, this, 12, 68, "解像度");
    Edit6 = MakeEdit(this, this, 176, 64, 56, "300", 4);
    MakeLabel(this, this, 236, 68, "dpi");
    Label4 = MakeLabel(this, this, 12, 96, "表示枚数");
    Edit5 = MakeEdit(this, this, 176, 92, 56, "4", 3, true);
    Label5 = MakeNote(this, this, 240, 96, "※横枚数優先になります");
    Label6 = MakeLabel(this, this, 12, 124, "1人あたりの枚数");
    Edit13 = MakeEdit(this, this, 176, 120, 56, "4", 3, true);
    // Starts checked, so at first the per-person count follows the display count.
    CheckBox3 = MakeCheckBox(this, this, 240, 121, 140, 19, "表示枚数と同じ", true);
    Label7 = MakeLabel(this, this, 12, 152, "顔自動認識の上余白比率(%)");
    Edit3 = MakeEdit(this, this, 176, 148, 56, "30", 3);
    Label8 = MakeLabel(this, this, 12, 180, "顔自動認識の下余白比率(%)");
    Edit4 = MakeEdit(this, this, 176, 176, 56, "7", 3);
}

void TForm2::CreateCaptionControls() {
    CheckBox6 = MakeCheckBox(this, this, 12, 214, 236, 19, "名前リストファイルから氏名を印刷する", false);
    CheckBox5 = MakeCheckBox(this, this, 12, 240, 236, 19, "ファイル名を写真の下に印刷する", false);
    Label9 = MakeNote(this, this, 30, 261, "※拡張子は印刷されません。");
    CheckBox4 = MakeCheckBox(this, this, 12, 292, 236, 19, "背景画像を設定する", false);
    Edit16 = MakeEdit(this, this, 12, 318, 180, "", 3);
    BitBtn5 = MakeBitBtn(this, this, 198, 316, 50, 25, "選択");

    GroupBox2 = MakeGroupBox(this, this, 256, 206, 250, 180, "ファイル名のフォント設定");
    Label10 = MakeLabel(this, GroupBox2, 8, 24, "フォント名");
    Edit14 = MakeEdit(this, GroupBox2, 88, 20, 150, kMincho, 3);
    Edit14->SetImeMode(imClose);
    Label11 = MakeLabel(this, GroupBox2, 8, 52, "フォントサイズ");
    Edit15 = MakeEdit(this, GroupBox2, 88, 48, 44, "5", 4);
    Label12 = MakeLabel(this, GroupBox2, 136, 52, "mm");
    BitBtn6 = MakeBitBtn(this, GroupBox2, 178, 46, 60, 25, "選択");
    // A read-only sample of the caption font; BitBtn6Click starts the font dialog from its font
    // and writes the chosen name and size back.
    Edit17 = MakeEdit(this, GroupBox2, 5, 84, 239, "見本　氏名", 3);
    Edit17->SetHeight(86);
    Edit17->SetReadOnly(true);
    Edit17->SetImeMode(imClose);
    // The grey background sets the sample apart from the boxes that can be typed in.
    Edit17->SetColor(k3DLight);
    Edit17->SetParentFont(false);
    Edit17->Font()->SetName(kMincho);
    Edit17->Font()->SetHeight(-20);
}

void TForm2::CreateFrameControls() {
    GroupBox1 = MakeGroupBox(this, this, 8, 394, 498, 392, "証明写真サイズ設定");

    // Each entry holds the addresses of the members to fill, so the one loop below creates and
    // stores all six pairs.
    const struct {
        TLabel** Label;
        TEdit** Edit;
        const char* Caption;
    } Frames[] = {
        {&Label13, &Edit7, "幅（余白あり外枠）"}, {&Label14, &Edit8, "高さ（余白有り外枠）"},
        {&Label15, &Edit9, "幅（内枠）"},         {&Label16, &Edit10, "高さ（内枠）"},
        {&Label17, &Edit11, "頭上余白"},          {&Label18, &Edit12, "顎下の余白"},
    };
    // Rows step 28 pixels: boxes at 24, 52, 80, 108, 136 and 164, the last ending at 185, above
    // GroupBox3 at 196.
    int Top = 24;
    for (const auto& Frame : Frames) {
        *Frame.Label = MakeLabel(this, GroupBox1, 10, Top + 4, Frame.Caption);
        *Frame.Edit = MakeEdit(this, GroupBox1, 130, Top, 50, "", 0);
        MakeLabel(this, GroupBox1, 184, Top + 4, "mm");
        Top += 28;
    }

    Label19 = MakeLabel(this, GroupBox1, 220, 20, "証明写真位置（中心位置）");
    // Column 0 and row 0 are fixed for slot numbers and headers; ReadInputs takes columns 1 to 3
    // of each row below.
    StringGrid1 = Place<TStringGrid>(this, GroupBox1, 220, 38, 268, 344);
    StringGrid1->SetColCount(4);
    StringGrid1->SetFixedCols(1);
    StringGrid1->SetFixedRows(1);
    // Cells are edited in place with the editor always shown, and Tab moves between them.
    StringGrid1->SetOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect,
                             goEditing, goTabs, goAlwaysShowEditor});

    // Nested in GroupBox1 under the six size boxes; its row and column counts default to 4 and its
    // spacings start empty.
    GroupBox3 = MakeGroupBox(this, GroupBox1, 8, 196, 200, 186, "インデックスシート拡張");
    Label20 = MakeLabel(this, GroupBox3, 10, 26, "横列数");
    Edit18 = MakeEdit(this, GroupBox3, 80, 22, 50, "4", 3, true);
    Label21 = MakeLabel(this, GroupBox3, 10, 54, "縦列数");
    Edit19 = MakeEdit(this, GroupBox3, 80, 50, 50, "4", 3, true);
    Label22 = MakeLabel(this, GroupBox3, 10, 82, "横間隔");
    Edit20 = MakeEdit(this, GroupBox3, 80, 78, 50, "", 0);
    MakeLabel(this, GroupBox3, 134, 82, "mm");
    Label23 = MakeLabel(this, GroupBox3, 10, 110, "縦間隔");
    Edit21 = MakeEdit(this, GroupBox3, 80, 106, 50, "", 0);
    MakeLabel(this, GroupBox3, 134, 110, "mm");
    BitBtn7 = MakeBitBtn(this, GroupBox3, 10, 140, 180, 32, "1枚目を基準に拡張する");
}

void TForm2::CreateCommandControls() {
    BitBtn4 = MakeBitBtn(this, this, 770, 8, 132, 34, "入力値読込み");
    BitBtn1 = MakeBitBtn(this, this, 770, 46, 132, 34, "計算");
    BitBtn2 = MakeBitBtn(this, this, 770, 84, 132, 34, "ファイルに保存");
    BitBtn3 = MakeBitBtn(this, this, 770, 122, 132, 34, "終了");
    // CheckBox1 is also passed to every pixel conversion below.
    CheckBox1 = MakeCheckBox(this, this, 560, 46, 200, 19, "計算結果を四捨五入する", true);
    CheckBox2 = MakeCheckBox(this, this, 560, 72, 200, 19, "整数で入力する", true);

    // Receives the calculated layout text; saving refuses while it is empty.
    Memo1 = Place<TMemo>(this, this, 511, 168, 391, 618);
    Memo1->SetScrollBars(ssVertical);
}

// Each handler binds a member of this form with the sender as its one argument; OnCloseQuery takes
// a lambda because it has a second, by-reference argument.
void TForm2::BindEvents() {
    using std::placeholders::_1;
    OnCreate = std::bind(&TForm2::FormCreate, this, _1);
    OnCloseQuery = [this](TObject* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };
    ComboBox1->OnChange = std::bind(&TForm2::ComboBox1Change, this, _1);
    Edit5->OnChange = std::bind(&TForm2::Edit5Change, this, _1);
    Edit13->OnChange = std::bind(&TForm2::Edit13Change, this, _1);
    Edit17->OnChange = std::bind(&TForm2::Edit13Change, this, _1);
    CheckBox3->OnClick = std::bind(&TForm2::CheckBox3Click, this, _1);
    CheckBox5->OnClick = std::bind(&TForm2::CheckBox5Click, this, _1);
    CheckBox6->OnClick = std::bind(&TForm2::CheckBox6Click, this, _1);
    Edit1->OnChange = std::bind(&TForm2::Edit1Change, this, _1);
    Edit2->OnChange = std::bind(&TForm2::Edit2Change, this, _1);
    Edit3->OnChange = std::bind(&TForm2::Edit3Change, this, _1);
    Edit4->OnChange = std::bind(&TForm2::Edit4Change, this, _1);
    Edit6->OnChange = std::bind(&TForm2::Edit6Change, this, _1);
    Edit7->OnChange = std::bind(&TForm2::Edit7Change, this, _1);
    Edit8->OnChange = std::bind(&TForm2::Edit8Change, this, _1);
    Edit9->OnChange = std::bind(&TForm2::Edit9Change, this, _1);
    Edit10->OnChange = std::bind(&TForm2::Edit10Change, this, _1);
    Edit11->OnChange = std::bind(&TForm2::Edit11Change, this, _1);
    Edit12->OnChange = std::bind(&TForm2::Edit12Change, this, _1);
    Edit14->OnChange = std::bind(&TForm2::Edit14Change, this, _1);
    Edit15->OnChange = std::bind(&TForm2::Edit15Change, this, _1);
    Edit16->OnChange = std::bind(&TForm2::Edit16Change, this, _1);
    BitBtn6->OnClick = std::bind(&TForm2::BitBtn6Click, this, _1);
    BitBtn5->OnClick = std::bind(&TForm2::BitBtn5Click, this, _1);
    BitBtn3->OnClick = std::bind(&TForm2::BitBtn3Click, this, _1);
    BitBtn1->OnClick = std::bind(&TForm2::BitBtn1Click, this, _1);
    BitBtn2->OnClick = std::bind(&TForm2::BitBtn2Click, this, _1);
    BitBtn4->OnClick = std::bind(&TForm2::BitBtn4Click, this, _1);
    BitBtn7->OnClick = std::bind(&TForm2::BitBtn7Click, this, _1);
}

// Runs through OnCreate; sets column widths, slot numbers and headers, then shows the header and
// four slots, matching Edit5's default of 4.
void TForm2::FormCreate(TObject* Sender) {
    StringGrid1->SetColWidths(0, 40);
    StringGrid1->SetColWidths(1, 60);
    StringGrid1->SetColWidths(2, 60);
    // Every row that can ever show carries its slot number.
    for (int Row = 1; Row <= 401; ++Row) StringGrid1->SetCells(0, Row, IntToStr(Row));
    StringGrid1->SetCells(0, 0, "No.");
    StringGrid1->SetCells(1, 0, "横位置");
    StringGrid1->SetCells(2, 0, "縦位置");
    StringGrid1->SetCells(3, 0, "回転角");
    StringGrid1->SetRowCount(5);
    Memo1->Clear();
    LastFolder.clear();
    // Ends as saved, so a window left untouched closes without the unsaved question.
    SetInputsSaved();
}

// ---- the flags and the helpers the commands share

void TForm2::SetInputsModified() {
    InputsSaved = false;
    InputsModified = true;
}

// Called at creation, after a completed save or load, and when the operator declines to save on
// leaving.
void TForm2::SetInputsSaved() {
    InputsSaved = true;
    InputsModified = false;
}

// The folder of the last load, save or picture choice wins over Documents.
std::string TForm2::DialogStartFolder() const {
    if (!LastFolder.empty()) return LastFolder;
    // Asked afresh each time. When even the home folder is unknown the text
    // stays empty and the dialog opens in the current folder.
    std::string Documents;
    if (SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, Documents) != S_OK) Documents.clear();
    return Documents;
}

// Returns the button pressed, which callers compare with IDOK, IDYES or IDNO.
int TForm2::DesignerMessage(const std::string& Text, const std::string& Title, unsigned Buttons) {
    return Application->MessageBox(Text, Title, Buttons);
}

// Index 0 is null so Number maps straight to its box; Number must be 1 to 21, as the array is not
// bounds-checked.
TEdit* TForm2::EditAt(int Number) const {
    TEdit* const Edits[] = {nullptr, Edit1,  Edit2,  Edit3,  Edit4,  Edit5,  Edit6,  Edit7,
                            Edit8,   Edit9,  Edit10, Edit11, Edit12, Edit13, Edit14, Edit15,
                            Edit16,  Edit17, Edit18, Edit19, Edit20, Edit21};
    return Edits[Number];
}

// Same scheme for the six check boxes; Number must be 1 to 6.
TCheckBox* TForm2::CheckBoxAt(int Number) const {
    TCheckBox* const Boxes[] = {nullptr, CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6};
    return Boxes[Number];
}

// Copies every box and check box by number, then SlotRows rows of the table: table row r+1 becomes
// slot r, so SlotRows 4 reads rows 1 to 4, three cells each.
designer::DesignerInputs TForm2::ReadInputs(int SlotRows) const {
    designer::DesignerInputs In;
    for (int Number = 1; Number <= 21; ++Number) In.Edit[Number] = EditAt(Number)->Text();
    for (int Number = 1; Number <= 6; ++Number) In.Check[Number] = CheckBoxAt(Number)->Checked();
    // Callers pass SlotRowsFor's clamped count or 1, so the size is never negative.
    In.Slots.resize(static_cast<size_t>(SlotRows));
    for (int Slot = 0; Slot < SlotRows; ++Slot)
        for (int Column = 0; Column < 3; ++Column)
            In.Slots[Slot][Column] = StringGrid1->Cells(Column + 1, Slot + 1);
    return In;
}

// The dpi is read from Edit6 and CheckBox1's state taken at each call, so a change to either
// applies to the next conversion at once.
int TForm2::MmToPixels(int Mm) {
    return designer::MmToPixelsAt(Mm, designer::ConversionDpi(Edit6->Text()), CheckBox1->Checked());
}

int TForm2::MmToPixelsF(double Mm) {
    return designer::MmToPixelsAt(Mm, designer::ConversionDpi(Edit6->Text()), CheckBox1->Checked());
}

bool TForm2::IsFloatText(const std::string& Text) { return designer::IsFloatText(Text); }

double TForm2::FloatFromText(const std::string& Text) { return designer::FloatFromText(Text); }

// ---- inputs

void TForm2::ComboBox1Change(TObject* Sender) {
    // An index below 1 or past the table changes nothing, so item 1 is the first that fills the
    // width and height.
    const int Index = ComboBox1->ItemIndex();
    if (Index < 1 || Index >= static_cast<int>(std::size(designer::kPaperPresets))) return;
    const designer::PaperPreset& Preset = designer::kPaperPresets[Index];
    Edit1->SetText(IntToStr(Preset.WidthMm));
    Edit2->SetText(IntToStr(Preset.HeightMm));
}

// A count over kMaxSlots only warns and a count below 1 is passed over, both leaving the table as
// it is; 1 up to kMaxSlots sizes it to the count plus the header row, so 6 gives 7 rows.
void TForm2::Edit5Change(TObject* Sender) {
    const int Count = designer::IntegerReading(Edit5->Text());
    if (Count > designer::kMaxSlots) {
        DesignerMessage("枠数が多過ぎます。", kSaveTitle, MB_OK);
    } else if (Count >= 1) {
        StringGrid1->SetRowCount(Count + 1);
        // With CheckBox3 checked the per-person box takes the display count's text as typed.
        if (CheckBox3->Checked()) Edit13->SetText(Edit5->Text());
    }
    // Marked modified even when the count was refused.
    SetInputsModified();
}

// Warns and corrects nothing: with 4 slots, a per-person 5 draws the over-maximum warning and 0
// the at-least-one warning, and both stay as typed.
void TForm2::Edit13Change(TObject* Sender) {
    const int Slots = designer::IntegerReading(Edit5->Text());
    const int PerPerson = designer::IntegerReading(Edit13->Text());
    if (PerPerson <= 0) {
        DesignerMessage("最低１枚の設定が必要です。", kSaveTitle, MB_OK);
    } else if (Slots < PerPerson) {
        DesignerMessage("最大枚数を超えています。", kSaveTitle, MB_OK);
    }
    SetInputsModified();
}

// Copies only when checked, the count reads above 0 and the texts differ; it does not call
// SetInputsModified itself.
void TForm2::CheckBox3Click(TObject* Sender) {
    if (CheckBox3->Checked() && !Edit5->Text().empty() && designer::IntegerReading(Edit5->Text()) > 0 &&
        Edit13->Text() != Edit5->Text())
        Edit13->SetText(Edit5->Text());
}

// The two caption choices exclude each other: checking one unchecks the other, and the font group
// stays enabled while either is checked.
void TForm2::CheckBox5Click(TObject* Sender) {
    GroupBox2->SetEnabled(CheckBox5->Checked() || CheckBox6->Checked());
    SetInputsModified();
    if (CheckBox5->Checked()) CheckBox6->SetChecked(false);
}

void TForm2::CheckBox6Click(TObject* Sender) {
    GroupBox2->SetEnabled(CheckBox5->Checked() || CheckBox6->Checked());
    SetInputsModified();
    if (CheckBox6->Checked()) CheckBox5->SetChecked(false);
}

// The remaining boxes do nothing but mark the inputs modified.
void TForm2::Edit1Change(TObject* Sender) { SetInputsModified(); }
void TForm2::Edit2Change(TObject* Sender) { SetInputsModified(); }
void TForm2::Edit3Change(TObject* Sender) { SetInputsModified(); }
void TForm2::Edit4Change(TObject* Sender) { SetInputsModified(); }
void TForm2::Edit6Change(TObject* Sender) { SetInputsModified(); }
void TForm2::Edit7Change(TObject* Sender) { SetInputsModified(); }
void TForm2::Edit8Change(TObject* Sender) { SetInputsModified(); }
void TForm2::Edit9Change(TObject* Sender) { SetInputsModified(); }
void TForm2::Edit10Change(TObject* Sender) { SetInputsModified(); }
void TForm2::Edit11Change(TObject* Sender) { SetInputsModified(); }
void TForm2::Edit12Change(TObject* Sender) { SetInputsModified(); }
void TForm2::Edit14Change(TObject* Sender) { SetInputsModified(); }
void TForm2::Edit15Change(TObject* Sender) { SetInputsModified(); }
void TForm2::Edit16Change(TObject* Sender) { SetInputsModified(); }

// ---- font and background picture

void TForm2::BitBtn6Click(TObject* Sender) {
    // The dialog starts from the sample's font, then takes Edit14's name if any, and the size
    // converted from Edit15.
    TFont* DialogFont = FontDialog1->Font();
    DialogFont->Assign(*Edit17->Font());
    if (!Edit14->Text().empty()) DialogFont->SetName(Edit14->Text());
    const int Points = designer::FontPointsFromMmText(Edit15->Text());
    // A converted size of 5 points or less keeps the sample's size.
    if (Points > 5) DialogFont->SetSize(Points);
    if (!FontDialog1->Execute()) return;
    // Only the name and the size are taken over, not the style or colour.
    Edit17->Font()->SetName(DialogFont->Name());
    Edit17->Font()->SetSize(DialogFont->Size());
    Edit14->SetText(DialogFont->Name());
    // The size goes back to Edit15 in mm, the box's own unit.
    Edit15->SetText(IntToStr(designer::FontPointsToMm(DialogFont->Size())));
}

// The dialog reopens until one file with an accepted picture name is chosen; a cancel leaves
// Edit16 and LastFolder as they were.
void TForm2::BitBtn5Click(TObject* Sender) {
    OpenPictureDialog1->SetInitialDir(DialogStartFolder());
    OpenPictureDialog1->SetTitle("背景画像ファイルの指定");
    for (;;) {
        if (!OpenPictureDialog1->Execute()) return;
        if (OpenPictureDialog1->Files().Count() != 1) continue;
        const std::string Path = OpenPictureDialog1->FileName();
        if (!designer::IsBackgroundPictureName(Path)) continue;
        LastFolder = ExtractFilePath(Path);
        Edit16->SetText(Path);
        return;
    }
}

// ---- leaving

void TForm2::BitBtn3Click(TObject* Sender) {
    // Yes saves through the save button and stays if the save did not complete, since InputsSaved
    // is then still false; No drops the flags so the close query asks nothing more; Cancel keeps
    // the window.
    if (!InputsSaved && InputsModified) {
        const int Answer = DesignerMessage(kUnsavedQuestion, kTitle, MB_YESNOCANCEL);
        if (Answer == IDYES) {
            BitBtn2Click(Sender);
            if (!InputsSaved) return;
        } else if (Answer == IDNO) {
            SetInputsSaved();
        } else {
            return;
        }
    }
    // Close runs FormCloseQuery, which by now finds nothing unsaved and lets the window go.
    if (DesignerMessage("終了して宜しいですか？", kTitle, MB_YESNO) == IDYES) Close();
}

// Runs on every close, the title bar's included; Yes closes only if the save completed, No leaves
// CanClose as given, and any other answer keeps the window.
void TForm2::FormCloseQuery(TObject* Sender, bool& CanClose) {
    if (InputsSaved || !InputsModified) return;
    const int Answer = DesignerMessage(kUnsavedQuestion, kTitle, MB_YESNOCANCEL);
    if (Answer == IDYES) {
        BitBtn2Click(Sender);
        CanClose = InputsSaved;
    } else if (Answer != IDNO) {
        CanClose = false;
    }
}
