#include "held_key_filter.h"

namespace {

// The filter of this thread: hook procedures get no pointer of their own.
thread_local CHeldKeyFilter *t_filter = nullptr;

bool IsMouseButton(int vk)
{
    return vk == VK_LBUTTON || vk == VK_RBUTTON || vk == VK_MBUTTON || vk == VK_XBUTTON1 || vk == VK_XBUTTON2;
}

}  // namespace

CHeldKeyFilter::CHeldKeyFilter() : previous_(t_filter)
{
    t_filter = this;
    const DWORD thread = ::GetCurrentThreadId();
    windowHook_ = ::SetWindowsHookExW(WH_CBT, &OnWindowEvent, nullptr, thread);
    // The thread hook sees every key message any loop of the thread takes from the queue:
    // the library's, and those of the system's file dialogs and message boxes.
    keyHook_ = ::SetWindowsHookExW(WH_KEYBOARD, &OnKeyMessage, nullptr, thread);
}

CHeldKeyFilter::~CHeldKeyFilter()
{
    if (keyHook_) ::UnhookWindowsHookEx(keyHook_);
    if (windowHook_) ::UnhookWindowsHookEx(windowHook_);
    t_filter = previous_;
}

void CHeldKeyFilter::NoteKeysDown()
{
    // Keys held over an earlier change and released since, unseen, are not held now.
    for (int vk = 1; vk < 256; ++vk) {
        const bool down = !IsMouseButton(vk) && (::GetAsyncKeyState(vk) & 0x8000) != 0;
        heldInQueue_[static_cast<size_t>(vk)] = down;
        heldInReports_[static_cast<size_t>(vk)] = down;
    }
}

bool CHeldKeyFilter::Takes(KeySet &held, WPARAM vk, bool released)
{
    if (vk >= held.size() || !held.test(vk)) return false;
    if (released) held.reset(vk);
    return true;
}

bool CHeldKeyFilter::TakesReportedKey(HWND capturer, WPARAM vk, bool released)
{
    if (!t_filter) return false;
    if (vk < t_filter->heldInReports_.size() && InFrontOfCapturer(capturer)) {
        // The key acts on the window in front; its repeats and its release, which may come
        // once the capturer is back in front, go with it.
        t_filter->heldInReports_.set(vk, !released);
        return true;
    }
    return Takes(t_filter->heldInReports_, vk, released);
}

bool CHeldKeyFilter::InFrontOfCapturer(HWND capturer)
{
    if (!capturer) return false;
    // A modal window over the capturer disables it; the thread's active window is the one
    // its keys go to.
    if (!::IsWindowEnabled(capturer)) return true;
    HWND active = ::GetActiveWindow();
    return active && active != ::GetAncestor(capturer, GA_ROOT);
}

LRESULT CALLBACK CHeldKeyFilter::OnWindowEvent(int code, WPARAM wParam, LPARAM lParam)
{
    // A window that appears takes the activation; one that goes away hands it back to
    // its owner.
    if (code == HCBT_ACTIVATE && t_filter) t_filter->NoteKeysDown();
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK CHeldKeyFilter::OnKeyMessage(int code, WPARAM wParam, LPARAM lParam)
{
    // Bit 31: the transition, set for a release. A message dropped here also leaves the
    // queue when it was only looked at (HC_NOREMOVE), so its release ends the hold too.
    const bool released = (static_cast<DWORD>(lParam) & 0x80000000u) != 0;
    if (code >= 0 && t_filter && Takes(t_filter->heldInQueue_, wParam, released)) return 1;
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}
