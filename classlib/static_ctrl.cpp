/*
 * Creates a window of the system "STATIC" class through CWnd::Create, and sets the control's
 * picture with STM_SETIMAGE or STM_SETICON, returning the handle the control held before.
 */
#include "static_ctrl.h"

BOOL CStatic::Create(const wchar_t *text, DWORD style, const RECT &rect, CWnd *parent, UINT id)
{
    return CWnd::Create(L"STATIC", text, style, rect, parent, id);
}

HBITMAP CStatic::SetBitmap(HBITMAP bitmap)
{
    return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}

HICON CStatic::SetIcon(HICON icon)
{
    return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon), 0));
}
