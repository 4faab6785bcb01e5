#pragma once
// The one QApplication of the process. Created lazily so that pure canvas code and tests work without
// starting a window; the application object calls it as well.

void EnsureQtApplication();

// The toolkit's painter never hands work to threads of a pool, and its connection thread for the desktop's
// session bus, which the accessibility bridge waits for, is started now, at start-up, before the first
// window; when the system refuses it, the bridge stays off. So a thread the system refuses never leaves a
// window waiting. False when the thread that reads the window system's events could not be started with
// the application: then no window can be shown. Once per process.
bool StartToolkitThreads();
