#pragma once
// The one QApplication of the process. Created lazily so that pure canvas code and tests work without
// starting a window; the application object calls it as well.

void EnsureQtApplication();
