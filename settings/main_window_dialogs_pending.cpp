// The dialogs behind the macro-key and profile buttons are not in yet.
#include "main_window.h"

void CQ9SettingDlg::OnMacroKey(int, int) {}
void CQ9SettingDlg::OnProfileMenu() {}
