// Photo intake of the main window: the photo dialog, dropped photos and folders, the folder batch list
// with its skip rule, and the skip and abort buttons.

#include <memory>
#include <vector>

#include "BatchFlow.h"
#include "BusyScope.h"
#include "Buttons.h"
#include "ComCtrls.h"
#include "Dialogs.h"
#include "FaceFrame.h"
#include "Forms.h"
#include "LayoutPaths.h"
#include "Messages.h"
#include "ResultCodes.h"
#include "SheetNames.h"
#include "StdCtrls.h"
#include "StringList.h"
#include "SysUtils.h"
#include "TResizeCtrl.h"
#include "Unit1.h"
#include "Unit2.h"
#include "WinApi.h"

void TForm1::BitBtn2Click(TObject* Sender) {
    OpenPictureDialog1->SetOptions({ofFileMustExist, ofEnableSizing});
    OpenPictureDialog1->SetTitle("写真画像の選択");
    OpenPictureDialog1->SetInitialDir(FState.PhotoFolder);
    // A dialog cancelled while another operation holds the busy flag leaves the flag to that operation.
    if (OpenPictureDialog1->Execute() && OpenPictureDialog1->Files().Count() == 1) {
        const std::string file = OpenPictureDialog1->FileName();
        FState.PhotoFolder = ExtractFilePath(file);
        if (FState.Busy) return;
        BusyScope busy(FState.Busy);
        ResetWorkspace();
        OpenSinglePhoto(file);
    }
    ShowMemoryStatus();
}

void TForm1::OpenSinglePhoto(const std::string& Path) {
    CheckBox4->Hide();
    if (OpenPhoto(Path, true) != result::Ok) {
        // Nothing to recognise or compose: the work controls stay off as the reset left them, and another
        // photo can be picked.
        BitBtn2->SetEnabled(true);
        return;
    }
    if (Form2->RecogniseOnLoad()) BitBtn9->Click();
}

void TForm1::WMDropFiles(TMessage& Message) {
    const auto drop = reinterpret_cast<HDROP>(Message.WParam);
    const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    SetForegroundWindow(Application->Handle());
    std::unique_ptr<TStringList> names(new TStringList);
    std::string last;
    for (UINT i = 0; i < count; ++i) {
        // Each name is read whole: a path cut at a fixed buffer size would name another file or folder.
        std::vector<char> buffer(DragQueryFileA(drop, i, nullptr, 0) + 1, '\0');
        DragQueryFileA(drop, i, buffer.data(), static_cast<UINT>(buffer.size()));
        last = buffer.data();
        names->Add(last);
    }
    POINT point;
    const bool inClient = DragQueryPoint(drop, &point) != 0;
    DragFinish(drop);

    if (batch::IsDroppedPhotoName(last)) {
        if (FState.Busy) return;
        ResizeFrame->SetControl(nullptr);
        FState.PhotoPath.clear();
        ResetWorkspace();
        FState.PhotoFolder = ExtractFilePath(last);
        StatusBar1->Panels()->Items(0)->SetText(batch::SinglePhotoText());
        OpenSinglePhoto(last);
        // The reset cleared the flag before the photo was opened; the drop ends with it clear.
        FState.Busy = false;
        return;
    }
    if (names->Count() == 0 || !inClient) return;

    const bool onSaveFolder = point.x >= Edit3->Left() && point.x <= Edit3->Left() + Edit3->Width() &&
                              point.y >= Edit3->Top() && point.y <= Edit3->Top() + Edit3->Height();
    if (onSaveFolder) {
        Edit3->SetText(batch::DroppedSaveFolder(names->Strings(0), DirectoryExists));
        return;
    }
    if (FState.Busy) return;

    std::unique_ptr<TStringList> found(new TStringList);
    ScanDroppedFolders(names.get(), found.get());
    FState.BatchList->Assign(*found);
    ResizeFrame->SetControl(nullptr);
    FState.PhotoPath.clear();
    ResetWorkspace();
    if (FState.JpegCount > 0) {
        PassOverSheetedEntries();
        if (FState.BatchIndex >= FState.BatchList->Count()) {
            FState.BatchIndex = 0;
            Application->MessageBox(
                "このフォルダ内の画像は全て処理済みです。\n"
                "上書きする場合には[設定]画面の「同名のファイルは上書きしない」のチェックを外して下さい。",
                FState.MessageTitle, MB_OK | MB_ICONINFORMATION);
        } else {
            FState.BatchMode = true;
            const int opened = OpenBatchEntry(true);
            if (opened == result::Ok) {
                if (Form2->RecogniseOnLoad()) BitBtn9->Click();
                if (FState.JpegCount > 1) {
                    BitBtn10->Show();
                    CheckBox3->Show();
                    CheckBox4->Show();
                }
            } else {
                // Not one photo loads, or memory ran out (said already): no batch, nothing to recognise or
                // compose.
                FState.BatchMode = false;
                FState.BatchIndex = 0;
                if (opened != result::NoPhotoMemory)
                    Application->MessageBox(Format("このフォルダ内の画像は読み込めませんでした。\n"
                                                   "読み込めなかった画像はエラーログに記録しました。\n%s",
                                                   ErrorLogPath().c_str()),
                                            FState.MessageTitle, MB_OK | MB_ICONWARNING);
            }
        }
    }
    StatusBar1->Panels()->Items(0)->SetText(
        batch::FolderCountsText(FState.SubfolderCount, FState.FileCount, FState.JpegCount));
    // As after a single photo: the drop ends with the flag clear.
    FState.Busy = false;
}

