// The reset buttons: after a confirmation the current profile, or all three, go back
// to their defaults on the keyboard, in the registry and on the picture.
#include "main_window.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include "key_codes.h"
#include "monitor_link.h"
#include "reset_dlg.h"
#include "usb_driver.h"

void CQ9SettingDlg::OnResetProfile()
{
    // The profile the user asked to reset is the one current when the button was
    // pressed: a switch on the keyboard while the question is open must not redirect it.
    const std::uint8_t number = m_settings.curProfile;
    CResetDlg dialog(this);
    m_pActiveDialog = &dialog;
    const INT_PTR result = dialog.DoModal();
    m_pActiveDialog = nullptr;
    if (result != IDOK) return;
    // A current profile outside 1..3 names no profile: nothing to reset.
    if (number < 1 || number > PROFILE_COUNT) return;

    auto next = std::make_unique<tagQ9_SETTINGINFO>(m_settings);
    tagQ9_PROFILEINFO &profile = next->profiles[number - 1];
    std::memset(&profile, 0, sizeof profile);
    next->kbMode = KB_MODE_REQUIRED;
    std::memcpy(profile.keyTable, DefaultKeyTable, sizeof profile.keyTable);
    if (!WriteToKeyboard(*next, {number})) return;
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

    auto next = std::make_unique<tagQ9_SETTINGINFO>();
    std::memset(next.get(), 0, sizeof *next);
    next->kbMode = KB_MODE_REQUIRED;
    for (tagQ9_PROFILEINFO &profile : next->profiles)
        std::memcpy(profile.keyTable, DefaultKeyTable, sizeof profile.keyTable);
    // Each write selects and activates its profile, so profile 1 ends as the active one.
    if (!WriteToKeyboard(*next, {3, 2, 1})) return;
    ReadKeyboardProfile(m_settings);
    OnProfileChanged();
    PostReloadToMonitor();
}
