// Window messages, window names and mutex names shared by the settings program and
// the monitor.
#pragma once
#include <windows.h>

constexpr UINT WM_MON_REGISTERSETTING = WM_USER + 514;    // 0x602, settings -> monitor, posted
constexpr UINT WM_MON_RELOADSETTING = WM_USER + 517;      // 0x605, settings -> monitor, posted
constexpr UINT WM_SETTING_PROFILECHANGED = WM_USER + 518; // 0x606, monitor -> settings, sent
constexpr UINT WM_SETTING_RESERVED = WM_USER + 520;       // 0x608, accepted, sent by nobody

constexpr const wchar_t *MONITOR_WINDOW_NAME = L"TavroQ9GamingKeyboardMon";
constexpr const wchar_t *PROGRESSBAR_WINDOW_NAME = L"TavroQ9MonProgressbar";
constexpr const wchar_t *DRIVER_WINDOW_NAME = L"TavroQ9KeyboardDriver";
constexpr const wchar_t *SETTING_MUTEX_NAME = L"TAVROQ9_SETTING_MUTEX";
constexpr const wchar_t *MONITOR_MUTEX_NAME = L"TAVROQ9_Q9MON_MUTEX";
// Held by either program around each request sequence that selects a profile.
constexpr const wchar_t *KEYBOARD_MUTEX_NAME = L"TAVROQ9_KEYBOARD_MUTEX";

// Broadcast by the monitor once its window exists, so that a settings program that
// was running before it registers with it.
constexpr const wchar_t *MONITOR_STARTED_MESSAGE_NAME = L"TavroQ9GamingKeyboardMonStarted";
// The message's value in this session; 0 when the system could not register it.
inline UINT MonitorStartedMessage()
{
    static const UINT message = ::RegisterWindowMessageW(MONITOR_STARTED_MESSAGE_NAME);
    return message;
}

// The maker's web site and forum, opened from both programs.
constexpr const wchar_t *WEBSITE_ADDRESS = L"https://www.example.com/";
constexpr const wchar_t *FORUM_ADDRESS = L"https://forum.example.com/";

static_assert(WM_MON_REGISTERSETTING == 0x602 && WM_MON_RELOADSETTING == 0x605);
static_assert(WM_SETTING_PROFILECHANGED == 0x606 && WM_SETTING_RESERVED == 0x608);
