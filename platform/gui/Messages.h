#pragma once
// Window messages and the shell's drag and drop of files.
//
// A form that accepts files (DragAcceptFiles) gets a drop of files from the desktop, on whatever control
// of it the drop lands, as one WM_DROPFILES message through its Dispatch. WParam carries the drop handle,
// which stays valid until DragFinish.

#include <cstdint>
#include <string>
#include <vector>

#include "Controls.h"

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using HDROP = void*;

struct POINT {
    int x = 0;
    int y = 0;
};

struct TMessage {
    unsigned Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

constexpr unsigned WM_DROPFILES = 0x0233;

// Accepting files on a form's window (or a control's: the drop goes to the form that holds it).
void DragAcceptFiles(HWND Window, BOOL Accept);
// Index 0xFFFFFFFF gives the number of names. With a null buffer, the length of name Index without its
// terminating zero. Otherwise copies at most Size - 1 bytes and a zero, and returns the bytes copied.
UINT DragQueryFileA(HDROP Drop, UINT Index, char* Buffer, UINT Size);
// The drop point in client pixels of the form; true when it lies in the client area.
BOOL DragQueryPoint(HDROP Drop, POINT* Point);
// Releases the drop handle.
void DragFinish(HDROP Drop);
// Raises the window above the others and gives it the input focus.
BOOL SetForegroundWindow(HWND Window);

// Delivers a drop of Files at Point (client pixels of Target) to the form that holds Target, as a drop
// from the desktop does. Used by the toolkit's drop handling and by tests; false when the form does not
// accept files.
bool DeliverFileDrop(TControl* Target, const std::vector<std::string>& Files, TPoint Point);
