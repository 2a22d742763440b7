// A stand-in for a program that the user brings to the front: shows a window and takes
// the foreground (or, with --hidden, just waits). Ends on WM_CLOSE or when killed.
#include <windows.h>
#include <cwchar>

namespace {
LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}
}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int)
{
    if (std::wcsstr(commandLine, L"--hidden")) {
        ::Sleep(60000);
        return 0;
    }
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = L"MonitorTestForeground";
    ::RegisterClassW(&wc);
    HWND window = ::CreateWindowExW(0, wc.lpszClassName, L"Foreground program", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    200, 200, 300, 200, nullptr, nullptr, instance, nullptr);
    ::SetForegroundWindow(window);
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return 0;
}
