// The window in front of a window's dialogs: where a box or a question shown for it
// belongs. A box owned by a window that one of its dialogs has disabled would be modal to
// nothing: on closing, the system's box enables and activates its owner, which then
// takes clicks behind the dialog that is still open.
#pragma once
#include <windows.h>

namespace classlib {

// `window`'s top-level window, or the dialog it has disabled itself for, followed down
// to the dialog (or message box, or file dialog) that is enabled; `window`'s top-level
// window when none is open. nullptr for no window.
HWND WindowInFront(HWND window);

// MessageBoxW, owned by WindowInFront(over).
int ShowMessageBox(HWND over, const wchar_t *text, const wchar_t *caption, UINT type);

// A message box that the program can take down while it is up, because what it says can
// stop holding before the user answers; and that is never stacked on itself.
class WithdrawableMessageBox {
public:
    WithdrawableMessageBox() = default;
    WithdrawableMessageBox(const WithdrawableMessageBox &) = delete;
    WithdrawableMessageBox &operator=(const WithdrawableMessageBox &) = delete;

    // ShowMessageBox, unless this box is up already: 0 then.
    int Show(HWND over, const wchar_t *text, const wchar_t *caption, UINT type);
    bool IsUp() const { return up_; }
    // Ends the box, when it is up, as its OK would.
    void Withdraw();

private:
    static LRESULT CALLBACK OnWindowEvent(int code, WPARAM wParam, LPARAM lParam);

    HWND owner_ = nullptr;
    HWND box_ = nullptr;
    bool up_ = false;
};

}  // namespace classlib
