// The reset buttons: after a confirmation the current profile, or all three, go back
// to their defaults on the keyboard, in the registry and on the picture.
#include "main_window.h"

#include <cstdint>
#include <cstring>
#include "key_codes.h"
#include "reset_dlg.h"

namespace {
void MakeDefaultProfile(tagQ9_PROFILEINFO &profile)
{
    std::memset(&profile, 0, sizeof profile);
    std::memcpy(profile.keyTable, DefaultKeyTable, sizeof profile.keyTable);
}
}  // namespace

void CQ9SettingDlg::OnResetProfile()
{
    // The profile the user asked to reset is the one current when the button was
    // pressed: a switch on the keyboard while the question is open must not redirect it.
    const std::uint8_t number = ProfileForNewDialog();
    CResetDlg dialog(this);
    m_pActiveDialog = &dialog;
    const INT_PTR result = dialog.DoModal();
    m_pActiveDialog = nullptr;
    // A current profile outside 1..3 names no profile: nothing to reset.
    if (result != IDOK || !number) return;

    const bool taken = m_keyboard.Apply([&](tagQ9_SETTINGINFO &next) -> std::vector<std::uint8_t> {
        next.kbMode = KB_MODE_REQUIRED;
        MakeDefaultProfile(next.profiles[number - 1]);
        return {number};
    });
    ShowKeyboardProfiles(taken);
}

void CQ9SettingDlg::OnResetAll()
{
    CResetAllDlg dialog(this);
    m_pActiveDialog = &dialog;
    const INT_PTR result = dialog.DoModal();
    m_pActiveDialog = nullptr;
    if (result != IDOK) return;

    const bool taken = m_keyboard.Apply([](tagQ9_SETTINGINFO &next) -> std::vector<std::uint8_t> {
        std::memset(&next, 0, sizeof next);
        next.kbMode = KB_MODE_REQUIRED;
        for (tagQ9_PROFILEINFO &profile : next.profiles) MakeDefaultProfile(profile);
        // Each write makes its profile active: profile 1, written last, stays so.
        next.curProfile = 1;
        return {3, 2, 1};
    });
    ShowKeyboardProfiles(taken);
}
