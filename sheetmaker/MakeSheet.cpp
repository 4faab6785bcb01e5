// The make-sheet command: one photo framed in the view onto the print sheet, or, in an automatic folder
// batch, one photo after the other until the list ends or the operator stops it.

#include "BatchFlow.h"
#include "BusyScope.h"
#include "Buttons.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Graphics.h"
#include "Jpeg.h"
#include "LayoutPaths.h"
#include "ReadingLimits.h"
#include "ResultCodes.h"
#include "SheetNames.h"
#include "StdCtrls.h"
#include "StringList.h"
#include "SysUtils.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "WinApi.h"

void TForm1::BitBtn3Click(TObject* Sender) {
    if (FState.Busy) return;
    BusyScope busy(FState.Busy);
    FState.AbortRequested = false;
    MakeSheetPress(Sender);
}

void TForm1::MakeSheetPress(TObject* Sender) {
    FState.NameListRefused.clear();
    if (FileExists(ErrorLogPath())) AppendErrorLog(this, batch::LogSeparatorLine(DateTimeToStr(Now())));

    LoadBackgroundPicture();

    if (FState.BatchMode && CheckBox3->Checked() && Form2->RecogniseOnLoad()) {
        BitBtn11->Show();
        // "中断" goes with the loop, also when an error escapes it (a sheet too large for a bitmap).
        try {
            RunAutomaticLoop(Sender);
        } catch (...) {
            BitBtn11->Hide();
            throw;
        }
        BitBtn11->Hide();
    } else {
        AddPhotoToSheet(Sender);
    }

    if (CheckBox2->Checked()) {
        const std::string folder = batch::FolderToOpen(SaveFolder(), FState.PhotoFolder, DirectoryExists);
        ShellExecuteA(Handle(), "open", folder.c_str(), nullptr, nullptr, SW_SHOWDEFAULT);
    }
}

void TForm1::RunAutomaticLoop(TObject* Sender) {
    for (;;) {
        // The pump is where "中断" and unticking "自動連続処理を行う" reach the loop.
        Application->ProcessMessages();
        if (AddPhotoToSheet(Sender) != result::Ok) return;
        if (!CheckBox3->Checked()) return;
        if (FState.AbortRequested) {
            Application->MessageBox("中断しました。", FState.MessageTitle, MB_OK);
            return;
        }
        if (FState.BatchIndex >= FState.BatchList->Count()) return;
    }
}

void TForm1::LoadBackgroundPicture() {
    const std::string path = BackgroundImagePath(FState.AppFolder, FState.PaperInfo[0].bg_img_name);
    // A missing picture keeps whatever the last press loaded.
    if (path.empty() || !FileExists(path)) return;

    FState.BackgroundBitmap->SetPixelFormat(pf24bit);
    FState.BackgroundBitmap->SetSize(1, 1);
    // A picture that cannot be decoded stays 1 x 1, which the composition does not draw. One refused
    // before decoding (too large, a FIFO or a device, no memory) is named, since the sheet then lacks it.
    const batch::BackgroundKind kind = batch::BackgroundKindOf(path);
    if (kind == batch::BackgroundKind::Other) {
        Application->MessageBox("背景画像には.jpgまたは.bmpファイルを指定してください。", FState.MessageTitle,
                                MB_OK);
        FState.BackgroundBitmap->SetPixelFormat(pf24bit);
        return;
    }
    try {
        const std::string bytes = ReadFileBytes(path, reading::kMaxBackgroundBytes);
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        if (kind == batch::BackgroundKind::Jpeg) {
            TJPEGImage jpeg;
            jpeg.LoadFromBytes(data, bytes.size());
            jpeg.AssignTo(FState.BackgroundBitmap.get());
        } else {
            FState.BackgroundBitmap->LoadFromBytes(data, bytes.size());
        }
    } catch (const std::exception& e) {
        FState.BackgroundBitmap->SetSize(1, 1);
        if (reading::IsRefusal(e))
            Application->MessageBox(Format("背景画像「%s」が読込めませんでした。\n%s", path.c_str(),
                                           ReadFailureReason(e).c_str()),
                                    FState.MessageTitle, MB_OK);
    }
    FState.BackgroundBitmap->SetPixelFormat(pf24bit);
}

