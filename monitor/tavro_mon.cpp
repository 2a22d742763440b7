#include "tavro_mon.h"

#include <shellapi.h>
#include <wtsapi32.h>
#include "keyboard_lock.h"
#include "monitor_ids.h"
#include "monitor_usb_driver.h"
#include "resource_ids.h"
#include "settings_registry.h"
#include "shared_names.h"
#include "window_class.h"

BEGIN_MESSAGE_MAP(CTavroMon, CWnd)
    ON_WM_CREATE()
    ON_MESSAGE(WM_MON_RELOADSETTING, OnReloadSettings)
    ON_MESSAGE(WM_MON_DRIVEREVENT, OnDriverEvent)
    ON_MESSAGE(WM_MON_TRAYNOTIFY, OnTrayNotify)
    ON_COMMAND(ID_TRAY_CONFIG, OnOpenSettings)
    ON_COMMAND(ID_TRAY_EXIT, OnExit)
    ON_COMMAND(ID_TRAY_ABOUT, OnAbout)
    ON_WM_DEVICECHANGE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_WTSSESSION_CHANGE, OnSessionChange)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CTavroMon::CTavroMon() : m_settings{} {}

CTavroMon::~CTavroMon() = default;

BOOL CTavroMon::CreateHiddenWindow()
{
    const CString windowClass = AfxRegisterWndClass(0);
    return CreateEx(0, windowClass, MONITOR_WINDOW_NAME, WS_POPUP, 1, 1, 1, 1, nullptr, nullptr);
}

int CTavroMon::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1) return -1;
    CUSBDriver::StartPolling(m_hWnd);
    // Without a keyboard the link stays closed until an arrival or a session change.
    CUSBDriver::OpenAndRegister();
    LoadSettings();
    ReadActiveProfile();
    ::WTSRegisterSessionNotification(m_hWnd, NOTIFY_FOR_THIS_SESSION);
    AddTrayIcon();
    RegisterDeviceNotifications();
    SetTimer(IDT_AUTOSWITCH, AUTOSWITCH_PERIOD_MS);
    // A settings program left running by a monitor that died would otherwise never be
    // told of the keyboard's switches.
    if (const UINT started = MonitorStartedMessage()) ::PostMessageW(HWND_BROADCAST, started, 0, 0);
    return 0;
}

void CTavroMon::OnDestroy()
{
    CWnd::OnDestroy();
    KillTimer(IDT_AUTOSWITCH);
    if (m_hDevNotify) {
        ::UnregisterDeviceNotification(m_hDevNotify);
        m_hDevNotify = nullptr;
    }
    if (m_hSettingWnd) ::PostMessageW(m_hSettingWnd, WM_CLOSE, 0, 0);
    if (CUSBDriver::IsOpen()) CUSBDriver::UnregisterAndClose();
    CUSBDriver::StopPolling();
    CUSBDriver::DestroyDriverWindow();
    ::WTSUnRegisterSessionNotification(m_hWnd);

    NOTIFYICONDATAW icon{};
    icon.cbSize = sizeof icon;
    icon.hWnd = m_hWnd;
    icon.uID = IDI_TRAYICON;
    ::Shell_NotifyIconW(NIM_DELETE, &icon);
}

LRESULT CTavroMon::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The settings program announces its window here (and forgets it with NULL).
    if (message == WM_MON_REGISTERSETTING) m_hSettingWnd = reinterpret_cast<HWND>(wParam);
    return CWnd::DefWindowProc(message, wParam, lParam);
}

LRESULT CTavroMon::OnReloadSettings(WPARAM, LPARAM)
{
    // The poll's last value stays: a key held since before the reload was acted on at
    // its press, and delivering it again would run its program again (or, for a profile
    // key, make the settings window read back and reload again, without end).
    const std::uint8_t believed = m_settings.curProfile;
    LoadSettings();
    const std::uint8_t stored = m_settings.curProfile;
    ReadActiveProfile();
    // A profile key pressed after the settings program stored its block, and read here
    // before the poll reports it, leaves the profile event nothing new to tell: the
    // settings window hears of it now. A block the registry could not take keeps an old
    // profile, which the monitor already told: that is not told again.
    if (m_settings.curProfile != stored && m_settings.curProfile != believed) TellSettingsWindowProfileChanged();
    return 1;
}

void CTavroMon::LoadSettings() { LoadSettingsBlock(m_settings); }

bool CTavroMon::ReadActiveProfile()
{
    if (!CUSBDriver::IsOpen()) return false;
    const std::uint8_t before = m_settings.curProfile;
    // The settings program's sequences make other profiles active for a moment.
    const KeyboardSequenceLock sequence;
    std::uint8_t active = 0;
    if (sequence.held() && CUSBDriver::GetActiveProfile(&active)) m_settings.curProfile = active;
    return m_settings.curProfile != before;
}

void CTavroMon::TellSettingsWindowProfileChanged()
{
    if (!m_hSettingWnd) return;
    // Sent, not posted: the settings window reads the keyboard back before we go on. A
    // window that stops answering must not stop the poll, the macro keys and the menu
    // with it, so the wait is bounded. A message whose wait was given up can be dropped
    // unseen (Wine drops it): the posted copy reaches the window once it answers again.
    DWORD_PTR answer = 0;
    if (!::SendMessageTimeoutW(m_hSettingWnd, WM_SETTING_PROFILECHANGED, 0, 0, SMTO_ABORTIFHUNG,
                               SETTINGS_WINDOW_ANSWER_MS, &answer))
        ::PostMessageW(m_hSettingWnd, WM_SETTING_PROFILECHANGED, 0, 0);
}
