// The main window's side of the monitor link: profile switches reported by the monitor,
// keyboard arrival and removal, and a monitor that starts while the window runs.
#include "main_window.h"

#include "keyboard_interface.h"
#include "monitor_link.h"
#include "shared_names.h"

LRESULT CQ9SettingDlg::OnProfileChanged(WPARAM, LPARAM)
{
    // A switch reported while the keyboard is away cannot be read: the keyboard is read
    // whole when it comes back.
    if (m_keyboard.KeyboardAway()) return 1;
    m_keyboard.ReadSwitchedProfile();
    m_keyboard.WithdrawUntrueUnread();
    ShowKeyboardProfiles();
    return 1;
}

BOOL CQ9SettingDlg::OnDeviceChange(UINT eventType, DWORD_PTR data)
{
    if (eventType != DBT_DEVICEARRIVAL && eventType != DBT_DEVICEREMOVECOMPLETE) return 0;
    if (!IsKeyboardInterfaceBroadcast(reinterpret_cast<const DEV_BROADCAST_HDR *>(data))) return 0;

    // The system waits for the answer: whatever is told is told once it has it.
    m_keyboard.Disconnect();
    if (!RegisterWithMonitorIfRunning(m_hWnd)) PostMessage(WM_SETTING_MONITORMISSING);
    if (eventType == DBT_DEVICEARRIVAL) {
        // A keyboard that comes back may have been set up elsewhere: every profile is read.
        m_keyboard.Connect();
        ShowKeyboardProfiles();
    }
    m_keyboard.WithdrawUntrueUnread();
    return 0;
}

void CQ9SettingDlg::OnMonitorStarted()
{
    if (!RegisterWithMonitorIfRunning(m_hWnd)) return;
    // No monitor relayed the keyboard's switches before this one: read the keyboard
    // back, which also has the new monitor reload.
    OnProfileChanged();
}
