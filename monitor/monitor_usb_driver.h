// The monitor's link to the keyboard driver: registration as the monitor, the 10 ms
// event poll and the few single requests of the monitor's profile switch. Everything is
// process-wide; the one object exists only to own the link's hidden window.
#pragma once
#include <windows.h>
#include <cstdint>
#include "wnd.h"

class CUSBDriver : public CWnd {
public:
    CUSBDriver();
    ~CUSBDriver() override;

    static HANDLE m_hDevice;               // NULL while closed
    static std::uint32_t m_registerInput;  // the registration's input: always zero
    static HWND m_hNotifyWnd;              // receives WM_MON_DRIVEREVENT
    static UINT_PTR m_pollTimerId;
    static std::uint32_t m_lastEvent;      // the poll posts only a value that differs from it;
                                           // 0 again whenever the link is opened

    static bool IsOpen() { return m_hDevice != nullptr; }

    // Opens the device (closing a held handle first) and registers the monitor; a
    // refused registration closes the device again.
    static BOOL OpenAndRegister();
    // Called only while a handle is held.
    static BOOL UnregisterAndClose();

    static BOOL StartPolling(HWND target);
    static void StopPolling();
    static void DestroyDriverWindow();
    static void CALLBACK PollTimerProc(HWND, UINT, UINT_PTR, DWORD);

    // Single requests; each is skipped (FALSE) while the device is closed.
    static BOOL GetActiveProfile(std::uint8_t *profile);
    static BOOL GetMode(std::uint8_t *mode);
    static BOOL SetMode(std::uint8_t *mode);
    static BOOL SelectProfile(std::uint8_t *profile);
    static BOOL ActivateProfile(std::uint8_t *profile);

    DECLARE_MESSAGE_MAP()
};
