#pragma once
// Tests arrange the main window's state directly (a photo path, a slot cursor, a flag another operation
// holds); they read it, as everything else does, through TForm1::State().

#include "SlotLimitsPrinting.h"
#include "Unit1.h"

struct MainWindowStateAccess {
    static MainWindowState& Of(TForm1& Form) { return Form.FState; }
    // Whether a batch photo is being made ahead, and the side of the view taken over with the photo now
    // loaded (0 while none ever was).
    static bool MakingAhead(const TForm1& Form) { return Form.Prefetch.Pending(); }
    static int TakenOverViewSide(const TForm1& Form) { return Form.TakenOver.ViewSide; }
};

// The window's state, for the test to arrange.
inline MainWindowState& Arrange(TForm1* Form) { return MainWindowStateAccess::Of(*Form); }
