// What the main window shows of the keyboard's profiles, and the profile a dialog opened
// now is for. Every change reaches the keyboard through m_keyboard.
#include "main_window.h"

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
    // The monitor runs the active profile's macro-key programs: it is told whenever a
    // change left the keyboard on a profile it has not heard of, whatever changed.
    if (reloadMonitor || m_keyboard.MonitorBehind()) m_keyboard.TellMonitor();
}
