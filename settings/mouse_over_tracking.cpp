#include "mouse_over_tracking.h"

void TrackMouseOver(CWnd &button, int &mouseOver, UINT flags)
{
    const bool leftDown = (flags & MK_LBUTTON) != 0;
    // A press that started elsewhere does not light the button up.
    if (leftDown && !mouseOver) return;
    if (::GetCapture() != button.m_hWnd && ::GetActiveWindow() &&
        (::GetWindow(button.m_hWnd, GW_OWNER) || ::GetParent(button.m_hWnd))) {
        mouseOver = 1;
        button.SetCapture();
        button.Invalidate();
        return;
    }
    POINT cursor{};
    ::GetCursorPos(&cursor);
    HWND under = ::WindowFromPoint(cursor);
    if (under && under != button.m_hWnd) {
        if (mouseOver) {
            mouseOver = 0;
            button.Invalidate();
        }
        // While the button is held down the capture stays, so the release comes back here.
        if (!leftDown) ::ReleaseCapture();
    }
}

void MouseOverCaptureChanged(CWnd &button, int mouseOver)
{
    if (!mouseOver) return;
    ::ReleaseCapture();
    button.Invalidate();
}

void MouseOverFocusLost(CWnd &button, int &mouseOver)
{
    mouseOver = 0;
    button.Invalidate();
}
