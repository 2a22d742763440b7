// Keeping the driver link in step with the keyboard's presence and the user's session.
#include <windows.h>
#include <dbt.h>
#include <initguid.h>
#include <usbiodef.h>
#include <wtsapi32.h>
#include <cwctype>
#include <string>
#include "monitor_usb_driver.h"
#include "tavro_mon.h"

namespace {
constexpr const wchar_t *KEYBOARD_INTERFACE_ID = L"usb#vid_04d9&pid_0508";

// A device-interface broadcast for the keyboard's USB interface (any letter case).
bool IsKeyboardInterface(DWORD_PTR data)
{
    const auto *header = reinterpret_cast<const DEV_BROADCAST_HDR *>(data);
    if (!header || header->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE) return false;
    if (header->dbch_size <= offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name)) return false;
    const auto *broadcast = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W *>(header);
    // The name ends with the broadcast; never read past it.
    const std::size_t maxChars =
        (header->dbch_size - offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name)) / sizeof(wchar_t);
    std::wstring name(broadcast->dbcc_name, ::wcsnlen(broadcast->dbcc_name, maxChars));
    for (wchar_t &c : name) c = static_cast<wchar_t>(std::towlower(c));
    return name.find(KEYBOARD_INTERFACE_ID) != std::wstring::npos;
}
}  // namespace

void CTavroMon::RegisterDeviceNotifications()
{
    DEV_BROADCAST_DEVICEINTERFACE_W filter{};
    filter.dbcc_size = sizeof filter;
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    filter.dbcc_classguid = GUID_DEVINTERFACE_USB_DEVICE;
    m_hDevNotify = ::RegisterDeviceNotificationW(m_hWnd, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
}

BOOL CTavroMon::OnDeviceChange(UINT eventType, DWORD_PTR data)
{
    if (eventType == DBT_DEVICEARRIVAL && IsKeyboardInterface(data)) {
        if (CUSBDriver::IsOpen()) CUSBDriver::UnregisterAndClose();
        CUSBDriver::OpenAndRegister();
    } else if (eventType == DBT_DEVICEREMOVECOMPLETE && IsKeyboardInterface(data)) {
        if (CUSBDriver::IsOpen()) CUSBDriver::UnregisterAndClose();
    }
    return 0;
}

LRESULT CTavroMon::OnSessionChange(WPARAM wParam, LPARAM)
{
    switch (wParam) {
    case WTS_CONSOLE_CONNECT:
    case WTS_SESSION_UNLOCK:
        CUSBDriver::OpenAndRegister();
        break;
    case WTS_CONSOLE_DISCONNECT:
    case WTS_SESSION_LOCK:
        if (CUSBDriver::IsOpen()) CUSBDriver::UnregisterAndClose();
        break;
    default:
        break;
    }
    return Default();
}
