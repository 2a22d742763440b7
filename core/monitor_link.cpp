/*
 * Finds the monitor's window by its title and posts it the settings program's registration and
 * reload requests. The registering call that insists on the monitor asks the user once, and ends
 * the process when the monitor is still absent afterwards.
 */
#include "monitor_link.h"

#include "app_name.h"
#include "dialog_front.h"
#include "message_texts.h"
#include "shared_names.h"

HWND FindMonitorWindow() { return ::FindWindowW(nullptr, MONITOR_WINDOW_NAME); }

bool RegisterWithMonitorIfRunning(HWND owner)
{
    HWND monitor = FindMonitorWindow();
    if (!monitor) return false;
    ::PostMessageW(monitor, WM_MON_REGISTERSETTING, reinterpret_cast<WPARAM>(owner), 0);
    return true;
}

bool RegisterWithMonitor(HWND owner)
{
    if (RegisterWithMonitorIfRunning(owner)) return true;
    // The box is static, so a call made while it is already up returns false instead of raising a
    // second box.
    static classlib::WithdrawableMessageBox missingMonitorBox;
    if (missingMonitorBox.IsUp()) return false;
    const std::wstring text = GetMessageText(L"MAIN", L"WARNING");
    const std::wstring caption = classlib::ApplicationName();
    missingMonitorBox.Show(owner, text.c_str(), caption.c_str(), MB_OK);
    // The monitor may have been started while the box was up.
    if (!RegisterWithMonitorIfRunning(owner)) ::ExitProcess(0);
    return false;
}

void PostReloadToMonitor()
{
    HWND monitor = FindMonitorWindow();
    if (monitor && !::FindWindowW(nullptr, PROGRESSBAR_WINDOW_NAME))
        ::PostMessageW(monitor, WM_MON_RELOADSETTING, 0, 0);
}
