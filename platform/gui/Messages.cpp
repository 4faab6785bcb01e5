/*
 * Emulates the shell's file drag and drop on top of Qt. Forms opt in through DragAcceptFiles.
 * DeliverFileDrop turns a drop on any control into a heap DropRecord and hands it to the form's
 * Dispatch as the WM_DROPFILES WParam. The Drag query functions read that record until DragFinish
 * deletes it. Two process-wide sets hold the accepting forms and the live drop records.
 */
#include "Messages.h"

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <memory>
#include <set>

#include "Forms.h"
#include "QtBridge.h"

namespace {

// One drop: the names and where they landed. Alive from the drop until DragFinish.
struct DropRecord {
    std::vector<std::string> Files;
    TPoint Point;
    bool InClient = false;
};

std::set<const TForm*>& Accepting() {
    static std::set<const TForm*> forms;
    return forms;
}

std::set<DropRecord*>& LiveDrops() {
    static std::set<DropRecord*> drops;
    return drops;
}

// A handle is honoured only while it is in LiveDrops, so a finished or foreign handle yields zeros
// and FALSE instead of being read.
DropRecord* Lookup(HDROP Drop) {
    auto* d = static_cast<DropRecord*>(Drop);
    return LiveDrops().count(d) ? d : nullptr;
}

}  // namespace

bool FormAcceptsFiles(const TForm* Form) { return Accepting().count(Form) != 0; }

void ForgetForm(const TForm* Form) { Accepting().erase(Form); }

void DragAcceptFiles(HWND Window, BOOL Accept) {
    TForm* form = FormOfHandle(Window);
    if (!form) return;
    if (Accept) {
        Accepting().insert(form);
    } else {
        Accepting().erase(form);
    }
    QtAccess::Widget(form)->setAcceptDrops(Accept != 0);
}

UINT DragQueryFileA(HDROP Drop, UINT Index, char* Buffer, UINT Size) {
    DropRecord* d = Lookup(Drop);
    if (!d) return 0;
    if (Index == 0xFFFFFFFFu) return static_cast<UINT>(d->Files.size());
    if (Index >= d->Files.size()) return 0;
    const std::string& name = d->Files[Index];
    if (!Buffer) return static_cast<UINT>(name.size());
    if (Size == 0) return 0;
    // Size 5 with a 10-byte name copies 4 bytes, writes the zero at Buffer[4] and returns 4.
    const size_t n = std::min<size_t>(name.size(), Size - 1);
    std::memcpy(Buffer, name.data(), n);
    Buffer[n] = '\0';
    return static_cast<UINT>(n);
}

BOOL DragQueryPoint(HDROP Drop, POINT* Point) {
    DropRecord* d = Lookup(Drop);
    if (!d || !Point) return FALSE;
    Point->x = d->Point.X;
    Point->y = d->Point.Y;
    return d->InClient ? TRUE : FALSE;
}

// A second DragFinish on the same handle finds nothing and does nothing.
void DragFinish(HDROP Drop) {
    DropRecord* d = Lookup(Drop);
    if (!d) return;
    LiveDrops().erase(d);
    delete d;
}

BOOL SetForegroundWindow(HWND Window) {
    TForm* form = FormOfHandle(Window);
    if (!form) return FALSE;
    QWidget* w = QtAccess::Widget(form);
    // Under the offscreen platform the window is left as it is, and TRUE is still returned.
    if (QGuiApplication::platformName() != "offscreen") {
        w->raise();
        w->activateWindow();
    }
    return TRUE;
}

bool DeliverFileDrop(TControl* Target, const std::vector<std::string>& Files, TPoint Point) {
    TForm* form = FormOf(Target);
    if (!form || !FormAcceptsFiles(form)) return false;
    // The point is given in Target's client pixels; the form reads it in its own.
    QPoint p(Point.X, Point.Y);
    if (Target != form) p = QtAccess::Widget(Target)->mapTo(QtAccess::Widget(form), p);
    auto record = std::make_unique<DropRecord>();
    record->Files = Files;
    record->Point = TPoint(p.x(), p.y());
    record->InClient =
        p.x() >= 0 && p.y() >= 0 && p.x() < form->ClientWidth() && p.y() < form->ClientHeight();
    // From here LiveDrops owns the record until the form's handler calls DragFinish.
    DropRecord* d = record.release();
    LiveDrops().insert(d);
    TMessage m;
    m.Msg = WM_DROPFILES;
    m.WParam = reinterpret_cast<WPARAM>(static_cast<HDROP>(d));
    form->Dispatch(m);
    return true;
}
