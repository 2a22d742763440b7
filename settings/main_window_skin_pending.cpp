// The keyboard picture is not drawn yet: the window runs without skin and buttons.
#include "main_window.h"

void CQ9SettingDlg::CreateSkinControls() {}
void CQ9SettingDlg::UpdateKeyMarks() {}
void CQ9SettingDlg::UpdateMacroKeyLabels() {}
void CQ9SettingDlg::UpdateProfileButton() {}
