// What the settings program needs of the monitor's window.
#pragma once
#include <windows.h>

// The monitor's hidden main window, found by its name alone; nullptr when not running.
HWND FindMonitorWindow();

// Finds the monitor's window and registers `owner` with it (WM_MON_REGISTERSETTING);
// false, and nothing posted, when the monitor is not running.
bool RegisterWithMonitorIfRunning(HWND owner);
// The same for a program that cannot go on without the monitor. When it is not running,
// the MAIN/WARNING text is shown (captioned with the application's name, over the window
// in front of `owner`); once the user has answered, the monitor is looked for again: the
// program registers and goes on when it is there, and ends with exit code 0 when not.
// Called again while that box is up, it leaves the answer to the box. True when the
// monitor was running, and nothing was asked.
bool RegisterWithMonitor(HWND owner);

// Posts WM_MON_RELOADSETTING to the monitor when its window exists and no window
// named "TavroQ9MonProgressbar" does.
void PostReloadToMonitor();
