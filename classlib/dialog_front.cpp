#include "dialog_front.h"

#include <cwchar>

namespace classlib {

namespace {

bool IsDialogClass(HWND window)
{
    wchar_t windowClass[16] = {};
    ::GetClassNameW(window, windowClass, 16);
    return std::wcscmp(windowClass, L"#32770") == 0;
}

struct OwnedDialogSearch {
    HWND owner;
    HWND found;
};

BOOL CALLBACK FindOwnedDialog(HWND candidate, LPARAM lParam)
{
    auto *search = reinterpret_cast<OwnedDialogSearch *>(lParam);
    if (::GetWindow(candidate, GW_OWNER) != search->owner || !::IsWindowVisible(candidate)) return TRUE;
    // Tooltips and other owned popups are no dialog in front.
    if (!IsDialogClass(candidate)) return TRUE;
    search->found = candidate;
    return FALSE;
}

// The box being shown on this thread, while its window is looked for.
thread_local WithdrawableMessageBox *t_showing = nullptr;

}  // namespace

HWND WindowInFront(HWND window)
{
    HWND front = window ? ::GetAncestor(window, GA_ROOT) : nullptr;
    if (!front) return window;
    const DWORD thread = ::GetWindowThreadProcessId(front, nullptr);
    // The modal dialogs of a thread form one chain of owners; a few links at most.
    for (int depth = 0; depth < 16 && !::IsWindowEnabled(front); ++depth) {
        OwnedDialogSearch search{front, nullptr};
        ::EnumThreadWindows(thread, &FindOwnedDialog, reinterpret_cast<LPARAM>(&search));
        if (!search.found) break;
        front = search.found;
    }
    return front;
}

int ShowMessageBox(HWND over, const wchar_t *text, const wchar_t *caption, UINT type)
{
    return ::MessageBoxW(WindowInFront(over), text, caption, type);
}

int WithdrawableMessageBox::Show(HWND over, const wchar_t *text, const wchar_t *caption, UINT type)
{
    if (up_) return 0;
    up_ = true;
    owner_ = WindowInFront(over);
    box_ = nullptr;
    WithdrawableMessageBox *const outer = t_showing;
    t_showing = this;
    // The system gives no handle of its box: it is caught as it is made.
    HHOOK hook = ::SetWindowsHookExW(WH_CBT, &OnWindowEvent, nullptr, ::GetCurrentThreadId());
    const int answer = ::MessageBoxW(owner_, text, caption, type);
    if (hook) ::UnhookWindowsHookEx(hook);
    t_showing = outer;
    box_ = nullptr;
    up_ = false;
    return answer;
}

void WithdrawableMessageBox::Withdraw()
{
    if (up_ && box_ && ::IsWindow(box_)) ::EndDialog(box_, IDOK);
}

LRESULT CALLBACK WithdrawableMessageBox::OnWindowEvent(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND && t_showing && !t_showing->box_) {
        const auto *create = reinterpret_cast<const CBT_CREATEWNDW *>(lParam);
        HWND made = reinterpret_cast<HWND>(wParam);
        if (create->lpcs->hwndParent == t_showing->owner_ && IsDialogClass(made)) t_showing->box_ = made;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace classlib
