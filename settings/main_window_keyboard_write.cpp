// What the main window shows of the keyboard's profiles, and the profile a dialog opened
// now is for. Every change reaches the keyboard through m_keyboard.
#include "main_window.h"

#include "monitor_link.h"
#include "profile_dialog.h"

std::uint8_t CQ9SettingDlg::ProfileForNewDialog()
{
    if (m_keyboard.ReadIfUnknown()) ShowKeyboardProfiles();
    return CurrentProfile(m_settings) ? m_settings.curProfile : 0;
}

void CQ9SettingDlg::ShowKeyboardProfiles(bool reloadMonitor)
{
    UpdateKeyMarks();
    UpdateMacroKeyLabels();
    UpdateProfileButton();
    if (m_pProfileDialog) m_pProfileDialog->FollowKeyboard(m_settings);
    if (reloadMonitor) PostReloadToMonitor();
}
