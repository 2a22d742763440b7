// The dialog behind the macro-key buttons is not in yet.
#include "main_window.h"

void CQ9SettingDlg::OnMacroKey(int, int) {}
