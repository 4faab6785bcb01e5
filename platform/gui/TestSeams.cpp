/*
 * Tests script how message boxes, file dialogs and font dialogs are answered by filling one
 * process-wide SeamState through TestSeams, and the toolkit layer asks for those answers through
 * SeamHooks. Each SeamHooks answer function either takes the next queued answer (or the default),
 * records what was asked and returns true, or returns false so that the caller shows the real
 * window. On the offscreen platform, an unscripted box or dialog is answered anyway unless
 * UseRealDialogs was called. The second half acts as the operator: it builds mouse, key, close and
 * combo events and delivers them to the control's widget with QApplication::sendEvent, so handlers
 * run before each call returns. Reset restores all of this state together with the core seams.
 */
#include "TestSeams.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QLineEdit>
#include <cstdio>
#include <deque>

#include "Forms.h"
#include "QtBridge.h"
#include "QtRuntime.h"

namespace {

struct FileAnswer {
    std::vector<std::string> Paths;  // empty: cancel
};

struct FontAnswer {
    // Chosen false marks a queued cancel; its empty Name and zero Size are still copied out to the
    // caller.
    bool Chosen = false;
    std::string Name;
    int Size = 0;
};

// For each kind of window there is a Scripted flag, a first-in first-out queue of answers and a
// record of every window answered here. Any install or queue call sets the flag, and only Reset
// clears it.
struct SeamState {
    bool BoxesScripted = false;
    // Zero means that each box gets the first button of its own button set, chosen by FirstButton.
    int DefaultAnswer = 0;
    std::deque<int> BoxAnswers;
    std::vector<MessageBoxRecord> Boxes;

    bool FilesScripted = false;
    std::deque<FileAnswer> FileAnswers;
    std::vector<FileDialogRecord> FileDialogs;

    bool FontsScripted = false;
    std::deque<FontAnswer> FontAnswers;
    std::vector<FontDialogRecord> FontDialogs;

    std::vector<TCursor> Cursors;

    // Set by UseRealDialogs; it stops Unanswerable from answering unscripted windows on the
    // offscreen screen.
    bool RealDialogs = false;

    std::function<void(int)> PumpHook;
    // This is the number given to the last hook call. OnEveryPump sets it back to zero, so each
    // new hook counts from 1.
    int Pumps = 0;
};

// This function-local static is built on first use and lives for the whole process, and every seam
// and hook shares it.
SeamState& State() {
    static SeamState state;
    return state;
}

// On the offscreen screen nobody can answer a window: boxes and dialogs that no test scripted take their
// default answer at once (and say so on the error stream) instead of waiting for ever.
bool Unanswerable() {
    // The application must exist before platformName is asked for, so it is created here first
    // when needed.
    EnsureQtApplication();
    return !State().RealDialogs && QGuiApplication::platformName() == "offscreen";
}

// The low four bits of Flags select the button set. For example, MB_YESNOCANCEL gives IDYES, and
// any set not listed here gives IDOK.
int FirstButton(unsigned Flags) {
    switch (Flags & 0x0F) {
        case MB_YESNO:
        case MB_YESNOCANCEL:
            return IDYES;
        case MB_ABORTRETRYIGNORE:
            return IDABORT;
        case MB_RETRYCANCEL:
            return IDRETRY;
        default:
            return IDOK;
    }
}

}  // namespace

