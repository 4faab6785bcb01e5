// The layout-file reader of the main window and the two ways of choosing a layout file.

#include <memory>

#include "Dialogs.h"
#include "Forms.h"
#include "IniFiles.h"
#include "LayoutCheck.h"
#include "LayoutFileReading.h"
#include "LayoutPaths.h"
#include "ReadingLimits.h"
#include "StdCtrls.h"
#include "StringList.h"
#include "SysUtils.h"
#include "Unit1.h"
#include "WinApi.h"

namespace {
const char* const kLayoutBoxTitle = "レイアウトファイル";

// The chooser names a file without its extension; find the one whose ".ini" is written in other letters.
std::string FindChooserFile(const std::string& Folder, const std::string& Item) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((Folder + "*.ini").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return std::string();
    std::string path;
    do {
        const std::string name = found.cFileName;
        if (IsChooserItemFile(name, Item) && FileExists(Folder + name)) {
            path = Folder + name;
            break;
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return path;
}
}  // namespace

bool TForm1::ReadLayoutFile(const std::string& Path) {
    FState.LayoutRefusal.clear();
    if (Path.empty() || !FileExists(Path)) return false;

    // Read into a copy of the layout in force and take it over only when it can be used; slots beyond
    // the new slot count keep what they held.
    auto layout = std::make_unique<LayoutRecordSet>();
    layout->Paper = FState.PaperInfo[0];
    std::copy(FState.LayoutInfo, FState.LayoutInfo + kMaxSlots, layout->Slots);
    layout->HaarTop = FState.HaarTop;
    layout->HaarBottom = FState.HaarBottom;
    // Special files, files over the profile limit and a lack of memory are refused with their reason.
    try {
        const TIniFile ini(Path, ReadFileBytes(Path, IniFileMaxBytes));
        ReadLayoutRecords(ini, *layout);
    } catch (const std::exception& e) {
        FState.LayoutRefusal = ReadFailureReason(e);
        return false;
    }
    FState.LayoutRefusal = FindLayoutProblem(*layout);
    if (!FState.LayoutRefusal.empty()) return false;

    FState.PaperInfo[0] = layout->Paper;
    std::copy(layout->Slots, layout->Slots + kMaxSlots, FState.LayoutInfo);
    FState.HaarTop = layout->HaarTop;
    FState.HaarBottom = layout->HaarBottom;
    ComputeSlotLimits();
    return true;
}

int TForm1::EndsWithBackslash(const std::string& Path) { return PathEndsWithSeparator(Path); }

int TForm1::ListLayoutFiles(TStrings* List) {
    const std::string folder = FolderWithSeparator(FState.AppFolder);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*.ini").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    int count = 0;
    auto* sorted = dynamic_cast<TStringList*>(List);
    do {
        const std::string name = found.cFileName;
        // Folders whose names match are listed too; choosing one does nothing.
        if (IsLayoutNamePassedOver(name)) continue;
        List->Add(folder + name);
        ++count;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    if (sorted) sorted->Sort();
    return count;
}

void TForm1::ComboBox2Click(TObject* Sender) {
    const std::string item = ComboBox2->Text();
    std::string path = FState.AppFolder + item + ".ini";
    if (!FileExists(path)) path = FindChooserFile(FState.AppFolder, item);
    if (path.empty()) return;
    if (ReadLayoutFile(path)) {
        Application->MessageBox(path + "を正常に読込みました。", kLayoutBoxTitle, MB_OK);
        return;
    }
    std::string text = path + "が正常に読込めませんでした。";
    if (!FState.LayoutRefusal.empty()) text += "\n" + FState.LayoutRefusal;
    Application->MessageBox(text, kLayoutBoxTitle, MB_OK);
}

std::string TForm1::SelectLayoutFile() {
    OpenDialog1->SetOptions({ofHideReadOnly, ofPathMustExist, ofFileMustExist, ofEnableSizing});
    OpenDialog1->SetTitle("レイアウト設定ファイルの読み込み");
    OpenDialog1->SetInitialDir(FState.AppFolder + "Frame/");
    OpenDialog1->SetFilter("レイアウト設定ファイル (*.ini)|*.ini");
    OpenDialog1->SetFilterIndex(1);
    // Only a file named exactly "*.ini" is taken; anything else opens the dialog again.
    for (;;) {
        if (!OpenDialog1->Execute()) return std::string();
        if (OpenDialog1->Files().Count() == 1 && HasLayoutFileExtension(OpenDialog1->FileName()))
            return OpenDialog1->FileName();
    }
}

void TForm1::LoadLayoutByDialog() {
    const std::string path = SelectLayoutFile();
    if (path.empty()) return;
    // A layout read in is reported by nothing; a refused one says why.
    if (!ReadLayoutFile(path) && !FState.LayoutRefusal.empty())
        Application->MessageBox(path + "が正常に読込めませんでした。\n" + FState.LayoutRefusal,
                                kLayoutBoxTitle, MB_OK);
}
