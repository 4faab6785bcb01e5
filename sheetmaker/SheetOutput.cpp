// What follows the photos on a sheet: captions, trimmed copies, saving a full sheet, the preview and
// the status report.

#include "CaptionText.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Graphics.h"
#include "JpegOutput.h"
#include "ReadingLimits.h"
#include "ResultCodes.h"
#include "SheetGeometry.h"
#include "SheetNames.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "WinApi.h"

namespace {
const char* const kSaved = "保存しました。";

// True, after saying so, when Path leads to the photo itself: an output never replaces its photo. The
// files are compared, not the spellings: a relative or linked save folder can name the photo's own.
bool IsThePhotoItself(const std::string& Path, const std::string& Photo, const char* Output,
                      const std::string& Title) {
    if (!SameFile(Path, Photo)) return false;
    Application->MessageBox(
        Format("%sの保存先が元の写真と同じファイルです。\n別の保存先フォルダを指定して下さい。\n%s", Output,
               Path.c_str()),
        Title, MB_OK);
    return true;
}
// Captions are drawn as written: an "&" is a character, not an accelerator mark.
constexpr UINT kCaptionFormat = DT_SINGLELINE | DT_NOPREFIX;
}  // namespace

int TForm1::DrawCaption(int X, int Y, const std::string& Text, int FontHeight) {
    const std::string text = sheet::ClipCaption(Text);
    TCanvas* c = FState.SheetBitmap->Canvas();
    c->Font()->SetHeight(FontHeight);
    c->Font()->SetName(FState.PaperInfo[0].font);
    c->Font()->SetColor(clWindowText);
    c->Font()->SetStyle(0);

    RECT measured(0, 0, 0, 0);
    DrawTextA(c->Handle(), text.c_str(), -1, &measured, kCaptionFormat | DT_CALCRECT);
    const int w = measured.Right - measured.Left;

    c->Brush()->SetStyle(bsClear);
    RECT cell;
    cell.Left = X - w / 2;
    cell.Right = cell.Left + w;
    cell.Top = Y - FontHeight / 2;
    cell.Bottom = cell.Top + FontHeight;
    if (!text.empty()) DrawTextA(c->Handle(), text.c_str(), -1, &cell, kCaptionFormat | DT_LEFT | DT_TOP);
    return result::Ok;
}

void TForm1::LoadNameList(TStringList* Lines) {
    if (FState.PaperInfo[0].text != sheet::kCaptionFileNameList) return;
    const std::string path = ExtractFilePath(FState.PhotoPath) + sheet::kNameListFile;
    if (!FileExists(path)) return;
    try {
        Lines->LoadFromFile(path, reading::kMaxNameListBytes);
    } catch (const std::exception& e) {
        Lines->Clear();
        // An unreadable list passes silently; one refused for its size or kind is named, once a press.
        if (reading::IsRefusal(e) && FState.NameListRefused != path) {
            FState.NameListRefused = path;
            Application->MessageBox(Format("名前リスト「%s」が読込めませんでした。\n%s", path.c_str(),
                                           ReadFailureReason(e).c_str()),
                                    FState.MessageTitle, MB_OK);
        }
    }
}

void TForm1::DrawSlotCaption(int I, const TStringList* NameList) {
    const PAPAER_INFO& paper = FState.PaperInfo[0];
    int x, y;
    sheet::CaptionPoint(FState.LayoutInfo[I], paper.fontsize, x, y);
    const std::string fileName = ExtractFileName(FState.PhotoPath);
    std::string caption;
    if (paper.text == sheet::kCaptionFileNameList) {
        caption = sheet::NameListCaption(*NameList, fileName);
    } else if (paper.text == sheet::kCaptionFileName) {
        caption = sheet::FileNameCaption(fileName);
    } else {
        return;
    }
    if (!caption.empty()) DrawCaption(x, y, caption, paper.fontsize);
}

int TForm1::WriteTrimmedCopy() {
    Application->ProcessMessages();
    // Resolved before its folder is entered: a relative save folder must not name a folder inside itself.
    const std::string path = ExpandFileName(
        sheet::TrimmedCopyPath(SaveFolder(), FState.PhotoFolder, ExtractFileName(FState.PhotoPath)));
    // A photo that lies in a trimmed-copy folder itself is not replaced by its own copy.
    if (IsThePhotoItself(path, FState.PhotoPath, "トリミング画像", FState.MessageTitle))
        return result::NotWritten;
    const std::string folder = ExtractFileDir(path);
    bool written = false;
    std::exception_ptr failure;
    if (SetCurrentDir(folder) || (ForceDirectories(folder) && SetCurrentDir(folder))) {
        try {
            // Written whole beside the target and renamed over it, so a failure keeps an older copy.
            const std::vector<unsigned char> bytes = PhotoFileBytes(*FState.WorkBitmap);
            WriteFileAtomic(path, bytes.data(), bytes.size());
            written = true;
        } catch (const std::exception&) {  // out of memory too
            failure = std::current_exception();
        }
    }
    if (!written) {
        ShowWriteFailure(failure, Format("トリミング画像の保存に失敗しました。\n%s", path.c_str()),
                         FState.MessageTitle);
        return result::NotWritten;
    }
    return result::Ok;
}