namespace TestSeams {

// This turns scripting on even when nothing is queued, so every box is answered with DefaultAnswer
// instead of being shown.
void InstallMessageBoxResponder(int DefaultAnswer) {
    State().BoxesScripted = true;
    State().DefaultAnswer = DefaultAnswer;
}

// A queue call on its own also turns scripting on. Queued answers are used in order, and after the
// last one the default answer applies.
void QueueMessageBoxAnswer(int Answer) {
    State().BoxesScripted = true;
    State().BoxAnswers.push_back(Answer);
}

const std::vector<MessageBoxRecord>& MessageBoxes() { return State().Boxes; }

void ClearMessageBoxes() { State().Boxes.clear(); }

void InstallFileDialogResponder() { State().FilesScripted = true; }

void QueueFileDialogResult(const std::string& Path) { QueueFileDialogResult(std::vector<std::string>{Path}); }

// Each call queues the answer for one Execute. Passing an empty vector behaves like
// QueueFileDialogCancel.
void QueueFileDialogResult(const std::vector<std::string>& Paths) {
    State().FilesScripted = true;
    State().FileAnswers.push_back(FileAnswer{Paths});
}

void QueueFileDialogCancel() {
    State().FilesScripted = true;
    State().FileAnswers.push_back(FileAnswer{});
}

const std::vector<FileDialogRecord>& FileDialogs() { return State().FileDialogs; }

void ClearFileDialogs() { State().FileDialogs.clear(); }

void InstallFontDialogResponder() { State().FontsScripted = true; }

void QueueFontDialogResult(const std::string& Name, int Size) {
    State().FontsScripted = true;
    State().FontAnswers.push_back(FontAnswer{true, Name, Size});
}

void QueueFontDialogCancel() {
    State().FontsScripted = true;
    State().FontAnswers.push_back(FontAnswer{});
}

const std::vector<FontDialogRecord>& FontDialogs() { return State().FontDialogs; }

void ClearFontDialogs() { State().FontDialogs.clear(); }

const std::vector<TCursor>& CursorHistory() { return State().Cursors; }

void ClearCursorHistory() { State().Cursors.clear(); }

void UseRealDialogs(bool On) { State().RealDialogs = On; }

// Assigning a fresh SeamState drops in one step every flag, queue, record and the pump hook, and
// it zeroes the pump count. After that, the core seams run shell opens and sleeps for real again.
void Reset() {
    State() = SeamState();
    CoreSeams::RecordShellOpens(false);
    CoreSeams::ClearShellOpens();
    CoreSeams::SkipSleeps(false);
}

// An empty Hook removes the hook, because EveryPumpRuns tests whether the std::function holds a
// target.
void OnEveryPump(std::function<void(int)> Hook) {
    State().PumpHook = std::move(Hook);
    State().Pumps = 0;
}

}  // namespace TestSeams

namespace SeamHooks {

bool EveryPumpRuns() { return static_cast<bool>(State().PumpHook); }

void PumpBegins() {
    SeamState& s = State();
    if (!s.PumpHook) return;
    // A copy: the hook may remove itself while it runs.
    const std::function<void(int)> hook = s.PumpHook;
    // The pre-increment gives the first pump after installation the number 1. Pumps started inside
    // the hook increment the count again before this call returns.
    hook(++s.Pumps);
}

// There are three outcomes. When the box is scripted, it is answered from the queue or default.
// When it is unscripted and not offscreen, false is returned and the caller shows a real box. When
// it is unscripted and offscreen, a message is logged and the box is answered with FirstButton,
// since DefaultAnswer is still zero; for example, an MB_YESNO box gets IDYES.
bool AnswerMessageBox(const std::string& Text, const std::string& Caption, unsigned Flags, int& Answer) {
    SeamState& s = State();
    if (!s.BoxesScripted) {
        if (!Unanswerable()) return false;
        std::fprintf(stderr, "unscripted message box \"%s\" (%s) answered with its first button\n",
                     Text.c_str(), Caption.c_str());
    }
    if (!s.BoxAnswers.empty()) {
        Answer = s.BoxAnswers.front();
        s.BoxAnswers.pop_front();
    } else {
        Answer = s.DefaultAnswer != 0 ? s.DefaultAnswer : FirstButton(Flags);
    }
    // Only boxes answered here are recorded; real boxes shown to a person never reach
    // MessageBoxes.
    s.Boxes.push_back(MessageBoxRecord{Text, Caption, Flags, Answer});
    return true;
}

bool AnswerFileDialog(const FileDialogRecord& Record, std::vector<std::string>& Paths) {
    SeamState& s = State();
    if (!s.FilesScripted) {
        if (!Unanswerable()) return false;
        std::fprintf(stderr, "unscripted file dialog \"%s\" cancelled\n", Record.Title.c_str());
    }
    // The dialog is recorded before its answer is chosen, so cancelled dialogs are recorded as
    // well.
    s.FileDialogs.push_back(Record);
    // Clearing first makes an empty queue mean a cancel, whatever the caller passed in.
    Paths.clear();
    if (!s.FileAnswers.empty()) {
        Paths = s.FileAnswers.front().Paths;
        s.FileAnswers.pop_front();
    }
    return true;
}

bool AnswerFontDialog(const FontDialogRecord& Record, bool& Chosen, std::string& NewName, int& NewSize) {
    SeamState& s = State();
    if (!s.FontsScripted) {
        if (!Unanswerable()) return false;
        std::fprintf(stderr, "unscripted font dialog cancelled\n");
    }
    s.FontDialogs.push_back(Record);
    // When the queue is empty, Chosen is false and NewName and NewSize keep the caller's values.
    Chosen = false;
    if (!s.FontAnswers.empty()) {
        const FontAnswer a = s.FontAnswers.front();
        s.FontAnswers.pop_front();
        Chosen = a.Chosen;
        NewName = a.Name;
        NewSize = a.Size;
    }
    return true;
}

// Every value is appended, repeats included, so CursorHistory shows each set in order.
void CursorSet(TCursor Cursor) { State().Cursors.push_back(Cursor); }

}  // namespace SeamHooks

