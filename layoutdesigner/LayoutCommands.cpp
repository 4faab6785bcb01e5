// "計算", "ファイルに保存" and "入力値読込み": the layout text from the inputs,
// the text to a file, and the inputs back from a file.
#include <algorithm>
#include <memory>
#include <new>

#include "FileNameRules.h"
#include "IniFiles.h"
#include "LayoutCalculation.h"
#include "NumberText.h"
#include "SysUtils.h"
#include "Unit2.h"

namespace {

const char* const kCalculateTitle = "Pelmoraサイズ設定　計算";
const char* const kSaveTitle = "Pelmoraサイズ設定　保存";
const char* const kTitle = "Pelmoraサイズ設定";

}  // namespace

int TForm2::SlotRowsFor(int Count) const {
    // Rows past the last one the table can show never hold text, so reading
    // them would only find empty cells.
    return std::clamp(Count, 0, designer::kMaxSlots + 1);
}

void TForm2::BitBtn1Click(TObject* Sender) {
    const designer::DesignerInputs In = ReadInputs(SlotRowsFor(designer::IntegerReading(Edit5->Text())));
    const std::string Messages = designer::CalculationMessages(In);
    if (!Messages.empty()) {
        DesignerMessage(Messages, kCalculateTitle, MB_OK);
        return;
    }
    TStringList Lines;
    for (const std::string& Line : designer::LayoutLines(In)) Lines.Add(Line);
    Memo1->Clear();
    Memo1->Lines().Assign(Lines);
}

void TForm2::BitBtn2Click(TObject* Sender) {
    if (Memo1->Text().empty()) {
        DesignerMessage("計算が行われていません。", kSaveTitle, MB_OK);
        return;
    }
    std::string Folder = DialogStartFolder();
    SaveDialog1->SetTitle("保存");
    SaveDialog1->SetFileName("");
    SaveDialog1->SetFilter("ini files (*.ini)|*.ini|All files (*.*)|*.*");
    SaveDialog1->SetFilterIndex(1);
    SaveDialog1->SetDefaultExt("");
    SaveDialog1->SetOptions(
        {ofOverwritePrompt, ofHideReadOnly, ofPathMustExist, ofNoReadOnlyReturn, ofEnableSizing});

    std::string Path;
    for (;;) {
        SaveDialog1->SetInitialDir(Folder);
        if (!SaveDialog1->Execute()) return;
        if (SaveDialog1->Files().Count() != 1) continue;
        Path = SaveDialog1->FileName();
        Folder = ExtractFilePath(Path);
        if (designer::IsLayoutFileName(Path)) break;
        // Reopen in the chosen folder with the name corrected to ".ini".
        SaveDialog1->SetFileName(designer::ProposedIniName(Path));
    }
    LastFolder = ExtractFilePath(Path);
    // Written through a temporary file: a failed write raises and leaves any
    // earlier file whole, and the flags stay as they were.
    Memo1->Lines().SaveToFile(Path);
    SetInputsSaved();
}

void TForm2::BitBtn4Click(TObject* Sender) {
    OpenDialog1->SetTitle("設定ファイルの読み込み");
    OpenDialog1->SetFilter("設定ファイル (*.ini)|*.ini");
    OpenDialog1->SetFilterIndex(1);
    OpenDialog1->SetOptions({ofHideReadOnly, ofPathMustExist, ofFileMustExist, ofEnableSizing});
    OpenDialog1->SetInitialDir(DialogStartFolder());

    std::string Path;
    for (;;) {
        if (!OpenDialog1->Execute()) return;
        if (OpenDialog1->Files().Count() == 1 && designer::IsLayoutFileName(OpenDialog1->FileName())) {
            Path = OpenDialog1->FileName();
            break;
        }
    }
    LastFolder = ExtractFilePath(Path);

    // A file that cannot be read as a whole changes no input: a FIFO, a device, a file over the profile
    // limit or one there is no memory for is named with its reason.
    std::unique_ptr<TIniFile> Read;
    try {
        Read = std::make_unique<TIniFile>(Path, ReadFileBytes(Path, IniFileMaxBytes));
    } catch (const std::exception& E) {
        DesignerMessage(Path + "が読込めませんでした。\n" + ReadFailureReason(E), kTitle, MB_OK);
        return;
    }
    const TIniFile& Ini = *Read;
    const char* const Section = "INPUT";
    // A file without the designer's inputs (empty, in another encoding, written by hand) would set every
    // input to its default and lose what was typed: it changes nothing, and the operator is told.
    if (!Ini.SectionExists(Section)) {
        DesignerMessage(Path + "には入力値（[INPUT]）がありません。\n入力値は変更していません。", kTitle,
                        MB_OK);
        return;
    }
    const bool CheckDefaults[] = {false, true, true, true, false, false, false};
    for (int Number = 1; Number <= 6; ++Number)
        CheckBoxAt(Number)->SetChecked(
            Ini.ReadBool(Section, "CHECKBOX" + IntToStr(Number), CheckDefaults[Number]));

    const char* const TextDefaults[] = {"", "", "",  "30",        "7", "4", "300",        "", "", "", "",
                                        "", "", "4", "ＭＳ 明朝", "5", "",  "見本　氏名", "", "", "", ""};
    for (int Number = 1; Number <= 21; ++Number)
        EditAt(Number)->SetText(Ini.ReadString(Section, "EDIT" + IntToStr(Number), TextDefaults[Number]));

    // A hand-edited count is bound to what the calculation accepts before it
    // sizes the table; a count of 0 or an empty one leaves only the header.
    int Count = designer::IntegerReading(Edit5->Text());
    if (Count < 0) Count = 1;
    Count = std::min(Count, designer::kMaxSlots);
    StringGrid1->SetRowCount(Count + 1);
    for (int Slot = 0; Slot < Count; ++Slot) {
        const std::string Index = "[" + IntToStr(Slot) + "]";
        StringGrid1->SetCells(1, Slot + 1, Ini.ReadString(Section, "CX" + Index, ""));
        StringGrid1->SetCells(2, Slot + 1, Ini.ReadString(Section, "CY" + Index, ""));
        StringGrid1->SetCells(3, Slot + 1, Ini.ReadString(Section, "R" + Index, ""));
    }
    GroupBox2->SetEnabled(CheckBox5->Checked() || CheckBox6->Checked());
    SetInputsSaved();
}
