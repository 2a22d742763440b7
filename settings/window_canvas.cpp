/*
 * Builds an off-screen bitmap of the window's outer size. GDI+ draws the background into it, and
 * Present copies it to the target in one BitBlt.
 */
#include "window_canvas.h"

WindowCanvas::WindowCanvas(CWnd &window, CDC &target) : target_(target)
{
    CRect frame;
    window.GetWindowRect(&frame);
    width_ = frame.Width();
    height_ = frame.Height();
    memory_.CreateCompatibleDC(&target);
    bitmap_.CreateCompatibleBitmap(&target, width_, height_);
    previous_ = memory_.SelectObject(&bitmap_);
}

WindowCanvas::~WindowCanvas()
{
    // Reselects the original bitmap, so bitmap_ is no longer selected when it is destroyed.
    if (previous_) memory_.SelectObject(previous_);
}

void WindowCanvas::DrawBackground(Gdiplus::Image *picture)
{
    if (!picture || picture->GetLastStatus() != Gdiplus::Ok) return;
    Gdiplus::Graphics graphics(memory_.GetSafeHdc());
    graphics.DrawImage(picture, Gdiplus::Rect(0, 0, width_, height_), 0, 0, width_, height_, Gdiplus::UnitPixel);
}

void WindowCanvas::Present() { target_.BitBlt(0, 0, width_, height_, &memory_, 0, 0, SRCCOPY); }
