// The main window's side of the monitor link: profile switches reported by the monitor,
// keyboard arrival and removal, and a monitor that starts while the window runs.
#include "main_window.h"

#include "keyboard_interface.h"
#include "monitor_link.h"
#include "shared_names.h"
#include "usb_driver.h"

LRESULT CQ9SettingDlg::OnProfileChanged(WPARAM, LPARAM)
{
    ReadKeyboardProfile(m_settings);
    UpdateKeyMarks();
    UpdateMacroKeyLabels();
    UpdateProfileButton();
    PostReloadToMonitor();
    return 1;
}

BOOL CQ9SettingDlg::OnDeviceChange(UINT eventType, DWORD_PTR data)
{
    if (eventType != DBT_DEVICEARRIVAL && eventType != DBT_DEVICEREMOVECOMPLETE) return 0;
    if (!IsKeyboardInterfaceBroadcast(reinterpret_cast<const DEV_BROADCAST_HDR *>(data))) return 0;

    CUSBDriver::CloseDevice();
    HWND monitor = FindMonitorWindow();
    if (!monitor) ExitForMissingMonitor(m_hWnd);
    ::PostMessageW(monitor, WM_MON_REGISTERSETTING, reinterpret_cast<WPARAM>(m_hWnd), 0);
    if (eventType == DBT_DEVICEARRIVAL) {
        CUSBDriver::OpenDevice();
        OnProfileChanged();
    }
    return 0;
}

void CQ9SettingDlg::OnMonitorStarted()
{
    HWND monitor = FindMonitorWindow();
    if (!monitor) return;
    ::PostMessageW(monitor, WM_MON_REGISTERSETTING, reinterpret_cast<WPARAM>(m_hWnd), 0);
    // No monitor relayed the keyboard's switches before this one: read the keyboard
    // back, which also has the new monitor reload.
    OnProfileChanged();
}
