// The mouse-over look of the skinned buttons: a button takes the mouse capture when
// the pointer enters it, so it learns when the pointer leaves.
#pragma once
#include "classlib.h"

// After the default processing of WM_MOUSEMOVE (`flags` as the message gives them).
void TrackMouseOver(CWnd &button, int &mouseOver, UINT flags);
// WM_CAPTURECHANGED, before its default processing; mouseOver itself stays set.
void MouseOverCaptureChanged(CWnd &button, int mouseOver);
// WM_KILLFOCUS, after its default processing.
void MouseOverFocusLost(CWnd &button, int &mouseOver);