int TForm1::AddPhotoToSheet(TObject* Sender) {
    // Every step holds the workspace from its start, not only the press's first: a drop, a skip or a turn
    // at one of its pumps would pull the photo and the sheet from under it. It lets go before the
    // recognition and at its end, so the loop's commands still get in between the steps.
    FState.Busy = true;
    const PAPAER_INFO& paper = FState.PaperInfo[0];
    // The list is used up and its partial sheet could not be saved: a press saves that sheet, composing
    // nothing again, so no person appears on it more often than the layout gives.
    if (FState.BatchMode && FState.BatchIndex >= FState.BatchList->Count() &&
        batch::PartialSheetDue(FState.SlotCursor, paper.photo_ct_per_person, paper.photo_ct))
        return FinishBatchList(Sender);
    // Only a photo that loaded is ever composed (a photo that failed to load leaves PhotoPath empty).
    if (FState.PhotoPath.empty()) return EndSheetStep(false, result::NoPhoto);
    // The automatic loop does not compose a photo with a frame its recognition could not fit for want of
    // memory (said already): it stops at the photo, which a new recognition or "スキップ" takes up again.
    if (FState.RecognitionOutOfMemory && FState.BatchMode && CheckBox3->Checked() && Form2->RecogniseOnLoad())
        return EndSheetStep(true, result::NoPhotoMemory);
    // Nor a photo whose recognition could not write its files: its frame was never fitted, and the box has
    // named the file. A silent batch passes over it, as over a crop it refuses; otherwise the loop stops
    // at it.
    const bool unfitted =
        FState.RecognitionNotWritten && FState.BatchMode && CheckBox3->Checked() && Form2->RecogniseOnLoad();
    if (unfitted && !SilentBatch()) return EndSheetStep(true, result::NotWritten);

    Form3->Show();
    SetWorkButtonsEnabled(false);
    if (!CheckBox4->Checked()) {
        FState.RotationTenths = 0;
        Edit4->SetText("0");
    }

    const batch::CropSource crop = batch::MapCropFrame(
        Image3->Left() + ScrollBox1->HorzScrollBar()->Position(),
        Image3->Top() + ScrollBox1->VertScrollBar()->Position(), Image3->Width(), Image3->Height(),
        Image1->Width(), FState.SquarePhotoBitmap->Width(), FState.SquarePhotoBitmap->Height());
    FState.PhotoBitmap->SetPixelFormat(pf24bit);
    // A frame cut at the right or bottom edge has its remaining part stretched to the full crop.
    const TRect whole = Rect(0, 0, crop.W, crop.H), source = Rect(crop.X, crop.Y, crop.Right, crop.Bottom);
    const bool cropped = MakingBitmaps([&] {
        if (crop.Right > crop.X && crop.Bottom > crop.Y) {
            // The copy writes every pixel: the crop goes into the last crop's storage, and the photo's
            // pixels, which the untouched copy shares, are let go.
            CropStorage.SetPixelFormat(pf24bit);
            CropStorage.SetSizeForOverwrite(crop.W, crop.H);
            CropStorage.Canvas()->CopyRect(whole, FState.SquarePhotoBitmap->Canvas(), source);
            FState.PhotoBitmap->SwapPixels(CropStorage);
            CropStorage.Assign(nullptr);
        } else {
            // Wholly outside the square: the crop keeps the photo's top left and is white beyond it.
            FState.PhotoBitmap->SetSize(crop.W, crop.H);
            FState.PhotoBitmap->Canvas()->CopyRect(whole, FState.SquarePhotoBitmap->Canvas(), source);
        }
    });
    if (!cropped) {
        // No room for the crop (said already): the photo stays for another press.
        SetWorkButtonsEnabled(true);
        return EndSheetStep(true, result::NoSheetMemory);
    }
    ShowMemoryStatus();

    const int composed = unfitted ? result::CropRefused : ComposeSheet(Sender);
    // Slots are taken only by a photo that was drawn into them: a refused crop or a sheet that could not
    // be written leaves the cursor where it was, so no slot stays empty and the sheet can be saved again.
    if (composed == result::Ok)
        FState.SlotCursor =
            batch::NextSlotCursor(FState.SlotCursor, paper.photo_ct_per_person, paper.photo_ct);

    SetWorkButtonsEnabled(true);
    ShowMemoryStatus();

    // A crop refused without a question belongs to a silent automatic batch, which passes over the photo;
    // any other failure keeps the photo in the workspace for the operator and stops the loop.
    const bool passOver = composed == result::CropRefused && SilentBatch();
    if (composed != result::Ok && !passOver) return EndSheetStep(true, composed);

    if (FState.BatchMode) {
        const int next = OpenNextBatchEntry();
        // Memory ran out opening the next photo (said already): the batch stops there, its sheet in
        // progress kept for the steps still to come.
        if (next == result::NoPhotoMemory) return EndSheetStep(false, next);
        if (next != result::Ok) return FinishBatchList(Sender);
    }
    return EndSheetStep(true, result::Ok);
}

int TForm1::EndSheetStep(bool PressAgain, int Result) {
    BitBtn3->SetEnabled(PressAgain);
    if (PressAgain) BitBtn3->SetFocus();
    // Each step lets go of the flag its press took: between the steps of the automatic loop the window's
    // commands are not locked out.
    FState.Busy = false;
    return Result;
}

int TForm1::FinishBatchList(TObject* Sender) {
    const PAPAER_INFO& paper = FState.PaperInfo[0];
    if (batch::PartialSheetDue(FState.SlotCursor, paper.photo_ct_per_person, paper.photo_ct)) {
        std::string path;
        const int saved = SaveIndexSheet(Sender, path);
        // Not saved: no success box; the sheet and the cursor stay, and the button stays usable for the
        // press that saves it once the folder can take it.
        if (saved != result::Ok) return EndSheetStep(true, saved);
        StatusBar1->Panels()->Items(0)->SetText("保存しました。:" + path);
        // The sheet is written: a later photo starts a new one rather than writing this one again.
        FState.SlotCursor = 0;
    }
    Application->MessageBox("保存しました。", FState.MessageTitle, MB_OK);
    return EndSheetStep(false, result::Ok);
}