void TForm1::ScanDroppedFolders(TStrings* Names, TStrings* Output) {
    if (Names->Count() == 0) return;
    ScanFolder(Names->Strings(0), Output);
}

bool TForm1::ScanFolder(const std::string& Folder, TStrings* Output) {
    FState.SubfolderCount = 0;
    FState.FileCount = 0;
    FState.JpegCount = 0;
    std::unique_ptr<TStringList> listed(new TStringList);
    ListFolderEntries(Folder, listed.get());
    Output->AddStrings(*listed);
    return true;
}

void TForm1::ListFolderEntries(const std::string& Folder, TStrings* List) {
    const std::string prefix = FolderWithSeparator(Folder);
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA((prefix + "*.*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = entry.cFileName;
        if (name == "." || name == "..") continue;
        // Sub-folders are counted, never entered.
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            ++FState.SubfolderCount;
            continue;
        }
        ++FState.FileCount;
        if (batch::IsBatchPhotoName(name)) {
            List->Add(prefix + name);
            ++FState.JpegCount;
        }
    } while (FindNextFileA(find, &entry));
    FindClose(find);
}

void TForm1::PassOverSheetedEntries() {
    const PAPAER_INFO& paper = FState.PaperInfo[0];
    if (!batch::SkipRuleApplies(Form2->KeepExistingSheets(), paper.photo_ct_per_person, paper.photo_ct))
        return;
    FState.BatchIndex = batch::FirstEntryWithoutSheet(*FState.BatchList, FState.BatchIndex,
                                                      sheet::SheetFolder(SaveFolder(), FState.PhotoFolder),
                                                      FileExists, SameFile);
}

int TForm1::OpenBatchEntry(bool Recentre) {
    for (;;) {
        PassOverSheetedEntries();
        if (FState.BatchIndex >= FState.BatchList->Count()) return result::NoPhoto;
        const int opened = OpenPhoto(FState.BatchList->Strings(FState.BatchIndex), Recentre);
        // A want of memory is no fault of the photo: it is neither logged nor passed over.
        if (opened == result::Ok || opened == result::NoPhotoMemory) return opened;
        PassOverUnreadableEntry(FState.BatchList->Strings(FState.BatchIndex));
        ++FState.BatchIndex;
    }
}

void TForm1::PassOverUnreadableEntry(const std::string& Entry) {
    // Gone, cut off, a FIFO or a link that leads nowhere: the operator learns of it from the log and the
    // status bar, and the batch goes on with the next photo.
    AppendErrorLog(this, face::ErrorLogLine(DateTimeToStr(Now()), batch::kUnreadableEntryKind, Entry));
    StatusBar1->Panels()->Items(2)->SetText(batch::UnreadableEntryStatus(Entry));
    Application->ProcessMessages();
}

int TForm1::OpenNextBatchEntry() {
    ++FState.BatchIndex;
    if (FState.BatchIndex < FState.BatchList->Count() && !CheckBox4->Checked()) {
        FState.RotationTenths = 0;
        Edit4->SetText("0");
    }
    const int opened = OpenBatchEntry(!CheckBox4->Checked());
    if (opened == result::NoPhotoMemory) {
        // It stays the next photo: "スキップ" tries it again.
        --FState.BatchIndex;
        return opened;
    }
    if (opened != result::Ok) return opened;
    if (Form2->RecogniseOnLoad()) {
        // The flag of the press or the skip that opened the photo is let go: the recognition takes it itself
        // and refuses to run while it is set.
        FState.Busy = false;
        DetectFaceWithRetry(this);
        // Not composed with a frame the recognition could not fit; it stays the next photo.
        if (FState.RecognitionOutOfMemory) {
            --FState.BatchIndex;
            return result::NoPhotoMemory;
        }
    }
    return result::Ok;
}

void TForm1::BitBtn10Click(TObject* Sender) {
    if (FState.Busy) return;
    BusyScope busy(FState.Busy);
    if (!FState.BatchMode) return;
    const int opened = OpenNextBatchEntry();
    if (opened == result::Ok) return;
    // Nothing to compose; the button stays while photos are left.
    BitBtn3->SetEnabled(false);
    if (opened != result::NoPhotoMemory) BitBtn10->Hide();
}

void TForm1::BitBtn11Click(TObject* Sender) {
    FState.AbortRequested = true;
    // The batch stops after this step: a photo being made ahead stops at once instead of being waited for.
    Prefetch.Cancel();
}
