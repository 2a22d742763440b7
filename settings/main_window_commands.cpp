// The main window's buttons and commands.
#include "main_window.h"

#include <shellapi.h>
#include "app_name.h"

namespace {
// A click of `button`: only a button that exists can have sent it.
bool IsFrom(const CWnd &button, LPARAM lParam)
{
    // An uncreated button has a null handle, and this check stops a command with lParam 0 from
    // matching it.
    return button.m_hWnd && reinterpret_cast<HWND>(lParam) == button.m_hWnd;
}
}  // namespace

BOOL CQ9SettingDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Buttons are matched by handle first; lParam 0 is set aside before the id tests so that menu
    // and accelerator commands never reach the key buttons.
    if (IsFrom(m_btnProfile, lParam)) {
        OnProfileMenu();
    } else if (IsFrom(m_btnClose, lParam)) {
        PostMessage(WM_CLOSE);
    } else if (IsFrom(m_btnHelp, lParam)) {
        OnOpenHelpFile();
    } else if (IsFrom(m_btnExit, lParam)) {
        PostMessage(WM_CLOSE);
    } else if (lParam == 0) {
        // A command from no control: the command entries below take it.
    } else if (IsFrom(m_btnMinimize, lParam)) {
        SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
    } else if (IsFrom(m_btnReset, lParam)) {
        OnResetProfile();
    } else if (IsFrom(m_btnResetAll, lParam)) {
        OnResetAll();
    } else if (HIWORD(wParam) == 0) {
        const int id = LOWORD(wParam);
        int slot = -1;
        for (int k = 0; k < 5; ++k)
            if (MACROKEY_CONTROL_IDS[k] == id) slot = k;
        // A macro-key id goes to OnMacroKey with its key-table position, so 4073 gives slot 1 and
        // key 73.
        if (slot >= 0)
            OnMacroKey(slot, id - 4000);
        else if (id >= 4000 && id <= 4151)
            OnKeyButton(id - 4000);
    }
    // Every command also reaches CDialog::OnCommand, which is how the message-map entries handle
    // commands sent from no control.
    return CDialog::OnCommand(wParam, lParam);
}

void CQ9SettingDlg::OnOpenHelpFile()
{
    const std::wstring help = classlib::ExecutableFolder() + L"help.chm";
    ::ShellExecuteW(m_hWnd, L"open", help.c_str(), nullptr, nullptr, SW_SHOWMAXIMIZED);
}

void CQ9SettingDlg::OnOpenWebSite() { ::ShellExecuteW(m_hWnd, L"open", WEBSITE_ADDRESS, nullptr, nullptr, SW_SHOWNORMAL); }

void CQ9SettingDlg::OnOpenForum() { ::ShellExecuteW(m_hWnd, L"open", FORUM_ADDRESS, nullptr, nullptr, SW_SHOWNORMAL); }

void CQ9SettingDlg::OnEmptyCommand() {}
