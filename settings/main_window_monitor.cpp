// The main window's side of the monitor link: profile switches reported by the monitor
// and keyboard arrival and removal.
#include "main_window.h"

#include <cwchar>
#include <cwctype>
#include <string_view>
#include "monitor_link.h"
#include "shared_names.h"
#include "usb_driver.h"

namespace {

constexpr std::wstring_view kKeyboardInterface = L"USB#Vid_04D9&Pid_0508";

// Whether a device-interface broadcast names the keyboard (letter case ignored). The
// name is read only within the size the broadcast gives.
bool NamesKeyboard(const DEV_BROADCAST_DEVICEINTERFACE_W &broadcast)
{
    const size_t nameOffset = offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name);
    if (broadcast.dbcc_size <= nameOffset) return false;
    const size_t capacity = (broadcast.dbcc_size - nameOffset) / sizeof(wchar_t);
    const std::wstring_view name(broadcast.dbcc_name, ::wcsnlen(broadcast.dbcc_name, capacity));
    if (name.size() < kKeyboardInterface.size()) return false;
    for (size_t at = 0; at + kKeyboardInterface.size() <= name.size(); ++at) {
        size_t i = 0;
        while (i < kKeyboardInterface.size() &&
               std::towupper(name[at + i]) == std::towupper(kKeyboardInterface[i]))
            ++i;
        if (i == kKeyboardInterface.size()) return true;
    }
    return false;
}

}  // namespace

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
    const auto *header = reinterpret_cast<const DEV_BROADCAST_HDR *>(data);
    if (!header || header->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE) return 0;
    if (!NamesKeyboard(*reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W *>(header))) return 0;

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
