#pragma once
// The one place where tests script what would otherwise wait for a person: message boxes, file and font
// dialogs, shell opens, the screen cursor and the program folder. Without a responder installed, boxes
// and dialogs are real windows; on the offscreen screen, where nobody could answer them, they take their
// default answer at once (first button, cancel) and say so on the error stream.

#include <functional>
#include <string>
#include <vector>

#include "Controls.h"
#include "CoreSeams.h"
#include "Dialogs.h"
#include "Forms.h"
#include "StdCtrls.h"

constexpr unsigned short VK_BACK = 0x08;
constexpr unsigned short VK_TAB = 0x09;
constexpr unsigned short VK_RETURN = 0x0D;
constexpr unsigned short VK_ESCAPE = 0x1B;
constexpr unsigned short VK_PRIOR = 0x21;
constexpr unsigned short VK_NEXT = 0x22;
constexpr unsigned short VK_END = 0x23;
constexpr unsigned short VK_HOME = 0x24;
constexpr unsigned short VK_LEFT = 0x25;
constexpr unsigned short VK_UP = 0x26;
constexpr unsigned short VK_RIGHT = 0x27;
constexpr unsigned short VK_DOWN = 0x28;
constexpr unsigned short VK_DELETE = 0x2E;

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
// Sleeps return at once (core's seam); Reset puts them back.
inline void SkipSleeps(bool On) { CoreSeams::SkipSleeps(On); }
inline const std::vector<ShellOpenRecord>& ShellOpens() { return CoreSeams::ShellOpens(); }
inline void ClearShellOpens() { CoreSeams::ClearShellOpens(); }

// The program folder: the path given stands for the running program's file (empty: the real one).
inline void SetProgramFilePath(const std::string& Path) { SetProgramFilePathForTests(Path); }

// ---- the operator's hand, for tests of windows

// A picture of the control as it shows on screen, with its children (hidden controls show nothing).
void GrabControl(TControl* Control, TBitmap* Target);
// The same picture saved as a PNG file; false when it cannot be written.
bool SaveControlGrab(TControl* Control, const std::string& PngPath);

// Mouse actions at client pixels of Control, delivered as the toolkit delivers the operator's mouse.
void MousePress(TControl* Control, TMouseButton Button, int X, int Y, TShiftState Shift = TShiftState());
void MouseMoveTo(TControl* Control, int X, int Y, TShiftState Shift = TShiftState());
void MouseRelease(TControl* Control, TMouseButton Button, int X, int Y, TShiftState Shift = TShiftState());
// Press and release at one point.
void MouseClick(TControl* Control, int X, int Y);
void MouseDoubleClick(TControl* Control, int X, int Y);

// Typing: each character (UTF-8 text) as one key press into the control that has the focus in Control.
void TypeText(TWinControl* Control, const std::string& Text);
// Keys of the Windows key codes: VK_RETURN, VK_ESCAPE, VK_TAB, VK_BACK, VK_DELETE, the arrows, page keys.
void PressKey(TWinControl* Control, unsigned short VirtualKey);
// The operator picks item Index of the combo box's list.
void ChooseComboItem(TComboBox* Combo, int Index);
// The operator clicks the window's close box.
void ClickCloseBox(TForm* Form);
// Call runs from the message loop the next time pending messages are processed: an operator's action
// that arrives while a long operation lets the window process its messages.
void PostToMessageLoop(std::function<void()> Call);
// Hook runs at every real message pump, before its messages, with the pump's number counted from 1 since
// it was installed (pumps inside what Hook does count too). While a hook is installed every call pumps:
// the pause of a few milliseconds between two real pumps is lifted, so that each pump site runs whatever
// the machine's speed. An empty Hook removes it.
void OnEveryPump(std::function<void(int)> Hook);

// Boxes and dialogs that no responder answers are real windows even on the offscreen screen: for tests
// that find them among the top-level widgets and press their buttons themselves.
void UseRealDialogs(bool On = true);

// Removes every responder and clears every record: boxes and dialogs are real again.
void Reset();

}  // namespace TestSeams
