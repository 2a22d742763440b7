/*
 * Test helpers for finding main-window buttons. KeyButtonRect searches the handwritten fixture,
 * not the program's table. ChildWindows walks a window's direct children in Z order and records
 * each one's id, class and parent-relative rectangle.
 */
#include "layout_rects.h"

#include <gtest/gtest.h>

#include "main_window_buttons.h"

namespace skintest {

CRect KeyButtonRect(int id)
{
    for (const fixture::KeyButton &k : fixture::kKeyButtons)
        if (k.id == id) return CRect(k.left, k.top, k.right, k.bottom);
    ADD_FAILURE() << "no key button with id " << id;
    return CRect();
}

std::vector<ChildWindow> ChildWindows(HWND parent)
{
    std::vector<ChildWindow> children;
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        ChildWindow c;
        c.hwnd = child;
        c.id = ::GetDlgCtrlID(child);
        wchar_t cls[64] = {};
        ::GetClassNameW(child, cls, 64);
        c.className = cls;
        ::GetWindowRect(child, &c.rect);
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT *>(&c.rect), 2);
        children.push_back(c);
    }
    return children;
}

}  // namespace skintest
