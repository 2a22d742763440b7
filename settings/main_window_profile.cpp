// The main window's profile button: the profile dialog on a copy of the three profiles,
// and what its OK brings to the keyboard, the registry and the picture.
#include <cstring>

#include "app_name.h"
#include "main_window.h"
#include "monitor_link.h"
#include "profile_dialog.h"
#include "settings_registry.h"
#include "usb_driver.h"

void CQ9SettingDlg::OnProfileMenu()
{
    CBmpProfileDlg dialog(this);
    dialog.selectedProfile = m_settings.curProfile;
    std::memcpy(dialog.profiles, m_settings.profiles, sizeof dialog.profiles);

    const std::wstring folder = classlib::ExecutableFolder() + L"Skins\\ProfileMenu\\";
    dialog.SetSkinImages((folder + L"ProfileMunu_n.jpg").c_str(), (folder + L"ProfileMunu_o.jpg").c_str(),
                         (folder + L"ProfileMunu_d.jpg").c_str(), (folder + L"ProfileMunu_s.jpg").c_str());

    // The records as the dialog got them: a record it gives back unchanged was not
    // touched by the user.
    tagQ9_PROFILEINFO opened[PROFILE_COUNT];
    std::memcpy(opened, m_settings.profiles, sizeof opened);

    m_pActiveDialog = &dialog;
    const INT_PTR result = dialog.DoModal();
    m_pActiveDialog = nullptr;
    if (result != IDOK) return;

    // While the dialog was open the keyboard may have switched profiles, and the read-back
    // of that switch changed the block: what changed is decided against the block as it
    // is now, so that the keyboard, the block and the window end on one profile.
    tagQ9_PROFILEINFO atClose[PROFILE_COUNT];
    std::memcpy(atClose, m_settings.profiles, sizeof atClose);
    const std::uint8_t profileAtClose = m_settings.curProfile;
    for (int k = 0; k < PROFILE_COUNT; ++k)
        if (std::memcmp(&dialog.profiles[k], &opened[k], sizeof opened[k]) != 0)
            m_settings.profiles[k] = dialog.profiles[k];
    m_settings.curProfile = static_cast<std::uint8_t>(dialog.selectedProfile);

    if (std::memcmp(m_settings.profiles, atClose, sizeof atClose) != 0) {
        if (WriteKeyboardProfile(m_hWnd, m_settings)) {
            SaveSettingsBlock(m_settings);
            ReadKeyboardProfile(m_settings);
            UpdateKeyMarks();
            UpdateMacroKeyLabels();
            UpdateProfileButton();
            PostReloadToMonitor();
        } else {
            std::memcpy(m_settings.profiles, atClose, sizeof atClose);
            ReturnKeyboardToProfile(profileAtClose);
        }
    } else if (m_settings.curProfile != profileAtClose) {
        if (ActivateKeyboardProfile(m_settings)) {
            SaveSettingsBlock(m_settings);
            OnProfileChanged();
        } else {
            ReturnKeyboardToProfile(profileAtClose);
        }
    }
}

void CQ9SettingDlg::ReturnKeyboardToProfile(std::uint8_t profile)
{
    // A failed write or activation may have stopped after the keyboard had already
    // switched to the new profile: switch it back, so that the block's current profile
    // is the one the keyboard really has active. Should that fail too, the block takes
    // whatever profile the keyboard is on.
    m_settings.curProfile = profile;
    if (ActivateKeyboardProfile(m_settings)) return;
    OnProfileChanged();
}
