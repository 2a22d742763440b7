// Device contexts. A CDC made from an HDC only borrows it; one made with
// CreateCompatibleDC or Attach owns it and deletes it. CPaintDC and CClientDC hold a
// window's context for their lifetime.
#pragma once
#include <windows.h>
#include "cstring.h"
#include "geometry.h"

class CWnd;
class CBitmap;

class CDC {
public:
    CDC() = default;
    explicit CDC(HDC borrowed) noexcept : m_hDC(borrowed) {}
    virtual ~CDC();
    CDC(const CDC &) = delete;
    CDC &operator=(const CDC &) = delete;

    HDC m_hDC = nullptr;

    HDC GetSafeHdc() const noexcept { return m_hDC; }
    operator HDC() const noexcept { return m_hDC; }

    // A memory context compatible with `dc` (the screen when null); owned.
    BOOL CreateCompatibleDC(CDC *dc);
    BOOL DeleteDC();
    // Takes ownership of `dc`.
    BOOL Attach(HDC dc);
    HDC Detach();

    HGDIOBJ SelectObject(HGDIOBJ object);
    HGDIOBJ SelectObject(CBitmap *bitmap);
    HGDIOBJ SelectStockObject(int index);
    BOOL BitBlt(int x, int y, int width, int height, CDC *source, int sourceX, int sourceY, DWORD rop);
    BOOL StretchBlt(int x, int y, int width, int height, CDC *source, int sourceX, int sourceY, int sourceWidth,
                    int sourceHeight, DWORD rop);
    void FillSolidRect(const RECT &rect, COLORREF color);
    void FillSolidRect(int x, int y, int width, int height, COLORREF color);
    int FillRect(const RECT &rect, HBRUSH brush);
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(const RECT &rect) { return Rectangle(rect.left, rect.top, rect.right, rect.bottom); }
    COLORREF SetTextColor(COLORREF color);
    COLORREF SetBkColor(COLORREF color);
    int SetBkMode(int mode);
    UINT SetTextAlign(UINT align);
    BOOL TextOut(int x, int y, const wchar_t *text, int length);
    BOOL TextOut(int x, int y, const CString &text);
    int DrawText(const CString &text, RECT *rect, UINT format);
    CSize GetTextExtent(const CString &text) const;
    BOOL DrawIcon(int x, int y, HICON icon);
    COLORREF GetPixel(int x, int y) const;
    int SaveDC();
    BOOL RestoreDC(int saved);

private:
    bool owned_ = false;
};

// BeginPaint / EndPaint of one WM_PAINT.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd *window);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps{};

private:
    HWND window_ = nullptr;
};

// GetDC / ReleaseDC of a window's client area.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd *window);
    ~CClientDC() override;

private:
    HWND window_ = nullptr;
};

// GetWindowDC / ReleaseDC of a whole window.
class CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd *window);
    ~CWindowDC() override;

private:
    HWND window_ = nullptr;
};
