// Points, sizes and rectangles in the shapes the platform structures have, so they
// pass straight to the API.
#pragma once
#include <windows.h>

// Adds no data members to POINT, so a CPoint has its layout and goes wherever a POINT or POINT* is
// taken.
class CPoint : public POINT {
public:
    CPoint() noexcept : POINT{0, 0} {}
    CPoint(int px, int py) noexcept : POINT{px, py} {}
    CPoint(const POINT &p) noexcept : POINT(p) {}
    // The signed client coordinates that mouse messages pack into lParam.
    static CPoint FromLParam(LPARAM lParam) noexcept
    {
        // The casts to short keep the sign: a low word of 0xFFFF gives x = -1.
        return CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    }
    // Each coordinate keeps only its low 16 bits, so values outside -32768..32767 do not survive
    // the round trip.
    LPARAM ToLParam() const noexcept { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }
    bool operator==(const POINT &o) const noexcept { return x == o.x && y == o.y; }
    bool operator!=(const POINT &o) const noexcept { return !(*this == o); }
};

class CSize : public SIZE {
public:
    CSize() noexcept : SIZE{0, 0} {}
    CSize(int width, int height) noexcept : SIZE{width, height} {}
    CSize(const SIZE &s) noexcept : SIZE(s) {}
    bool operator==(const SIZE &o) const noexcept { return cx == o.cx && cy == o.cy; }
    bool operator!=(const SIZE &o) const noexcept { return !(*this == o); }
};

class CRect : public RECT {
public:
    CRect() noexcept : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) noexcept : RECT{l, t, r, b} {}
    CRect(const RECT &r) noexcept : RECT(r) {}
    // Width and Height are negative when the edges are reversed; nothing normalises them.
    int Width() const noexcept { return right - left; }
    int Height() const noexcept { return bottom - top; }
    CPoint TopLeft() const noexcept { return CPoint(left, top); }
    // Integer division: CRect(0, 0, 5, 5) has its centre at (2, 2).
    CPoint CenterPoint() const noexcept { return CPoint((left + right) / 2, (top + bottom) / 2); }
    bool IsRectEmpty() const noexcept { return right <= left || bottom <= top; }
    // Right and bottom edges are outside: in CRect(0, 0, 10, 10), (9, 9) is inside and (10, 0) is
    // not.
    bool PtInRect(POINT p) const noexcept { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    // Shrinks each side by the amount: CRect(0, 0, 10, 10) deflated by (2, 1) becomes (2, 1, 8,
    // 9). Negative amounts grow the rectangle.
    void DeflateRect(int dx, int dy) noexcept { left += dx; top += dy; right -= dx; bottom -= dy; }
    void OffsetRect(int dx, int dy) noexcept { left += dx; top += dy; right += dx; bottom += dy; }
    // Lets a CRect go straight to API calls that take a RECT pointer.
    operator RECT *() noexcept { return this; }
    operator const RECT *() const noexcept { return this; }
    bool operator==(const RECT &o) const noexcept
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const RECT &o) const noexcept { return !(*this == o); }
};
