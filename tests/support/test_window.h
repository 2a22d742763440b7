// The tests' own hidden windows: each keeps what it is sent for its owner object.
#pragma once
#include <windows.h>

namespace testsupport {

// A window of class `className` (registered here with `proc`), never shown: top-level
// (a popup) unless `parent` is HWND_MESSAGE. `owner` is its user data, for `proc` to
// find; messages that come while the window is being made see none yet.
HWND CreateTestWindow(const wchar_t *className, const wchar_t *title, HWND parent, WNDPROC proc, void *owner);

}  // namespace testsupport
