// The benchmark's reference: a bare program that asks the keyboard for its event every
// 10 ms from a thread timer and does nothing else.
#include <windows.h>
#include <cstdint>
#include "kb_control_codes.h"

namespace {
HANDLE g_device = INVALID_HANDLE_VALUE;

void CALLBACK Poll(HWND, UINT, UINT_PTR, DWORD)
{
    std::uint32_t value = 0;
    DWORD returned = 0;
    ::DeviceIoControl(g_device, IOCTL_KB_GET_EVENT, &value, sizeof value, &value, sizeof value, &returned, nullptr);
}
}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    g_device = ::CreateFileW(KB_DEVICE_PATH, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                             nullptr);
    if (g_device == INVALID_HANDLE_VALUE) return 1;
    ::SetTimer(nullptr, 0, 10, Poll);
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) ::DispatchMessageW(&msg);
    return 0;
}
