// The notification-area icon, its menu, and the two commands it offers.
#include <windows.h>
#include <shellapi.h>
#include <string>
#include <vector>
#include "language_texts.h"
#include "monitor_ids.h"
#include "resource_ids.h"
#include "tavro_mon.h"
#include "win_app.h"
#include "xp_menu.h"

namespace {
constexpr std::size_t kTipChars = 127;
constexpr DWORD kExitDelayMs = 1000;
// The shell's structure as the 32-bit release build sends it.
static_assert(sizeof(void *) != 4 || sizeof(NOTIFYICONDATAW) == 956);
}  // namespace

void CTavroMon::AddTrayIcon()
{
    NOTIFYICONDATAW icon{};
    icon.cbSize = sizeof icon;
    icon.hWnd = m_hWnd;
    icon.uID = IDI_TRAYICON;
    icon.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    icon.uCallbackMessage = WM_MON_TRAYNOTIFY;
    icon.hIcon = ::LoadIconW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(IDI_TRAYICON));
    const std::wstring tip = GetLanguageText(L"Q9MON", L"NAME").substr(0, kTipChars);
    tip.copy(icon.szTip, tip.size());
    ::Shell_NotifyIconW(NIM_ADD, &icon);
}

LRESULT CTavroMon::OnTrayNotify(WPARAM, LPARAM lParam)
{
    switch (static_cast<UINT>(lParam)) {
    case WM_LBUTTONDBLCLK:
        OnOpenSettings();
        break;
    case WM_RBUTTONDOWN: {
        ::SetForegroundWindow(m_hWnd);
        CXPMenu menu;
        menu.CreatePopupMenu();
        tagTRAYMENUITEM config{IDI_MENU_CONFIG, IDI_MENU_CONFIG_SELECTED, GetLanguageText(L"Q9MON", L"CONFIG")};
        tagTRAYMENUITEM exit{IDI_MENU_EXIT, IDI_MENU_EXIT_SELECTED, GetLanguageText(L"Q9MON", L"EXIT")};
        menu.AppendMenu(MF_OWNERDRAW, ID_TRAY_CONFIG, reinterpret_cast<const wchar_t *>(&config));
        menu.AppendMenu(MF_SEPARATOR);
        menu.AppendMenu(MF_OWNERDRAW, ID_TRAY_EXIT, reinterpret_cast<const wchar_t *>(&exit));
        POINT cursor{};
        ::GetCursorPos(&cursor);
        menu.TrackPopupMenu(TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN, cursor.x, cursor.y, this);
        menu.DestroyMenu();
        break;
    }
    default:
        break;
    }
    return 0;
}

void CTavroMon::OnOpenSettings()
{
    // The settings program lies beside the monitor. Started by its full path as the
    // application name, so that a folder with spaces cannot name another program.
    std::vector<wchar_t> path(MAX_PATH);
    DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0 || length >= path.size()) return;
    std::wstring program(path.data(), length);
    program = program.substr(0, program.find_last_of(L"\\/") + 1) + L"Q9Setting.exe";
    std::wstring commandLine = L"\"" + program + L"\"";

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION started{};
    if (::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                         &started)) {
        ::CloseHandle(started.hThread);
        ::CloseHandle(started.hProcess);
    }
}

void CTavroMon::OnExit()
{
    // The wait blocks everything, the driver poll included.
    ::Sleep(kExitDelayMs);
    DestroyWindow();
}
