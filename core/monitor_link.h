// What the settings program needs of the monitor's window.
#pragma once
#include <windows.h>

// The monitor's hidden main window, found by its name alone; nullptr when not running.
HWND FindMonitorWindow();

// The settings program cannot run without the monitor: shows the MAIN/WARNING text
// owned by `owner`, captioned with the application's name, and ends the process with
// exit code 0 once the box is closed.
[[noreturn]] void ExitForMissingMonitor(HWND owner);

// Finds the monitor's window and registers `owner` with it (WM_MON_REGISTERSETTING);
// false, and nothing posted, when the monitor is not running.
bool RegisterWithMonitorIfRunning(HWND owner);
// The same for a program that cannot go on without the monitor: when it is not running,
// ExitForMissingMonitor.
void RegisterWithMonitor(HWND owner);

// Posts WM_MON_RELOADSETTING to the monitor when its window exists and no window
// named "TavroQ9MonProgressbar" does.
void PostReloadToMonitor();
