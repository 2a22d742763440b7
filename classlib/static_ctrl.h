// A "STATIC" control.
#pragma once
#include "wnd.h"

// Created through CWnd::Create, so the object is linked just after the control exists.
class CStatic : public CWnd {
public:
    BOOL Create(const wchar_t *text, DWORD style, const RECT &rect, CWnd *parent, UINT id = 0xFFFF);
    HBITMAP SetBitmap(HBITMAP bitmap);
    HICON SetIcon(HICON icon);
};
