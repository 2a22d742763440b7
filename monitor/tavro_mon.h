// The monitor's hidden main window: owns the monitor's copy of the settings block and
// receives everything the monitor reacts to (the settings program's messages, driver
// events, the automatic-switch timer, device and session changes, the tray icon).
#pragma once
#include <windows.h>
#include <dbt.h>
#include "q9_records.h"
#include "wnd.h"

class CTavroMon : public CWnd {
public:
    CTavroMon();
    ~CTavroMon() override;

    // Creates the never-shown popup window that the settings program looks for.
    BOOL CreateHiddenWindow();

    void LoadSettings();
    // Makes `profile` the keyboard's active profile. What the keyboard then reports is
    // current, and the settings window is told when that changed the current profile. A
    // switch that cannot be sent changes nothing and tells nobody.
    void ApplyProfile(std::uint8_t profile);
    // Takes the keyboard's active profile as current, when the keyboard answers; true
    // when that changed the current profile.
    bool ReadActiveProfile();
    void AddTrayIcon();

    tagQ9_SETTINGINFO m_settings;
    HWND m_hSettingWnd = nullptr;
    HDEVNOTIFY m_hDevNotify = nullptr;

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    int OnCreate(LPCREATESTRUCT cs);
    LRESULT OnReloadSettings(WPARAM wParam, LPARAM lParam);
    LRESULT OnDriverEvent(WPARAM wParam, LPARAM lParam);
    LRESULT OnTrayNotify(WPARAM wParam, LPARAM lParam);
    void OnOpenSettings();
    void OnExit();
    // Not offered by the tray menu; any program may post the command.
    void OnAbout();
    BOOL OnDeviceChange(UINT eventType, DWORD_PTR data);
    void OnDestroy();
    LRESULT OnSessionChange(WPARAM wParam, LPARAM lParam);
    void OnTimer(UINT_PTR id);

    DECLARE_MESSAGE_MAP()

private:
    void RegisterDeviceNotifications();
    // Opens the link again after the keyboard or the session was away, and reads the
    // keyboard's active profile as at the start: it may have been switched meanwhile.
    void ReopenLink();
    void TellSettingsWindowProfileChanged();
};
