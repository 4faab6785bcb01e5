// The main window: its controls, start-up, the known states it can be put into and its small handlers.

#include "Unit1.h"

#include <initializer_list>
#include <memory>
#include <new>

#include "ButtonPictures.h"
#include "Buttons.h"
#include "ComCtrls.h"
#include "CoreSeams.h"
#include "Dialogs.h"
#include "ProgramLook.h"
#include "SheetNames.h"
#include "ExtCtrls.h"
#include "Graphics.h"
#include "StdCtrls.h"
#include "StringList.h"
#include "SysUtils.h"
#include "TResizeCtrl.h"
#include "Unit2.h"
#include "Unit3.h"
#include "WinApi.h"

// These are global handles to the main window and its crop frame; the destructor clears both.
TForm1* Form1 = nullptr;
// The constructor creates the frame with the form as its owner. Other code, such as RotatePhoto,
// reaches the frame through this pointer.
TResizeControl* ResizeFrame = nullptr;

const char* const kOutOfMemoryTitle = "Grupello";
const char* const kOutOfMemoryText = "作業用のメモリが足りません。メモリを増設して下さい。";

// Rethrows the stored exception only to classify it. Resource, memory and bad_alloc failures count
// as out of memory; an empty pointer or any other exception does not, and catch (...) keeps
// anything from escaping.
bool IsOutOfMemory(const std::exception_ptr& Failure) {
    if (!Failure) return false;
    try {
        std::rethrow_exception(Failure);
    } catch (const EOutOfResources&) {
        return true;
    } catch (const EOutOfMemory&) {
        return true;
    } catch (const std::bad_alloc&) {
        return true;
    } catch (...) {
        return false;
    }
}

void ShowWriteFailure(const std::exception_ptr& Failure, const std::string& Text, const std::string& Title) {
    // An empty failure, as when a folder could not be entered, shows the caller's own text. Only a
    // memory failure replaces it with the shared out-of-memory message.
    if (IsOutOfMemory(Failure))
        Application->MessageBox(kOutOfMemoryText, kOutOfMemoryTitle, MB_OK);
    else
        Application->MessageBox(Text, Title, MB_OK);
}

// Runs Body and reports whether it finished. A memory failure becomes a message and false, while
// any other exception goes on to the caller unchanged.
bool MakingBitmaps(const std::function<void()>& Body) {
    try {
        Body();
        return true;
    } catch (...) {
        // A bare throw inside the handler rethrows the current exception with its type intact.
        if (!IsOutOfMemory(std::current_exception())) throw;
    }
    // The message is shown after the catch block has ended.
    Application->MessageBox(kOutOfMemoryText, kOutOfMemoryTitle, MB_OK);
    return false;
}

// This is the small square that every work bitmap starts at. Code that draws into a bitmap sets
// its real size first, as RotatePhoto does.
int TForm1::FWorkBitmapSide = 10;

namespace {

const char* const kProductName = "Pelmora";

// These wrappers give the form as both owner and parent, and every check box gets a height of 17.
// The global qualifier picks the shared builders rather than these same-named wrappers.
TBitBtn* MakeBitBtn(TForm1* form, int left, int top, int width, int height, const char* caption,
                    ButtonPicture picture) {
    return ::MakeBitBtn(form, form, left, top, width, height, caption, picture);
}

TCheckBox* MakeCheckBox(TForm1* form, int left, int top, int width, const char* caption) {
    return ::MakeCheckBox(form, form, left, top, width, 17, caption);
}

TLabel* MakeLabel(TForm1* form, int left, int top, const char* caption) {
    return ::MakeLabel(form, form, left, top, caption);
}

}  // namespace

TForm1::TForm1(TComponent* Owner) : TForm(Owner) {
    // The crop frame is made after the controls. Its owner handlers forward to the form's
    // ResizeFrame handlers, which run before the frame moves anything.
    BuildControls();
    ResizeFrame = new TResizeControl(this);
    ResizeFrame->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) {
        ResizeFrameMouseMove(s, sh, x, y);
    };
    ResizeFrame->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        ResizeFrameMouseDown(s, b, sh, x, y);
    };
    ResizeFrame->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        ResizeFrameMouseUp(s, b, sh, x, y);
    };
}

