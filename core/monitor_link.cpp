#include "monitor_link.h"

#include "app_name.h"
#include "message_texts.h"
#include "shared_names.h"

HWND FindMonitorWindow() { return ::FindWindowW(nullptr, MONITOR_WINDOW_NAME); }

void ExitForMissingMonitor(HWND owner)
{
    const std::wstring text = GetMessageText(L"MAIN", L"WARNING");
    const std::wstring caption = classlib::ApplicationName();
    ::MessageBoxW(owner, text.c_str(), caption.c_str(), MB_OK);
    ::ExitProcess(0);
}

bool RegisterWithMonitorIfRunning(HWND owner)
{
    HWND monitor = FindMonitorWindow();
    if (!monitor) return false;
    ::PostMessageW(monitor, WM_MON_REGISTERSETTING, reinterpret_cast<WPARAM>(owner), 0);
    return true;
}

void RegisterWithMonitor(HWND owner)
{
    if (!RegisterWithMonitorIfRunning(owner)) ExitForMissingMonitor(owner);
}

void PostReloadToMonitor()
{
    HWND monitor = FindMonitorWindow();
    if (monitor && !::FindWindowW(nullptr, PROGRESSBAR_WINDOW_NAME))
        ::PostMessageW(monitor, WM_MON_RELOADSETTING, 0, 0);
}