// ---- the operator's hand

namespace {

// X and Y are client pixels of the widget, and the global position is mapped from them. A control
// without a widget gets nothing. Button is the button that caused the event, and Held holds the
// buttons still down after it.
void SendMouse(TControl* Control, QEvent::Type Type, Qt::MouseButton Button, Qt::MouseButtons Held, int X,
               int Y, TShiftState Shift) {
    QWidget* w = QtAccess::Widget(Control);
    if (!w) return;
    const QPointF local(X, Y);
    QMouseEvent e(Type, local, w->mapToGlobal(local), Button, Held, ToQModifiers(Shift));
    QApplication::sendEvent(w, &e);
}

// Any value other than the right or middle button maps to the left button.
Qt::MouseButton QtButton(TMouseButton B) {
    return B == mbRight ? Qt::RightButton : B == mbMiddle ? Qt::MiddleButton : Qt::LeftButton;
}

QWidget* KeyTarget(TWinControl* Control) {
    // Widgets that follow their content later (the memo) catch up before the keys arrive.
    QCoreApplication::sendPostedEvents();
    QWidget* w = QtAccess::Widget(Control);
    if (!w) return nullptr;
    // A focus proxy receives the keys in place of the widget. An editable combo box passes them on
    // to its line edit.
    QWidget* f = w->focusProxy() ? w->focusProxy() : w;
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (combo->lineEdit()) f = combo->lineEdit();
    }
    return f;
}

}  // namespace