TForm1::~TForm1() {
    // The bitmaps are released while the rest of the form still exists, and both global pointers
    // are cleared afterwards.
    ReleaseWorkBitmaps();
    // The owned controls, the crop frame among them, go with the component after this body.
    if (Form1 == this) Form1 = nullptr;
    ResizeFrame = nullptr;
}

void TForm1::BuildControls() {
    // The window is centred and sized at 1024×724 here; FormCreate changes the height to 755.
    SetPosition(poScreenCenter);
    SetBounds(Left(), Top(), 1024, 724);
    UseProgramFont(this);

    BitBtn1 = MakeBitBtn(this, 0, 0, 89, 41, "新規作成", ButtonPicture::NewWorkspace);
    BitBtn2 = MakeBitBtn(this, 88, 0, 89, 41, "写真選択", ButtonPicture::ChoosePhoto);
    BitBtn9 = MakeBitBtn(this, 176, 0, 89, 41, "顔自動認識", ButtonPicture::DetectFace);
    BitBtn3 = MakeBitBtn(this, 264, 0, 89, 41, "シート作成", ButtonPicture::MakeSheet);
    // Sheet making stays off until work has begun; SetWorkButtonsEnabled switches it later.
    BitBtn3->SetEnabled(false);
    BitBtn16 = MakeBitBtn(this, 352, 0, 89, 41, "設定", ButtonPicture::Settings);
    // The skip and abort buttons start hidden, and ResetWorkspace hides the skip button again.
    BitBtn10 = MakeBitBtn(this, 440, 0, 65, 41, "スキップ", ButtonPicture::Skip);
    BitBtn10->SetVisible(false);
    BitBtn11 = MakeBitBtn(this, 504, 0, 65, 41, "中断", ButtonPicture::Abort);
    BitBtn11->SetVisible(false);
    BitBtn14 = MakeBitBtn(this, 899, 0, 107, 65, "終了(&C)", ButtonPicture::Exit);
    // The exit button shows its picture above the caption, redrawn at the large picture size.
    BitBtn14->SetLayout(blGlyphTop);
    DrawButtonPicture(BitBtn14->Glyph(), ButtonPicture::Exit, kLargeButtonPicture);

    Label2 = MakeLabel(this, 8, 56, "保存先フォルダ");
    Edit3 = Place<TEdit>(this, this, 96, 52, 393, 20);
    Edit3->SetHint("ここへ保存先フォルダをドラッグ＆ドロップします。");
    Edit3->SetShowHint(true);
    Image4 = Place<TImage>(this, this, 496, 48, 25, 25);

    CheckBox4 = MakeCheckBox(this, 578, 32, 175, "選択範囲/回転を保持する");
    CheckBox2 = MakeCheckBox(this, 578, 48, 169, "シート保存時にフォルダを開く");
    CheckBox1 = MakeCheckBox(this, 578, 62, 129, "シャープ処理を行う");
    CheckBox1->SetChecked(true);
    CheckBox3 = MakeCheckBox(this, 762, 32, 119, "自動連続処理を行う");
    CheckBox3->SetVisible(false);
    CheckBox5 = MakeCheckBox(this, 762, 62, 113, "背景色を指定");
    CheckBox5->SetEnabled(false);

    Label1 = MakeLabel(this, 592, 8, "拡大率");
    ComboBox1 = Place<TComboBox>(this, this, 640, 4, 89, 20);
    for (const char* item : {"100%", "120%", "150%", "200%"}) ComboBox1->Items().Add(item);
    // Index 0, 100%, matches the ZoomPercent of 100 set at start-up and on reset.
    ComboBox1->SetItemIndex(0);
    Label3 = MakeLabel(this, 736, 8, "回転角");
    Edit4 = Place<TEdit>(this, this, 784, 4, 65, 20);
    // The angle is written by RunRotationCommand, not typed by the user.
    Edit4->SetReadOnly(true);
    Edit4->SetText("0");
    Label4 = MakeLabel(this, 784, 88, "レイアウト設定ファイル");
    Label4->SetAutoSize(false);
    Label4->SetBounds(784, 88, 193, 12);
    ComboBox2 = Place<TComboBox>(this, this, 784, 100, 209, 20);

    SpeedButton1 = Place<TSpeedButton>(this, this, 8, 80, 129, 41);
    SpeedButton1->SetCaption("頭部サイズ指定");
    // Group index 1 with AllowAllUp makes the head-size button a toggle that can be released
    // again.
    SpeedButton1->SetGroupIndex(1);
    SpeedButton1->SetAllowAllUp(true);
    DrawButtonPicture(SpeedButton1->Glyph(), ButtonPicture::HeadLine);
    // The rotation buttons step the angle in tenths of a degree: BitBtn4 and BitBtn5 by -900 and
    // +900 (90 degrees), BitBtn6 and BitBtn7 by -1 and +1 (0.1 degree), and BitBtn8 resets it to
    // 0.
    BitBtn4 = MakeBitBtn(this, 136, 80, 129, 41, "左９０度回転", ButtonPicture::RotateLeft90);
    BitBtn6 = MakeBitBtn(this, 264, 80, 129, 41, "左0.1度回転", ButtonPicture::RotateLeftFine);
    BitBtn7 = MakeBitBtn(this, 392, 80, 129, 41, "右0.1度回転", ButtonPicture::RotateRightFine);
    BitBtn5 = MakeBitBtn(this, 520, 80, 129, 41, "右９０度回転", ButtonPicture::RotateRight90);
    BitBtn8 = MakeBitBtn(this, 648, 80, 129, 41, "回転リセット", ButtonPicture::RotateReset);

    ScrollBox1 = Place<TScrollBox>(this, this, 8, 124, 809, 533);
    // Later images lie above earlier ones: view, then head-size line, then crop frame.
    Image1 = Place<TImage>(this, ScrollBox1, 0, 0, 780, 520);
    Image2 = Place<TImage>(this, ScrollBox1, 40, 24, 1200, 1200);
    // The head-size image is transparent so the view beneath shows through, and it stays hidden
    // until used.
    Image2->SetTransparent(true);
    Image2->SetVisible(false);
    // The crop frame's target starts hidden; RotatePhoto shows it and attaches the frame to it.
    Image3 = Place<TImage>(this, ScrollBox1, 88, 48, 780, 520);
    Image3->SetCursor(crSizeAll);
    Image3->SetVisible(false);

    StatusBar1 = new TStatusBar(this);
    StatusBar1->SetParent(this);
    StatusBar1->SetHeight(25);
    // There are four panels: panel 0 shows the saved path and panel 2 the rotation angle.
    for (int width : {300, 500, 200, 50}) StatusBar1->Panels()->Add()->SetWidth(width);

    Edit1 = Place<TEdit>(this, this, 0, 0, 121, 20);
    Edit1->SetVisible(false);
    Edit2 = Place<TEdit>(this, this, 0, 0, 121, 20);
    Edit2->SetVisible(false);
    OpenPictureDialog1 = new TOpenPictureDialog(this);
    OpenDialog1 = new TOpenDialog(this);

    // Event bindings of the form resource.
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnCanResize = [this](TObject* s, int& w, int& h, bool& r) { FormCanResize(s, w, h, r); };
    OnResize = [this](TObject* s) { FormResize(s); };
    OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { FormMouseMove(s, sh, x, y); };
    BitBtn1->OnClick = [this](TObject* s) { BitBtn1Click(s); };
    BitBtn2->OnClick = [this](TObject* s) { BitBtn2Click(s); };
    BitBtn9->OnClick = [this](TObject* s) { BitBtn9Click(s); };
    BitBtn3->OnClick = [this](TObject* s) { BitBtn3Click(s); };
    BitBtn16->OnClick = [this](TObject* s) { BitBtn16Click(s); };
    BitBtn10->OnClick = [this](TObject* s) { BitBtn10Click(s); };
    BitBtn11->OnClick = [this](TObject* s) { BitBtn11Click(s); };
    BitBtn14->OnClick = [this](TObject* s) { BitBtn14Click(s); };
    Edit3->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { Edit3MouseMove(s, sh, x, y); };
    CheckBox4->OnClick = [this](TObject* s) { CheckBox4Click(s); };
    CheckBox5->OnClick = [this](TObject* s) { CheckBox5Click(s); };
    ComboBox1->OnChange = [this](TObject* s) { ComboBox1Change(s); };
    ComboBox2->OnClick = [this](TObject* s) { ComboBox2Click(s); };
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    BitBtn4->OnClick = [this](TObject* s) { BitBtn4Click(s); };
    BitBtn5->OnClick = [this](TObject* s) { BitBtn5Click(s); };
    BitBtn6->OnClick = [this](TObject* s) { BitBtn6Click(s); };
    BitBtn7->OnClick = [this](TObject* s) { BitBtn7Click(s); };
    BitBtn8->OnClick = [this](TObject* s) { BitBtn8Click(s); };
    ScrollBox1->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) {
        ScrollBox1MouseMove(s, sh, x, y);
    };
    Image1->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        Image1MouseDown(s, b, sh, x, y);
    };
    Image2->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        Image2MouseDown(s, b, sh, x, y);
    };
    Image2->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { Image2MouseMove(s, sh, x, y); };
    Image2->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        Image2MouseUp(s, b, sh, x, y);
    };
    Image3->OnClick = [this](TObject* s) { Image3Click(s); };
    Image3->OnDblClick = [this](TObject* s) { Image3DblClick(s); };
    Image3->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        Image3MouseDown(s, b, sh, x, y);
    };
    Image3->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { Image3MouseMove(s, sh, x, y); };
    Image3->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        Image3MouseUp(s, b, sh, x, y);
    };
}

