// The reset buttons: after a confirmation the current profile, or all three, go back
// to their defaults on the keyboard, in the registry and on the picture.
#include "main_window.h"

#include <cstdint>
#include <cstring>
#include "key_codes.h"
#include "monitor_link.h"
#include "reset_dlg.h"
#include "usb_driver.h"

void CQ9SettingDlg::OnResetProfile()
{
    CResetDlg dialog(this);
    m_pActiveDialog = &dialog;
    const INT_PTR result = dialog.DoModal();
    m_pActiveDialog = nullptr;
    if (result != IDOK) return;
    // A current profile outside 1..3 names no profile: nothing to reset.
    if (m_settings.curProfile < 1 || m_settings.curProfile > 3) return;

    tagQ9_PROFILEINFO &profile = m_settings.profiles[m_settings.curProfile - 1];
    std::memset(&profile, 0, sizeof profile);
    m_settings.kbMode = KB_MODE_REQUIRED;
    std::memcpy(profile.keyTable, DefaultKeyTable, sizeof profile.keyTable);
    WriteKeyboardProfile(m_hWnd, m_settings);
    ReadKeyboardProfile(m_settings);
    OnProfileChanged();
    PostReloadToMonitor();
}

void CQ9SettingDlg::OnResetAll()
{
    CResetAllDlg dialog(this);
    m_pActiveDialog = &dialog;
    const INT_PTR result = dialog.DoModal();
    m_pActiveDialog = nullptr;
    if (result != IDOK) return;

    std::memset(&m_settings, 0, sizeof m_settings);
    m_settings.kbMode = KB_MODE_REQUIRED;
    for (tagQ9_PROFILEINFO &profile : m_settings.profiles)
        std::memcpy(profile.keyTable, DefaultKeyTable, sizeof profile.keyTable);
    // Each write selects and activates its profile, so profile 1 ends as the active one.
    static constexpr std::uint8_t kWriteOrder[] = {3, 2, 1};
    for (std::uint8_t number : kWriteOrder) {
        m_settings.curProfile = number;
        WriteKeyboardProfile(m_hWnd, m_settings);
    }
    ReadKeyboardProfile(m_settings);
    OnProfileChanged();
    PostReloadToMonitor();
}
