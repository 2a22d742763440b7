/*
 * Turns a CWnd into a system button: check, state and style calls are sent as BM_ messages to the
 * window. OnChildNotify lets classlib::ReflectOwnerDraw handle a notification first and passes it
 * to CWnd only when that returns false.
 */
#include "button.h"
#include "owner_draw.h"

BOOL CButton::Create(const wchar_t *caption, DWORD style, const RECT &rect, CWnd *parent, UINT id)
{
    return CWnd::Create(L"BUTTON", caption, style, rect, parent, id);
}

// Both do nothing here, so an owner-drawn button paints nothing unless a derived class overrides
// DrawItem.
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}
void CButton::MeasureItem(LPMEASUREITEMSTRUCT) {}

int CButton::GetCheck() const { return static_cast<int>(::SendMessageW(m_hWnd, BM_GETCHECK, 0, 0)); }
void CButton::SetCheck(int check) { ::SendMessageW(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(check), 0); }
UINT CButton::GetState() const { return static_cast<UINT>(::SendMessageW(m_hWnd, BM_GETSTATE, 0, 0)); }
void CButton::SetState(BOOL highlight) { ::SendMessageW(m_hWnd, BM_SETSTATE, static_cast<WPARAM>(highlight), 0); }
// The low word of the window style holds the button type and button flags; the WS_ bits in the
// high word are masked off.
UINT CButton::GetButtonStyle() const { return static_cast<UINT>(GetStyle() & 0xFFFF); }
void CButton::SetButtonStyle(UINT style, BOOL redraw)
{
    ::SendMessageW(m_hWnd, BM_SETSTYLE, style, static_cast<LPARAM>(redraw));
}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *pResult)
{
    return classlib::ReflectOwnerDraw(*this, message, lParam, pResult) ||
           CWnd::OnChildNotify(message, wParam, lParam, pResult);
}
