// The main window's profile button: the profile dialog on a copy of the three profiles,
// and what its OK brings to the keyboard, the registry and the picture.
#include <cstring>
#include <memory>

#include "app_name.h"
#include "main_window.h"
#include "monitor_link.h"
#include "profile_dialog.h"
#include "usb_driver.h"

namespace {

// The fields the profile dialog edits, laid over `record` where the user changed them
// from what the dialog opened with.
void TakeUserEdits(tagQ9_PROFILEINFO &record, const tagQ9_PROFILEINFO &opened, const tagQ9_PROFILEINFO &edited)
{
    if (std::memcmp(edited.profileName, opened.profileName, sizeof opened.profileName) != 0)
        std::memcpy(record.profileName, edited.profileName, sizeof record.profileName);
    if (std::memcmp(edited.programName, opened.programName, sizeof opened.programName) != 0)
        std::memcpy(record.programName, edited.programName, sizeof record.programName);
    if (edited.autoSwitch != opened.autoSwitch) record.autoSwitch = edited.autoSwitch;
}

}  // namespace

void CQ9SettingDlg::OnProfileMenu()
{
    CBmpProfileDlg dialog(this);
    dialog.selectedProfile = m_settings.curProfile;
    std::memcpy(dialog.profiles, m_settings.profiles, sizeof dialog.profiles);

    const std::wstring folder = classlib::ExecutableFolder() + L"Skins\\ProfileMenu\\";
    dialog.SetSkinImages((folder + L"ProfileMunu_n.jpg").c_str(), (folder + L"ProfileMunu_o.jpg").c_str(),
                         (folder + L"ProfileMunu_d.jpg").c_str(), (folder + L"ProfileMunu_s.jpg").c_str());

    // The records as the dialog got them: a field it gives back unchanged was not
    // touched by the user.
    tagQ9_PROFILEINFO opened[PROFILE_COUNT];
    std::memcpy(opened, m_settings.profiles, sizeof opened);

    m_pActiveDialog = &dialog;
    const INT_PTR result = dialog.DoModal();
    m_pActiveDialog = nullptr;
    if (result != IDOK) return;

    // While the dialog was open the keyboard may have switched profiles, and the read-back
    // of that switch changed the block: the user's edits are laid over the block as it is
    // now, so that what the keyboard read back is kept. The dialog edits a record's name,
    // linked program and switch; an imported row is the file's record, whole.
    auto next = std::make_unique<tagQ9_SETTINGINFO>(m_settings);
    for (int k = 0; k < PROFILE_COUNT; ++k) {
        if (dialog.imported[k])
            next->profiles[k] = dialog.profiles[k];
        else
            TakeUserEdits(next->profiles[k], opened[k], dialog.profiles[k]);
    }
    next->curProfile = static_cast<std::uint8_t>(dialog.selectedProfile);

    if (std::memcmp(next->profiles, m_settings.profiles, sizeof next->profiles) != 0) {
        if (WriteToKeyboard(*next, {next->curProfile})) {
            ReadKeyboardProfile(m_settings);
            UpdateKeyMarks();
            UpdateMacroKeyLabels();
            UpdateProfileButton();
            PostReloadToMonitor();
        }
    } else if (next->curProfile != m_settings.curProfile) {
        if (WriteToKeyboard(*next, {})) OnProfileChanged();
    }
}
