// The monitor's own messages, commands, timer and resource identifiers.
#pragma once
#include <windows.h>

constexpr UINT WM_MON_TRAYNOTIFY = WM_USER + 512;   // 0x600, from the shell for the tray icon
constexpr UINT WM_MON_DRIVEREVENT = WM_USER + 1003; // 0x7EB, posted by the driver poll

constexpr UINT ID_TRAY_CONFIG = 0x6000;
constexpr UINT ID_TRAY_EXIT = 0x6001;
constexpr UINT ID_TRAY_ABOUT = 0x6002;

constexpr UINT_PTR IDT_AUTOSWITCH = 34;
constexpr UINT AUTOSWITCH_PERIOD_MS = 750;
constexpr UINT DRIVER_POLL_PERIOD_MS = 10;
// How long the monitor waits for the settings window to take a profile switch: far
// longer than its read-back takes, short enough that a window that stops answering
// holds the macro keys up only that long.
constexpr UINT SETTINGS_WINDOW_ANSWER_MS = 500;

static_assert(WM_MON_TRAYNOTIFY == 0x600 && WM_MON_DRIVEREVENT == 0x7EB);
