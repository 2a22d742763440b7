/*
 * Wraps a system edit control. SetSel sends EM_SETSEL and, unless noScroll is set, EM_SCROLLCARET
 * to bring the caret into view.
 */
#include "edit.h"

BOOL CEdit::Create(DWORD style, const RECT &rect, CWnd *parent, UINT id)
{
    return CWnd::Create(L"EDIT", L"", style, rect, parent, id);
}

void CEdit::SetRectNP(const RECT &rect) { SendMessage(EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&rect)); }

void CEdit::SetSel(int start, int end, BOOL noScroll)
{
    SendMessage(EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
    if (!noScroll) SendMessage(EM_SCROLLCARET, 0, 0);
}
