// Makes a window on the session's desktop (so that the desktop and its explorer are
// there) and prints the process ids of the session's explorer, one per line.
#include <windows.h>
#include <cstdio>
#include "test_process.h"

int main()
{
    HWND window = ::CreateWindowExW(0, L"STATIC", L"desktop probe", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    if (!window) {
        std::fprintf(stderr, "desktop probe: no window (error %lu)\n", ::GetLastError());
        return 1;
    }
    for (DWORD pid : testsupport::ProcessesNamed(L"explorer.exe")) std::printf("%lu\n", pid);
    ::DestroyWindow(window);
    return 0;
}
