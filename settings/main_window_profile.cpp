// The main window's profile button: the profile dialog on a copy of the three profiles,
// and what its OK brings to the keyboard, the registry and the picture.
#include <cstring>
#include <memory>

#include "app_name.h"
#include "main_window.h"
#include "profile_dialog.h"
#include <vector>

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

bool SameKeyboardData(const tagQ9_PROFILEINFO &a, const tagQ9_PROFILEINFO &b)
{
    if (std::memcmp(a.keyTable, b.keyTable, sizeof a.keyTable) != 0) return false;
    for (int slot = 0; slot < MACROKEY_COUNT; ++slot)
        if (std::memcmp(&a.keyFuncs[slot].devMacro, &b.keyFuncs[slot].devMacro, sizeof a.keyFuncs[slot].devMacro) != 0)
            return false;
    return true;
}

}  // namespace

void CQ9SettingDlg::OnProfileMenu()
{
    ProfileForNewDialog();
    CBmpProfileDlg dialog(this);
    dialog.selectedProfile = m_settings.curProfile;
    std::memcpy(dialog.profiles, m_settings.profiles, sizeof dialog.profiles);

    const std::wstring folder = classlib::ExecutableFolder() + L"Skins\\ProfileMenu\\";
    dialog.SetSkinImages((folder + L"ProfileMunu_n.jpg").c_str(), (folder + L"ProfileMunu_o.jpg").c_str(),
                         (folder + L"ProfileMunu_d.jpg").c_str(), (folder + L"ProfileMunu_s.jpg").c_str());

    // The records as the dialog got them: a field it gives back unchanged was not
    // touched by the user.
    auto opened = std::make_unique<tagQ9_PROFILEINFO[]>(PROFILE_COUNT);
    std::memcpy(opened.get(), m_settings.profiles, sizeof m_settings.profiles);

    m_pActiveDialog = &dialog;
    m_pProfileDialog = &dialog;
    const INT_PTR result = dialog.DoModal();
    m_pProfileDialog = nullptr;
    m_pActiveDialog = nullptr;
    if (result != IDOK) return;

    const bool taken = m_keyboard.Apply([&](tagQ9_SETTINGINFO &next) -> std::vector<std::uint8_t> {
        // The user's edits are laid over the records as the keyboard holds them now; the
        // dialog edits a record's name, linked program and switch, and an imported row
        // is the file's record, whole.
        const auto now = std::make_unique<tagQ9_SETTINGINFO>(next);
        for (int k = 0; k < PROFILE_COUNT; ++k) {
            if (dialog.imported[k])
                next.profiles[k] = dialog.profiles[k];
            else
                TakeUserEdits(next.profiles[k], opened[k], dialog.profiles[k]);
        }
        const auto selected = static_cast<std::uint8_t>(dialog.selectedProfile);
        next.curProfile = selected;
        if (std::memcmp(next.profiles, now->profiles, sizeof next.profiles) == 0) return {};
        // Every profile whose keyboard data changed is written, the selected one last so
        // that it ends active.
        std::vector<std::uint8_t> order;
        for (std::uint8_t number = 1; number <= PROFILE_COUNT; ++number)
            if (number != selected && !SameKeyboardData(next.profiles[number - 1], now->profiles[number - 1]))
                order.push_back(number);
        order.push_back(selected);
        return order;
    });
    ShowKeyboardProfiles(taken);
}
