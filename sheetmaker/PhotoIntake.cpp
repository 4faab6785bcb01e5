// Photo intake of the main window: the photo dialog.

#include "Dialogs.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "Buttons.h"
#include "Unit1.h"
#include "Unit2.h"

void TForm1::BitBtn2Click(TObject* Sender) {
    OpenPictureDialog1->SetOptions({ofFileMustExist, ofEnableSizing});
    OpenPictureDialog1->SetTitle("写真画像の選択");
    OpenPictureDialog1->SetInitialDir(PhotoFolder);
    // A dialog opened while another operation holds the busy flag leaves the flag to that operation.
    const bool wasBusy = Busy;
    if (OpenPictureDialog1->Execute() && OpenPictureDialog1->Files().Count() == 1) {
        const std::string file = OpenPictureDialog1->FileName();
        PhotoFolder = ExtractFilePath(file);
        if (Busy) return;
        Busy = true;
        ResetWorkspace();
        CheckBox4->Hide();
        OpenPhoto(file, true);
        if (Form2->CheckBox4->Checked()) BitBtn9->Click();
    }
    ShowMemoryStatus();
    if (!wasBusy) Busy = false;
}
