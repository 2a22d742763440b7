#include "xdotool_input.h"

#include <cstdio>
#include "test_process.h"

namespace testsupport {

unsigned long long X11WindowOf(HWND topLevel)
{
    // Wine's X11 driver keeps the X window of every top-level window in this property.
    return reinterpret_cast<UINT_PTR>(::GetPropW(topLevel, L"__wine_x11_whole_window"));
}

XdotoolRun::XdotoolRun(const std::wstring &arguments) : run_("xdotool " + Utf8(arguments)) {}

int RunXdotool(const std::wstring &arguments)
{
    XdotoolRun run(arguments);
    return run.wait().value_or(-1);
}

std::wstring FocusCommand(HWND topLevel)
{
    return L"windowfocus --sync " + std::to_wstring(X11WindowOf(topLevel));
}

bool TypeKeys(HWND topLevel, const std::wstring &keys)
{
    if (!X11WindowOf(topLevel)) return false;
    // After a few seconds without input the X server here can lose the first key press
    // and deliver only its release: a move of the pointer there and back wakes it first.
    return RunXdotool(L"mousemove_relative 1 0 mousemove_relative -- -1 0 " + FocusCommand(topLevel) +
                      L" key --delay 30 " + keys) == 0;
}

namespace {
std::string Describe(HWND window)
{
    if (!window) return "none";
    wchar_t windowClass[64] = {}, title[128] = {};
    ::GetClassNameW(window, windowClass, 64);
    ::InternalGetWindowText(window, title, 128);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(window, &pid);
    char handle[32];
    std::snprintf(handle, sizeof handle, "%p", static_cast<void *>(window));
    return std::string(handle) + " (" + Utf8(windowClass) + " \"" + Utf8(title) + "\", process " + std::to_string(pid) +
           ")";
}
}  // namespace

std::string KeyboardFocusReport(HWND topLevel)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    const bool known = ::GetGUIThreadInfo(::GetWindowThreadProcessId(topLevel, nullptr), &info) != FALSE;
    return "the window " + Describe(topLevel) + (::IsWindowEnabled(topLevel) ? ", enabled" : ", disabled") +
           "; foreground " + Describe(::GetForegroundWindow()) +
           (known ? "; its thread's active " + Describe(info.hwndActive) + ", focus " + Describe(info.hwndFocus)
                  : "; its thread's state unknown");
}

bool CloseBoxWithReturn(HWND box)
{
    const std::string before = KeyboardFocusReport(box);
    if (!TypeKeys(box, L"Return")) return false;
    const auto closed = [&] { return !::IsWindow(box); };
    if (PumpUntil(closed, std::chrono::seconds(5))) return true;
    std::fprintf(stderr, "the box took no Return within 5 s (before it: %s; now: %s): typing it again\n",
                 before.c_str(), KeyboardFocusReport(box).c_str());
    std::fflush(stderr);
    return TypeKeys(box, L"Return") && PumpUntil(closed, std::chrono::seconds(5));
}

bool ClickWindow(HWND topLevel, int x, int y)
{
    RECT frame{};
    if (!X11WindowOf(topLevel) || !::GetWindowRect(topLevel, &frame)) return false;
    // No --sync: under Wine a synchronised move waits xdotool's own 15 s when the
    // pointer already stands on the target. The X server takes the move and the click in
    // the order they are sent, so the click lands on the target all the same.
    return RunXdotool(L"mousemove " + std::to_wstring(frame.left + x) + L" " + std::to_wstring(frame.top + y) +
                      L" click 1") == 0;
}

std::wstring HoldKeyCommand(const std::wstring &key) { return L"keydown " + key + L" sleep 1.5 keyup " + key; }

}  // namespace testsupport