namespace TestSeams {

void GrabControl(TControl* Control, TBitmap* Target) {
    // Widgets that follow their content later (the memo) catch up first.
    QCoreApplication::sendPostedEvents();
    QWidget* w = QtAccess::Widget(Control);
    // The grab is converted to RGB888, whose bytes per pixel run R, G, B. The loop then writes
    // them into Target as B, G, R, the byte order that ToScreenImage reads from bitmaps. The copy
    // goes row by row because each side is addressed one scan line at a time.
    const QImage img = w->grab().toImage().convertToFormat(QImage::Format_RGB888);
    Target->SetSize(img.width(), img.height());
    for (int y = 0; y < img.height(); ++y) {
        const unsigned char* src = img.constScanLine(y);
        unsigned char* dst = Target->ScanLine(y);
        for (int x = 0; x < img.width(); ++x) {
            dst[3 * x] = src[3 * x + 2];
            dst[3 * x + 1] = src[3 * x + 1];
            dst[3 * x + 2] = src[3 * x];
        }
    }
}

bool SaveControlGrab(TControl* Control, const std::string& PngPath) {
    QCoreApplication::sendPostedEvents();
    // This returns false when the PNG file cannot be written.
    return QtAccess::Widget(Control)->grab().save(ToQ(PngPath), "PNG");
}

void MousePress(TControl* Control, TMouseButton Button, int X, int Y, TShiftState Shift) {
    SendMouse(Control, QEvent::MouseButtonPress, QtButton(Button), QtButton(Button), X, Y, Shift);
}

// The buttons held during the move come from the mouse flags of Shift, while the event's own
// button is NoButton, as for a real move.
void MouseMoveTo(TControl* Control, int X, int Y, TShiftState Shift) {
    Qt::MouseButtons held;
    if (Shift.Contains(ssLeft)) held |= Qt::LeftButton;
    if (Shift.Contains(ssRight)) held |= Qt::RightButton;
    if (Shift.Contains(ssMiddle)) held |= Qt::MiddleButton;
    SendMouse(Control, QEvent::MouseMove, Qt::NoButton, held, X, Y, Shift);
}

void MouseRelease(TControl* Control, TMouseButton Button, int X, int Y, TShiftState Shift) {
    // After a release, no button counts as held.
    SendMouse(Control, QEvent::MouseButtonRelease, QtButton(Button), Qt::NoButton, X, Y, Shift);
}

void MouseClick(TControl* Control, int X, int Y) {
    MousePress(Control, mbLeft, X, Y);
    MouseRelease(Control, mbLeft, X, Y);
}

// The events go in the order press, release, double-click, release, the same order the toolkit
// gives for a real double click.
void MouseDoubleClick(TControl* Control, int X, int Y) {
    MouseClick(Control, X, Y);
    SendMouse(Control, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, X, Y, TShiftState());
    MouseRelease(Control, mbLeft, X, Y);
}

void TypeText(TWinControl* Control, const std::string& Text) {
    QWidget* target = KeyTarget(Control);
    if (!target) return;
    // Each QChar goes out with key code 0 and the character as its text. A character outside the
    // Basic Multilingual Plane therefore arrives as two surrogate events.
    for (const QChar c : ToQ(Text)) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

void PressKey(TWinControl* Control, unsigned short VirtualKey) {
    QWidget* target = KeyTarget(Control);
    if (!target) return;
    int key = 0;
    QString text;
    // Any code not listed here returns without sending anything. Only Tab and Return carry text,
    // which edit widgets insert.
    switch (VirtualKey) {
        case VK_BACK:
            key = Qt::Key_Backspace;
            break;
        case VK_TAB:
            key = Qt::Key_Tab;
            text = "\t";
            break;
        case VK_RETURN:
            key = Qt::Key_Return;
            text = "\r";
            break;
        case VK_ESCAPE:
            key = Qt::Key_Escape;
            break;
        case VK_PRIOR:
            key = Qt::Key_PageUp;
            break;
        case VK_NEXT:
            key = Qt::Key_PageDown;
            break;
        case VK_END:
            key = Qt::Key_End;
            break;
        case VK_HOME:
            key = Qt::Key_Home;
            break;
        case VK_LEFT:
            key = Qt::Key_Left;
            break;
        case VK_UP:
            key = Qt::Key_Up;
            break;
        case VK_RIGHT:
            key = Qt::Key_Right;
            break;
        case VK_DOWN:
            key = Qt::Key_Down;
            break;
        case VK_DELETE:
            key = Qt::Key_Delete;
            break;
        default:
            return;
    }
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

void ChooseComboItem(TComboBox* Combo, int Index) {
    auto* c = static_cast<QComboBox*>(QtAccess::Widget(Combo));
    c->setCurrentIndex(Index);
    // setCurrentIndex does not report the pick as the operator's, so activated is emitted
    // explicitly. It fires even when Index was already current.
    emit c->activated(Index);
}

void ClickCloseBox(TForm* Form) {
    QCloseEvent e;
    // Only the widget's close handling runs. Nothing here checks whether the event was accepted.
    QApplication::sendEvent(QtAccess::Widget(Form), &e);
}

void PostToMessageLoop(std::function<void()> Call) {
    EnsureQtApplication();
    // Because the connection is queued, Call never runs inside this function; it runs when the
    // event loop next processes posted events.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(Call), Qt::QueuedConnection);
}

}  // namespace TestSeams
