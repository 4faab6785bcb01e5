#pragma once
// The operator's keys and mouse through the toolkit's own test events, for tests of the real widget path:
// keys go to whichever widget has the focus at that moment and clicks to the control's real widget, so the
// focus moves as it would (a rebuild that steals it shows up). Mouse and window actions run the pending
// events after them; keys do not, so that a test can chord them.

#include <memory>
#include <string>

#include "Controls.h"
#include "Forms.h"
#include "Graphics.h"
#include "Grids.h"

namespace testsupport {

// Runs the toolkit's pending events now (the application's own pump runs only every few milliseconds).
void ProcessEvents();
// Lets this much time pass with the toolkit's events and timers running, as between two of the operator's
// actions.
void WaitWithEvents(int Milliseconds);

// A left click at client pixel (X, Y) of the control.
void ClickAt(TControl* Control, int X, int Y);
// A left click in the middle of the control.
void Click(TControl* Control);
// A drag with the left button held: pressed at From, moved halfway and on to To, released there.
void Drag(TControl* Control, const TPoint& From, const TPoint& To);
// A left click in the middle of a grid cell as it shows; false when the grid shows no such cell.
bool ClickCell(TStringGrid* Grid, int Col, int Row);
// The operator drags the window's frame until the window has this outer size.
void DragWindowFrame(TForm* Form, int Width, int Height);

// One key, given as its character ('1', 'a', '\r' for Return), with Shift's keys held, to the widget that
// has the focus; false when none has it.
bool KeyClickOnFocus(char Key, TShiftState Shift = TShiftState());
// Whether the control's widget has the application's focus.
bool HasFocus(const TControl* Control);
// Activates the form's window and waits until it is active; false when it does not become active.
bool ActivateWindow(TForm* Form);

// Counts the paint events that reach a control's widget from its creation on.
class PaintCounter {
  public:
    explicit PaintCounter(TControl* Control);
    ~PaintCounter();
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;
    int Count() const;

  private:
    struct Filter;
    std::unique_ptr<Filter> FFilter;
};

// The font family the toolkit draws a font name with.
std::string FontFamilyShown(const std::string& Name);
// The application palette's window text of usable (Enabled) or disabled controls.
TColor PaletteWindowText(bool Enabled);
// Drops the application's style sheet, whatever style selected it.
void ClearStyleSheet();

}  // namespace testsupport
