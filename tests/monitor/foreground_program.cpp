// A stand-in for a program that the user brings to the front: shows a window and takes
// the foreground (or, with --hidden, just waits). Ends on WM_CLOSE or when killed.
// With --deny-memory-read it first refuses everyone the right to read its memory, as a
// protected program does, so that its modules cannot be listed from outside.
#include <windows.h>
#include <aclapi.h>
#include <cwchar>

namespace {
bool DenyMemoryRead()
{
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    PSID everyone = nullptr;
    if (!::AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone)) return false;
    EXPLICIT_ACCESSW rules[2] = {};
    rules[0].grfAccessPermissions = PROCESS_VM_READ;
    rules[0].grfAccessMode = DENY_ACCESS;
    rules[1].grfAccessPermissions = PROCESS_ALL_ACCESS & ~PROCESS_VM_READ;
    rules[1].grfAccessMode = GRANT_ACCESS;
    for (EXPLICIT_ACCESSW &rule : rules) {
        rule.Trustee.TrusteeForm = TRUSTEE_IS_SID;
        rule.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
        rule.Trustee.ptstrName = static_cast<LPWSTR>(everyone);
    }
    PACL acl = nullptr;
    bool denied = ::SetEntriesInAclW(2, rules, nullptr, &acl) == ERROR_SUCCESS &&
                  ::SetSecurityInfo(::GetCurrentProcess(), SE_KERNEL_OBJECT,
                                    DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                    acl, nullptr) == ERROR_SUCCESS;
    if (acl) ::LocalFree(acl);
    ::FreeSid(everyone);
    return denied;
}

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
    if (std::wcsstr(commandLine, L"--deny-memory-read") && !DenyMemoryRead()) return 2;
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
