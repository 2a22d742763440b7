// The frameless skinned dialogs paint their whole window at once: background picture
// and texts go into a memory bitmap of the window's size, which is then copied to the
// screen in one go, so nothing flickers while the texts are drawn over the picture.
#pragma once
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
#include "classlib.h"

class WindowCanvas {
public:
    // A canvas as large as `window`'s window rectangle, compatible with `target`.
    WindowCanvas(CWnd &window, CDC &target);
    ~WindowCanvas();
    WindowCanvas(const WindowCanvas &) = delete;
    WindowCanvas &operator=(const WindowCanvas &) = delete;

    HDC hdc() const { return memory_.GetSafeHdc(); }
    int width() const { return width_; }
    int height() const { return height_; }

    // Draws the top-left window-sized part of `picture` at the canvas's origin; a
    // picture that did not load draws nothing.
    void DrawBackground(Gdiplus::Image *picture);
    // Copies the canvas to the target at (0, 0).
    void Present();

private:
    CDC &target_;
    CDC memory_;
    CBitmap bitmap_;
    HGDIOBJ previous_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};