bool TForm1::CreateWorkBitmaps() {
    // Makes all eight bitmaps or none of them. On any failure the ones already made are released
    // and WorkBitmapsCreated stays false, which FormShow checks.
    std::unique_ptr<TBitmap>* const slots[] = {
        &FState.PhotoBitmap,       &FState.SheetBitmap,    &FState.WorkBitmap, &FState.RotatedBitmap,
        &FState.SquarePhotoBitmap, &FState.PristineBitmap, &FState.ViewBitmap, &FState.BackgroundBitmap};
    try {
        for (std::unique_ptr<TBitmap>* slot : slots) {
            auto bitmap = std::make_unique<TBitmap>();
            // Each bitmap is sized and given 24-bit format before it is stored, so a failure part
            // way leaves its slot empty rather than half made.
            bitmap->SetSize(FWorkBitmapSide, FWorkBitmapSide);
            bitmap->SetPixelFormat(pf24bit);
            *slot = std::move(bitmap);  // noted as created only once it exists
        }
    } catch (const std::exception&) {
        ReleaseWorkBitmaps();
        return false;
    }
    FState.WorkBitmapsCreated = true;
    return true;
}

void TForm1::ReleaseWorkBitmaps() {
    // The last created first.
    std::unique_ptr<TBitmap>* const slots[] = {
        &FState.BackgroundBitmap, &FState.ViewBitmap, &FState.PristineBitmap, &FState.SquarePhotoBitmap,
        &FState.RotatedBitmap,    &FState.WorkBitmap, &FState.SheetBitmap,    &FState.PhotoBitmap};
    // Resetting an empty slot does nothing. This lets the call follow a partial CreateWorkBitmaps
    // and run again in the destructor.
    for (std::unique_ptr<TBitmap>* slot : slots) slot->reset();
    FState.WorkBitmapsCreated = false;
}

