/*
 * Thin wrapper over the system list box. Each member sends one LB_ message to m_hWnd and returns
 * the control's result unchanged, so LB_ERR and the other error codes reach the caller. GetText
 * goes through a shared helper. OnChildNotify hands owner-draw messages reflected from the parent
 * to DrawItem and MeasureItem before CWnd sees them.
 */
#include "list_box.h"
#include "owner_draw.h"

BOOL CListBox::Create(DWORD style, const RECT &rect, CWnd *parent, UINT id)
{
    // The class name selects the system list box class; the window gets no title.
    return CWnd::Create(L"LISTBOX", nullptr, style, rect, parent, id);
}

// Both do nothing by default, so an owner-drawn list must override them.
void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

int CListBox::AddString(const wchar_t *text)
{
    // A null text is sent as an empty string, so the control always receives a valid pointer.
    return static_cast<int>(::SendMessageW(m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text ? text : L"")));
}
int CListBox::InsertString(int index, const wchar_t *text)
{
    // An index of -1 adds the entry at the end; unlike AddString, the entry is not sorted into
    // place.
    return static_cast<int>(::SendMessageW(m_hWnd, LB_INSERTSTRING, static_cast<WPARAM>(index),
                                           reinterpret_cast<LPARAM>(text ? text : L"")));
}
int CListBox::DeleteString(int index)
{
    return static_cast<int>(::SendMessageW(m_hWnd, LB_DELETESTRING, static_cast<WPARAM>(index), 0));
}
void CListBox::ResetContent() { ::SendMessageW(m_hWnd, LB_RESETCONTENT, 0, 0); }
int CListBox::GetCount() const { return static_cast<int>(::SendMessageW(m_hWnd, LB_GETCOUNT, 0, 0)); }
int CListBox::GetCurSel() const { return static_cast<int>(::SendMessageW(m_hWnd, LB_GETCURSEL, 0, 0)); }
int CListBox::SetCurSel(int index)
{
    // An index of -1 clears the selection.
    return static_cast<int>(::SendMessageW(m_hWnd, LB_SETCURSEL, static_cast<WPARAM>(index), 0));
}
DWORD_PTR CListBox::GetItemData(int index) const
{
    return static_cast<DWORD_PTR>(::SendMessageW(m_hWnd, LB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}
int CListBox::SetItemData(int index, DWORD_PTR data)
{
    return static_cast<int>(
        ::SendMessageW(m_hWnd, LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}
int CListBox::GetTextLen(int index) const
{
    return static_cast<int>(::SendMessageW(m_hWnd, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0));
}
void CListBox::GetText(int index, CString &text) const
{
    text = classlib::EntryText(m_hWnd, LB_GETTEXTLEN, LB_GETTEXT, index);
}

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *pResult)
{
    // Because of the short-circuit, a message that ReflectOwnerDraw handles never reaches CWnd;
    // any other message goes on to CWnd.
    return classlib::ReflectOwnerDraw(*this, message, lParam, pResult) ||
           CWnd::OnChildNotify(message, wParam, lParam, pResult);
}
