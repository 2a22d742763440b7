// A settings window that stops answering, for the monitor's tests: a hidden window of its
// own process that adds one byte to the file named first on its command line for every
// WM_SETTING_PROFILECHANGED it handles. Posted WM_APP, it stops taking messages: it sets
// the event "<second argument>.hanging" and waits, without pumping, until the event
// "<second argument>.release" is set (a minute at most); then it answers again.
#include <windows.h>
#include <shellapi.h>
#include <string>
#include "shared_names.h"

namespace {

constexpr DWORD kLongestHangMs = 60000;
std::wstring g_toldFile;
std::wstring g_eventBase;

void CountTold()
{
    HANDLE file = ::CreateFileW(g_toldFile.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    ::WriteFile(file, "x", 1, &written, nullptr);
    ::CloseHandle(file);
}

void Hang()
{
    HANDLE hanging = ::CreateEventW(nullptr, TRUE, FALSE, (g_eventBase + L".hanging").c_str());
    HANDLE release = ::CreateEventW(nullptr, TRUE, FALSE, (g_eventBase + L".release").c_str());
    if (hanging) ::SetEvent(hanging);
    if (release) ::WaitForSingleObject(release, kLongestHangMs);
    if (release) ::CloseHandle(release);
    if (hanging) ::CloseHandle(hanging);
}

LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETTING_PROFILECHANGED:
        CountTold();
        return 1;
    case WM_APP:
        Hang();
        return 0;
    case WM_CLOSE:
        ::DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int)
{
    int count = 0;
    LPWSTR *arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!arguments || count < 3) return 2;
    g_toldFile = arguments[1];
    g_eventBase = arguments[2];
    ::LocalFree(arguments);

    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.lpszClassName = L"MonitorTestUnanswering";
    ::RegisterClassW(&wc);
    if (!::CreateWindowExW(0, wc.lpszClassName, L"Unanswering settings window", WS_POPUP, 0, 0, 10, 10, nullptr,
                           nullptr, instance, nullptr))
        return 3;
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return 0;
}
