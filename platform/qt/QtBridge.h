#pragma once
// The meeting point of the controls and the toolkit's widgets, private to the platform library: its
// include folder is not given to anything that links the library, so nothing outside it can reach the
// toolkit.

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QImage>
#include <QMessageBox>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "Controls.h"
#include "Graphics.h"

class TForm;

inline QString ToQ(const std::string& S) { return QString::fromUtf8(S.data(), static_cast<int>(S.size())); }
inline std::string FromQ(const QString& S) {
    const QByteArray B = S.toUtf8();
    return std::string(B.constData(), static_cast<size_t>(B.size()));
}

// Conversions (QtConversions.cpp).
QColor ToQColor(TColor Color);
// The toolkit font for a font of the class library; the Windows Japanese names map to the IPA fonts.
QFont ToQFont(const TFont& Font);
Qt::CursorShape ToQCursor(TCursor Cursor);
// The keyboard part of a shift state (shift, control, alt).
Qt::KeyboardModifiers ToQModifiers(TShiftState Shift);
// The message box's button that gives a Windows answer (IDOK, IDYES, ...); NoButton for none.
QMessageBox::StandardButton ButtonForAnswer(int Answer);
// A copy of the bitmap; with KeyTransparent, pixels of its transparent colour become fully see-through.
QImage ToQImage(const TBitmap& Bitmap, bool KeyTransparent);
// The same into Target, in the formats the screen blits without converting (RGB32 opaque, premultiplied
// ARGB32 with the key colour transparent: every pixel is either opaque or clear, so both ARGB forms hold
// the same values, and the raster engine would premultiply plain ARGB32 again at every draw), reusing
// Target's storage when its size and format stay. False when nothing of it shows (all of it the key).
bool ToScreenImage(const TBitmap& Bitmap, bool KeyTransparent, QImage& Target);
// Draws the bitmap's canvas surface on a widget.
void PaintSurface(QWidget* Widget, TBitmap& Surface, bool KeyTransparent);

// Runs an event handler that the toolkit called: whatever it throws is shown in the standard error box,
// since nothing may be thrown through the toolkit's event loop.
void GuardedCall(const std::function<void()>& Handler);

// The controls' private parts that the widgets of the layer reach.
struct QtAccess {
    static QWidget* Widget(const TControl* Control) { return Control->FWidget; }
    static QWidget* ClientWidget(const TWinControl* Control) { return Control->ClientWidget(); }
    static void MouseDown(TControl* C, TMouseButton B, TShiftState S, int X, int Y) {
        C->MouseDown(B, S, X, Y);
    }
    static void MouseMove(TControl* C, TShiftState S, int X, int Y) { C->MouseMove(S, X, Y); }
    static void MouseUp(TControl* C, TMouseButton B, TShiftState S, int X, int Y) { C->MouseUp(B, S, X, Y); }
    static void DblClick(TControl* C) { C->DblClick(); }
    static void Resized(TControl* C, int W, int H) { C->WidgetResized(W, H); }
    static void PaintCustom(TCustomControl* C);
    static void PaintGraphic(TGraphicControl* C);
    static TBitmap* Surface(TCustomControl* C);
    static TBitmap* Surface(TGraphicControl* C);
};

// Ties the widget to its control: ControlOfWidget finds the control, and the widget's mouse, focus and key
// events become the control's (WidgetEvents.cpp).
void TieWidgetToControl(QWidget* Widget, TControl* Control);

// The form that holds a control (the control itself when it is a form); null when there is none.
TForm* FormOf(TControl* Control);
// The form of a window handle: a windowed control's form, or the main form for the application's handle;
// null for anything else.
TForm* FormOfHandle(HWND Window);
// The control whose widget this is; null for widgets that belong to no control.
TControl* ControlOfWidget(const QWidget* Widget);

struct FileDialogRecord;
struct FontDialogRecord;
// The test seams as the layer consults them (TestSeams.cpp).
namespace SeamHooks {
// True when a test answers message boxes; Answer is then the scripted or default answer.
bool AnswerMessageBox(const std::string& Text, const std::string& Caption, unsigned Flags, int& Answer);
// True when a test answers file dialogs; Paths empty = cancelled.
bool AnswerFileDialog(const FileDialogRecord& Record, std::vector<std::string>& Paths);
// True when a test answers font dialogs; Chosen false = cancelled.
bool AnswerFontDialog(const FontDialogRecord& Record, bool& Chosen, std::string& NewName, int& NewSize);
void CursorSet(TCursor Cursor);
// True when a test acts at every pump: the pause between real pumps is lifted.
bool EveryPumpRuns();
// A real pump begins: the test's hook runs.
void PumpBegins();
}  // namespace SeamHooks

// Whether a form takes files dropped on it (Messages.cpp); forms forget it when they go.
bool FormAcceptsFiles(const TForm* Form);
void ForgetForm(const TForm* Form);