void TForm1::FormCreate(TObject* /*Sender*/) {
    // The window accepts dropped files, and Dispatch routes WM_DROPFILES to WMDropFiles.
    DragAcceptFiles(Handle(), TRUE);
    FState.StartingUp = true;
    FState.ZoomPercent = 100;
    // Held at this size until the window has been shown.
    SetBounds(Left(), Top(), 1024, 755);
    SetCaption(kProductName);
    // The caption is set first so that the message title can be read back from it.
    FState.MessageTitle = Caption();

    // Without the bitmaps FormCreate returns early, so the layout, the folders and BatchList stay
    // unset.
    if (!CreateWorkBitmaps()) {
        Application->MessageBox(kOutOfMemoryText, kOutOfMemoryTitle, MB_OK);
        // Nothing below can work without the bitmaps, folders, layout and batch list, so the program
        // ends here instead of offering a window whose every command would fail.
        Application->Terminate();
        return;
    }

    FState.ZoomPercent = FState.PrevZoomPercent = 100;
    // The view side is taken from Image1's height, which is 520 as built.
    FState.ViewSide = Image1->Height();
    Image1->SetBounds(0, 0, Image1->Width(), Image1->Height());
    Image2->SetBounds(0, 0, Image2->Width(), Image2->Height());
    FState.MouseDragging = false;
    FState.Busy = false;
    FState.PhotoPath.clear();

    // The program folder and the photo folder both start as the folder of the program file;
    // FormShow makes it the current directory.
    FState.AppFolder = ExtractFilePath(ProgramFilePath());
    FState.PhotoFolder = FState.AppFolder;

    // The records are cleared and then filled with the built-in layout, so a layout is in place
    // before any file is chosen.
    ClearLayoutRecords(FState.PaperInfo, kPaperRecordCount, FState.LayoutInfo, kMaxSlots);
    SetBuiltInLayout(FState.PaperInfo[0], FState.LayoutInfo, FState.HaarTop, FState.HaarBottom);

    ComboBox2->Clear();
    TStringList files;
    ListLayoutFiles(&files);
    // An empty first item comes before the layout files, which are listed without folder or
    // extension; a file A4.txt shows as A4. ItemIndex -1 leaves nothing selected.
    ComboBox2->Items().Add("");
    for (int i = 0; i < files.Count(); ++i)
        ComboBox2->Items().Add(ChangeFileExt(ExtractFileName(files[i]), ""));
    ComboBox2->SetItemIndex(-1);

    FState.BatchList = std::make_unique<TStringList>();
}