int TForm1::SaveSheetFile(TObject* Sender, std::string& Path) {
    // Resolved once, before SaveBitmapAsJpeg enters its folder, so the file checked is the file written.
    Path = ExpandFileName(Path);
    if (IsThePhotoItself(Path, FState.PhotoPath, "シート", FState.MessageTitle)) return result::NotWritten;
    return SaveBitmapAsJpeg(Sender, Path, FState.SheetBitmap.get());
}

int TForm1::SaveIndexSheet(TObject* Sender, std::string& Path) {
    (void)Sender;
    // Resolved before the folder is entered, as for every sheet.
    const std::string prefix = ExpandFileName(sheet::SheetFolder(SaveFolder(), FState.PhotoFolder));
    const int entered = EnterOutputFolder(jpegout::FolderOf(prefix + sheet::IndexSheetName(0)));
    if (entered != result::Ok) return entered;
    // The finished sheet, density and all, takes the first number no file has, and never replaces one: a
    // second window saving into this folder meanwhile keeps its sheet, and this one takes the next number.
    std::exception_ptr failure;
    try {
        const std::vector<unsigned char> bytes = PhotoFileBytes(*FState.SheetBitmap);
        TPendingFile file(prefix + sheet::IndexSheetName(0), bytes.data(), bytes.size());
        Path =
            sheet::ClaimFirstFreeIndexPath(prefix, [&file](const std::string& p) { return file.Claim(p); });
    } catch (const std::exception&) {  // out of memory too
        Path.clear();
        failure = std::current_exception();
    }
    // Also when every number is taken.
    if (Path.empty()) {
        ShowWriteFailure(failure, "保存に失敗しました。", FState.MessageTitle);
        return result::NotWritten;
    }
    return result::Ok;
}

int TForm1::FinishSheet(TObject* Sender) {
    const PAPAER_INFO& paper = FState.PaperInfo[0];
    std::string path;
    if (sheet::IsSheetFull(FState.SlotCursor, paper.photo_ct_per_person, paper.photo_ct)) {
        int saved;
        if (paper.photo_ct_per_person == paper.photo_ct) {
            path = sheet::SheetFolder(SaveFolder(), FState.PhotoFolder) + ExtractFileName(FState.PhotoPath);
            saved = SaveSheetFile(Sender, path);
        } else {
            saved = SaveIndexSheet(Sender, path);
        }
        if (saved != result::Ok) return result::NotWritten;
    }

    // A preview that cannot be made says so; the sheet is composed and saved all the same.
    MakingBitmaps([this] { ShowSheetPreview(); });

    if (!path.empty()) {
        StatusBar1->Panels()->Items(0)->SetText(std::string(kSaved) + ":" + path);
        if (!FState.BatchMode) Application->MessageBox(kSaved, FState.MessageTitle, MB_OK);
    }
    return result::Ok;
}

void TForm1::ShowSheetPreview() {
    if (!Form3 || !Form3->Image1) return;
    TImage* image = Form3->Image1;
    int pw, ph;
    sheet::PreviewSize(FState.SheetBitmap->Width(), FState.SheetBitmap->Height(), image->Height(), pw, ph);
    // A sheet without height, or too narrow to show a pixel, leaves the preview as it was.
    if (pw <= 0 || ph <= 0) return;

    image->SetWidth(pw);
    TBitmap* surface = image->Picture()->Bitmap();
    surface->SetPixelFormat(pf24bit);
    surface->SetSize(pw, ph);

    // Sized first: a sheet exactly as high as the preview is copied without resizing the target.
    FState.WorkBitmap->SetPixelFormat(pf24bit);
    FState.WorkBitmap->SetSize(pw, ph);
    FState.WorkBitmap->SetTransparent(false);
    FState.SheetBitmap->SetTransparent(false);
    if (HighQualityShrink(FState.SheetBitmap.get(), FState.WorkBitmap.get(), pw, ph) == result::Ok) {
        image->Canvas()->Draw(0, 0, FState.WorkBitmap.get());
        return;
    }
    FState.PhotoBitmap->SetPixelFormat(pf24bit);
    FState.PhotoBitmap->SetSize(pw, ph);
    FState.PhotoBitmap->SetTransparent(false);
    FState.PhotoBitmap->Canvas()->StretchDraw(Rect(0, 0, pw, ph), FState.SheetBitmap.get());
    image->Canvas()->Draw(0, 0, FState.PhotoBitmap.get());
}
