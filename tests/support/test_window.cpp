/*
 * Registers a window class for the caller's procedure, creates a hidden 1x1 window of it, and
 * stores the owner pointer as that window's user data.
 */
#include "test_window.h"

namespace testsupport {

HWND CreateTestWindow(const wchar_t *className, const wchar_t *title, HWND parent, WNDPROC proc, void *owner)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = className;
    ::RegisterClassW(&wc);  // fails harmlessly when already registered
    // A message-only window gets no style; any other window is a popup, and without WS_VISIBLE it
    // stays hidden.
    const DWORD style = parent == HWND_MESSAGE ? 0 : WS_POPUP;
    HWND window = ::CreateWindowExW(0, className, title, style, 0, 0, 1, 1, parent, nullptr, wc.hInstance, nullptr);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    return window;
}

}  // namespace testsupport
