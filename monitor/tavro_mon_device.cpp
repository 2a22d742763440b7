// Keeping the driver link in step with the keyboard's presence and the user's session.
#include <windows.h>
#include <dbt.h>
#include <initguid.h>
#include <usbiodef.h>
#include <wtsapi32.h>
#include "keyboard_interface.h"
#include "monitor_usb_driver.h"
#include "tavro_mon.h"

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
    // Only the keyboard's arrival and removal count.
    if (eventType != DBT_DEVICEARRIVAL && eventType != DBT_DEVICEREMOVECOMPLETE) return 0;
    if (!IsKeyboardInterfaceBroadcast(reinterpret_cast<const DEV_BROADCAST_HDR *>(data))) return 0;
    if (eventType == DBT_DEVICEARRIVAL) {
        if (CUSBDriver::IsOpen()) CUSBDriver::UnregisterAndClose();
        ReopenLink();
    } else if (CUSBDriver::IsOpen()) {
        CUSBDriver::UnregisterAndClose();
    }
    return 0;
}

void CTavroMon::ReopenLink()
{
    // Profile keys pressed while the link was closed were heard by nobody.
    if (CUSBDriver::OpenAndRegister() && ReadActiveProfile()) TellSettingsWindowProfileChanged();
}

LRESULT CTavroMon::OnSessionChange(WPARAM wParam, LPARAM)
{
    switch (wParam) {
    case WTS_CONSOLE_CONNECT:
    case WTS_SESSION_UNLOCK:
        ReopenLink();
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
