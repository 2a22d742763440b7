// The main window's layout tables as rectangles for tests that click or look at
// buttons.
#pragma once
#include "classlib.h"
#include "key_button_layout.h"
#include "main_window_layout.h"

namespace skintest {

inline CRect ToCRect(const SkinRect &r) { return r.ToRect(); }

// The rectangle of the key button with control id `id`; empty (and a test failure)
// for an id that has no key button.
CRect KeyButtonRect(int id);

}  // namespace skintest
