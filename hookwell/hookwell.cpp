// A low-level keyboard hook, run on the thread that installs it: the key events of the
// whole desktop reach it with side-specific modifier codes, which is what a key table
// needs (the side-neutral Shift has no key code). The hook only reports; every event
// is passed on unchanged.
#define HOOKWELL_BUILDING
#include "hookwell.h"

namespace {

// One capture at a time: the library is loaded by the dialog that captures.
HINSTANCE g_module = nullptr;
HHOOK g_hook = nullptr;
HWND g_target = nullptr;
bool g_reporting = false;

LRESULT CALLBACK LowLevelKeyboardProc(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION && g_reporting && g_target && ::IsWindow(g_target)) {
        const auto *event = reinterpret_cast<const KBDLLHOOKSTRUCT *>(lParam);
        // The hook runs on the target's own thread, so this is a direct call.
        ::SendMessageW(g_target, WM_HOOK_KEYEVENT, event->vkCode, static_cast<LPARAM>(event->flags));
    }
    return ::CallNextHookEx(g_hook, code, wParam, lParam);
}

}  // namespace

HOOKWELL_API BOOL __cdecl installhook(HWND target)
{
    g_target = target;
    if (g_hook) return TRUE;  // a second call only moves the reports to the new window
    g_hook = ::SetWindowsHookExW(WH_KEYBOARD_LL, LowLevelKeyboardProc, g_module, 0);
    return g_hook != nullptr;
}

HOOKWELL_API BOOL __cdecl removehook()
{
    g_reporting = false;
    g_target = nullptr;
    if (!g_hook) return FALSE;
    const BOOL removed = ::UnhookWindowsHookEx(g_hook);
    g_hook = nullptr;
    return removed;
}

HOOKWELL_API void __cdecl SetHookStatus(int on) { g_reporting = on != 0; }

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = instance;
        ::DisableThreadLibraryCalls(instance);
    } else if (reason == DLL_PROCESS_DETACH && g_hook) {
        ::UnhookWindowsHookEx(g_hook);
        g_hook = nullptr;
    }
    return TRUE;
}
