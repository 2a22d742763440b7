/*
 * Wraps a GDI device context that is either borrowed or owned, as owned_ records; only an owned
 * context is deleted, by DeleteDC or the destructor. CreateCompatibleDC and Attach first release
 * any owned context and then own the new one, while Detach gives the handle up undeleted. The
 * window context classes get their context in the constructor and release it with the matching
 * call in the destructor.
 */
#include "dc.h"

#include "bitmap.h"
#include "wnd.h"

CDC::~CDC() { DeleteDC(); }

BOOL CDC::CreateCompatibleDC(CDC *dc)
{
    DeleteDC();
    HDC created = ::CreateCompatibleDC(dc ? dc->m_hDC : nullptr);
    if (!created) return FALSE;
    m_hDC = created;
    owned_ = true;
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    if (!owned_) return FALSE;  // a borrowed context belongs to someone else
    const BOOL deleted = ::DeleteDC(m_hDC);
    m_hDC = nullptr;
    owned_ = false;
    return deleted;
}

BOOL CDC::Attach(HDC dc)
{
    DeleteDC();
    if (!dc) return FALSE;
    m_hDC = dc;
    owned_ = true;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC dc = m_hDC;
    m_hDC = nullptr;
    owned_ = false;
    return dc;
}

HGDIOBJ CDC::SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
HGDIOBJ CDC::SelectObject(CBitmap *bitmap) { return ::SelectObject(m_hDC, bitmap ? bitmap->GetSafeHandle() : nullptr); }
HGDIOBJ CDC::SelectStockObject(int index) { return ::SelectObject(m_hDC, ::GetStockObject(index)); }

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC *source, int sourceX, int sourceY, DWORD rop)
{
    return ::BitBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, sourceX, sourceY, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC *source, int sourceX, int sourceY, int sourceWidth,
                     int sourceHeight, DWORD rop)
{
    return ::StretchBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, sourceX, sourceY, sourceWidth,
                        sourceHeight, rop);
}

void CDC::FillSolidRect(const RECT &rect, COLORREF color)
{
    // ExtTextOutW with ETO_OPAQUE and no text only paints the rectangle in the background colour,
    // which is then restored so the caller's colour is unchanged.
    const COLORREF previous = ::SetBkColor(m_hDC, color);
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, previous);
}

void CDC::FillSolidRect(int x, int y, int width, int height, COLORREF color)
{
    // Turns a size into edges: x 10 with width 5 gives left 10 and right 15.
    FillSolidRect(CRect(x, y, x + width, y + height), color);
}

int CDC::FillRect(const RECT &rect, HBRUSH brush) { return ::FillRect(m_hDC, &rect, brush); }
BOOL CDC::Rectangle(int left, int top, int right, int bottom) { return ::Rectangle(m_hDC, left, top, right, bottom); }
COLORREF CDC::SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
COLORREF CDC::SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
int CDC::SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
UINT CDC::SetTextAlign(UINT align) { return ::SetTextAlign(m_hDC, align); }
BOOL CDC::TextOut(int x, int y, const wchar_t *text, int length) { return ::TextOutW(m_hDC, x, y, text, length); }
BOOL CDC::TextOut(int x, int y, const CString &text) { return TextOut(x, y, text.c_str(), text.GetLength()); }
int CDC::DrawText(const CString &text, RECT *rect, UINT format)
{
    return ::DrawTextW(m_hDC, text.c_str(), text.GetLength(), rect, format);
}
CSize CDC::GetTextExtent(const CString &text) const
{
    SIZE size{};
    ::GetTextExtentPoint32W(m_hDC, text.c_str(), text.GetLength(), &size);
    return CSize(size);
}
BOOL CDC::DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }
COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
int CDC::SaveDC() { return ::SaveDC(m_hDC); }
BOOL CDC::RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }

// window is dereferenced, so a CPaintDC needs a window; the client and window classes accept null,
// and GetDC with a null window gives the screen's context.
CPaintDC::CPaintDC(CWnd *window) : window_(window->GetSafeHwnd()) { m_hDC = ::BeginPaint(window_, &m_ps); }
CPaintDC::~CPaintDC()
{
    ::EndPaint(window_, &m_ps);
    // The context belongs to the paint cycle: owned_ stays false, so ~CDC never deletes it, and
    // Detach clears the handle.
    Detach();
}

CClientDC::CClientDC(CWnd *window) : window_(window ? window->GetSafeHwnd() : nullptr) { m_hDC = ::GetDC(window_); }
CClientDC::~CClientDC()
{
    // GetDC can fail and leave m_hDC null; a null context is not released.
    if (m_hDC) ::ReleaseDC(window_, m_hDC);
    Detach();
}

CWindowDC::CWindowDC(CWnd *window) : window_(window ? window->GetSafeHwnd() : nullptr)
{
    m_hDC = ::GetWindowDC(window_);
}
CWindowDC::~CWindowDC()
{
    if (m_hDC) ::ReleaseDC(window_, m_hDC);
    Detach();
}