void TForm1::FormShow(TObject* /*Sender*/) {
    // WorkBitmapsCreated is false only when FormCreate could not make the bitmaps.
    if (!FState.WorkBitmapsCreated) return;  // start-up failed and the program is ending
    ResizeFrame->SetControl(nullptr);
    // The slot limits come from the layout that FormCreate installed.
    ComputeSlotLimits();
    // Every work button starts disabled, and then only new and choose-photo are enabled again.
    SetWorkButtonsEnabled(false);
    BitBtn1->SetEnabled(true);
    BitBtn2->SetEnabled(true);
    // The trailing delimiter is removed before the folder is passed to the API call.
    SetCurrentDirectoryA(ExcludeTrailingPathDelimiter(FState.AppFolder).c_str());
    FState.StartingUp = false;
}

void TForm1::Dispatch(TMessage& Message) {
    // Dropped files are handled here and never passed to the inherited dispatch.
    if (Message.Msg == WM_DROPFILES) {
        WMDropFiles(Message);
        return;
    }
    TForm::Dispatch(Message);
}

void TForm1::ResetWorkspace() {
    // Whatever batch photo was being made ahead is not wanted any more.
    Prefetch.Cancel();
    // The scroll positions are reset and pending messages processed before the images are moved
    // back.
    ScrollBox1->HorzScrollBar()->SetPosition(0);
    ScrollBox1->VertScrollBar()->SetPosition(0);
    ScrollBox1->Repaint();
    Application->ProcessMessages();

    // Setting the images' own sizes at 0,0 moves them back to the scroll box origin.
    Image1->SetBounds(0, 0, Image1->Width(), Image1->Height());
    Image2->SetBounds(0, 0, Image2->Width(), Image2->Height());
    TCanvas* view = Image1->Canvas();
    view->Brush()->SetStyle(bsSolid);
    view->Brush()->SetColor(clBlack);
    view->FillRect(Rect(0, 0, Image1->Width(), Image1->Height()));
    TCanvas* swatch = Image4->Canvas();
    swatch->Brush()->SetStyle(bsSolid);
    swatch->Brush()->SetColor(clWhite);
    swatch->FillRect(Rect(0, 0, Image4->Width(), Image4->Height()));
    Edit1->Clear();

    ComboBox1->SetItemIndex(0);
    FState.ZoomPercent = FState.PrevZoomPercent = 100;

    if (Form3 != nullptr) {
        TImage* preview = Form3->Image1;
        preview->SetTransparent(false);
        TCanvas* canvas = preview->Canvas();
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(clWhite);
        canvas->FillRect(Rect(0, 0, preview->Width(), preview->Height()));
    }

    // Every work bitmap except the background shrinks back to 10 by 10 at 24 bits. Null slots are
    // skipped, which covers a start-up whose bitmaps were never made.
    for (TBitmap* bitmap : {FState.PhotoBitmap.get(), FState.SheetBitmap.get(), FState.WorkBitmap.get(),
                            FState.RotatedBitmap.get(), FState.SquarePhotoBitmap.get(),
                            FState.PristineBitmap.get(), FState.ViewBitmap.get()}) {
        if (bitmap == nullptr) continue;
        bitmap->SetSize(10, 10);
        bitmap->SetPixelFormat(pf24bit);
    }

    // The frame is detached before its target, Image3, is hidden.
    ResizeFrame->SetControl(nullptr);
    Image1->SetVisible(false);
    Image3->SetVisible(false);

    // The slot cursor, rotation and tilt go back to zero, and the rotation box shows 0 to match.
    FState.SlotCursor = 0;
    FState.RotationTenths = 0;
    Edit4->SetText("0");
    FState.TiltTenths = 0;

    SetWorkButtonsEnabled(false);
    // The sheet button is switched off and its caption restored.
    BitBtn3->SetEnabled(false);
    BitBtn3->SetCaption("シート作成");
    ShowMemoryStatus();

    FState.BatchMode = false;
    BitBtn10->SetVisible(false);
    CheckBox3->SetVisible(false);
    CheckBox4->SetVisible(false);
    CheckBox3->SetChecked(false);
    CheckBox4->SetChecked(false);
    CheckBox5->SetEnabled(false);

    FState.AbortRequested = false;
    FState.PickingBackColor = false;
    FState.BatchIndex = 0;
    // A known state, also under the photo dialog's hold on the flag: the photo it opens next is opened and
    // recognised with the flag clear.
    FState.Busy = false;
}

