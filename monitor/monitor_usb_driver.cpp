/*
 * Holds the monitor's process-wide link to the keyboard driver in static members. OpenAndRegister
 * opens the device and registers the monitor; UnregisterAndClose undoes both. StartPolling records
 * the window to notify, creates the hidden window once and starts a 10 ms timer with no window,
 * whose PollTimerProc asks the driver for its event value and posts changes as WM_MON_DRIVEREVENT.
 * Each request goes through Request, which returns FALSE without calling the driver while no
 * handle is held, so polling and single requests are harmless while closed.
 */
#include "monitor_usb_driver.h"

#include "kb_control_codes.h"
#include "monitor_ids.h"
#include "shared_names.h"
#include "window_class.h"

HANDLE CUSBDriver::m_hDevice = nullptr;
std::uint32_t CUSBDriver::m_registerInput = 0;
HWND CUSBDriver::m_hNotifyWnd = nullptr;
UINT_PTR CUSBDriver::m_pollTimerId = 0;
std::uint32_t CUSBDriver::m_lastEvent = 0;

namespace {

BOOL Request(std::uint32_t code, const void *in, DWORD inBytes, void *out, DWORD outBytes)
{
    if (!CUSBDriver::m_hDevice) return FALSE;
    DWORD returned = 0;
    // No OVERLAPPED and a handle opened without overlapped I/O: each request waits for the
    // driver's answer.
    return ::DeviceIoControl(CUSBDriver::m_hDevice, code, const_cast<void *>(in), inBytes, out, outBytes, &returned,
                             nullptr);
}

void CloseDevice()
{
    if (CUSBDriver::m_hDevice) ::CloseHandle(CUSBDriver::m_hDevice);
    // Cleared so that IsOpen and Request see the link as closed.
    CUSBDriver::m_hDevice = nullptr;
}

void PostEvent(std::uint32_t value)
{
    // The value travels in wParam; it is dropped while no window is set.
    if (CUSBDriver::m_hNotifyWnd) ::PostMessageW(CUSBDriver::m_hNotifyWnd, WM_MON_DRIVEREVENT, value, 0);
}

// The one object: it owns the link's hidden window.
CUSBDriver g_driver;

}  // namespace

BEGIN_MESSAGE_MAP(CUSBDriver, CWnd)
END_MESSAGE_MAP()

CUSBDriver::CUSBDriver() = default;

CUSBDriver::~CUSBDriver() = default;

BOOL CUSBDriver::OpenAndRegister()
{
    CloseDevice();
    // A value read before the link closed says nothing of the keyboard that is opened
    // now: the same key pressed first thing afterwards is a new press.
    m_lastEvent = 0;
    HANDLE device = ::CreateFileW(KB_DEVICE_PATH, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
    // A failed open leaves m_hDevice null, since CloseDevice already ran.
    if (device == INVALID_HANDLE_VALUE) return FALSE;
    m_hDevice = device;
    if (!Request(IOCTL_KB_REGISTER_MONITOR, &m_registerInput, sizeof m_registerInput, nullptr, 0)) {
        CloseDevice();
        return FALSE;
    }
    return TRUE;
}

BOOL CUSBDriver::UnregisterAndClose()
{
    // The unregister result is ignored; the handle is closed regardless.
    Request(IOCTL_KB_UNREGISTER_MONITOR, nullptr, 0, nullptr, 0);
    CloseDevice();
    return TRUE;
}

BOOL CUSBDriver::StartPolling(HWND target)
{
    m_hNotifyWnd = target;
    // The hidden window is created only on the first call and then reused.
    if (!g_driver.GetSafeHwnd())
        g_driver.CreateEx(0, AfxRegisterWndClass(0), DRIVER_WINDOW_NAME, WS_POPUP, 1, 1, 1, 1, nullptr, nullptr);
    // A thread timer with no window: PollTimerProc runs from the message loop of the thread that
    // called this.
    m_pollTimerId = ::SetTimer(nullptr, 0, DRIVER_POLL_PERIOD_MS, PollTimerProc);
    return TRUE;
}

void CUSBDriver::StopPolling()
{
    if (m_pollTimerId) ::KillTimer(nullptr, m_pollTimerId);
    m_pollTimerId = 0;
}

void CUSBDriver::DestroyDriverWindow()
{
    if (g_driver.GetSafeHwnd()) g_driver.DestroyWindow();
}

void CALLBACK CUSBDriver::PollTimerProc(HWND, UINT, UINT_PTR, DWORD)
{
    if (!m_hDevice) return;
    // One buffer is both input and output; the driver ignores what goes in.
    std::uint32_t value = 0;
    // A failed request leaves m_lastEvent unchanged.
    if (!Request(IOCTL_KB_GET_EVENT, &value, sizeof value, &value, sizeof value)) return;
    // Only changes are posted. Example: reads of 5, 5, 0, 5 post 5, 0, 5.
    if (value != m_lastEvent) PostEvent(value);
    m_lastEvent = value;
}

BOOL CUSBDriver::GetActiveProfile(std::uint8_t *profile)
{
    // The driver answers with a single byte.
    return Request(IOCTL_KB_GET_ACTIVE_PROFILE, nullptr, 0, profile, 1);
}

BOOL CUSBDriver::GetMode(std::uint8_t *mode) { return Request(IOCTL_KB_GET_MODE, nullptr, 0, mode, 1); }

BOOL CUSBDriver::SetMode(std::uint8_t *mode) { return Request(IOCTL_KB_SET_MODE, mode, 1, nullptr, 0); }

BOOL CUSBDriver::SelectProfile(std::uint8_t *profile)
{
    return Request(IOCTL_KB_SELECT_PROFILE, profile, 1, nullptr, 0);
}

BOOL CUSBDriver::ActivateProfile(std::uint8_t *profile)
{
    return Request(IOCTL_KB_ACTIVATE_PROFILE, profile, 1, nullptr, 0);
}
