// A "LISTBOX" control. An owner-drawn list draws its entries in DrawItem and gives
// their heights in MeasureItem; both reach it by reflection from the parent.
#pragma once
#include "cstring.h"
#include "wnd.h"

class CListBox : public CWnd {
public:
    BOOL Create(DWORD style, const RECT &rect, CWnd *parent, UINT id);

    virtual void DrawItem(LPDRAWITEMSTRUCT item);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT item);

    // Index of the new entry, LB_ERR or LB_ERRSPACE.
    int AddString(const wchar_t *text);
    int InsertString(int index, const wchar_t *text);
    int DeleteString(int index);  // entries left, or LB_ERR
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    DWORD_PTR GetItemData(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    int GetTextLen(int index) const;
    void GetText(int index, CString &text) const;

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *pResult) override;
};