void TForm1::SetWorkButtonsEnabled(bool On) {
    // "新規作成" stays usable at all times.
    if (On) BitBtn1->SetEnabled(true);
    for (TControl* control :
         std::initializer_list<TControl*>{BitBtn2, BitBtn3, BitBtn4, BitBtn5, BitBtn6, BitBtn7, BitBtn8,
                                          BitBtn9, ComboBox1, CheckBox5, SpeedButton1})
        control->SetEnabled(On);
}

void TForm1::BitBtn1Click(TObject* /*Sender*/) {
    // Refused while a long operation runs: resetting under it would pull its bitmaps and state away.
    // A batch is stopped with "中断" instead.
    if (FState.Busy) return;
    // The frame is detached and the photo path cleared before the reset, which detaches the frame
    // once more.
    ResizeFrame->SetControl(nullptr);
    FState.PhotoPath.clear();
    ResetWorkspace();
    BitBtn1->SetEnabled(true);
    BitBtn2->SetEnabled(true);
}

void TForm1::BitBtn14Click(TObject* /*Sender*/) { Close(); }

// Shows the settings window without waiting for it to close.
void TForm1::BitBtn16Click(TObject* /*Sender*/) { Form2->Show(); }

void TForm1::CheckBox4Click(TObject* /*Sender*/) {
    // Checking this box turns off recognition on load in the settings window; unchecking it does
    // not turn recognition back on.
    if (CheckBox4->Checked() && Form2 != nullptr) Form2->SetRecogniseOnLoad(false);
}

// These handlers are bound in BuildControls and do nothing.
void TForm1::Image3Click(TObject* /*Sender*/) {}
void TForm1::Image3DblClick(TObject* /*Sender*/) {}
void TForm1::FormMouseMove(TObject* /*Sender*/, TShiftState /*Shift*/, int /*X*/, int /*Y*/) {}
void TForm1::ScrollBox1MouseMove(TObject* /*Sender*/, TShiftState /*Shift*/, int /*X*/, int /*Y*/) {}
void TForm1::Edit3MouseMove(TObject* /*Sender*/, TShiftState /*Shift*/, int /*X*/, int /*Y*/) {}

// Resolved again on every call from the save-folder box text, with the program folder given as
// well.
std::string TForm1::SaveFolder() { return sheet::ResolvedSaveFolder(Edit3->Text(), FState.AppFolder); }

// Built from the resolved save folder and the photo folder.
std::string TForm1::OutputBase() { return sheet::OutputBase(SaveFolder(), FState.PhotoFolder); }

void TForm1::ComputeSlotLimits() {
    // Recomputed from the current layout and its photo count; FormShow calls it at start.
    FState.Limits = ComputeSlotLimitsOf(FState.LayoutInfo, FState.PaperInfo[0].photo_ct);
}
