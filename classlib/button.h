// A push button (or any "BUTTON" control). Owner-drawn buttons (BS_OWNERDRAW) draw
// themselves in DrawItem, which the parent's WM_DRAWITEM reaches by reflection.
#pragma once
#include "wnd.h"

class CButton : public CWnd {
public:
    BOOL Create(const wchar_t *caption, DWORD style, const RECT &rect, CWnd *parent, UINT id);

    virtual void DrawItem(LPDRAWITEMSTRUCT item);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT item);

    int GetCheck() const;
    void SetCheck(int check);
    UINT GetState() const;
    void SetState(BOOL highlight);
    UINT GetButtonStyle() const;
    void SetButtonStyle(UINT style, BOOL redraw = TRUE);

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *pResult) override;
};
