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

    tagQ9_PROFILEINFO before[PROFILE_COUNT];
    std::memcpy(before, m_settings.profiles, sizeof before);
    const std::uint8_t profileBefore = m_settings.curProfile;

    m_pActiveDialog = &dialog;
    const INT_PTR result = dialog.DoModal();
    m_pActiveDialog = nullptr;
    if (result != IDOK) return;

    std::memcpy(m_settings.profiles, dialog.profiles, sizeof m_settings.profiles);
    m_settings.curProfile = static_cast<std::uint8_t>(dialog.selectedProfile);

    if (std::memcmp(m_settings.profiles, before, sizeof before) != 0) {
        if (WriteKeyboardProfile(m_hWnd, m_settings)) {
            SaveSettingsBlock(m_settings);
            ReadKeyboardProfile(m_settings);
            UpdateKeyMarks();
            UpdateMacroKeyLabels();
            UpdateProfileButton();
            PostReloadToMonitor();
        } else {
            // The keyboard did not take the change: the block stays as it was before the
            // dialog, its current profile included, so that the picture, the block and
            // the next write all still name the same profile.
            std::memcpy(m_settings.profiles, before, sizeof before);
            m_settings.curProfile = profileBefore;
        }
    } else if (m_settings.curProfile != profileBefore) {
        if (ActivateKeyboardProfile(m_settings)) {
            SaveSettingsBlock(m_settings);
            OnProfileChanged();
        } else {
            m_settings.curProfile = profileBefore;
        }
    }
}
