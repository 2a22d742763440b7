// A tooltip control (common controls' "tooltips_class32"): the tool windows it covers
// relay their mouse messages to it, and it shows the tool's text after a pause.
#pragma once
#include "wnd.h"

class CToolTipCtrl : public CWnd {
public:
    // A tooltip owned by `parent`, with `style` added to the tooltip's own styles.
    BOOL Create(CWnd *parent, DWORD style = 0);
    void Activate(BOOL activate);
    void RelayEvent(MSG *msg);
    int GetToolCount() const;
    // A tool covering `rect` of `window`, known by `toolId`.
    BOOL AddTool(CWnd *window, const wchar_t *text, const RECT &rect, UINT_PTR toolId);
    void UpdateTipText(const wchar_t *text, CWnd *window, UINT_PTR toolId);
    // The text of tool `toolId` of `window` (at most 259 characters).
    CString GetText(CWnd *window, UINT_PTR toolId) const;
};
