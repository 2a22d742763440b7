/*
 * Creates a hidden 1x1 popup window of a class registered on first use, and ties the window to its
 * MonitorStandIn object through the creation parameter. The window procedure then appends each
 * message in the 0x600-0x6FF range to that object's list, which received, receivedOf and clear
 * work on.
 */
#include "monitor_standin.h"

namespace testsupport {
namespace {
constexpr const wchar_t *kClassName = L"Q9TestMonitorStandIn";

void RegisterStandInClass(WNDPROC proc)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = kClassName;
    ::RegisterClassW(&wc);  // fails harmlessly when already registered
}
}  // namespace

// Passing this as the creation parameter is what lets WindowProc find the object; window_ stays
// nullptr when creation fails, and the destructor then destroys nothing.
MonitorStandIn::MonitorStandIn(const wchar_t *windowName)
{
    RegisterStandInClass(WindowProc);
    window_ = ::CreateWindowExW(0, kClassName, windowName, WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                ::GetModuleHandleW(nullptr), this);
}

MonitorStandIn::~MonitorStandIn()
{
    if (window_) ::DestroyWindow(window_);
}

std::vector<ReceivedMessage> MonitorStandIn::receivedOf(UINT message) const
{
    std::vector<ReceivedMessage> matching;
    for (const auto &m : received_)
        if (m.message == message) matching.push_back(m);
    return matching;
}

LRESULT CALLBACK MonitorStandIn::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // From WM_NCCREATE on, GWLP_USERDATA holds the owning object; any message that arrives before
    // it finds null and gets the default handling.
    if (message == WM_NCCREATE) {
        auto *create = reinterpret_cast<CREATESTRUCTW *>(lParam);
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto *self = reinterpret_cast<MonitorStandIn *>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Recorded messages are answered with 1 and never reach DefWindowProcW.
    if (self && message >= 0x600 && message <= 0x6FF) {
        self->received_.push_back({message, wParam, lParam});
        return 1;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace testsupport
