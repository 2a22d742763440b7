/*
 * Wraps a system combo box: list calls are sent as CB_ messages and return what the control
 * returns. OnChildNotify offers each notification to classlib::ReflectOwnerDraw before the base
 * CWnd handling.
 */
#include "combo_box.h"
#include "owner_draw.h"

BOOL CComboBox::Create(DWORD style, const RECT &rect, CWnd *parent, UINT id)
{
    return CWnd::Create(L"COMBOBOX", nullptr, style, rect, parent, id);
}

// Does nothing by default, so an owner-drawn combo box paints nothing unless a derived class
// overrides it.
void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
// The height the combo box proposes for its font stays as it is.
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

int CComboBox::AddString(const wchar_t *text)
{
    // A null text is sent as an empty string, so the control is always given a valid pointer.
    return static_cast<int>(::SendMessageW(m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text ? text : L"")));
}
void CComboBox::ResetContent() { ::SendMessageW(m_hWnd, CB_RESETCONTENT, 0, 0); }
int CComboBox::GetCount() const { return static_cast<int>(::SendMessageW(m_hWnd, CB_GETCOUNT, 0, 0)); }
int CComboBox::GetCurSel() const { return static_cast<int>(::SendMessageW(m_hWnd, CB_GETCURSEL, 0, 0)); }
int CComboBox::SetCurSel(int index)
{
    // CB_SETCURSEL with index -1 clears the selection and returns CB_ERR, so a return of -1 does
    // not always mean failure.
    return static_cast<int>(::SendMessageW(m_hWnd, CB_SETCURSEL, static_cast<WPARAM>(index), 0));
}
int CComboBox::GetLBTextLen(int index) const
{
    return static_cast<int>(::SendMessageW(m_hWnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0));
}
void CComboBox::GetLBText(int index, CString &text) const
{
    text = classlib::EntryText(m_hWnd, CB_GETLBTEXTLEN, CB_GETLBTEXT, index);
}
void CComboBox::ShowDropDown(BOOL show) { ::SendMessageW(m_hWnd, CB_SHOWDROPDOWN, static_cast<WPARAM>(show), 0); }
BOOL CComboBox::GetDroppedState() const
{
    return static_cast<BOOL>(::SendMessageW(m_hWnd, CB_GETDROPPEDSTATE, 0, 0));
}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *pResult)
{
    return classlib::ReflectOwnerDraw(*this, message, lParam, pResult) ||
           CWnd::OnChildNotify(message, wParam, lParam, pResult);
}
