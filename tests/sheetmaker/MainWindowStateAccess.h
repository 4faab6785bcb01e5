#pragma once
// Tests arrange the main window's state directly (a photo path, a slot cursor, a flag another operation
// holds); they read it, as everything else does, through TForm1::State().

#include "SlotLimitsPrinting.h"
#include "Unit1.h"

struct MainWindowStateAccess {
    static MainWindowState& Of(TForm1& Form) { return Form.FState; }
};

// The window's state, for the test to arrange.
inline MainWindowState& Arrange(TForm1* Form) { return MainWindowStateAccess::Of(*Form); }
