// The dialogs behind the key, macro-key, profile and reset buttons are not in yet.
#include "main_window.h"

void CQ9SettingDlg::OnKeyButton(int) {}
void CQ9SettingDlg::OnMacroKey(int, int) {}
void CQ9SettingDlg::OnResetProfile() {}
void CQ9SettingDlg::OnResetAll() {}
