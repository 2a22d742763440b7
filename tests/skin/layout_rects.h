// Rectangles for tests that click or look at the main window's buttons, and the child
// windows a running window actually has.
#pragma once
#include <string>
#include <vector>
#include "classlib.h"
#include "key_button_layout.h"
#include "main_window_layout.h"

namespace skintest {

inline CRect ToCRect(const SkinRect &r) { return r.ToRect(); }

// The rectangle of the key button with control id `id`, as the keyboard's layout
// places it (tests/fixtures); empty (and a test failure) for an id without a key button.
CRect KeyButtonRect(int id);

// A direct child of a window: its control id, class and rectangle in the parent's
// client coordinates.
struct ChildWindow {
    HWND hwnd = nullptr;
    int id = 0;
    std::wstring className;
    CRect rect;
};
std::vector<ChildWindow> ChildWindows(HWND parent);

}  // namespace skintest
