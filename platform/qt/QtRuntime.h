#pragma once
// The one QApplication of the process. Created lazily so that pure canvas code and tests work without
// starting a window; the application object calls it as well.

void EnsureQtApplication();

// The toolkit's painter shares large fills, conversions and scalings with the threads of its global pool
// and waits for them; a pool thread that cannot be started leaves the window waiting for good. So the
// pool gets all its threads now, at start-up, and keeps them: it never starts one later. The same for the
// thread of the desktop's session bus. Returns how many painter threads run; 0 when none could be
// started, or no thread for the bus: then no window can be shown. Once per process; later calls report
// the first answer.
int StartToolkitThreads();
