// An "EDIT" control.
#pragma once
#include "wnd.h"

class CEdit : public CWnd {
public:
    BOOL Create(DWORD style, const RECT &rect, CWnd *parent, UINT id);
    // The formatting rectangle, set without redrawing.
    void SetRectNP(const RECT &rect);
    void SetSel(int start, int end, BOOL noScroll = FALSE);
};
