#pragma once
// The one place where tests script what would otherwise wait for a person: message boxes, file and font
// dialogs, shell opens, the screen cursor and the program folder. Without a responder installed, boxes
// and dialogs are real windows.

#include <string>
#include <vector>

#include "Controls.h"
#include "CoreSeams.h"
#include "Dialogs.h"

struct MessageBoxRecord {
    std::string Text;
    std::string Caption;
    unsigned Flags = 0;
    int Answer = 0;
};

struct FileDialogRecord {
    TFileDialogKind Kind = TFileDialogKind::Open;
    std::string Title;
    std::string InitialDir;
    std::string Filter;
    int FilterIndex = 1;
    std::string FileName;  // the proposed name
    TOpenOptions Options;
};

struct FontDialogRecord {
    std::string Name;  // the font offered
    int Size = 0;
    TFontDialogOptions Options;
};

namespace TestSeams {

// Message boxes: once installed, boxes are recorded and answered from the queue; when the queue is empty
// the default answer is given (0: the first button of the box: IDOK, IDYES, IDABORT or IDRETRY).
void InstallMessageBoxResponder(int DefaultAnswer = 0);
void QueueMessageBoxAnswer(int Answer);
const std::vector<MessageBoxRecord>& MessageBoxes();
void ClearMessageBoxes();

// File dialogs: once installed, each Execute takes the next scripted answer: one or more paths (chosen) or
// a cancel. An empty queue cancels.
void InstallFileDialogResponder();
void QueueFileDialogResult(const std::string& Path);
void QueueFileDialogResult(const std::vector<std::string>& Paths);
void QueueFileDialogCancel();
const std::vector<FileDialogRecord>& FileDialogs();
void ClearFileDialogs();

// Font dialog: the chosen name and size in points (style kept), or a cancel. An empty queue cancels.
void InstallFontDialogResponder();
void QueueFontDialogResult(const std::string& Name, int Size);
void QueueFontDialogCancel();
const std::vector<FontDialogRecord>& FontDialogs();
void ClearFontDialogs();

// Every value given to Screen's cursor, in order.
const std::vector<TCursor>& CursorHistory();
void ClearCursorHistory();

// Shell opens are recorded, not run (core's seam).
inline void RecordShellOpens(bool On) { CoreSeams::RecordShellOpens(On); }
inline const std::vector<ShellOpenRecord>& ShellOpens() { return CoreSeams::ShellOpens(); }
inline void ClearShellOpens() { CoreSeams::ClearShellOpens(); }

// The program folder: the path given stands for the running program's file (empty: the real one).
inline void SetProgramFilePath(const std::string& Path) { SetProgramFilePathForTests(Path); }

// Removes every responder and clears every record: boxes and dialogs are real again.
void Reset();

}  // namespace TestSeams
